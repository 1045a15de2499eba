#!/bin/sh
# platform/arm/package_test.sh HOST_BUILD CROSS_BUILD ARCH EMULATOR...
# The ARM package unpacked into an empty folder: the executable, its launch
# script, NEEDS.txt and the build's data/, no "puzzles.dat"; every library the
# executable needs is found in a Debian system of ARCH (the sysroot, under the
# emulator); and puzzle 1, played there by the cross build's replay runner,
# is saved into a new "puzzles.dat" byte for byte as the host saves it.
set -e
. "$(dirname "$0")/../common/package.sh"
package_args -ge 4 "HOST_BUILD CROSS_BUILD ARCH EMULATOR..." "$@"
HOST=$(cd "$1" && pwd)
CROSS=$(cd "$2" && pwd)
arch=$3
shift 3
package_work package-test
fail() { echo "package: $*" >&2; exit 1; }

mkdir "$WORK/out" "$WORK/empty"
sh "$ROOT/platform/arm/package.sh" "$CROSS" "$arch" "$WORK/out" > /dev/null
tarball=$(ls "$WORK"/out/delvaron-*-"$arch".tar.gz)
tar -C "$WORK/empty" -xzf "$tarball"
dir=$WORK/empty/$(basename "$tarball" .tar.gz)
[ "$(ls "$WORK/empty")" = "$(basename "$dir")" ] || fail "the package does not unpack into one folder of its name"
[ "$(cd "$dir" && ls | tr '\n' ' ')" = "NEEDS.txt data delvaron delvaron.sh " ] \
    || fail "unexpected contents: $(cd "$dir" && ls | tr '\n' ' ')"
[ -x "$dir/delvaron" ] && [ -x "$dir/delvaron.sh" ] || fail "the game or its launch script is not executable"
diff -r "$CROSS/game/data" "$dir/data" > /dev/null || fail "data/ is not the build's"

# The launch script, started through a link elsewhere, runs the game in the
# package's folder (a stand-in game records where it ran).
mkdir "$WORK/stand-in" "$WORK/links"
cp "$dir/delvaron.sh" "$WORK/stand-in/"
printf '#!/bin/sh\npwd > ran-here\n' > "$WORK/stand-in/delvaron"
chmod 755 "$WORK/stand-in/delvaron"
ln -s "$WORK/stand-in/delvaron.sh" "$WORK/links/start"
(cd / && sh "$WORK/links/start") > /dev/null 2>&1 || true
[ "$(cat "$WORK/stand-in/ran-here" 2>/dev/null)" = "$WORK/stand-in" ] \
    || fail "the launch script does not run the game in its folder when started through a link"
grep -q "^Oldest C library it runs with: glibc 2\.[0-9][0-9]*$" "$dir/NEEDS.txt" || fail "NEEDS.txt names no C library"
grep -q "^  libSDL-1.2.so.0$" "$dir/NEEDS.txt" || fail "NEEDS.txt does not name SDL"

# Every library the game needs, resolved by the ARM dynamic loader in the sysroot.
"$@" -E LD_TRACE_LOADED_OBJECTS=1 "$dir/delvaron" > "$WORK/libraries.txt" 2>&1 || fail "the loader cannot start the game"
! grep -q "not found" "$WORK/libraries.txt" || fail "missing libraries: $(grep "not found" "$WORK/libraries.txt")"

# Puzzle 1 solved on the package, as on a host folder.
. "$ROOT/platform/arm/puzzle_one.sh"
play_puzzle_one "$dir" "$@"
echo "package: $(basename "$tarball") unpacks and plays"
