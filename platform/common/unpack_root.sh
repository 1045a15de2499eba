#!/bin/sh
# platform/common/unpack_root.sh DIR SUITE ARCH MIRROR|- RELATIVE PACKAGE...: the
# Debian packages unpacked, not installed, into the new folder DIR, as
# debian_root (debian.sh) makes its roots; nothing runs and nothing on the host
# changes. MIRROR (the release's own archive only) or - (the suite with its
# updates and security fixes). With RELATIVE 1, absolute links (libz.so ->
# /lib/...), which point into the host from outside the root where a cross
# linker cannot follow them, are made relative. Device, process and temporary
# paths stay the host's: under qemu -L a path the root also holds would be
# taken from the root.
# The roots are kept and shared under a key that holds this file's hash: any
# change here makes them again.
set -e
[ $# -ge 6 ] || { echo "usage: $0 DIR SUITE ARCH MIRROR|- RELATIVE PACKAGE..." >&2; exit 2; }
dir=$1 suite=$2 arch=$3 mirror=$4 relative=$5
shift 5
[ "$mirror" = - ] && mirror=
mmdebstrap --quiet --variant=extract --architectures="$arch" \
    --include="$(echo "$@" | tr ' ' ',')" "$suite" "$dir" $mirror
if [ "$relative" = 1 ]; then
    root=$(cd "$dir" && pwd)
    find "$root" -type l -lname '/*' | while read -r link; do
        target=$(readlink "$link")
        case "$target" in /dev/*|/proc/*) continue ;; esac
        ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
    done
fi
rm -rf "$dir/dev" "$dir/proc" "$dir/sys" "$dir/tmp"
