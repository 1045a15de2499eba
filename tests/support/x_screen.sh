# Sourced by the tests that play the game in an X server (tests/install,
# platform/port): their set-up (a scratch folder, the X server at a screen
# size, the game installed, puzzle 1's keys and their taps), bounded waits, the
# game's window, and what the screen shows.

# x_test [-f] NAME BUILD_DIR TOOL...: a test called NAME over the build tree
# BUILD_DIR ($build). Its messages start with NAME: fail ends it, skip skips it
# (77, ctest's SKIP_RETURN_CODE), as a TOOL that is missing does; with -f, a
# TOOL that is missing fails it (a make target's test, whose target installs
# them). $work is a scratch folder in the build tree, removed at the end, when
# the game or what runs it ($gpid) and the X server ($xpid), if they still
# run, are ended.
x_test() {
    on_missing=skip
    [ "$1" != -f ] || { on_missing=fail; shift; }
    test_name=$1
    build=$(cd "$2" && pwd)
    shift 2
    fail() { echo "$test_name: $*" >&2; exit 1; }
    skip() { echo "$test_name: skipped, $*"; exit 77; }
    for tool in "$@"; do
        command -v "$tool" >/dev/null || $on_missing "$tool is missing (sh tools/deps.sh installs it)"
    done
    work=$(mktemp -d "$build/$(echo "$test_name" | tr 'A-Z ' 'a-z-').XXXXXX")
    xpid=""
    gpid=""
    trap x_test_end EXIT
}
# (Either may have ended already: a kill that fails must not end the clean-up
# early under set -e.)
x_test_end() {
    [ -z "$gpid" ] || kill -KILL "$gpid" 2>/dev/null || true
    [ -z "$xpid" ] || kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}

# start_x [WIDTHxHEIGHT]: a headless X server on a free display, 1280x1024
# unless asked: its process in $xpid, its display in $DISPLAY.
start_x() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xpid=$!
    exec 3>&-
    await '[ -s "$work/display" ]' 100 || fail "Xvfb did not start"
    export DISPLAY=:$(cat "$work/display")
    : >"$work/display"
}

# A setting of the build tree's cache.
cached() { sed -n "s|^$1:[A-Z]*=||p" "$build/CMakeCache.txt"; }

# Where install_game puts the game: in the layout the build tree was
# configured with ($prefix, $bindir), under the scratch DESTDIR $dest; the
# prefix lands in $root, the game is $game.
install_layout() {
    prefix=$(cached CMAKE_INSTALL_PREFIX)
    bindir=$(cached CMAKE_INSTALL_BINDIR)
    case $bindir in /*) fail "an absolute CMAKE_INSTALL_BINDIR ($bindir) is not tested here" ;; esac
    dest=$work/dest
    root=$dest$prefix
    game=$root/$bindir/delvaron
}

# The build installed there by the desktop's install script (from the source
# tree $source).
install_game() {
    DESTDIR=$dest sh "$source/platform/desktop/install.sh" "$build" "$prefix" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log"; fail "the install failed"; }
}

# Puzzle 1's proven shortest path as key taps, from the puzzle tool's replay
# lines for it (B is Space, the directions their arrow keys), in $moves; its
# steps in $steps.
puzzle_one_keys() {
    "$build/tools/puzzletool/puzzletool" moves "$build/content/puzzles.dat" 1 >"$work/moves" || fail "puzzletool moves failed"
    moves=$(awk '$1 == "hold" { k = $2; if (k == "B") k = "space"; else k = substr(k, 1, 1) tolower(substr(k, 2)); print k }' "$work/moves")
    steps=$(awk 'NR == 1 { print $4 }' "$work/moves")
    [ -n "$moves" ] && [ -n "$steps" ] || fail "no path in the puzzle tool's moves"
}

# A key tap to the focused window, and the game's time to take it.
tap() { xdotool key "$1"; sleep 0.3; }

# From the loading screen to the menu: START leaves the loading screen once its
# ten frames have loaded; the menu reads no START, so a few more taps for a
# slow machine change nothing.
to_menu() {
    for i in 1 2 3 4 5 6 7 8 9 10; do tap Escape; done
}

# From the menu, puzzle 1 played and solved with $moves (puzzle_one_keys): the
# last tap commits the path, and the rows clear, "WELL DONE!", the save.
solve_puzzle_one() {
    tap space
    sleep 0.3
    for key in $moves; do tap "$key"; done
}

# Waits up to $2 tenths of a second for the command $1 to succeed.
await() {
    n=0
    until eval "$1"; do
        n=$((n + 1))
        [ $n -lt "$2" ] || return 1
        sleep 0.1
    done
}

# The game's window in $window, once it is on the screen (up to $1 tenths of
# a second), and focused. SDL's compatibility library makes and drops a window
# for each renderer it tries before the one that stays, which alone the game
# names; a search that walks the windows while one goes fails with BadWindow,
# and is then just made again.
game_window() {
    window=""
    await 'window=$(xdotool search --onlyvisible --name "^DELVARON\$" 2> /dev/null) && [ -n "$window" ]' "$1" || return 1
    set -- $window
    [ $# -eq 1 ] || return 1
    window=$1
    await 'timeout 5 xdotool windowfocus --sync "$window" 2> /dev/null' 20
}

# Whether window $1 (or root) shows at every "x,y,p" of $2 a picture (p 1) or
# border (p 0) pixel (the art has no pure black pixel); its picture goes to
# the file $3, and what it shows instead to $wrong.
shows() {
    wrong="no picture of it could be taken"
    picture=$3
    import -window "$1" "$picture" 2> /dev/null || return 1
    for spot in $2; do
        set -- $(echo "$spot" | tr , ' ')
        [ "$(convert "$picture" -format "%[fx:p{$1,$2}.r+p{$1,$2}.g+p{$1,$2}.b>0?1:0]" info:)" = "$3" ] ||
            { wrong="the pixel at ($1, $2) should be $([ "$3" = 1 ] && echo picture || echo border)"; return 1; }
    done
}
