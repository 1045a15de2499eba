#!/bin/sh
# Removes what `make install` put under ROOT (DESTDIR + PREFIX): sh platform/desktop/uninstall.sh BUILD ROOT
# The list comes from installing once more into a scratch folder, so it is right
# even without the install's own manifest. The folders the install made (noted by
# platform/desktop/install.sh) go too once empty; those that were there before stay. The
# player's progress, in $XDG_DATA_HOME/delvaron, is never on either list.
# sh platform/desktop/uninstall.sh --notes BUILD ROOT names the file of those notes.
set -e
notes() { echo "$1/installed-folders-$(printf '%s' "$2" | cksum | cut -d' ' -f1)"; }
if [ "$1" = --notes ]; then notes "$2" "$3"; exit 0; fi
[ -n "$2" ] || { echo "usage: sh platform/desktop/uninstall.sh BUILD_DIR ROOT" >&2; exit 2; }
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
folders=0
made=$(notes "$build" "$root")
if [ -f "$made" ]; then
    # Deepest first, so that a folder's own folders are gone before it.
    for d in $(sort -r "$made"); do
        rmdir "$root/$d" 2>/dev/null && folders=$((folders + 1))
    done
    rm -f "$made"
fi
echo "uninstalled: $removed files and $folders folders from $root"
