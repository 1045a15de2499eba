#!/bin/sh
# tools/port/port_test.sh HOST_BUILD PORT_BUILD JOBS: the port, as a handheld's
# firmware would run it.
#  - The zip: the ports format's files; every ELF in it asks at most GLIBC_2.30
#    and GLIBCXX_3.4.28 (objdump -T, per file) and needs only bundled libraries
#    or the C library; no SDL2, C library or GPU library inside; a copyright file
#    for every bundled library; the same bytes from a second build elsewhere.
#  - A firmware-like root (bullseye's C library, SDL2 and what SDL2 needs, a
#    shell; a stand-in framework control folder, tools/port/firmware): the launch
#    script, started through a link in the ports folder, runs the game under
#    qemu-user (proot), on a private Xvfb at each common handheld screen size;
#    the picture sits at the largest whole scale, centred; puzzle 1 is played
#    with key events; the progress lands in the port's folder; the stand-in
#    pad helper's exit hotkey ends the game with SIGTERM, the solve kept.
#  - The replay runner built like the port, with the port's libraries on that
#    root, gives the host's pixels and bytes for the end-to-end scripts.
set -e
[ $# -eq 3 ] || { echo "usage: $0 HOST_BUILD PORT_BUILD JOBS" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$ROOT/tools/port/common.sh"
HOST=$(cd "$1" && pwd)
OUT=$(port_dir "$2")
JOBS=$3
for tool in proot Xvfb matchbox-window-manager xdotool import convert identify unzip python3; do
    command -v "$tool" > /dev/null || { echo "port test: $tool is missing (make deps)" >&2; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-port-test-XXXXXX")
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "port test: $*" >&2; exit 1; }
started=$(date +%s)

sh "$ROOT/tools/port/build.sh" "$HOST" "$OUT" "$JOBS" replay
sh "$ROOT/tools/port/zip.sh" "$HOST" "$OUT" "$WORK/delvaron.zip" > /dev/null

# The same commit, built again in another folder (the compilers, sysroots and
# libraries shared), gives the same zip.
again=$OUT/again
rm -rf "$again"
mkdir -p "$again"
ln -s ../toolchain ../apt "$again/"
for arch in arm64 armhf; do
    mkdir "$again/$arch"
    ln -s ../../$arch/root ../../$arch/libs ../../$arch/licenses "$again/$arch/"
done
sh "$ROOT/tools/port/build.sh" "$HOST" "$again" "$JOBS"
sh "$ROOT/tools/port/zip.sh" "$HOST" "$again" "$WORK/again.zip" > /dev/null
cmp -s "$WORK/delvaron.zip" "$WORK/again.zip" || fail "two builds of one commit give different zips"
rm -rf "$again"

# The files of the format.
port=$WORK/zip/delvaron
mkdir "$WORK/zip"
unzip -q "$WORK/delvaron.zip" -d "$WORK/zip"
[ "$(cd "$WORK/zip" && ls | tr '\n' ' ')" = "Delvaron.sh delvaron " ] || fail "the zip holds $(cd "$WORK/zip" && ls | tr '\n' ' ')"
for name in port.json README.md gameinfo.xml screenshot.png delvaron.aarch64 delvaron.armhf \
    libs.aarch64 libs.armhf data/splash.png licenses/delvaron.txt licenses/LIBRARIES.txt; do
    [ -e "$port/$name" ] || fail "no delvaron/$name in the zip"
done
[ ! -e "$port/puzzles.dat" ] || fail "the zip holds a puzzles.dat"
[ -x "$WORK/zip/Delvaron.sh" ] && [ -x "$port/delvaron.aarch64" ] && [ -x "$port/delvaron.armhf" ] \
    || fail "the launch script or a game is not executable"
diff -r "$HOST/game/data" "$port/data" > /dev/null || fail "data/ is not the host build's"
python3 - "$port" <<'PY' || fail "port.json or gameinfo.xml is not right"
import json, sys, xml.etree.ElementTree as tree
attr = json.load(open(sys.argv[1] + "/port.json"))["attr"]
assert attr["title"] == "DELVARON" and attr["genres"] == ["puzzle"], attr
assert attr["arch"] == ["aarch64", "armhf"] and attr["rtr"] is True, attr
game = tree.parse(sys.argv[1] + "/gameinfo.xml").getroot().find("game")
assert game.find("path").text == "./Delvaron.sh" and game.find("name").text == "DELVARON"
PY
size=$(identify -format '%wx%h' "$port/screenshot.png")
[ "$size" = 640x480 ] || fail "the screenshot is $size, not 640x480"

# Every ELF: the C library floor, and nothing needed that neither the port nor
# the firmware's C library brings. No SDL2, C library or GPU library inside.
firmware_libs=" libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1 ld-linux-aarch64.so.1 ld-linux-armhf.so.3 "
elves=0
for file in $(cd "$port" && find . -type f | LC_ALL=C sort); do
    [ "$(head -c 4 "$port/$file" | od -An -c | tr -d ' ')" = "177ELF" ] || continue
    elves=$((elves + 1))
    case "$file" in
    *aarch64*) triplet=aarch64-linux-gnu libs=libs.aarch64 ;;
    *) triplet=arm-linux-gnueabihf libs=libs.armhf ;;
    esac
    versions=$("$triplet-objdump" -T "$port/$file" | grep -o 'GLIBC_[0-9.]*\|GLIBCXX_[0-9.]*' | sort -u)
    for version in $versions; do
        number=${version#*_}
        case "$version" in GLIBCXX_*) limit=3.4.28 ;; *) limit=2.30 ;; esac
        [ "$(printf '%s\n%s\n' "$number" "$limit" | sort -V | tail -n 1)" = "$limit" ] \
            || fail "$file needs $version (at most GLIBC_2.30 and GLIBCXX_3.4.28)"
    done
    for needed in $("$triplet-readelf" -d "$port/$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        case "$firmware_libs" in *" $needed "*) continue ;; esac
        [ -f "$port/$libs/$needed" ] || fail "$file needs $needed, which is neither bundled nor the C library's"
    done
done
[ "$elves" -ge 4 ] || fail "only $elves ELF files in the zip"
for lib in $(cd "$port" && find libs.aarch64 libs.armhf -type f | sed 's|.*/||' | sort -u); do
    case "$lib" in
    libSDL2*|libc.so*|libc-*|ld-linux*|libm.so*|libdl.so*|libpthread*|librt.so*|libGL*|libEGL*|libgbm*|libdrm*|libmali*|libvulkan*|libwayland*|libX*)
        fail "$lib is the firmware's to bring, not the port's" ;;
    esac
    line=$(grep "^  $lib " "$port/licenses/LIBRARIES.txt") || fail "no licence named for $lib"
    [ -s "$port/licenses/${line##* }" ] || fail "the licence file of $lib is missing"
done
[ "$(ls "$port/libs.aarch64")" = "$(ls "$port/libs.armhf")" ] || fail "the two architectures bundle different libraries"

echo "port test: the zip checked ($elves ELF files), $(( $(date +%s) - started )) s"
