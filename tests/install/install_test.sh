#!/bin/sh
# `make install` end to end: sh install_test.sh BUILD_DIR SOURCE_DIR
# Installs the built game into a scratch DESTDIR, checks the tree and validates
# the desktop entry and the AppStream metainfo; then plays the installed game,
# in a real window on a headless X server (its scale, and its letterbox when
# resized, are looked at), from a folder of its own that holds a data/ folder,
# as a home folder may: puzzle 1 is solved with key taps, and its progress must
# land in the XDG folder and nowhere else. A --scale too large for the screen is
# held to it. Last, the uninstall leaves the prefix as it was before the install
# (a folder that was there stays) and keeps the progress.
set -eu
source=$(cd "$2" && pwd)
. "$source/tests/support/x_screen.sh"
x_test "install test" "$1" desktop-file-validate appstreamcli Xvfb xdotool xprop import convert man

# The configured layout (a distribution's /usr/games as much as bin/), in a
# scratch DESTDIR, where a folder the prefix already had must stay.
install_layout
sharedir=$(cached DELVARON_INSTALL_DATADIR)
case $sharedir in /*) fail "an absolute DELVARON_INSTALL_DATADIR ($sharedir) is not tested here" ;; esac
mkdir -p "$root/share/man"
before=$(cd "$dest" && find . | sort)
install_game

app=org.delvaron.delvaron
for f in $bindir/delvaron $sharedir/splash.png $sharedir/tile_black_14.png $sharedir/activate.wav \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/man/man6/delvaron.6; do
    [ -f "$root/$f" ] || fail "$prefix/$f is not installed"
done
[ -x "$game" ] || fail "the game is not executable"
[ "$(ls "$root/$sharedir" | wc -l)" -eq 93 ] || fail "$sharedir should hold the 90 images and 3 sounds"
for size in 16 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x$size/apps/$app.png
    [ -f "$icon" ] || fail "no ${size}x$size icon"
    # The PNG header's width and height, big-endian, at bytes 16..23.
    dims=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
    be="0 0 $((size / 256)) $((size % 256))"
    [ "$dims" = "$be $be" ] || fail "the ${size}x$size icon is $dims"
done
[ ! -e "$root/$sharedir/puzzles.dat" ] || fail "no puzzles.dat belongs in the share folder"
desktop-file-validate "$root/share/applications/$app.desktop" || fail "desktop-file-validate"
exec=$(sed -n 's/^Exec=//p' "$root/share/applications/$app.desktop")
[ "$exec" = "$([ "$bindir" = bin ] && echo delvaron || echo "$prefix/$bindir/delvaron")" ] ||
    fail "the desktop entry starts '$exec' for the game in $prefix/$bindir"
appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate"; }
grep -q "<project_license>MIT</project_license>" "$root/share/metainfo/$app.metainfo.xml" || fail "the metainfo does not say MIT"
version=$("$game" --version) || fail "--version failed"
grep -q "<release version=\"${version#DELVARON }\"" "$root/share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo has no release entry for $version"
MANWIDTH=80 man --warnings -l "$root/share/man/man6/delvaron.6" >"$work/man.txt" 2>"$work/man.err" || fail "the man page does not render"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "the man page renders with warnings"; }
for word in "$prefix/$sharedir/" "$prefix/$bindir/delvaron" --scale --fullscreen --window --version --help Escape F11 puzzles.dat XDG_DATA_HOME; do
    grep -q -e "$word" "$work/man.txt" || fail "the man page does not mention $word"
done

start_x

home=$work/home
elsewhere=$work/elsewhere
mkdir -p "$home" "$elsewhere/data"
(cd "$elsewhere" && env -u XDG_DATA_HOME -u SDL_VIDEODRIVER HOME="$home" SDL_AUDIODRIVER=dummy \
    "$game" >"$work/out" 2>"$work/err") &
gpid=$!
game_window 200 || fail "no game window"
class=$(sed -n 's/^StartupWMClass=//p' "$root/share/applications/$app.desktop")
[ -n "$class" ] && xdotool search --class "^$class\$" | grep -qx "$window" ||
    fail "the window's class is not the desktop entry's StartupWMClass '$class'"
# The window's icon, for window managers and task bars: artgen's 64x64 one.
icon=$(xprop -id "$window" -f _NET_WM_ICON 32c ' = $0, $1' _NET_WM_ICON)
case $icon in *" = 64, 64") ;; *) fail "the window has no 64x64 icon: $icon" ;; esac
size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
position() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9,]*\).*/\1/p'; }
# Each change below is waited for, up to 10 s: the game takes it at its next
# frame end and draws the frame after.
xdotool windowsize "$window" 1000 700
await 'shows "$window" "175,350,0 185,350,1 500,105,0 500,115,1 815,350,1 825,350,0 500,585,1 500,595,0" "$work/shown.png"' 100 ||
    fail "resized to 1000x700: $wrong"
