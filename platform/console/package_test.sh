#!/bin/sh
# platform/console/package_test.sh HOST_BUILD CONSOLE_BUILD TOOLCHAIN EMULATOR...
# The console package unpacked onto an empty "card": the start script, its icon
# and the game folder, with a static executable and the build's data/, no
# "puzzles.dat". The start script runs the game in the game folder (a stand-in
# game here records where it ran); puzzle 1, played in the unpacked folder by
# the console build's replay runner, is saved there into a new "puzzles.dat"
# byte for byte as the host saves it (platform/arm/puzzle_one.sh).
set -e
. "$(dirname "$0")/../common/package.sh"
package_args -ge 4 "HOST_BUILD CONSOLE_BUILD TOOLCHAIN EMULATOR..." "$@"
HOST=$(cd "$1" && pwd)
CROSS=$(cd "$2" && pwd)
TC=$(cd "$3" && pwd)
shift 3
package_work console-package-test
fail() { echo "console package: $*" >&2; exit 1; }

mkdir "$WORK/out" "$WORK/card"
sh "$ROOT/platform/console/package.sh" "$CROSS" "$TC" "$WORK/out" > /dev/null
tarball=$(ls "$WORK"/out/delvaron-*-gp2x.tar.gz)
tar -C "$WORK/card" -xzf "$tarball"
top=$WORK/card/$(basename "$tarball" .tar.gz)
[ "$(ls "$WORK/card")" = "$(basename "$top")" ] || fail "the package does not unpack into one folder of its name"
[ "$(cd "$top" && ls | tr '\n' ' ')" = "delvaron delvaron.gpe delvaron.png " ] \
    || fail "unexpected contents: $(cd "$top" && ls | tr '\n' ' ')"
[ "$(cd "$top/delvaron" && ls | tr '\n' ' ')" = "data delvaron " ] \
    || fail "unexpected game folder: $(cd "$top/delvaron" && ls | tr '\n' ' ')"
[ -x "$top/delvaron.gpe" ] && [ -x "$top/delvaron/delvaron" ] || fail "the start script or the game is not executable"
diff -r "$CROSS/game/data" "$top/delvaron/data" > /dev/null || fail "data/ is not the build's"
file "$top/delvaron/delvaron" | grep -q "ELF 32-bit LSB executable, ARM, EABI5.*statically linked" \
    || fail "the game is no static ARM executable: $(file "$top/delvaron/delvaron")"
file "$top/delvaron.png" | grep -q "PNG image data, 32 x 32" || fail "the icon is no 32x32 PNG"

# The start script from another folder, with a stand-in game that records where it ran.
mkdir "$WORK/stand-in"
cp -R "$top/." "$WORK/stand-in/"
printf '#!/bin/sh\npwd > ran-here\n' > "$WORK/stand-in/delvaron/delvaron"
(cd / && sh "$WORK/stand-in/delvaron.gpe") > /dev/null 2>&1 || true
[ "$(cat "$WORK/stand-in/delvaron/ran-here" 2>/dev/null)" = "$WORK/stand-in/delvaron" ] \
    || fail "the start script does not run the game in its folder"

# Puzzle 1 solved in the game folder on the card, as on a host folder.
. "$ROOT/platform/arm/puzzle_one.sh"
play_puzzle_one "$top/delvaron" "$@"
echo "console package: $(basename "$tarball") unpacks onto a card and plays"
