#!/bin/sh
# `make deb`: sh platform/desktop/deb.sh SOURCE_DIR OUT_DIR [BUILD_PATH]
# The Debian package `delvaron`, built as a build daemon builds it: in a clean
# Debian root made once with mmdebstrap (kept in DEB_CACHE), from a scratch
# source tree of the repository's files with platform/desktop/debian/ as its
# debian/, by dpkg-buildpackage as the user nobody with no network; the tests
# run in dh_auto_test. lintian then checks the .changes, .dsc and .deb with
# every tag shown, and any tag fails the build. OUT_DIR receives the source
# package, the .deb, the .buildinfo, the .changes and lintian.txt. BUILD_PATH
# (default /build) is where in the root the build happens: the reproducibility
# test builds twice at two paths. Needs root (the root is entered with chroot).
set -eu
source=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
at=${3:-/build}
suite=${DEB_SUITE:-bookworm}
arch=$(dpkg --print-architecture)
cache=${DEB_CACHE:-$HOME/.cache/delvaron-deb}
root=$cache/$suite-$arch
jobs=${JOBS:-4}
debian=$source/platform/desktop/debian
[ "$(id -u)" -eq 0 ] || { echo "make deb: needs root, to enter its Debian root with chroot" >&2; exit 1; }

# The build dependencies, every one, profiles and versions dropped.
deps=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$debian/control" | sed '1s/^Build-Depends://; $d' |
    tr ',' '\n' | sed 's/[<(\[].*//; s/[[:space:]]//g' | grep . | sort | tr '\n' ',')
wanted="$suite $deps lintian"
if [ ! -f "$root/.complete" ] || [ "$(cat "$root/.complete")" != "$wanted" ]; then
    rm -rf "$root"
    mkdir -p "$cache"
    echo "make deb: making the Debian $suite root in $root (once)"
    mmdebstrap --quiet --variant=buildd --include="${deps}lintian" "$suite" "$root"
    echo "$wanted" >"$root/.complete"
fi

# The scratch source tree: the repository's files as they are in the work tree.
version=$(sed -n 's/^project(delvaron VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || { echo "make deb: no version in CMakeLists.txt" >&2; exit 1; }
when=$(git -C "$source" log -1 --format=%ct)
commit=$(git -C "$source" describe --always --dirty)
build=$root$at
rm -rf "$build"
tree=$build/delvaron-$version
mkdir -p "$tree"
git -C "$source" ls-files -z | (cd "$source" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' _) |
    tar -C "$source" --null -T - -cf - | tar -C "$tree" -xf -
cp -r "$debian" "$tree/debian"
rm "$tree/debian/changelog.in"
sed -e "s/@VERSION@/$version/" -e "s/@COMMIT@/$commit/" -e "s/@DATE@/$(LC_ALL=C date -u -R -d "@$when")/" \
    "$debian/changelog.in" >"$tree/debian/changelog"
find "$tree" -exec touch -h -d "@$when" {} +
chown -R 65534:65534 "$build"

# In the root: its own /dev, /proc and /tmp, no network, as nobody.
unshare --mount --net --fork sh -eu -c '
    root=$1 at=$2 tree=$3 jobs=$4
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    chroot "$root" setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 DEB_BUILD_OPTIONS="parallel=$jobs" \
        sh -c "cd \"$tree\" && dpkg-buildpackage -us -uc"
' sh "$root" "$at" "${tree#"$root"}" "$jobs" >"$out/build.log" 2>&1 ||
    { tail -60 "$out/build.log"; echo "make deb: the package build failed (whole log: $out/build.log)" >&2; exit 1; }

changes=delvaron_${version}_$arch.changes
status=0
unshare --mount --net --fork sh -eu -c '
    root=$1 at=$2 changes=$3
    mount -t proc proc "$root/proc"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    chroot "$root" setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 \
        lintian -EvIL +pedantic --fail-on error,warning,info,pedantic,experimental "$at/$changes"
' sh "$root" "$at" "$changes" >"$out/lintian.txt" 2>&1 || status=$?
rm -f "$out"/delvaron*_"$version"*
find "$build" -maxdepth 1 -type f -name "delvaron*_$version*" -exec cp {} "$out/" \;
tags=$(grep -c '^[EWIPXO]: ' "$out/lintian.txt" || true)
{ echo "# lintian -EvIL +pedantic on $changes, its .dsc and .deb: $tags tags shown"; cat "$out/lintian.txt"; } >"$out/lintian.new"
mv "$out/lintian.new" "$out/lintian.txt"
if [ "$status" -ne 0 ] || [ "$tags" -ne 0 ]; then
    cat "$out/lintian.txt"
    echo "make deb: lintian is not clean (above, and in $out/lintian.txt)" >&2
    exit 1
fi
echo "make deb: $out/delvaron_${version}_$arch.deb, lintian clean"
