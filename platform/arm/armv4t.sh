#!/bin/sh
# platform/arm/armv4t.sh HOST_BUILD ARM_BUILD JOBS: the game library and the game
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
sh "$ROOT/platform/arm/sysroot.sh" armel "$sysroot"
cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDELVARON_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/platform/arm/ArmToolchain.cmake" \
    -DDELVARON_ARM_ARCH=armel -DDELVARON_SYSROOT="$sysroot" -DDELVARON_HOST_BUILD="$HOST" \
    -DCMAKE_C_FLAGS="-march=armv4t -marm" -DCMAKE_CXX_FLAGS="-march=armv4t -marm" > /dev/null
cmake --build "$build" -j "$JOBS" --target delvaron_lib delvaron

# ARMv5 and later: blx, clz, the DSP and saturating sets, ldrd/strd, pld,
# exclusive loads and stores, barriers, ARMv6 media and extend instructions,
# ARMv6T2/v7 movw/movt, bit-field and divide instructions, hints. (smlal and
# umull, the long multiplies, are ARMv4's own: GCC emits smlal for
# a + (long long)b * c.) Besides: every VFP or NEON instruction (v..., and the
# coprocessor forms on p10/p11: the console has no floating-point unit), and in
# Thumb code every 32-bit encoding but bl, the only one ARMv4T has.
later='(blx|clz|ldrd|strd|pld|pli|smul[bt][bt]|smla[bt][bt]|smlal[bt][bt]|smulw[bt]|smlaw[bt]|qd?add|qd?sub|ldrex[bhd]?|strex[bhd]?|clrex|dmb|dsb|isb|rev|rev16|revsh|rbit|[us]xta?[bh](16)?|movw|movt|[us]bfx|bfi|bfc|mls|[su]div|yield|wfe|wfi|sev|bkpt|pkhbt|pkhtb|sel|usada?8|u?ssat(16)?|umaal|smmul|smmla|smmls|smuad|smusd|smlald|smlsld|setend|cps[a-z]*|srs[a-z]*|rfe[a-z]*|[us]h?(add|sub)(8|16)|[us]q(add|sub)(8|16)|[us]h?(asx|sax)|ldc2|stc2|mcr2|mrc2|mcrr2?|mrrc2?|cdp2)'
cond='(eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?'

# The instructions of OBJECT the console's CPU lacks, one line.
later_than_v4t() {
    arm-linux-gnueabi-objdump -d "$1" | awk -F'\t' '
        NF >= 3 {
            raw = $2; sub(/ +$/, "", raw)
            m = $3; sub(/[ .].*/, "", m)
            h = "[0-9a-f][0-9a-f][0-9a-f][0-9a-f]"
            if (raw ~ ("^" h " " h "$")) {
                hi = substr(raw, 1, 4); lo = substr(raw, 6, 4)
                if (!(hi >= "f000" && hi <= "f7ff" && lo >= "f800")) { print "thumb2:" m; next }
            }
            if (m ~ /^(ldc|stc|mcr|mrc|cdp|mcrr|mrrc|ldcl|stcl)/ && $4 ~ /^p1[01],/) { print m ":" substr($4, 1, 3); next }
            print m
        }' | grep -E -x "${later}${cond}s?|v[a-z0-9]+|thumb2:.*|.*:p1[01]" | sort -u | tr '\n' ' ' || true
}

# The check itself, on instructions it must let through and ones it must not.
fixture=$build/armv4t-scan-fixture
mkdir -p "$fixture"
printf '.arm\nsmlal r0, r1, r2, r3\numull r0, r1, r2, r3\nbx lr\n.thumb\nbl 0\nbx lr\n' > "$fixture/ok.s"
arm-linux-gnueabi-as -march=armv7-a -mfpu=vfpv3 "$fixture/ok.s" -o "$fixture/ok.o"
[ -z "$(later_than_v4t "$fixture/ok.o")" ] || { echo "armv4t: the scan rejects ARMv4T code: $(later_than_v4t "$fixture/ok.o")" >&2; exit 1; }
for insn in '.arm; clz r0, r1' '.arm; smlalbb r0, r1, r2, r3' '.arm; vadd.f64 d0, d1, d2' \
            '.arm; ldc p11, c0, [r0]' '.thumb; .syntax unified; ldr.w r0, [r1, #4]' '.thumb; blx 0'; do
    printf '%s\n' "$insn" | tr ';' '\n' > "$fixture/bad.s"
    arm-linux-gnueabi-as -march=armv7-a -mfpu=vfpv3 "$fixture/bad.s" -o "$fixture/bad.o"
    [ -n "$(later_than_v4t "$fixture/bad.o")" ] || { echo "armv4t: the scan lets '$insn' through" >&2; exit 1; }
done

objects=$(find "$build/CMakeFiles/delvaron_lib.dir" "$build/CMakeFiles/delvaron.dir" -name '*.o' | sort)
[ -n "$objects" ] || { echo "armv4t: no objects in $build" >&2; exit 1; }
bad=0
for o in $objects; do
    arch=$(arm-linux-gnueabi-readelf -A "$o" | sed -n 's/^ *Tag_CPU_arch: //p')
    if [ "$arch" != v4T ]; then
        echo "armv4t: $o is built for '$arch'" >&2
        bad=1
    fi
    found=$(later_than_v4t "$o")
    if [ -n "$found" ]; then
        echo "armv4t: $o holds $found" >&2
        bad=1
    fi
done
[ "$bad" -eq 0 ] || exit 1
echo "armv4t: $(echo "$objects" | wc -l) objects of the game and its library hold ARMv4T code only (the scan's own check passed)"
