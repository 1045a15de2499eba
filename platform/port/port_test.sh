#!/bin/sh
# platform/port/port_test.sh HOST_BUILD PORT_BUILD JOBS: the port, as a handheld's
# firmware would run it.
#  - The roots it is built with, shared by the clones on the machine
#    (platform/common/debian_root_test.sh).
#  - The zip: the ports format's files; every ELF in it asks at most GLIBC_2.30
#    and GLIBCXX_3.4.28 (objdump -T, per file) and needs only bundled libraries
#    or the C library; no SDL2, C library or GPU library inside; a copyright file
#    for every bundled library; the same bytes from a second build elsewhere.
#  - A firmware-like root (bullseye's C library, SDL2 and what SDL2 needs, a
#    shell; a stand-in framework control folder, platform/port/firmware): the launch
#    script, started through a link in the ports folder, runs the game under
#    qemu-user (proot), on a private Xvfb at each common handheld screen size;
#    the picture sits at the largest whole scale, centred; puzzle 1 is played
#    with key events; the progress lands in the port's folder; the stand-in
#    pad helper's exit hotkey ends the game with SIGTERM, the solve kept.
#  - The replay runner built like the port, with the port's libraries on that
#    root, gives the host's pixels and bytes for puzzle 1's end-to-end scripts
#    (every script with DELVARON_PORT_ALL_REPLAYS=1).
set -e
. "$(dirname "$0")/common.sh"
port_start -eq 3 "HOST_BUILD PORT_BUILD JOBS" "$@"
JOBS=$3
. "$ROOT/tests/support/x_screen.sh"
x_test -f "port test" "$HOST" proot Xvfb matchbox-window-manager xdotool import convert identify unzip python3
started=$(date +%s)

# The roots below are shared with every clone on this machine: their making first.
sh "$ROOT/platform/common/debian_root_test.sh"
sh "$ROOT/platform/port/build.sh" "$HOST" "$OUT" "$JOBS" replay
sh "$ROOT/platform/port/zip.sh" "$HOST" "$OUT" "$work/delvaron.zip" > /dev/null

# The same commit, built again in another folder (the compilers, sysroots and
# libraries shared), gives the same zip.
again=$OUT/again
rm -rf "$again"
mkdir -p "$again"
ln -s ../apt "$again/"
for arch in arm64 armhf; do
    mkdir "$again/$arch"
    ln -s ../../$arch/libs ../../$arch/licenses "$again/$arch/"
done
sh "$ROOT/platform/port/build.sh" "$HOST" "$again" "$JOBS"
sh "$ROOT/platform/port/zip.sh" "$HOST" "$again" "$work/again.zip" > /dev/null
cmp -s "$work/delvaron.zip" "$work/again.zip" || fail "two builds of one commit give different zips"
rm -rf "$again"

# The files of the format.
port=$work/zip/delvaron
mkdir "$work/zip"
unzip -q "$work/delvaron.zip" -d "$work/zip"
[ "$(cd "$work/zip" && ls | tr '\n' ' ')" = "Delvaron.sh delvaron " ] || fail "the zip holds $(cd "$work/zip" && ls | tr '\n' ' ')"
for name in port.json README.md gameinfo.xml screenshot.png delvaron.aarch64 delvaron.armhf \
    libs.aarch64 libs.armhf data/splash.png licenses/delvaron.txt licenses/LIBRARIES.txt; do
    [ -e "$port/$name" ] || fail "no delvaron/$name in the zip"
done
[ ! -e "$port/puzzles.dat" ] || fail "the zip holds a puzzles.dat"
[ -x "$work/zip/Delvaron.sh" ] && [ -x "$port/delvaron.aarch64" ] && [ -x "$port/delvaron.armhf" ] \
    || fail "the launch script or a game is not executable"
