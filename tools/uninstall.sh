#!/bin/sh
# Removes what `make install` put under ROOT (DESTDIR + PREFIX): sh tools/uninstall.sh BUILD ROOT
# The list comes from installing once more into a scratch folder, so it is right
# even without the install's own manifest. The player's progress, in
# $XDG_DATA_HOME/delvaron, is never on it.
set -e
[ -n "$2" ] || { echo "usage: sh tools/uninstall.sh BUILD_DIR ROOT" >&2; exit 2; }
build=$1
root=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch" cmake --install "$build" --prefix / >/dev/null
removed=0
for f in $(cd "$scratch" && find . -type f | sed 's|^\./||' | sort); do
    if [ -e "$root/$f" ] || [ -L "$root/$f" ]; then
        rm -f "$root/$f"
        removed=$((removed + 1))
    fi
done
# The game's own folder, and the icon folders only when nothing else is left in them.
rmdir "$root/share/delvaron" 2>/dev/null || true
echo "uninstalled: $removed files from $root"
