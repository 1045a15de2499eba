#!/bin/sh
# platform/console/package.sh CONSOLE_BUILD TOOLCHAIN OUT_DIR: OUT_DIR/delvaron-VERSION-gp2x.tar.gz,
# one folder of that name holding what goes onto the console's SD card, side by side:
#   delvaron.gpe  the start script the console's menu lists and runs
#   delvaron.png  its icon in that menu (32x32)
#   delvaron/     the game folder: the static ARMv4T executable and data/; the
#                 game runs there and keeps "puzzles.dat" there, made on the
#                 first save (until then the built-in set is played)
set -e
. "$(dirname "$0")/../common/package.sh"
package_args -eq 3 "CONSOLE_BUILD TOOLCHAIN OUT_DIR" "$@"
BUILD=$(cd "$1" && pwd)
TC=$(cd "$2" && pwd)
OUT=$(cd "$3" && pwd)
package_name gp2x
package_game "$BUILD"
[ -f "$BUILD/icons/delvaron-32.png" ] || { echo "$0: $BUILD/icons holds no 32x32 icon" >&2; exit 1; }

package_work console-package
dir=$WORK/$name
mkdir -p "$dir/delvaron"
"$TC/bin/arm-linux-musleabi-strip" -o "$dir/delvaron/delvaron" "$game/delvaron"
cp -R "$game/data" "$dir/delvaron/data"
cp "$BUILD/icons/delvaron-32.png" "$dir/delvaron.png"
cat > "$dir/delvaron.gpe" <<'SCRIPT'
#!/bin/sh
# DELVARON, started from the console's menu. The game runs in its own folder,
# where it finds data/ and keeps puzzles.dat, with SDL on the console's frame
# buffer, sound device and no mouse; at the end it replaces itself with the
# menu program. Whatever else happens (the folder or the game missing, the game
# crashing or killed), the menu program is started here: nothing else gives
# the console back.
if cd "$(dirname "$0")/delvaron"; then
    export SDL_VIDEODRIVER=fbcon SDL_FBDEV=/dev/fb/0 SDL_NOMOUSE=1 SDL_AUDIODRIVER=dsp
    ./delvaron
fi
cd /usr/gp2x
exec ./gp2xmenu
SCRIPT
chmod 755 "$dir/delvaron.gpe" "$dir/delvaron/delvaron"
tar -C "$WORK" -czf "$OUT/$name.tar.gz" "$name"
echo "console: $OUT/$name.tar.gz"
