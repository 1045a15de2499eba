#!/bin/sh
# The packager's build: sh game_only_test.sh BUILD_DIR SOURCE_DIR
# A fresh tree configured with DELVARON_GAME_ONLY and GoogleTest and libbenchmark
# made unfindable must configure and build the game; installed in a
# distribution's layout (/usr/games, /usr/share/games/delvaron) the game finds
# its data there, from a folder holding a data/ of its own; with a published
# address for the screenshots the metainfo lists them, and still validates.
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d "$build/game-only-test.XXXXXX")
gpid=""
cleanup() {
    [ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "game-only test: $*" >&2; exit 1; }
command -v appstreamcli >/dev/null ||
    { echo "game-only test: skipped, appstreamcli is missing (sh tools/deps.sh installs it)"; exit 77; }

tree=$work/tree
cmake -S "$source" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DDELVARON_GAME_ONLY=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DDELVARON_INSTALL_DATADIR=share/games/delvaron \
    -DDELVARON_SCREENSHOT_URL=https://example.org/delvaron/ \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configuring failed"; }
cmake --build "$tree" -j 2 --target delvaron >"$work/build.log" 2>&1 || { tail -30 "$work/build.log"; fail "building failed"; }
dest=$work/dest
DESTDIR=$dest cmake --install "$tree" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "installing failed"; }
for f in usr/games/delvaron usr/share/games/delvaron/splash.png usr/share/man/man6/delvaron.6 \
    usr/share/applications/org.delvaron.delvaron.desktop; do
    [ -f "$dest/$f" ] || fail "/$f is not installed"
done
[ ! -e "$dest/usr/bin" ] && [ ! -e "$dest/usr/share/delvaron" ] || fail "installed outside the layout asked for"
metainfo=$dest/usr/share/metainfo/org.delvaron.delvaron.metainfo.xml
for shot in menu path sweep welldone; do
    grep -q "https://example.org/delvaron/screenshot-$shot.png" "$metainfo" || fail "no AppStream screenshot $shot"
    [ -f "$source/docs/screenshot-$shot.png" ] || fail "the screenshot $shot is not in docs/"
done
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "appstreamcli validate"; }

# Headless, the game stays on its loading screen once loaded; SIGTERM then ends it.
home=$work/home
mkdir -p "$home/data"
(cd "$home" && env -u XDG_DATA_HOME HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$dest/usr/games/delvaron" >"$work/out" 2>"$work/err") &
gpid=$!
n=0
while [ ! -d "$home/.local/share/delvaron" ] && kill -0 "$gpid" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
sleep 1
kill -0 "$gpid" 2>/dev/null || { cat "$work/err" >&2; fail "the installed game did not start"; }
kill -TERM "$gpid"
wait "$gpid" || { cat "$work/err" >&2; fail "the game ended with status $?"; }
gpid=""
[ -d "$home/.local/share/delvaron" ] || fail "no progress folder in the XDG folder"
[ -z "$(ls -A "$home/data")" ] || fail "the game wrote into the data/ of the folder it was started from"
echo "game-only test: passed"
