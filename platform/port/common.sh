# Shared by the port's scripts (sourced): names of the architectures and the
# private apt setup.
port_dir() { mkdir -p "$1" && (cd "$1" && pwd); }

# Debian's architecture → the triplet, and the name the ports format uses.
port_arch() {
    case "$1" in
    arm64) triplet=aarch64-linux-gnu port_name=aarch64 qemu=qemu-aarch64 ;;
    armhf) triplet=arm-linux-gnueabihf port_name=armhf qemu=qemu-arm ;;
    *) echo "port: the architectures are arm64 and armhf, not '$1'" >&2; exit 2 ;;
    esac
}

# apt with the port's own lists (roots.sh), never the host's.
port_apt() {
    apt-get -o Dir::Etc::SourceList="$OUT/apt/etc/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
        -o Dir::State="$OUT/apt/state" -o Dir::Cache="$OUT/apt/cache" \
        -o APT::Architectures::=arm64 -o APT::Architectures::=armhf -o Debug::NoLocking=1 "$@"
}

MIRROR=http://deb.debian.org/debian

# Debian packages unpacked, not installed, into a folder, once.
extract() { # suite arch dir packages...
    suite=$1 arch=$2 dir=$3
    shift 3
    [ -f "$dir/.complete" ] && return 0
    rm -rf "$dir"
    mkdir -p "$(dirname "$dir")"
    echo "port: unpacking $suite $arch into $dir"
    mmdebstrap --quiet --variant=extract --architectures="$arch" \
        --include="$(echo "$@" | tr ' ' ',')" "$suite" "$dir" "$MIRROR"
    rm -rf "$dir/dev" "$dir/proc" "$dir/sys" "$dir/tmp"
    touch "$dir/.complete"
}
