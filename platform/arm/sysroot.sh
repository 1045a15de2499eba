#!/bin/sh
# platform/arm/sysroot.sh ARCH DIR: a Debian bookworm sysroot for ARCH (armhf, arm64,
# armel) at DIR, holding the -dev packages the game and its tests build against.
# Extracted, not installed, with relative links for the cross linker; made once
# for the machine, DIR a link to it (debian_root, ../common/debian.sh).
set -e
. "$(dirname "$0")/../common/debian.sh"
[ -n "$1" ] && [ -n "$2" ] || { echo "usage: $0 ARCH DIR" >&2; exit 2; }
arm_arch "$1" || { echo "$0: no such ARM architecture '$1'" >&2; exit 2; }
debian_root --relative-links bookworm "$1" "$2" libc6-dev libstdc++6 libsdl1.2-compat-dev \
    libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libpng-dev libgtest-dev libgmock-dev
