#!/bin/sh
# `make test-deb`: sh platform/desktop/deb_test.sh SOURCE_DIR OUT_DIR
# The package built twice (platform/desktop/deb.sh), at two build paths, each
# lintian clean and the two the same bytes; then installed with dpkg into the
# Debian root it was built in, its files and dependencies checked, the installed
# game started on a headless X server as nobody with no network, its window
# found by its title, and the package purged again, leaving the root as it was.
set -eu
source=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
suite=${DEB_SUITE:-bookworm}
arch=$(dpkg --print-architecture)
root=${DEB_CACHE:-$HOME/.cache/delvaron-deb}/$suite-$arch
fail() { echo "deb test: $*" >&2; exit 1; }

sh "$source/platform/desktop/deb.sh" "$source" "$out/first" /build
sh "$source/platform/desktop/deb.sh" "$source" "$out/second" /elsewhere/a/longer/path
version=$(sed -n 's/^project(delvaron VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
deb=delvaron_${version}_$arch.deb
for f in "$deb" "delvaron-dbgsym_${version}_$arch.deb" "delvaron_$version.dsc" "delvaron_$version.tar.xz"; do
    cmp "$out/first/$f" "$out/second/$f" || fail "$f differs between two builds"
done
rm -rf "$root/elsewhere"

# What the package holds and needs.
dpkg-deb -f "$out/first/$deb" Depends | tr ',' '\n' | grep -qx ' *libsdl1.2-compat' ||
    fail "the package does not depend on libsdl1.2-compat: $(dpkg-deb -f "$out/first/$deb" Depends)"
dpkg-deb -c "$out/first/$deb" | awk '{ print $6 }' >"$out/contents"
for f in usr/games/delvaron usr/share/games/delvaron/splash.png usr/share/man/man6/delvaron.6.gz \
    usr/share/applications/org.delvaron.delvaron.desktop usr/share/metainfo/org.delvaron.delvaron.metainfo.xml \
    usr/share/icons/hicolor/256x256/apps/org.delvaron.delvaron.png; do
    grep -qx "\./$f" "$out/contents" || fail "the package has no /$f"
done
! grep -q '^\./usr/bin\|^\./usr/local\|^\./usr/share/delvaron' "$out/contents" || fail "files outside Debian's games layout"

# Built with the distribution's hardening: PIE, RELRO with BIND_NOW, the stack
# protector and fortified calls; no RPATH.
rm -rf "$out/unpacked"
dpkg-deb -x "$out/first/$deb" "$out/unpacked"
game=$out/unpacked/usr/games/delvaron
readelf -h "$game" | grep -q 'Type:.*DYN' || fail "the game is not a position-independent executable"
readelf -lW "$game" | grep -q GNU_RELRO || fail "the game has no RELRO segment"
readelf -dW "$game" | grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' || fail "the game is not linked with BIND_NOW"
! readelf -dW "$game" | grep -q 'RPATH\|RUNPATH' || fail "the game has an RPATH"
readelf -sW --dyn-syms "$game" | grep -q '__stack_chk_fail' || fail "the game has no stack protector"
readelf -sW --dyn-syms "$game" | grep -q '__[a-z]*_chk@' || fail "the game has no fortified calls"
rm -rf "$out/unpacked"

# Installed and played: dpkg in the root, then the game as nobody on Xvfb.
before=$(chroot "$root" dpkg-query -W -f '${Package}\n' | sort)
cp "$out/first/$deb" "$root/tmp-delvaron.deb"
unshare --mount --net --fork sh -eu -c '
    root=$1 deb=$2
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    chroot "$root" dpkg -i "/$deb"
    chroot "$root" setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/games:/usr/bin:/bin \
        HOME=/tmp/home LANG=C.UTF-8 SDL_AUDIODRIVER=dummy sh -eu -c "
        mkdir -p /tmp/home
        exec 3>/tmp/display
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
        xpid=\$!
        exec 3>&-
        n=0
        while [ ! -s /tmp/display ] && [ \$n -lt 100 ]; do sleep 0.1; n=\$((n + 1)); done
        export DISPLAY=:\$(cat /tmp/display)
        cd /tmp/home
        /usr/games/delvaron >/tmp/out 2>/tmp/err &
        gpid=\$!
        status=0
        window=\$(timeout 20 xdotool search --sync --name \"^DELVARON\\$\" | head -1) || status=1
        [ \$status -eq 0 ] && geometry=\$(xdotool getwindowgeometry \"\$window\") && echo \"\$geometry\"
        kill -TERM \$gpid 2>/dev/null || status=1
        wait \$gpid || status=1
        [ -d /tmp/home/.local/share/delvaron ] || status=1
        kill \$xpid
        [ \$status -eq 0 ] || { cat /tmp/out /tmp/err; exit 1; }
    "
' sh "$root" tmp-delvaron.deb >"$out/played.log" 2>&1 || { cat "$out/played.log"; status=1; }
chroot "$root" dpkg --purge delvaron >>"$out/played.log" 2>&1
rm -f "$root/tmp-delvaron.deb"
[ "${status:-0}" -eq 0 ] || fail "the installed game did not open its window (above)"
grep -q "Geometry: 960x720" "$out/played.log" || fail "the installed game's window is not 960x720: $(cat "$out/played.log")"
[ "$(chroot "$root" dpkg-query -W -f '${Package}\n' | sort)" = "$before" ] || fail "the purge left the root changed"
cp "$out/first/lintian.txt" "$out/lintian.txt"
echo "deb test: passed: two builds give the same bytes, lintian clean ($out/lintian.txt), installed and played"
