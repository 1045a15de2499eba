#!/bin/sh
# platform/console/apt-source.sh CACHE PACKAGE...: the Debian (bookworm) source
# packages, each downloaded once into CACHE/src (.dsc and its files, checked by
# apt against the archive's signed indices) and unpacked once with Debian's
# patches applied into CACHE/src/PACKAGE; prints each unpacked folder. Apt reads
# a private list of deb-src entries and keeps its indices under CACHE/apt: the
# machine's own apt setup is neither needed nor changed.
set -e
[ $# -ge 2 ] || { echo "usage: $0 CACHE PACKAGE..." >&2; exit 2; }
cache=$(mkdir -p "$1" && cd "$1" && pwd); shift
apt=$cache/apt
mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$cache/src"
cat > "$apt/sources.list" <<LIST
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
LIST
private_apt() {
    apt-get -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt" \
        -o Dir::State::status=/dev/null -o APT::Sandbox::User="$(id -un)" -o Debug::NoLocking=1 "$@"
}
private_apt_cache() {
    apt-cache -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt" -o Dir::State::status=/dev/null "$@"
}
# dpkg's order, newest first
sort_versions() {
    set --
    while read -r v; do set -- "$@" "$v"; done
    while [ $# -gt 0 ]; do
        best=$1
        for v in "$@"; do dpkg --compare-versions "$v" gt "$best" && best=$v; done
        echo "$best"
        rest=
        for v in "$@"; do [ "$v" = "$best" ] || rest="$rest $v"; done
        set -- $rest
    done
}
# Newest first; the archive's mirror may lack a version's files (a security
# update's, say), so the next older one is tried. Prints the .dsc, or nothing.
download() {
    for version in $(private_apt_cache showsrc "$1" | sed -n 's/^Version: //p' | sort -u | sort_versions); do
        if ( cd "$cache/src" && private_apt -qq --download-only source "$1=$version" >/dev/null 2>&1 ); then
            echo "$cache/src/${1}_$(echo "$version" | sed 's/^[0-9]*://').dsc"
            return
        fi
    done
}

ls "$apt/lists" | grep -q '_Sources' || private_apt -qq update >&2
for pkg in "$@"; do
    if [ ! -f "$cache/src/$pkg/.unpacked" ]; then
        dsc=$(download "$pkg")
        # Indices kept from an earlier run may name files the archive has dropped.
        [ -n "$dsc" ] || { private_apt -qq update >&2; dsc=$(download "$pkg"); }
        [ -n "$dsc" ] && [ -f "$dsc" ] || { echo "apt-source: no version of $pkg can be downloaded" >&2; exit 1; }
        rm -rf "$cache/src/$pkg"
        dpkg-source --no-check -x "$dsc" "$cache/src/$pkg" >&2
        basename "$dsc" .dsc > "$cache/src/$pkg/.unpacked"
    fi
    echo "$cache/src/$pkg"
done