diff -r "$HOST/game/data" "$port/data" > /dev/null || fail "data/ is not the host build's"
python3 - "$port" <<'PY' || fail "port.json or gameinfo.xml is not right"
import json, sys, xml.etree.ElementTree as tree
attr = json.load(open(sys.argv[1] + "/port.json"))["attr"]
assert attr["title"] == "DELVARON" and attr["genres"] == ["puzzle"], attr
assert attr["arch"] == ["aarch64", "armhf"] and attr["rtr"] is True, attr
game = tree.parse(sys.argv[1] + "/gameinfo.xml").getroot().find("game")
assert game.find("path").text == "./Delvaron.sh" and game.find("name").text == "DELVARON"
PY
size=$(identify -format '%wx%h' "$port/screenshot.png")
[ "$size" = 640x480 ] || fail "the screenshot is $size, not 640x480"

# Every ELF: the C library floor, and nothing needed that neither the port nor
# the firmware's C library brings. No SDL2, C library or GPU library inside.
firmware_libs=" libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1 ld-linux-aarch64.so.1 ld-linux-armhf.so.3 "
elves=0
for file in $(cd "$port" && find . -type f | LC_ALL=C sort); do
    [ "$(head -c 4 "$port/$file" | od -An -c | tr -d ' ')" = "177ELF" ] || continue
    elves=$((elves + 1))
    case "$file" in *aarch64*) arm_arch arm64 ;; *) arm_arch armhf ;; esac
    libs=libs.$port_name
    versions=$("$triplet-objdump" -T "$port/$file" | grep -o 'GLIBC_[0-9.]*\|GLIBCXX_[0-9.]*' | sort -u)
    for version in $versions; do
        number=${version#*_}
        case "$version" in GLIBCXX_*) limit=3.4.28 ;; *) limit=2.30 ;; esac
        [ "$(printf '%s\n%s\n' "$number" "$limit" | sort -V | tail -n 1)" = "$limit" ] \
            || fail "$file needs $version (at most GLIBC_2.30 and GLIBCXX_3.4.28)"
    done
    for needed in $("$triplet-readelf" -d "$port/$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        case "$firmware_libs" in *" $needed "*) continue ;; esac
        [ -f "$port/$libs/$needed" ] || fail "$file needs $needed, which is neither bundled nor the C library's"
    done
done
[ "$elves" -ge 4 ] || fail "only $elves ELF files in the zip"
for lib in $(cd "$port" && find libs.aarch64 libs.armhf -type f | sed 's|.*/||' | sort -u); do
    case "$lib" in
    libSDL2*|libc.so*|libc-*|ld-linux*|libm.so*|libdl.so*|libpthread*|librt.so*|libGL*|libEGL*|libgbm*|libdrm*|libmali*|libvulkan*|libwayland*|libX*)
        fail "$lib is the firmware's to bring, not the port's" ;;
    esac
    line=$(grep "^  $lib " "$port/licenses/LIBRARIES.txt") || fail "no licence named for $lib"
    [ -s "$port/licenses/${line##* }" ] || fail "the licence file of $lib is missing"
done
[ "$(ls "$port/libs.aarch64")" = "$(ls "$port/libs.armhf")" ] || fail "the two architectures bundle different libraries"

echo "port test: the zip checked ($elves ELF files), $(( $(date +%s) - started )) s"

puzzle_one_keys

