#!/bin/sh
# platform/port/zip.sh HOST_BUILD PORT_BUILD ZIP: the port in the ports format, from
# the games platform/port/build.sh built and the libraries libs.sh gathered:
#   Delvaron.sh                  the launch script
#   delvaron/port.json, README.md, gameinfo.xml, screenshot.png
#   delvaron/delvaron.aarch64, delvaron.armhf, libs.aarch64/, libs.armhf/
#   delvaron/data/               the host build's data (the same bytes everywhere)
#   delvaron/licenses/           ours and every bundled library's copyright file
# No "puzzles.dat": the built-in set is played, and the file is made on the
# first save. The same commit gives the same zip, byte for byte: every file has
# the commit's time and a fixed mode, and the entries are in a fixed order.
set -e
. "$(dirname "$0")/common.sh"
port_start -eq 3 "HOST_BUILD PORT_BUILD ZIP" "$@"
zip=$(port_dir "$(dirname "$3")")/$(basename "$3")
files=$ROOT/platform/port/files
stage=$OUT/stage
rm -rf "$stage"
port=$stage/delvaron
mkdir -p "$port/licenses"

cp "$files/Delvaron.sh" "$stage/"
cp "$files/port.json" "$files/README.md" "$files/gameinfo.xml" "$port/"
# A gameplay picture from the replay runner (make screenshots), twice as large with crisp pixels.
convert "$ROOT/docs/screenshot-path.png" -filter point -resize 200% -strip \
    -define png:exclude-chunks=date,time "$port/screenshot.png"
cp -R "$HOST/game/data" "$port/data"
rm -f "$port/data/puzzles.dat"
for arch in arm64 armhf; do
    port_arch "$arch"
    game=$OUT/$arch/build/game/delvaron
    [ -x "$game" ] && [ -f "$OUT/$arch/libs/.complete" ] || { echo "$0: no $arch game in $OUT (platform/port/build.sh)" >&2; exit 1; }
    "$triplet-strip" -o "$port/delvaron.$port_name" "$game"
    mkdir "$port/libs.$port_name"
    cp "$OUT/$arch/libs/"lib* "$port/libs.$port_name/"
    sort "$OUT/$arch/licenses/LIBRARIES" > "$stage/libraries.$arch"
    for license in "$OUT/$arch/licenses/"*.txt; do
        name=$port/licenses/$(basename "$license")
        [ ! -f "$name" ] || cmp -s "$license" "$name" || { echo "$0: two copyright files for $(basename "$license")" >&2; exit 1; }
        cp "$license" "$name"
    done
done
cmp -s "$stage/libraries.arm64" "$stage/libraries.armhf" || { echo "$0: arm64 and armhf bundle different libraries" >&2; exit 1; }
{
    echo "Each bundled library (in libs.aarch64/ and libs.armhf/) and the file of this"
    echo "folder that holds its copyright and licence:"
    sed 's/^/  /' "$stage/libraries.arm64"
} > "$port/licenses/LIBRARIES.txt"
rm "$stage/libraries.arm64" "$stage/libraries.armhf"
cp "$ROOT/LICENSE" "$port/licenses/delvaron.txt"

find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage/Delvaron.sh" "$port/delvaron.aarch64" "$port/delvaron.armhf"
time=$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null || echo 946684800)
find "$stage" -exec touch -h -d "@$time" {} +
rm -f "$zip"
(cd "$stage" && find Delvaron.sh delvaron | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$zip")
echo "port: $zip ($(du -k "$zip" | cut -f1) kB)"
