# Sourced by the platform scripts: what the ARM builds share.

DEBIAN_MIRROR=http://deb.debian.org/debian

# arm_arch ARCH: triplet, qemu and port_name for a Debian ARM architecture
# (platform/common/arm_arches.txt); status 1 for any other.
arm_arch() {
    _line=$(awk -v a="$1" '$1 == a { print; exit }' "$(dirname "$0")/../common/arm_arches.txt")
    [ -n "$_line" ] || return 1
    set -- $_line
    triplet=$2 qemu=$3 port_name=$4
}

# debian_root [--relative-links] [--release-only] SUITE ARCH DIR PACKAGE...:
# Debian packages unpacked, not installed, into DIR, once (DIR/.complete marks
# a finished one): nothing runs and nothing on the host changes. The suite's
# updates and security fixes come too, unless --release-only (the port's roots:
# the release's own C library, as old as it was). Device, process and temporary
# paths stay the host's: under qemu -L a path the root also holds would be
# taken from the root. With --relative-links, absolute links (libz.so ->
# /lib/...), which point into the host from outside the root where a cross
# linker cannot follow them, are made relative.
debian_root() {
    _relative=
    _mirror=
    [ "$1" = --relative-links ] && { _relative=1; shift; }
    [ "$1" = --release-only ] && { _mirror=$DEBIAN_MIRROR; shift; }
    _suite=$1 _arch=$2 _dir=$3
    shift 3
    [ -f "$_dir/.complete" ] && return 0
    rm -rf "$_dir"
    mkdir -p "$(dirname "$_dir")"
    echo "unpacking Debian $_suite for $_arch into $_dir"
    mmdebstrap --quiet --variant=extract --architectures="$_arch" \
        --include="$(echo "$@" | tr ' ' ',')" "$_suite" "$_dir" $_mirror
    if [ -n "$_relative" ]; then
        _root=$(cd "$_dir" && pwd)
        find "$_root" -type l -lname '/*' | while read -r _link; do
            _target=$(readlink "$_link")
            case "$_target" in /dev/*|/proc/*) continue ;; esac
            ln -sfn "$(realpath -m --relative-to="$(dirname "$_link")" "$_root$_target")" "$_link"
        done
    fi
    rm -rf "$_dir/dev" "$_dir/proc" "$_dir/sys" "$_dir/tmp"
    touch "$_dir/.complete"
}
