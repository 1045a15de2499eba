#!/bin/sh
# platform/arm/package.sh CROSS_BUILD ARCH OUT_DIR: OUT_DIR/delvaron-VERSION-ARCH.tar.gz,
# the game folder for an ARM system running Debian: the executable, data/, a launch script and
# NEEDS.txt, which names the libraries the executable needs and the oldest C
# library it runs with, both read from the executable itself. No "puzzles.dat":
# the built-in set is played and the file is made on the first save.
set -e
. "$(dirname "$0")/../common/package.sh"
. "$ROOT/platform/common/debian.sh"
package_args -eq 3 "CROSS_BUILD ARCH OUT_DIR" "$@"
BUILD=$(cd "$1" && pwd)
arch=$2
OUT=$(cd "$3" && pwd)
arm_arch "$arch" || { echo "$0: no such ARM architecture '$arch'" >&2; exit 2; }
package_name "$arch"
package_game "$BUILD"

package_work package
dir=$WORK/$name
mkdir -p "$dir"
"$triplet-strip" -o "$dir/delvaron" "$game/delvaron"
cp -R "$game/data" "$dir/data"
cat > "$dir/delvaron.sh" <<'SCRIPT'
#!/bin/sh
# Starts DELVARON in its own folder, where it finds data/ and keeps puzzles.dat,
# also when started through a link to this script.
cd "$(dirname "$(readlink -f "$0")")" || exit 1
exec ./delvaron "$@"
SCRIPT
chmod 755 "$dir/delvaron.sh" "$dir/delvaron"

# The newest symbol version the executable asks of a library is the oldest one it runs with.
newest() { "$triplet-objdump" -T "$dir/delvaron" | grep -o "$1[0-9.]*" | sed "s/^$1//" | sort -t. -k1,1n -k2,2n -k3,3n | tail -n 1; }
{
    echo "DELVARON $version for Linux on $arch ($triplet)"
    echo
    echo "Start it with ./delvaron.sh; progress is kept in puzzles.dat beside it."
    echo
    echo "Libraries it needs:"
    "$triplet-readelf" -d "$dir/delvaron" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/  \1/p'
    echo
    echo "Oldest C library it runs with: glibc $(newest GLIBC_)"
    echo "Oldest C++ library it runs with: libstdc++ with GLIBCXX_$(newest GLIBCXX_)"
} > "$dir/NEEDS.txt"

tar -C "$WORK" -czf "$OUT/$name.tar.gz" "$name"
echo "package: $OUT/$name.tar.gz"
