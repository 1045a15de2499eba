#!/bin/sh
# platform/arm/arm.sh test|package HOST_BUILD ARM_BUILD JOBS ARCH...
# For each ARCH (armhf, arm64, armel): the sysroot in ARM_BUILD/ARCH/sysroot, the
# cross build in ARM_BUILD/ARCH/build (its game folder takes HOST_BUILD's generated
# data and puzzle set), then either the whole test suite under qemu-user, or the
# package delvaron-VERSION-ARCH.tar.gz in ARM_BUILD.
set -e
[ $# -ge 5 ] || { echo "usage: $0 test|package HOST_BUILD ARM_BUILD JOBS ARCH..." >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$ROOT/platform/common/debian.sh"
what=$1
HOST=$(cd "$2" && pwd)
mkdir -p "$3"
ARM_BUILD=$(cd "$3" && pwd)
JOBS=$4
shift 4

# The emulator is always named (CMAKE_CROSSCOMPILING_EMULATOR, DELVARON_TEST_EMULATOR):
# the suite runs the same whether or not the kernel could start ARM programs itself.
if ls /proc/sys/fs/binfmt_misc 2>/dev/null | grep -q '^qemu-'; then
    echo "binfmt_misc knows qemu here; the runs below name the emulator all the same"
fi

for arch in "$@"; do
    arm_arch "$arch" || { echo "ARM_ARCH must be armhf, arm64 or armel, not '$arch'" >&2; exit 2; }
    sysroot=$ARM_BUILD/$arch/sysroot
    build=$ARM_BUILD/$arch/build
    sh "$ROOT/platform/arm/sysroot.sh" "$arch" "$sysroot"
    cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELVARON_WERROR=ON \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/platform/arm/ArmToolchain.cmake" \
        -DDELVARON_ARM_ARCH="$arch" -DDELVARON_SYSROOT="$sysroot" \
        -DDELVARON_HOST_BUILD="$HOST" > /dev/null
    cmake --build "$build" -j "$JOBS"
    case "$what" in
    test)
        echo "== $arch: the test suite under qemu-user"
        mkdir -p "$build/tmp"
        (cd "$build" && TMPDIR="$build/tmp" ctest --output-on-failure -j "$JOBS")
        ;;
    package)
        sh "$ROOT/platform/arm/package.sh" "$build" "$arch" "$ARM_BUILD"
        ;;
    *) echo "$0: test or package, not '$what'" >&2; exit 2 ;;
    esac
done
