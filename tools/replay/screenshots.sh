#!/bin/sh
# Regenerates the pictures in docs/ by playing the built game through the
# replay runner on a copy of the shipped puzzles: sh tools/replay/screenshots.sh BUILD_DIR
set -e
[ -n "$1" ] || { echo "usage: sh tools/replay/screenshots.sh BUILD_DIR" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
REPLAY=$BUILD/tools/replay/delvaron-replay
PUZZLETOOL=$BUILD/tools/puzzletool/puzzletool
PUZZLES=$BUILD/content/puzzles.dat
DATA=$BUILD/game/data
for need in "$REPLAY" "$PUZZLETOOL" "$PUZZLES" "$DATA/splash.png"; do
  [ -e "$need" ] || { echo "screenshots: $need is missing (make build first)" >&2; exit 1; }
done

# The player's own progress in the game folder is never touched.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ln -s "$DATA" "$WORK/data"
cp "$PUZZLES" "$WORK/puzzles.dat"

"$PUZZLETOOL" solve "$WORK/puzzles.dat" 1 > "$WORK/solution.txt"
awk -f "$ROOT/tools/replay/screenshots.awk" "$WORK/solution.txt" > "$WORK/screenshots.txt"
"$REPLAY" -C "$WORK" -o "$ROOT/docs" -s 3 "$WORK/screenshots.txt" >/dev/null
echo "screenshots: docs/screenshot-*.png"
