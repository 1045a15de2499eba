#!/bin/sh
# Installs the Debian packages the project needs, only those that are missing.
# Silent when everything is already there.
set -e
PKGS="g++ clang cmake make pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev
libsdl-mixer1.2-dev libsdl-ttf2.0-dev libpng-dev libgtest-dev libgmock-dev
libbenchmark-dev valgrind libclang-rt-dev
qemu-user mmdebstrap crossbuild-essential-armhf crossbuild-essential-arm64
crossbuild-essential-armel imagemagick"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
