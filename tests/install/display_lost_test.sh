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
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
trials=${DELVARON_DISPLAY_TRIALS:-5}
work=$(mktemp -d "$build/display-lost-test.XXXXXX")
xpid=""
gpid=""
cleanup() {
    [ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null
    [ -n "$xpid" ] && kill -KILL "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "display lost test: $*" >&2; exit 1; }
# Without a tool the test cannot be run: skipped (ctest's SKIP_RETURN_CODE), saying why.
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "display lost test: skipped, $tool is missing (sh tools/deps.sh installs it)"; exit 77; }
done
# Installed in the layout this tree was configured with, in a scratch DESTDIR.
cached() { sed -n "s|^$1:[A-Z]*=||p" "$build/CMakeCache.txt"; }
prefix=$(cached CMAKE_INSTALL_PREFIX)
bindir=$(cached CMAKE_INSTALL_BINDIR)
case $bindir in /*) fail "an absolute CMAKE_INSTALL_BINDIR ($bindir) is not tested here" ;; esac
DESTDIR=$work/dest sh "$source/platform/desktop/install.sh" "$build" "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "the install failed"; }
game=$work/dest$prefix/$bindir/delvaron
"$build/tools/puzzletool/puzzletool" moves "$build/content/puzzles.dat" 1 >"$work/moves" || fail "puzzletool moves failed"
moves=$(awk '$1 == "hold" { k = $2; if (k == "B") k = "space"; else k = substr(k, 1, 1) tolower(substr(k, 2)); print k }' "$work/moves")
steps=$(awk 'NR == 1 { print $4 }' "$work/moves")

trial=0
while [ $trial -lt "$trials" ]; do
    trial=$((trial + 1))
    home=$work/home$trial
    mkdir -p "$home"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xpid=$!
    exec 3>&-
    n=0
    while [ ! -s "$work/display" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    display=:$(cat "$work/display")
    : >"$work/display"
    (cd "$home" && exec env -u XDG_DATA_HOME -u SDL_VIDEODRIVER DISPLAY="$display" HOME="$home" \
        SDL_AUDIODRIVER=dummy "$game" >"$work/out" 2>"$work/err") &
    gpid=$!
    window=$(DISPLAY=$display timeout 20 xdotool search --sync --name '^DELVARON$' | head -1) || fail "no game window"
    if [ $trial -eq 1 ]; then
        tap() { DISPLAY=$display xdotool key --window "$window" "$1"; sleep 0.3; }
        DISPLAY=$display xdotool windowfocus --sync "$window"
        sleep 1
        for i in 1 2 3 4 5 6 7 8 9 10; do tap Escape; done
        tap space
        for key in $moves; do tap "$key"; done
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
