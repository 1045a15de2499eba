#!/bin/sh
# platform/port/toolchain_root.sh DIR FINAL: bullseye's cross compilers, just
# unpacked into DIR by debian_root (roots.sh), made to work from FINAL, where
# the root is kept once done. Part of the root's key: a change here makes it again.
set -e
[ $# -eq 2 ] || { echo "usage: $0 DIR FINAL" >&2; exit 2; }
dir=$1 final=$2
for triplet in aarch64-linux-gnu arm-linux-gnueabihf; do
    # Bullseye's binutils programs need bullseye's libraries beside them; the
    # host's binutils for the same target do the same job.
    for tool in "$dir/usr/$triplet/bin/"*; do
        ln -sfn "/usr/bin/$triplet-$(basename "$tool")" "$tool"
    done
    for tool in "$dir/usr/bin/$triplet-"*; do
        case "$tool" in *-10) continue ;; esac
        ln -sfn "/usr/bin/$(basename "$tool")" "$tool"
    done
    # The C library's link scripts name their files from /, which is the host's
    # newer cross C library: point them at the bullseye one beside them, where
    # it will be found.
    lib=usr/$triplet/lib
    scripts=$(grep -l '^GROUP' "$dir/$lib"/*.so 2>/dev/null) || { echo "$0: no link scripts for $triplet" >&2; exit 1; }
    sed -i "s|/$lib/|$final/$lib/|g" $scripts
    [ "$("$dir/usr/bin/$triplet-gcc-10" -print-file-name=libc.so)" != libc.so ] || { echo "$0: no C library for $triplet" >&2; exit 1; }
done