xdotool windowsize "$window" 960 720
await '[ "$(size)" = 960x720 ]' 100 || fail "sized back to 960x720, the window is $(size)"
# Full screen with no window manager (this X server has none) covers the whole
# screen, the picture at 4x from (0, 32) to (1280, 992); leaving gives the window back.
windowed_at=$(position)
xdotool key F11
await '[ "$(size)" = 1280x1024 ] && [ "$(position)" = 0,0 ]' 100 || fail "full screen is $(size) at $(position), not 1280x1024 at 0,0"
await 'shows root "640,28,0 640,36,1 640,988,1 640,996,0 2,500,1 1277,500,1" "$work/shown.png"' 100 || fail "full screen: $wrong"
xdotool key alt+Return
await '[ "$(size)" = 960x720 ] && [ "$(position)" = "$windowed_at" ]' 100 ||
    fail "leaving full screen gave $(size) at $(position), not 960x720 at $windowed_at"
sleep 1
to_menu
# Puzzle 1's proven shortest path, from the cursor's start on the frame's corner.
puzzle_one_keys
solve_puzzle_one
progress=$home/.local/share/delvaron/puzzles.dat
await '[ -f "$progress" ]' 100 || { cat "$work/out" "$work/err" >&2; fail "no puzzles.dat in the XDG folder"; }
sleep 0.5
tap q
await '! kill -0 "$gpid" 2>/dev/null' 100 || fail "q did not end the game"
wait "$gpid" || fail "the game ended with status $?"
gpid=""

grep -q "Escape pauses" "$work/out" || fail "no line naming the keys on standard output"
grep -q "X or Q leaves the game" "$work/out" || fail "the key line does not say which keys leave the game"
[ "$(ls -A "$elsewhere")" = data ] && [ -z "$(ls -A "$elsewhere/data")" ] ||
    fail "the game wrote into the folder it was started from: $(ls -AR "$elsewhere")"
others=$(cd "$home" && find . -type f ! -path ./.local/share/delvaron/puzzles.dat)
[ -z "$others" ] || fail "files besides the progress under HOME: $others"
"$build/tools/puzzletool/puzzletool" show "$progress" 1 >"$work/show" || fail "the saved file is not a puzzle file"
grep -q "score $steps, solved" "$work/show" || { cat "$work/show"; fail "puzzle 1 is not saved as solved in $steps steps"; }

# Too large a scale for the screen is held to what fits: 4x on 1280x1024.
(cd "$elsewhere" && env -u XDG_DATA_HOME -u SDL_VIDEODRIVER HOME="$home" SDL_AUDIODRIVER=dummy \
    "$game" --scale=16 >"$work/out" 2>"$work/err") &
gpid=$!
game_window 200 || fail "no game window at --scale=16"
[ "$(size)" = 1280x960 ] || fail "at --scale=16 the window opened at $(size), not 1280x960"
# The game's own lines (the graphics stack beneath may add its own, as Mesa does
# for a home whose cache it cannot make).
[ "$(grep '^delvaron' "$work/err")" = "delvaron: --scale 16 does not fit the desktop's 1280x1024: using 4" ] ||
    fail "at --scale=16 the game said: $(cat "$work/err")"
# Y leaves the loading screen, once it has loaded, and then the game.
n=0
while kill -0 "$gpid" 2>/dev/null && [ $n -lt 30 ]; do tap y; n=$((n + 1)); done
kill -0 "$gpid" 2>/dev/null && fail "Y did not end the game from the loading screen"
wait "$gpid" || fail "the game at --scale=16 ended with status $?"
gpid=""

sh "$source/platform/desktop/uninstall.sh" "$build" "$root" >/dev/null
after=$(cd "$dest" && find . | sort)
[ "$after" = "$before" ] || fail "the uninstall did not leave the prefix as it was: $(echo "$after" | grep -vxF "$before")"
[ -f "$progress" ] || fail "the uninstall removed the player's progress"
echo "install test: passed"
