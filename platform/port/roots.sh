#!/bin/sh
# platform/port/roots.sh PORT_BUILD ARCH...: what the handheld port is built with:
#   PORT_BUILD/toolchain     Debian bullseye's GCC 10 cross compilers (amd64 programs)
#                            with their own bullseye C library for each ARM target,
#                            finished by toolchain_root.sh
#   PORT_BUILD/ARCH/root     a bullseye sysroot of ARCH with the -dev packages
# (each a link to a root made once for the machine and shared by every clone:
# debian_root, ../common/debian.sh), and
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
debian_root --release-only --then "$(cd "$(dirname "$0")" && pwd)/toolchain_root.sh" bullseye amd64 "$OUT/toolchain" \
    g++-10-aarch64-linux-gnu g++-10-arm-linux-gnueabihf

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
