#!/bin/sh
# platform/console/package_test.sh HOST_BUILD CONSOLE_BUILD TOOLCHAIN EMULATOR...
# The console package unpacked onto an empty "card": the start script, its icon
# and the game folder, with a static executable and the build's data/, no
# "puzzles.dat". The start script runs the game in the game folder with SDL set
# for the console (a stand-in game here records where and how it ran) and then
# the menu program, whatever became of the game; puzzle 1, played in the unpacked folder by
# the console build's replay runner, is saved there into a new "puzzles.dat"
# byte for byte as the host saves it (platform/arm/puzzle_one.sh).
set -e
. "$(dirname "$0")/../common/package.sh"
package_args -ge 4 "HOST_BUILD CONSOLE_BUILD TOOLCHAIN EMULATOR..." "$@"
HOST=$(cd "$1" && pwd)
CROSS=$(cd "$2" && pwd)
TC=$(cd "$3" && pwd)
shift 3
package_work console-package-test
fail() { echo "console package: $*" >&2; exit 1; }

mkdir "$WORK/out" "$WORK/card"
sh "$ROOT/platform/console/package.sh" "$CROSS" "$TC" "$WORK/out" > /dev/null
tarball=$(ls "$WORK"/out/delvaron-*-gp2x.tar.gz)
tar -C "$WORK/card" -xzf "$tarball"
top=$WORK/card/$(basename "$tarball" .tar.gz)
[ "$(ls "$WORK/card")" = "$(basename "$top")" ] || fail "the package does not unpack into one folder of its name"
[ "$(cd "$top" && ls | tr '\n' ' ')" = "delvaron delvaron.gpe delvaron.png " ] \
    || fail "unexpected contents: $(cd "$top" && ls | tr '\n' ' ')"
[ "$(cd "$top/delvaron" && ls | tr '\n' ' ')" = "data delvaron " ] \
    || fail "unexpected game folder: $(cd "$top/delvaron" && ls | tr '\n' ' ')"
[ -x "$top/delvaron.gpe" ] && [ -x "$top/delvaron/delvaron" ] || fail "the start script or the game is not executable"
diff -r "$CROSS/game/data" "$top/delvaron/data" > /dev/null || fail "data/ is not the build's"
file "$top/delvaron/delvaron" | grep -q "ELF 32-bit LSB executable, ARM, EABI5.*statically linked" \
    || fail "the game is no static ARM executable: $(file "$top/delvaron/delvaron")"
file "$top/delvaron.png" | grep -q "PNG image data, 32 x 32" || fail "the icon is no 32x32 PNG"

# The start script from another folder, as the firmware runs it (a bare
# environment, HOME=/), on a stand-in root whose menu program
# (/usr/gp2x/gp2xmenu, bound there by proot) records where it ran: the game runs
# in its folder with SDL set for the console's devices, and the menu is started
# again whatever became of the game.
menu=$WORK/usr-gp2x
mkdir "$menu"
printf '#!/bin/sh\necho "menu in $(pwd)" >> %s/ran\n' "$menu" > "$menu/gp2xmenu"
chmod 755 "$menu/gp2xmenu"
launch() { # what becomes of the game: plays, folder missing, game missing, crashes, is killed
    what=$1
    rm -rf "$WORK/stand-in" "$menu/ran"
    mkdir "$WORK/stand-in"
    cp -R "$top/." "$WORK/stand-in/"
    game=$WORK/stand-in/delvaron/delvaron
    case "$what" in
    plays) printf '#!/bin/sh\n{ pwd; env | grep "^SDL_" | sort; } > ran-here\n' > "$game" ;;
    "folder missing") rm -rf "$WORK/stand-in/delvaron" ;;
    "game missing") rm -f "$game" ;;
    crashes) printf '#!/bin/sh\nkill -SEGV $$\n' > "$game" ;;
    "is killed") printf '#!/bin/sh\nkill -KILL $$\n' > "$game" ;;
    esac
    [ ! -f "$game" ] || chmod 755 "$game"
    (cd / && env -i PATH="$PATH" HOME=/ proot -b "$menu:/usr/gp2x" sh "$WORK/stand-in/delvaron.gpe") > "$WORK/launch.log" 2>&1 || true
    [ "$(cat "$menu/ran" 2>/dev/null)" = "menu in /usr/gp2x" ] \
        || fail "the start script, when the game $what, does not start the menu program once in /usr/gp2x: $(cat "$menu/ran" 2>/dev/null) $(cat "$WORK/launch.log")"
}
launch plays
printf '%s\n' "$WORK/stand-in/delvaron" SDL_AUDIODRIVER=dsp SDL_FBDEV=/dev/fb/0 SDL_NOMOUSE=1 SDL_VIDEODRIVER=fbcon \
    | cmp -s - "$WORK/stand-in/delvaron/ran-here" \
    || fail "the start script does not run the game in its folder with SDL set for the console: $(cat "$WORK/stand-in/delvaron/ran-here" 2>/dev/null)"
for what in "folder missing" "game missing" crashes "is killed"; do
    launch "$what"
done

# Puzzle 1 solved in the game folder on the card, as on a host folder.
. "$ROOT/platform/arm/puzzle_one.sh"
play_puzzle_one "$top/delvaron" "$@"
echo "console package: $(basename "$tarball") unpacks onto a card and plays"