# One handheld: the port unpacked on its storage, the ports menu's link to the
# launch script, the framework's control folder; the screen WIDTHxHEIGHT.
play_on() { # arch width height
    what=$1
    port_arch "$what"
    width=$2 height=$3
    firmware=$OUT/$what/firmware
    run=$work/run-$what-${width}x$height
    mkdir -p "$run/storage/games" "$run/roms/ports/PortMaster"
    unzip -q "$work/delvaron.zip" -d "$run/storage/games"
    ln -s /storage/games/Delvaron.sh "$run/roms/ports/Delvaron.sh"
    sed "s/@ARCH@/$port_name/" "$ROOT/platform/port/firmware/control.txt" > "$run/roms/ports/PortMaster/control.txt"
    cp "$ROOT/platform/port/firmware/gptokeyb" "$run/roms/ports/PortMaster/gptokeyb"
    chmod 755 "$run/roms/ports/PortMaster/gptokeyb"
    game=$run/storage/games/delvaron

    start_x "${width}x$height"
    # A window manager, as a firmware's desktop has, for full screen (it ends
    # with its X server, should the test end first).
    matchbox-window-manager -use_titlebar no > "$run/wm.log" 2>&1 &
    wm=$!
    # No udev on this machine: SDL 2.0.14's joystick shutdown falls over without it.
    env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy SDL_JOYSTICK_DISABLE_UDEV=1 \
        proot -q "$qemu" -r "$firmware" -b /dev -b /proc -b /sys -b /tmp \
        -b "$run/roms:/roms" -b "$run/storage:/storage" -w /roms/ports \
        /bin/bash /roms/ports/Delvaron.sh > "$run/out" 2>&1 &
    gpid=$!
    game_window 600 || { cat "$run/out" >&2; fail "$what ${width}x$height: no game window, or not one to focus"; }

    # The game's own environment, as the launch script left it: its process is
    # the window's (other tests may run games of their own beside this one).
    gamepid=$(xdotool getwindowpid "$window") || fail "$what: the game's window names no process"
    { tr '\0' '\n' < "/proc/$gamepid/cmdline"; } 2> /dev/null | grep -qx "\./delvaron\.$port_name" \
        || fail "$what: the window's process $gamepid is not the game"
    # (proot hands the emulator the game's library path on its command line.)
    { tr '\0' '\n' < "/proc/$gamepid/environ"; tr '\0' '\n' < "/proc/$gamepid/cmdline"; } > "$run/environ"
    grep -qx "LD_LIBRARY_PATH=/storage/games/delvaron/libs.$port_name" "$run/environ" \
        || fail "$what: LD_LIBRARY_PATH is not the port's libraries"
    grep -q "^SDL_GAMECONTROLLERCONFIG=19000000010000000100000000010000,Stand-in Pad," "$run/environ" \
        || fail "$what: SDL_GAMECONTROLLERCONFIG is not the framework's mapping"

    # The largest whole scale that fits, centred: border outside, picture inside
    # (the art has no pure black pixel). 480x320 takes 1x.
    scale=$((width / 320))
    [ $((height / 240)) -lt $scale ] && scale=$((height / 240))
    left=$(((width - 320 * scale) / 2)) top=$(((height - 240 * scale) / 2))
    right=$((left + 320 * scale)) bottom=$((top + 240 * scale))
    # The game is past its start-up when it says how it is played.
    await 'grep -q "^DELVARON: arrows move" "$game/log.txt"' 300 || { cat "$run/out" >&2; fail "$what ${width}x$height: the game never started"; }
    to_menu
    middle_x=$((width / 2)) middle_y=$((height / 2))
    spots="$left,$middle_y,1 $((right - 1)),$middle_y,1 $middle_x,$top,1 $middle_x,$((bottom - 1)),1"
    [ $left -gt 0 ] && spots="$spots $((left - 1)),$middle_y,0 $right,$middle_y,0"
    [ $top -gt 0 ] && spots="$spots $middle_x,$((top - 1)),0 $middle_x,$bottom,0"
    # Full screen and the scale come with the game's next frames: waited for, up to 10 s.
    await 'shows root "$spots" "$run/screen.png"' 100 || { cp "$run/screen.png" "${TMPDIR:-/tmp}/port-screen-${width}x$height.png"; fail "$what ${width}x$height: $wrong (${scale}x from ($left, $top))"; }
    [ -z "$PORT_TEST_SCREENS" ] || cp "$run/screen.png" "$PORT_TEST_SCREENS/$what-${width}x$height.png"

    solve_puzzle_one
    await '[ -f "$game/puzzles.dat" ]' 150 || { cat "$run/out" >&2; fail "$what ${width}x$height: no puzzles.dat in the port's folder"; }
    sleep 0.5
    touch "$run/roms/ports/PortMaster/hotkey" # the exit hotkey
    await '! kill -0 $gpid 2> /dev/null' 150 || fail "$what ${width}x$height: the exit hotkey did not end the game"
    wait $gpid || { cat "$run/out" >&2; fail "$what ${width}x$height: the launch script ended with status $?"; }
    gpid=""
    grep -q "gptokeyb: exit hotkey: ending delvaron.$port_name" "$game/log.txt" || fail "$what: the log names no exit hotkey"
    grep -q "^DELVARON: arrows move" "$game/log.txt" || fail "$what: the log holds not the game's output"
    [ -e "$run/roms/ports/PortMaster/finished" ] || fail "$what: the launch script did not finish with the framework"
    [ -z "$(cd "$run/roms/ports" && ls | grep -v '^PortMaster$' | grep -v '^Delvaron.sh$')" ] || fail "$what: files in the ports folder"
    "$HOST/tools/puzzletool/puzzletool" show "$game/puzzles.dat" 1 | grep -q "score $steps, solved" \
        || fail "$what ${width}x$height: puzzle 1 is not saved as solved in $steps steps"
    kill $wm $xpid 2> /dev/null || true
    wait $wm $xpid 2> /dev/null || true
    xpid=""
    echo "port test: $what at ${width}x$height: ${scale}x, played, saved, ended by the exit hotkey"
}

