#!/bin/sh
# `make install`: sh platform/desktop/install.sh BUILD PREFIX, with DESTDIR from the environment.
# Notes first which folders the install will make, so that the uninstall removes
# those, once empty, and never one that was there before.
set -e
[ -n "$2" ] || { echo "usage: sh platform/desktop/install.sh BUILD_DIR PREFIX" >&2; exit 2; }
build=$1
prefix=$2
root=${DESTDIR:-}$prefix
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch" cmake --install "$build" --prefix / >/dev/null
notes=$(sh "$(dirname "$0")/uninstall.sh" --notes "$build" "$root")
{
    [ -f "$notes" ] && cat "$notes"
    (cd "$scratch" && find . -mindepth 1 -type d | sed 's|^\./||') | while read -r d; do
        [ -d "$root/$d" ] || echo "$d"
    done
} | sort -u >"$scratch/notes"
cp "$scratch/notes" "$notes"
cmake --install "$build" --prefix "$prefix"
