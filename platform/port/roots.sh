#!/bin/sh
# platform/port/roots.sh PORT_BUILD ARCH...: what the handheld port is built with, each
# made once (DIR/.complete marks a finished one):
#   PORT_BUILD/toolchain     Debian bullseye's GCC 10 cross compilers (amd64 programs)
#                            with their own bullseye C library for each ARM target
#   PORT_BUILD/ARCH/root     a bullseye sysroot of ARCH with the -dev packages
#   PORT_BUILD/apt           a private apt setup with the bullseye and bookworm
#                            indexes (sources, and binaries of ARCH), for libs.sh
# Bullseye's C library is 2.31, older than the firmwares' 2.30 needs only where
# its symbols' versions are older, which the test measures on every file shipped.
# Nothing on the host changes: packages are only unpacked.
set -e
[ $# -ge 2 ] || { echo "usage: $0 PORT_BUILD ARCH..." >&2; exit 2; }
. "$(dirname "$0")/common.sh"
OUT=$(port_dir "$1")
shift
tc=$OUT/toolchain
if [ ! -f "$tc/.complete" ]; then
    debian_root --release-only bullseye amd64 "$tc.new" g++-10-aarch64-linux-gnu g++-10-arm-linux-gnueabihf
    rm -f "$tc.new/.complete"
    for triplet in aarch64-linux-gnu arm-linux-gnueabihf; do
        # Bullseye's binutils programs need bullseye's libraries beside them; the
        # host's binutils for the same target do the same job.
        for tool in "$tc.new/usr/$triplet/bin/"*; do
            ln -sfn "/usr/bin/$triplet-$(basename "$tool")" "$tool"
        done
        for tool in "$tc.new/usr/bin/$triplet-"*; do
            case "$tool" in *-10) continue ;; esac
            ln -sfn "/usr/bin/$(basename "$tool")" "$tool"
        done
        # The C library's link scripts name their files from /, which is the host's
        # newer cross C library: point them at the bullseye one beside them.
        lib=$tc.new/usr/$triplet/lib
        for script in $(grep -l '^GROUP' "$lib"/*.so 2>/dev/null); do
            sed -i "s|/usr/$triplet/lib/|$lib/|g" "$script"
        done
        [ "$("$tc.new/usr/bin/$triplet-gcc-10" -print-file-name=libc.so)" != libc.so ] || { echo "$0: no C library for $triplet" >&2; exit 1; }
    done
    rm -rf "$tc"
    mv "$tc.new" "$tc"
    # Absolute link scripts moved with the folder.
    for triplet in aarch64-linux-gnu arm-linux-gnueabihf; do
        sed -i "s|$tc.new/|$tc/|g" $(grep -l '^GROUP' "$tc/usr/$triplet/lib"/*.so)
    done
    touch "$tc/.complete"
fi

for arch in "$@"; do
    port_arch "$arch"
    # Headers and link libraries only: what the port bundles comes from libs.sh.
    debian_root --relative-links --release-only bullseye "$arch" "$OUT/$arch/root" libc6-dev libsdl1.2-dev libsdl-image1.2-dev \
        libsdl-ttf2.0-dev libsdl-mixer1.2-dev libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libgmock-dev
done

# The private apt: source indexes of bullseye and bookworm, and binary indexes for
# the architectures asked for.
apt=$OUT/apt
mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/etc"
{
    for suite in bullseye bookworm; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $DEBIAN_MIRROR $suite main"
        echo "deb [arch=arm64,armhf signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $DEBIAN_MIRROR $suite main"
    done
} > "$apt/etc/sources.list.new"
if ! cmp -s "$apt/etc/sources.list.new" "$apt/etc/sources.list" || [ ! -f "$apt/.complete" ]; then
    mv "$apt/etc/sources.list.new" "$apt/etc/sources.list"
    port_apt update > "$apt/update.log" 2>&1 || { cat "$apt/update.log" >&2; exit 1; }
    touch "$apt/.complete"
else
    rm -f "$apt/etc/sources.list.new"
fi
