#!/bin/sh
# platform/arm/sysroot.sh ARCH DIR: a Debian bookworm sysroot for ARCH (armhf, arm64,
# armel) in DIR, holding the -dev packages the game and its tests build against.
# Extracted, not installed: nothing runs and nothing on the host changes. Made once;
# DIR/.complete marks a finished one.
set -e
arch=$1
dir=$2
[ -n "$arch" ] && [ -n "$dir" ] || { echo "usage: $0 ARCH DIR" >&2; exit 2; }
[ -f "$dir/.complete" ] && exit 0

PKGS="libc6-dev libstdc++6 libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
libsdl-ttf2.0-dev libpng-dev libgtest-dev libgmock-dev"
rm -rf "$dir"
mkdir -p "$(dirname "$dir")"
echo "Making the $arch sysroot in $dir"
mmdebstrap --quiet --variant=extract --architectures="$arch" \
    --include="$(echo $PKGS | tr ' ' ',')" bookworm "$dir"

# Absolute links (libz.so -> /lib/...) point into the host from outside the
# sysroot, where the cross linker cannot follow them: make them relative.
root=$(cd "$dir" && pwd)
find "$root" -type l -lname '/*' | while read -r link; do
    target=$(readlink "$link")
    case "$target" in /dev/*|/proc/*) continue ;; esac
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
done
# Device, process and temporary paths are the host's: under qemu -L a path the
# sysroot also holds would be taken from the sysroot.
rm -rf "$dir/dev" "$dir/proc" "$dir/sys" "$dir/tmp"
touch "$dir/.complete"
