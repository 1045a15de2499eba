#!/bin/sh
# Installs the Debian packages the project needs, only those that are missing.
# Silent when everything is already there; one line when it installs, with
# apt's own output shown only if it fails. With arguments: those packages instead.
set -e
PKGS="g++ clang cmake make pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev
libsdl-mixer1.2-dev libsdl-ttf2.0-dev libpng-dev libgtest-dev libgmock-dev
libbenchmark-dev valgrind libclang-rt-dev appstream desktop-file-utils xvfb xdotool imagemagick
emscripten chromium
qemu-user mmdebstrap crossbuild-essential-armhf crossbuild-essential-arm64
crossbuild-essential-armel"
[ $# -eq 0 ] || PKGS="$*"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing packages:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
log=$(mktemp)
if ! { $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "installing packages failed" >&2
  exit 1
fi
rm -f "$log"
