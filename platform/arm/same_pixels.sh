#!/bin/sh
# platform/arm/same_pixels.sh HOST_BUILD CROSS_BUILD EMULATOR...
# One game, the same pixels: the end-to-end tests' replay scripts (exported by the
# host's e2e_tests, a picture after every command) and the script behind
# `make screenshots` are played by the host's replay runner and by the cross
# build's under EMULATOR. Every picture must have the same pixels, and every
# "puzzles.dat" left behind the same bytes; the cross build's puzzle tool must
# also build the shipped set byte for byte as the host's did. With
# SAME_PIXELS_ONLY=FILTER, only the end-to-end tests that gtest filter names.
set -e
[ $# -ge 3 ] || { echo "usage: $0 HOST_BUILD CROSS_BUILD EMULATOR..." >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
HOST=$(cd "$1" && pwd)
CROSS=$(cd "$2" && pwd)
shift 2
EMULATOR="$*"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-same-pixels-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() { echo "same pixels: $*" >&2; failures=$((failures + 1)); }

# Pictures with the same bytes have the same pixels; others are decoded and counted.
same_picture() {
    cmp -s "$1" "$2" && return 0
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [ "$differing" = 0 ]
}

# Compares two folders of pictures (and puzzles.dat) file by file.
same_folders() { # what host_dir cross_dir
    (cd "$2" && ls) > "$WORK/names-host"
    (cd "$3" && ls) > "$WORK/names-cross"
    if ! cmp -s "$WORK/names-host" "$WORK/names-cross"; then
        fail "$1: the two runs left different files"
        return
    fi
    [ -s "$WORK/names-host" ] || { fail "$1: no pictures taken"; return; }
    while read -r name; do
        case "$name" in
        *.png) same_picture "$2/$name" "$3/$name" || fail "$1: $name differs" ;;
        *) cmp -s "$2/$name" "$3/$name" || fail "$1: $name differs in its bytes" ;;
        esac
        pictures=$((pictures + 1))
    done < "$WORK/names-host"
}

# Plays one script with one runner in a fresh game folder; its pictures and the
# puzzle file end up in OUT.
play() { # runner data case out
    mkdir -p "$4/game"
    ln -s "$2" "$4/game/data"
    [ -f "$3/puzzles.dat" ] && cp "$3/puzzles.dat" "$4/game/puzzles.dat"
    $1 -C "$4/game" -o "$4" -s "$(cat "$3/seed")" "$3/script.txt" > /dev/null
    [ -f "$4/game/puzzles.dat" ] && cp "$4/game/puzzles.dat" "$4/puzzles.dat"
    rm -rf "$4/game"
}

pictures=0
DELVARON_E2E_EXPORT="$WORK/e2e" "$HOST/tests/e2e/e2e_tests" --gtest_filter="${SAME_PIXELS_ONLY:-*}" > "$WORK/e2e.log" 2>&1 \
    || { cat "$WORK/e2e.log" >&2; fail "the host's end-to-end tests failed"; }
for case in "$WORK"/e2e/*; do
    [ -d "$case" ] || continue
    name=$(basename "$case")
    play "$HOST/tools/replay/delvaron-replay" "$HOST/game/data" "$case" "$WORK/host/$name"
    play "$EMULATOR $CROSS/tools/replay/delvaron-replay" "$CROSS/game/data" "$case" "$WORK/cross/$name"
    same_folders "$name" "$WORK/host/$name" "$WORK/cross/$name"
done
[ "$pictures" -gt 0 ] || fail "no end-to-end script was exported"

if [ -n "$SAME_PIXELS_ONLY" ]; then
    [ "$failures" -eq 0 ] || { echo "same pixels: $failures differences" >&2; exit 1; }
    echo "same pixels: $pictures files alike"
    exit 0
fi

mkdir -p "$WORK/shots-host" "$WORK/shots-cross"
sh "$ROOT/tools/replay/screenshots.sh" "$HOST" "$WORK/shots-host" > /dev/null
DELVARON_EMULATOR="$EMULATOR" sh "$ROOT/tools/replay/screenshots.sh" "$CROSS" "$WORK/shots-cross" > /dev/null
same_folders screenshots "$WORK/shots-host" "$WORK/shots-cross"

$EMULATOR "$CROSS/tools/puzzletool/puzzletool" build "$ROOT/content/puzzles.txt" "$WORK/puzzles.dat" > /dev/null
cmp -s "$HOST/content/puzzles.dat" "$WORK/puzzles.dat" || fail "the puzzle tool builds a different puzzles.dat"

[ "$failures" -eq 0 ] || { echo "same pixels: $failures differences" >&2; exit 1; }
echo "same pixels: $pictures files alike, and the same puzzle set"
