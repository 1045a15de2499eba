#!/bin/sh
# platform/console/console.sh build|test|kernel|package HOST_BUILD CONSOLE_BUILD CACHE JOBS [oabi]
# The game for the console's CPU (ARMv4T), statically linked with musl:
#   build    the toolchain and libraries from Debian's source packages (built
#            once, kept in CACHE under their versions), then the game, the
#            replay runner, the tools and the tests in CONSOLE_BUILD, whose game
#            folder takes HOST_BUILD's generated art, sounds and puzzle set;
#   test     build, then the whole test suite under qemu-user's ARMv4T model
#            (qemu-arm -cpu ti925t), the same-pixels check with it, and the
#            SDL_image stand-in held to the real SDL_image on the host;
#   package  build, then CONSOLE_BUILD/delvaron-VERSION-gp2x.tar.gz.
# With oabi, the build for the console's own kernel (Linux 2.4, the old ARM
# system-call convention): the same toolchain with the C library of
# platform/console/oabi; test also holds every system call the suite made (qemu's
# log of them) to the calls Linux 2.4 has; kernel (oabi only) runs just the
# suite's kernel test: every program's code read back for old-style calls, a
# probe of the old layouts, puzzle 1 with Linux 2.4's calls only.
# One line per stage; each stage's output goes to CONSOLE_BUILD/build.log.
# CONSOLE_THREADS=no in the environment: SDL without threads (libraries.sh
# threads=no), whose sound the game feeds once a frame.
set -e
[ $# -eq 5 ] || [ $# -eq 6 ] && [ "${6:-oabi}" = oabi ] \
    || { echo "usage: $0 build|test|kernel|package HOST_BUILD CONSOLE_BUILD CACHE JOBS [oabi]" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
what=$1
HOST=$(cd "$2" && pwd)
mkdir -p "$3" "$4"
CONSOLE=$(cd "$3" && pwd)
CACHE=$(cd "$4" && pwd)
JOBS=$5
variant=${6:-}
threads=threads=${CONSOLE_THREADS:-yes}
case "$threads" in threads=yes|threads=no) ;; *) echo "$0: CONSOLE_THREADS is yes or no, not '${CONSOLE_THREADS}'" >&2; exit 2 ;; esac
# Linux 2.4 runs no threads: the old-ABI build has SDL without them.
[ "$variant" != oabi ] || threads=threads=no
here=$ROOT/platform/console
log=$CONSOLE/build.log
: > "$log"
step() { sh "$ROOT/tools/step.sh" "$log" "$@"; }

# What building the toolchain and libraries takes, beyond the project's own packages.
sh "$ROOT/tools/deps.sh" console

# GCC's build is the long one: at most 8 jobs, and behind the machine's other work.
gcc_jobs=$JOBS
[ "$gcc_jobs" -le 8 ] || gcc_jobs=8
if tc=$(sh "$here/toolchain.sh" --check "$CACHE" "$gcc_jobs" 2>/dev/null); then
    echo "console: toolchain (GCC 12.2 and musl for ARMv4T) already built in $tc"
else
    start=$(date +%s)
    step "console: building the toolchain, GCC 12.2 and musl for ARMv4T, from Debian's sources (once; 10 to 25 minutes on 8 cores)" \
        nice -n 10 sh "$here/toolchain.sh" "$CACHE" "$gcc_jobs"
    tc=$(sh "$here/toolchain.sh" --check "$CACHE" "$gcc_jobs")
    echo "console: toolchain built in $(( $(date +%s) - start )) s"
fi
if [ "$variant" = oabi ]; then
    step "console: the C library for the console's own kernel: musl for Linux 2.4's old ARM system calls (once)" \
        nice -n 10 sh "$here/oabi/toolchain.sh" "$CACHE" "$JOBS"
    tc=$(sh "$here/oabi/toolchain.sh" "$CACHE" "$JOBS" 2>/dev/null)
fi
step "console: the libraries: zlib, libpng, SDL 1.2 ($threads), SDL_mixer, GoogleTest (once)" \
    nice -n 10 sh "$here/libraries.sh" "$tc" "$CACHE" "$JOBS" "$threads"
