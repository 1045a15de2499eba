#!/bin/sh
# The X server ending under the installed game: sh display_lost_test.sh BUILD_DIR SOURCE_DIR
# Xlib's own handler would end the game from inside SDL, and that exit unloaded
# the libraries under the mixer's thread: a SIGSEGV in about one run in five.
# Each trial starts a headless X server and the installed game on it, then ends
# the server with SIGTERM: the game must end with status 1 and one line, never a
# crash. The first trial solves puzzle 1 and kills the server right after the
# committing key, while the tiles still turn over: the solve must be saved all
# the same. The others kill it at moments spread over the loading screen and the menu.
set -eu
source=$(cd "$2" && pwd)
trials=${DELVARON_DISPLAY_TRIALS:-5}
. "$source/tests/support/x_screen.sh"
x_test "display lost test" "$1" Xvfb xdotool
install_layout
install_game
puzzle_one_keys

trial=0
while [ $trial -lt "$trials" ]; do
    trial=$((trial + 1))
    home=$work/home$trial
    mkdir -p "$home"
    start_x
    (cd "$home" && exec env -u XDG_DATA_HOME -u SDL_VIDEODRIVER HOME="$home" \
        SDL_AUDIODRIVER=dummy "$game" >"$work/out" 2>"$work/err") &
    gpid=$!
    game_window 200 || fail "no game window"
    if [ $trial -eq 1 ]; then
        sleep 1
        to_menu
        solve_puzzle_one
    else
        sleep "$(awk "BEGIN { print 0.2 * $trial }")"
    fi
    kill -TERM "$xpid"
    status=0
    wait "$gpid" || status=$?
    gpid=""
    wait "$xpid" 2>/dev/null || true
    xpid=""
    [ $status -eq 1 ] || { cat "$work/err" >&2; fail "trial $trial: the game ended with status $status, not 1"; }
    [ "$(cat "$work/err")" = "delvaron: the display went away; the game ends" ] ||
        { cat "$work/err" >&2; fail "trial $trial: not the one line"; }
    progress=$home/.local/share/delvaron/puzzles.dat
    if [ $trial -eq 1 ]; then
        "$build/tools/puzzletool/puzzletool" show "$progress" 1 >"$work/show" 2>&1 || fail "no progress file saved"
        grep -q "score $steps, solved" "$work/show" || { cat "$work/show"; fail "the solve was not kept"; }
    fi
    [ -z "$(find "$home" -name 'core*' -o -name '*.lock' -o -name 'puzzles.dat.new*')" ] ||
        fail "trial $trial left $(find "$home" -name 'core*' -o -name '*.lock' -o -name 'puzzles.dat.new*')"
done
echo "display lost test: passed ($trials trials)"
