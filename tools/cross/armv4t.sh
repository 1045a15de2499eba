#!/bin/sh
# tools/cross/armv4t.sh HOST_BUILD ARM_BUILD JOBS: the game library and the game
# compiled for the console's CPU, an ARMv4T (-march=armv4t -marm), warnings as
# errors, in ARM_BUILD/armv4t against the armel sysroot; then every object is
# read back: its build attributes must say v4T and its code may hold no
# instruction of a later architecture. (Linking uses Debian's armel libraries,
# which need ARMv5TE: the result is checked, not run.)
set -e
[ $# -eq 3 ] || { echo "usage: $0 HOST_BUILD ARM_BUILD JOBS" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
HOST=$(cd "$1" && pwd)
mkdir -p "$2"
ARM_BUILD=$(cd "$2" && pwd)
JOBS=$3
sysroot=$ARM_BUILD/armel/sysroot
build=$ARM_BUILD/armv4t
sh "$ROOT/tools/cross/sysroot.sh" armel "$sysroot"
cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/ArmToolchain.cmake" \
    -DDELVARON_ARM_ARCH=armel -DDELVARON_SYSROOT="$sysroot" -DDELVARON_HOST_BUILD="$HOST" \
    -DCMAKE_C_FLAGS="-march=armv4t -marm" -DCMAKE_CXX_FLAGS="-march=armv4t -marm" > /dev/null
cmake --build "$build" -j "$JOBS" --target delvaron_lib delvaron

# ARMv5 and later: blx, clz, the DSP and saturating sets, ldrd/strd, pld,
# exclusive loads and stores, barriers, ARMv6 media and extend instructions,
# ARMv6T2/v7 movw/movt, bit-field and divide instructions, hints.
later='(blx|clz|ldrd|strd|pld|pli|smul[bt][bt]|smla[bt][bt]|smlal[bt][bt]|smulw[bt]|smlaw[bt]|qd?add|qd?sub|ldrex[bhd]?|strex[bhd]?|clrex|dmb|dsb|isb|rev|rev16|revsh|rbit|[us]xta?[bh](16)?|movw|movt|[us]bfx|bfi|bfc|mls|[su]div|yield|wfe|wfi|sev|bkpt|pkhbt|pkhtb|sel|usada?8|u?ssat(16)?|umaal|smmul|smmla|smmls|smuad|smusd|smlald?|smlsld?|setend|cps[a-z]*|srs[a-z]*|rfe[a-z]*|[us]h?(add|sub)(8|16)|[us]q(add|sub)(8|16)|[us]h?(asx|sax)|ldc2|stc2|mcr2|mrc2|mcrr2?|mrrc2?|cdp2)'
objects=$(find "$build/CMakeFiles/delvaron_lib.dir" "$build/CMakeFiles/delvaron.dir" -name '*.o' | sort)
[ -n "$objects" ] || { echo "armv4t: no objects in $build" >&2; exit 1; }
bad=0
for o in $objects; do
    arch=$(arm-linux-gnueabi-readelf -A "$o" | sed -n 's/^ *Tag_CPU_arch: //p')
    if [ "$arch" != v4T ]; then
        echo "armv4t: $o is built for '$arch'" >&2
        bad=1
    fi
    found=$(arm-linux-gnueabi-objdump -d --no-show-raw-insn "$o" \
        | awk -F'\t' 'NF >= 2 { split($2, w, " "); print w[1] }' \
        | sed 's/\..*//' | grep -E -x "${later}(eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?s?" | sort -u | tr '\n' ' ')
    if [ -n "$found" ]; then
        echo "armv4t: $o holds $found" >&2
        bad=1
    fi
done
[ "$bad" -eq 0 ] || exit 1
echo "armv4t: $(echo "$objects" | wc -l) objects of the game and its library hold ARMv4T code only"
