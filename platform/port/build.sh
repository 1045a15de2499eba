#!/bin/sh
# platform/port/build.sh HOST_BUILD PORT_BUILD JOBS [replay]: the game for each ARM
# architecture of the port (arm64, armhf) in PORT_BUILD/ARCH/build, built by
# bullseye's compilers against the bundled libraries' sysroot, with the host
# build's data; with "replay", the replay runner and the puzzle tool too, for the
# tests.
set -e
. "$(dirname "$0")/common.sh"
port_start -ge 3 "HOST_BUILD PORT_BUILD JOBS [replay]" "$@"
JOBS=$3
targets=delvaron
[ "$4" = replay ] && targets="delvaron delvaron-replay puzzletool"
sh "$ROOT/platform/port/roots.sh" "$OUT" arm64 armhf
for arch in arm64 armhf; do
    port_arch "$arch"
    JOBS=$JOBS sh "$ROOT/platform/port/libs.sh" "$OUT" "$arch"
    build=$OUT/$arch/build
    # No debugging information and no build paths in the code: the same commit
    # gives the same executable wherever it is built.
    cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDELVARON_WERROR=ON \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/platform/port/ArmPort.cmake" \
        -DDELVARON_ARM_ARCH="$arch" -DDELVARON_SYSROOT="$OUT/$arch/root" \
        -DDELVARON_PORT_TOOLCHAIN="$OUT/toolchain" -DDELVARON_PORT_NAME="$port_name" \
        -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$ROOT=. -ffile-prefix-map=$build=." \
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$ROOT=. -ffile-prefix-map=$build=." \
        -DDELVARON_HOST_BUILD="$HOST" > "$OUT/$arch/configure.log" 2>&1 \
        || { cat "$OUT/$arch/configure.log" >&2; exit 1; }
    cmake --build "$build" -j "$JOBS" --target $targets > "$OUT/$arch/build.log" 2>&1 \
        || { tail -n 40 "$OUT/$arch/build.log" >&2; exit 1; }
done
