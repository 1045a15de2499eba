# Sourced by the platform scripts: what the ARM builds share.

DEBIAN_MIRROR=http://deb.debian.org/debian
# This folder, found while the script that sources this is where it started.
_debian_common=$(cd "$(dirname "$0")/../common" && pwd)

# arm_arch ARCH: triplet, qemu and port_name for a Debian ARM architecture
# (platform/common/arm_arches.txt); status 1 for any other.
arm_arch() {
    _line=$(awk -v a="$1" '$1 == a { print; exit }' "$_debian_common/arm_arches.txt")
    [ -n "$_line" ] || return 1
    set -- $_line
    triplet=$2 qemu=$3 port_name=$4
}

# Where the unpacked Debian roots are kept, made once for the machine and
# shared by every clone: up to 1.4 GB each (the port's compilers). Removed by
# hand (rm -rf), never by `make clean`.
ROOTS_CACHE=${ROOTS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/delvaron-roots}

# debian_root [--relative-links] [--release-only] [--then SCRIPT] SUITE ARCH LINK PACKAGE...:
# LINK, a link to Debian packages unpacked (unpack_root.sh) into
# ROOTS_CACHE/SUITE-ARCH-HASH, where HASH is that of a key naming all that goes
# in: suite, architecture, packages, options, and the hashes of unpack_root.sh
# and SCRIPT (and, with SCRIPT, which may write FINAL into the root, the
# cache's own path). The suite's updates and security fixes come too, unless
# --release-only (the port's roots: the release's own C library, as old as it
# was). --relative-links makes the root's absolute links relative, for a cross
# linker. SCRIPT, if any, finishes the root: `sh SCRIPT DIR FINAL`, with the
# root still in DIR, to be found at FINAL once done. A root is made under a
# lock, in a folder of its own renamed into place when complete, so builds side
# by side wait for one another and never see half a root; a finished one is
# only ever read.
debian_root() {
    _relative=0 _mirror=- _then=
    while :; do
        case "$1" in
        --relative-links) _relative=1; shift ;;
        --release-only) _mirror=$DEBIAN_MIRROR; shift ;;
        --then) _then=$2; shift 2 ;;
        *) break ;;
        esac
    done
    _suite=$1 _arch=$2 _link=$3
    shift 3
    mkdir -p "$ROOTS_CACHE"
    _cache=$(cd "$ROOTS_CACHE" && pwd)
    _key="debian $_suite $_arch mirror $_mirror relative-links $_relative
packages $(printf '%s\n' "$@" | LC_ALL=C sort -u | tr '\n' ' ')
unpack_root.sh $(sha256sum < "$_debian_common/unpack_root.sh" | cut -c1-64)"
    [ -z "$_then" ] || _key="$_key
then $(basename "$_then") $(sha256sum < "$_then" | cut -c1-64) in $_cache"
    _root=$_cache/$_suite-$_arch-$(printf '%s\n' "$_key" | sha256sum | cut -c1-16)
    if [ ! -d "$_root" ]; then
        (
            flock -n 9 || { echo "waiting for $_root, being made by another build"; flock 9; }
            [ ! -d "$_root" ] || exit 0
            rm -rf "$_root.new"
            echo "unpacking Debian $_suite for $_arch into $_root"
            sh "$_debian_common/unpack_root.sh" "$_root.new" "$_suite" "$_arch" "$_mirror" "$_relative" "$@" || exit 1
            if [ -n "$_then" ]; then sh "$_then" "$_root.new" "$_root" || exit 1; fi
            printf '%s\n' "$_key" > "$_root.new/.key" || exit 1
            mv "$_root.new" "$_root"
        ) 9> "$_root.lock" || return 1
    fi
    # A folder of an older build's own gives way to the link.
    [ -L "$_link" ] || rm -rf "$_link"
    mkdir -p "$(dirname "$_link")"
    ln -sfn "$_root" "$_link"
}