for arch in arm64 armhf; do
    # The C library, SDL2 and what it needs, and a shell for the launch script.
    shared=$OUT/$arch/firmware-shared
    debian_root --release-only bullseye "$arch" "$shared" libsdl2-2.0-0 bash coreutils > /dev/null
    for lib in libSDL-1.2.so.0 libSDL_image-1.2.so.0 libSDL_mixer-1.2.so.0 libSDL_ttf-2.0.so.0 libfreetype.so.6; do
        [ -z "$(find "$shared/" -name "$lib")" ] || fail "the firmware-like root has $lib of its own"
    done
    # proot makes the mount points of its binds in the root it is given, and
    # removes them at its end: the shared root is everyone's, so the plays get
    # a root of their own, of links to its files (a copy on another file system).
    rm -rf "$OUT/$arch/firmware"
    cp -al "$shared/." "$OUT/$arch/firmware" 2> /dev/null || { rm -rf "$OUT/$arch/firmware"; cp -a "$shared/." "$OUT/$arch/firmware"; }
done
for size in 640x480 720x720 480x320 1280x720 960x544; do
    play_on arm64 ${size%x*} ${size#*x}
done
play_on armhf 640 480
for arch in arm64 armhf; do
    shared=$(readlink "$OUT/$arch/firmware-shared")
    [ -z "$(find "$shared" -newer "$shared/.key")" ] || fail "the plays wrote into the shared root $shared: $(find "$shared" -newer "$shared/.key" | head -n 3)"
done
echo "port test: played on the firmware-like root, $(( $(date +%s) - started )) s"

# The replay runner, built as the port is and run with the port's libraries on
# the firmware-like root, against the host's: puzzle 1's end-to-end scripts,
# or with DELVARON_PORT_ALL_REPLAYS=1 every end-to-end script, the screenshots'
# script and the puzzle tool (about 7 minutes an architecture here).
only='GameEndToEnd.SolvingPuzzleOne*'
[ "$DELVARON_PORT_ALL_REPLAYS" = 1 ] && only=""
for arch in arm64 armhf; do
    port_arch "$arch"
    SAME_PIXELS_ONLY=$only sh "$ROOT/platform/arm/same_pixels.sh" "$HOST" "$OUT/$arch/build" \
        "$qemu" -L "$OUT/$arch/firmware" -E LD_LIBRARY_PATH="$port/libs.$port_name" -E SDL_JOYSTICK_DISABLE_UDEV=1 \
        || fail "$arch: the port's replay runner differs from the host's"
done
echo "port test: passed in $(( $(date +%s) - started )) s"
