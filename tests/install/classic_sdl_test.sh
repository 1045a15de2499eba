#!/bin/sh
# The game on classic SDL 1.2 on a desktop: sh classic_sdl_test.sh BUILD_DIR
# Classic SDL 1.2.15 (Debian's libsdl1.2debian, unpacked into BUILD_DIR/classic-sdl
# as the benchmarks unpack it; nothing is installed) put under the built game
# with LD_LIBRARY_PATH, on a headless X server. That SDL scales nothing: the
# game shows its screen a whole factor larger itself. The window must open at
# 3x (960x720 on 1280x1024) with every game pixel an even 3x3 square; F11 must
# cover the display with the picture at 4x, centred, every pixel a 4x4 square;
# F11 again gives the window back. Skipped (77) without the tools, or when the
# classic library can be neither found nor fetched (no network: a package build).
set -eu
. "$(dirname "$0")/../support/x_screen.sh"
x_test "classic SDL test" "$1" Xvfb xdotool import convert compare

classic=$build/classic-sdl
lib() { find "$classic" -name 'libSDL-1.2.so.0' 2>/dev/null | head -n 1; }
if [ -z "$(lib)" ]; then
    mkdir -p "$classic/debs"
    (cd "$classic/debs" && timeout 120 apt-get download libsdl1.2debian libcaca0) >"$work/download.log" 2>&1 ||
        { rm -rf "$classic"; skip "classic SDL 1.2 could not be fetched (apt-get download libsdl1.2debian libcaca0)"; }
    for deb in "$classic"/debs/*.deb; do dpkg-deb -x "$deb" "$classic/root"; done
fi
libdir=$(dirname "$(lib)")
game=$work/game
cp -r "$build/game" "$game"
missing=$(LD_LIBRARY_PATH=$libdir ldd "$game/delvaron" | grep 'not found' || true)
[ -z "$missing" ] || skip "classic SDL needs libraries this machine lacks: $missing"
LD_LIBRARY_PATH=$libdir ldd "$game/delvaron" | grep -q "$libdir/libSDL-1.2.so.0" || fail "the game does not take the classic library"

start_x

(cd "$work" && env -u SDL_VIDEODRIVER LD_LIBRARY_PATH="$libdir" HOME="$work" SDL_AUDIODRIVER=dummy \
    "$game/delvaron" >"$work/out" 2>"$work/err") &
gpid=$!
game_window 200 || { cat "$work/err"; fail "no game window"; }
size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
[ "$(size)" = 960x720 ] || fail "the window opened at $(size), not 960x720"
sleep 1.5

# Every k x k block of the picture one colour: sampled down to one pixel a
# block and back up, the picture is unchanged.
squares() { # file geometry k what
    w=${2%%x*} h=${2#*x}
    h=${h%%+*}
    convert "$1" -crop "$2" +repage -sample "$((w / $3))x$((h / $3))!" -sample "${w}x$h!" "$work/again.png"
    differ=$(compare -metric AE "$1[$2]" "$work/again.png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "$4: $differ pixels are not in even $3x$3 squares"
}
shows "$window" "1,1,1 958,718,1 480,360,1" "$work/window.png" || fail "in the window: $wrong"
squares "$work/window.png" 960x720+0+0 3 "in the window"

# Full screen: 4x, from (0, 32) to (1280, 992), black above and below.
xdotool key F11
sleep 1
shows root "640,28,0 640,36,1 640,988,1 640,996,0 2,500,1 1277,500,1" "$work/full.png" || fail "full screen: $wrong"
squares "$work/full.png" 1280x960+0+32 4 "full screen"
xdotool key F11
sleep 1
window=$(xdotool search --name '^DELVARON$' | head -1)
[ "$(size)" = 960x720 ] || fail "leaving full screen gave $(size), not 960x720"

kill -TERM "$gpid"
wait "$gpid" || fail "the game ended with status $?"
gpid=""
grep -q "X or Q leaves the game" "$work/out" || fail "no line naming the keys on standard output"
echo "classic SDL test: passed"
