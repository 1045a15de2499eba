#!/bin/sh
# Regenerates the pictures in docs/ by playing the built game through the
# replay runner on a copy of the shipped puzzles: sh tools/replay/screenshots.sh BUILD_DIR
# (with --script-only FILE after it, it only writes the script it would play to FILE)
#
# With SHOT_DIR (sh tools/replay/screenshots.sh BUILD_DIR SHOT_DIR) the pictures
# and the "puzzles.dat" the play saved go there instead; DELVARON_EMULATOR, when
# set, is the command a cross build's programs run under (e.g. "qemu-arm -L SYSROOT").
#
# The game is played as a player would: puzzles 1 .. MAIN-1 are solved in
# order (the gates only open that way), the failure is shown on FAIL on the
# way, and MAIN, a gate of 9x6 cells with the frame, shows the path and its
# verdict. In the shipped set FAIL (8x7) leaves a broken row above the
# dialog and a cleared one below; SILVER are solved one step over par so
# that the menu shows both medals; SEED gives FAIL and MAIN different
# backdrops. Repeated runs give identical files.
set -e
[ -n "$1" ] || { echo "usage: sh tools/replay/screenshots.sh BUILD_DIR [SHOT_DIR | --script-only FILE]" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
SCRIPT_ONLY=
if [ "$2" = --script-only ]; then
  SCRIPT_ONLY=$3
  shift 2
fi
SHOTS_GIVEN=$2
SHOTS=${2:-$ROOT/docs}
REPLAY=$BUILD/tools/replay/delvaron-replay
PUZZLETOOL=$BUILD/tools/puzzletool/puzzletool
PUZZLES=$BUILD/content/puzzles.dat
DATA=$BUILD/game/data
MAIN=60
FAIL=57
SILVER="31 34"
SEED=2
for need in "$REPLAY" "$PUZZLETOOL" "$PUZZLES" "$DATA/splash.png"; do
  [ -e "$need" ] || { echo "screenshots: $need is missing (make build first)" >&2; exit 1; }
done

# The player's own progress in the game folder is never touched.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ln -s "$DATA" "$WORK/data"
cp "$PUZZLES" "$WORK/puzzles.dat"

# SILVER is a list: one argument per puzzle.
$DELVARON_EMULATOR "$PUZZLETOOL" screenshots "$WORK/puzzles.dat" "$MAIN" "$FAIL" $SILVER > "$WORK/screenshots.txt"
if [ -n "$SCRIPT_ONLY" ]; then
  # Only the script (the browser tests play it too): SEED and the shipped puzzles go with it.
  cp "$WORK/screenshots.txt" "$SCRIPT_ONLY"
  exit 0
fi
$DELVARON_EMULATOR "$REPLAY" -C "$WORK" -o "$SHOTS" -s "$SEED" "$WORK/screenshots.txt" >/dev/null
if [ -n "$SHOTS_GIVEN" ]; then
  cp "$WORK/puzzles.dat" "$SHOTS/puzzles.dat"
  echo "screenshots: $SHOTS"
else
  echo "screenshots: docs/screenshot-*.png"
fi