libs=$(sh "$here/libraries.sh" "$tc" "$CACHE" "$JOBS" "$threads" 2>/dev/null)

build=$CONSOLE/build
# A tree configured on other libraries (new versions, the other threads choice)
# is configured again from scratch: CMake keeps what it found in them.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "DELVARON_CONSOLE_LIBS:PATH=$libs" "$build/CMakeCache.txt"; then
    rm -f "$build/CMakeCache.txt"
fi
# Configured once (and again for a tree from before warnings became an option).
grep -q '^DELVARON_WERROR:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null || step "console: configuring" cmake -S "$ROOT" -B "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELVARON_WERROR=ON -DCMAKE_TOOLCHAIN_FILE="$ROOT/platform/console/ConsoleToolchain.cmake" \
    -DDELVARON_CONSOLE_TOOLCHAIN="$tc" -DDELVARON_CONSOLE_LIBS="$libs" -DDELVARON_HOST_BUILD="$HOST"
step "console: building the game, the replay runner, the tools and the tests for ARMv4T" \
    cmake --build "$build" -j "$JOBS"

case "$what" in
build) echo "console: $build/game/delvaron" ;;
test)
    # The CPU model must be strict for the suite to prove anything: one clz,
    # an ARMv5 instruction, has to kill the program.
    probe=$CONSOLE/armv5-probe
    printf 'int main(int argc, char **argv) { (void)argv; return __builtin_clz((unsigned)argc) - 31; }\n' > "$probe.c"
    "$tc/bin/arm-linux-musleabi-gcc" -O2 -static -march=armv5te -marm "$probe.c" -o "$probe"
    "$tc/bin/arm-linux-musleabi-gcc" -O2 -static "$probe.c" -o "$probe-v4t"
    qemu-arm -cpu arm926 "$probe" || { echo "console: the clz probe fails on an ARMv5 CPU" >&2; exit 1; }
    qemu-arm -cpu ti925t "$probe-v4t" || { echo "console: the probe fails when built for ARMv4T" >&2; exit 1; }
    arm-linux-gnueabi-objdump -d "$probe" | grep -q clz || { echo "console: the probe holds no clz" >&2; exit 1; }
    if (qemu-arm -cpu ti925t "$probe"; exit $?) 2>/dev/null; then
        echo "console: qemu-arm -cpu ti925t runs ARMv5 code, so it proves nothing about ARMv4T" >&2; exit 1
    fi
    # The stand-in decodes as the real SDL_image does (both on the host).
    sh "$here/sdl_image/same_as_sdl_image.sh"
    # The console SDL's frame buffer flips pages only where two fit.
    cc -Wall -Wextra -Werror $(pkg-config --cflags sdl) "$here/sdl_firmware/fb_pages_test.c" -o "$CONSOLE/fb-pages-test"
    "$CONSOLE/fb-pages-test"
    echo "console: qemu-arm -cpu ti925t stops a clz (ARMv5); the test suite under it"
    mkdir -p "$build/tmp"
    rm -rf "$build/syscalls"
    suite=0
    (cd "$build" && TMPDIR="$build/tmp" ctest --output-on-failure -j "$JOBS") || suite=$?
    if [ "$variant" = oabi ]; then
        # Every program the suite ran left qemu's log of its calls there.
        echo "console: the system calls of the whole suite, held to Linux 2.4's"
        sh "$here/oabi/calls.sh" --harness "$build/syscalls" \
            || { echo "console: the suite made system calls the console's kernel does not have" >&2; exit 1; }
    fi
    exit $suite
    ;;
kernel)
    [ "$variant" = oabi ] || { echo "$0: kernel is for the oabi build" >&2; exit 2; }
    echo "console: the old-ABI programs read back, the probe of the old layouts, puzzle 1 with Linux 2.4's calls only"
    mkdir -p "$build/tmp"
    (cd "$build" && TMPDIR="$build/tmp" ctest --output-on-failure -R '^Kernel\.')
    ;;
package)
    sh "$here/package.sh" "$build" "$tc" "$CONSOLE"
    ;;
*) echo "$0: build, test, kernel or package, not '$what'" >&2; exit 2 ;;
esac
