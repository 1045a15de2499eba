#!/bin/sh
# Installs the Debian packages the project needs, only those that are missing:
#   sh tools/deps.sh game   what building and playing the game needs (make run)
#   sh tools/deps.sh        that and what the tests, tools and other platforms need
#   sh tools/deps.sh console what `make console` adds, for the console's toolchain
# Silent when everything is already there; one line when it installs, with
# apt's own output shown only if it fails.
set -e
GAME="g++ cmake make pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev
libsdl-mixer1.2-dev libsdl-ttf2.0-dev libpng-dev"
REST="clang libgtest-dev libgmock-dev
libbenchmark-dev valgrind libclang-rt-dev appstream desktop-file-utils xvfb xdotool x11-utils imagemagick man-db
emscripten chromium
qemu-user mmdebstrap crossbuild-essential-armhf crossbuild-essential-arm64
crossbuild-essential-armel
proot matchbox-window-manager patchelf zip unzip python3"
# What `make console` adds: the console toolchain's and libraries' sources and tools.
CONSOLE="gcc-12-source libgmp-dev libmpfr-dev libmpc-dev dpkg-dev googletest
binutils-arm-linux-gnueabi linux-libc-dev-armel-cross qemu-user file xz-utils proot python3"
case "${1:-all}" in
game) PKGS=$GAME ;;
all) PKGS="$GAME $REST" ;;
console) PKGS=$CONSOLE ;;
*) echo "usage: sh tools/deps.sh [game|console]" >&2; exit 2 ;;
esac
# Not a Debian system: the packages are the user's to install; the build says
# what it cannot find.
if ! command -v dpkg-query >/dev/null; then
  echo "no dpkg-query: not installing packages; the build needs (as Debian names them):" $PKGS
  exit 0
fi
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing packages:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Another apt or dpkg (unattended upgrades, on a new machine's first minutes)
# may hold the package lock: say so once and wait up to 10 minutes, in apt's
# own lock timeout for installing and in steps of 5 s for the package lists,
# whose lock apt does not wait for.
waited=""
apt_quietly() { # LOCK_TIMEOUT ARGS...
  timeout=$1
  shift
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout="$timeout" "$@" >"$log" 2>&1
}
locked() {
  grep -q -e "Could not get lock" -e "Unable to acquire the dpkg frontend lock" -e "Unable to lock" "$log"
}
step() {
  apt_quietly 0 "$@" && return 0
  locked || return 1
  [ -n "$waited" ] || echo "waiting for another apt or dpkg to let go of the package lock (up to 10 minutes)"
  waited=1
  n=0
  until apt_quietly 600 "$@"; do
    locked && [ $n -lt 120 ] || return 1
    n=$((n + 1))
    sleep 5
  done
}
if ! { step update && step install -y $missing; }; then
  cat "$log" >&2
  echo "installing packages failed" >&2
  exit 1
fi
