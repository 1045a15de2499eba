#!/bin/sh
# platform/console/keys_test.sh HOST_BUILD CONSOLE_BUILD EMULATOR...
# The console's buttons as the stock firmware gives them (/dev/GPIO: 4-byte
# states, bit i for button i), through the key driver of the console's SDL,
# with a FIFO as the device (DELVARON_KEY_DEVICE), fed the states
# platform/console/keys_feed.py makes from puzzle 1's end-to-end script:
#   - the replay runner, its buttons from the joystick alone (-j), takes every
#     picture and saves "puzzles.dat" as the host's runner does from the script;
#   - the game itself plays puzzle 1 from the states, then leaves on X, its
#     "puzzles.dat" the host's bytes;
#   - a device that cannot be opened, or stops giving states, gives one line
#     and the game goes on without buttons.
set -e
[ $# -ge 3 ] || { echo "usage: $0 HOST_BUILD CONSOLE_BUILD EMULATOR..." >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
HOST=$(cd "$1" && pwd)
CROSS=$(cd "$2" && pwd)
shift 2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-keys-XXXXXX")
feeder=
trap '[ -z "$feeder" ] || kill "$feeder" 2>/dev/null || :; rm -rf "$WORK"' EXIT
fail() { echo "console keys: $*" >&2; exit 1; }

DELVARON_E2E_EXPORT="$WORK/e2e" "$HOST/tests/e2e/e2e_tests" \
    --gtest_filter='GameEndToEnd.SolvingPuzzleOne*' > "$WORK/e2e.log" 2>&1 || { cat "$WORK/e2e.log" >&2; fail "no script"; }
script=$(ls "$WORK"/e2e/*/script.txt)

# A game folder as on the card, with the FIFO as its key device.
card() { # folder
    mkdir -p "$1/shots"
    cp -R "$CROSS/game/data" "$1/data"
    mkfifo "$1/keys"
}
# Writes the states for SCRIPT into FOLDER's FIFO, in the background.
feed() { # folder script
    python3 "$ROOT/platform/console/keys_feed.py" "$2" > "$WORK/states"
    cat "$WORK/states" > "$1/keys" &
    feeder=$!
}

# The host's runner from the script.
mkdir -p "$WORK/host/shots"
ln -s "$HOST/game/data" "$WORK/host/data"
"$HOST/tools/replay/delvaron-replay" -C "$WORK/host" -o "$WORK/host/shots" -s 7 "$script" > /dev/null

# The console's runner from the states alone.
card "$WORK/runner"
feed "$WORK/runner" "$script"
DELVARON_KEY_DEVICE="$WORK/runner/keys" "$@" "$CROSS/tools/replay/delvaron-replay" -j -C "$WORK/runner" \
    -o "$WORK/runner/shots" -s 7 "$script" > "$WORK/runner.out" 2> "$WORK/runner.err" \
    || fail "the replay runner on the key device failed: $(cat "$WORK/runner.err")"
[ ! -s "$WORK/runner.err" ] || fail "the replay runner on the key device said: $(cat "$WORK/runner.err")"
(cd "$WORK/host/shots" && ls) > "$WORK/host.names"
(cd "$WORK/runner/shots" && ls) > "$WORK/runner.names"
[ -s "$WORK/host.names" ] && cmp -s "$WORK/host.names" "$WORK/runner.names" \
    || fail "the runner on the key device took other pictures: $(tr '\n' ' ' < "$WORK/runner.names")"
while read -r shot; do
    cmp -s "$WORK/host/shots/$shot" "$WORK/runner/shots/$shot" \
        || [ "$(compare -metric AE "$WORK/host/shots/$shot" "$WORK/runner/shots/$shot" null: 2>&1)" = 0 ] \
        || fail "$shot, from the key device, is not the host's picture"
done < "$WORK/host.names"
cmp -s "$WORK/host/puzzles.dat" "$WORK/runner/puzzles.dat" || fail "puzzles.dat from the key device differs from the host's"

# The game itself: puzzle 1 from the states, then X leaves (the menu program
# it then hands over to is not there: the game ends).
# The game next to its data, as on the card: it keeps puzzles.dat there.
card "$WORK/game"
cp "$CROSS/game/delvaron" "$WORK/game/delvaron"
{ cat "$script"; echo "hold X"; echo "release 3"; } > "$WORK/game-script"
feed "$WORK/game" "$WORK/game-script"
(cd "$WORK/game" && DELVARON_KEY_DEVICE="$WORK/game/keys" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$@" ./delvaron) > "$WORK/game.out" 2>&1 || fail "the game on the key device failed: $(cat "$WORK/game.out")"
cmp -s "$WORK/host/puzzles.dat" "$WORK/game/puzzles.dat" || fail "the game's puzzles.dat from the key device differs from the host's"

# A device that is not there, and one that stops: one line each, no crash.
printf 'release 40\n' > "$WORK/short"
DELVARON_KEY_DEVICE="$WORK/no-such-device" "$@" "$CROSS/tools/replay/delvaron-replay" -j -C "$WORK/runner" \
    "$WORK/short" > /dev/null 2> "$WORK/missing.err" || fail "the runner without its key device failed: $(cat "$WORK/missing.err")"
[ "$(cat "$WORK/missing.err")" = "console buttons: cannot open $WORK/no-such-device: No such file or directory" ] \
    || fail "a missing key device: $(cat "$WORK/missing.err")"
printf 'release 9\nhold START\n' > "$WORK/stops"
feed "$WORK/runner" "$WORK/stops"
DELVARON_KEY_DEVICE="$WORK/runner/keys" "$@" "$CROSS/tools/replay/delvaron-replay" -j -C "$WORK/runner" \
    "$WORK/short" > /dev/null 2> "$WORK/stops.err" || fail "the runner whose key device stops failed: $(cat "$WORK/stops.err")"
[ "$(cat "$WORK/stops.err")" = "console buttons: cannot read $WORK/runner/keys: no more states" ] \
    || fail "a key device that stops: $(cat "$WORK/stops.err")"
echo "console keys: puzzle 1 from the key device's states, as the host plays it; a missing or stopping device gives one line"
