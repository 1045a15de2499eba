# Sourced by the package tests: play_puzzle_one GAME_DIR EMULATOR... solves
# puzzle 1 as the end-to-end test solves it, with the host's replay runner in a
# host folder and with the cross build's under EMULATOR in GAME_DIR, which must
# then hold a new "puzzles.dat" byte for byte as the host's, puzzle 1 solved in
# 2 steps. Uses HOST, CROSS, WORK and fail from the test.
play_puzzle_one() {
    game_dir=$1
    shift
    DELVARON_E2E_EXPORT="$WORK/e2e" "$HOST/tests/e2e/e2e_tests" \
        --gtest_filter='GameEndToEnd.SolvingPuzzleOne*' > "$WORK/e2e.log" 2>&1 || { cat "$WORK/e2e.log" >&2; fail "no script"; }
    script=$(ls "$WORK"/e2e/*/script.txt)
    mkdir -p "$WORK/host/shots" "$WORK/shots"
    ln -s "$HOST/game/data" "$WORK/host/data"
    "$HOST/tools/replay/delvaron-replay" -C "$WORK/host" -o "$WORK/host/shots" -s 7 "$script" > /dev/null
    "$@" "$CROSS/tools/replay/delvaron-replay" -C "$game_dir" -o "$WORK/shots" -s 7 "$script" > /dev/null
    [ -f "$game_dir/puzzles.dat" ] || fail "playing puzzle 1 saved no puzzles.dat next to the game"
    cmp -s "$WORK/host/puzzles.dat" "$game_dir/puzzles.dat" || fail "puzzles.dat differs from the host's"
    "$HOST/tools/puzzletool/puzzletool" show "$game_dir/puzzles.dat" 1 | grep -q "^# score 2, solved" \
        || fail "puzzle 1 is not saved as solved in 2 steps: $("$HOST/tools/puzzletool/puzzletool" show "$game_dir/puzzles.dat" 1 | head -n 1)"
}
