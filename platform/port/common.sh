# Shared by the port's scripts (sourced): names of the architectures and the
# private apt setup.
. "$(dirname "$0")/../common/debian.sh"

port_dir() { mkdir -p "$1" && (cd "$1" && pwd); }

# port_start TEST COUNT USAGE ARG...: how build.sh, zip.sh and the test start:
# exit 2 with USAGE unless [ $# TEST COUNT ]; ROOT, the repository; HOST, the
# host build (the first argument); OUT, the port's build folder (the second).
port_start() {
    [ $# "$1" $(($2 + 3)) ] || { echo "usage: $0 $3" >&2; exit 2; }
    ROOT=$(cd "$(dirname "$0")/../.." && pwd)
    HOST=$(cd "$4" && pwd)
    OUT=$(port_dir "$5")
}

# The port's two architectures (arm_arch: the triplet, qemu, the ports format's name).
port_arch() {
    case "$1" in
    arm64|armhf) arm_arch "$1" ;;
    *) echo "port: the architectures are arm64 and armhf, not '$1'" >&2; exit 2 ;;
    esac
}

# apt with the port's own lists (roots.sh), never the host's.
port_apt() {
    apt-get -o Dir::Etc::SourceList="$OUT/apt/etc/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
        -o Dir::State="$OUT/apt/state" -o Dir::Cache="$OUT/apt/cache" \
        -o APT::Architectures::=arm64 -o APT::Architectures::=armhf -o Debug::NoLocking=1 "$@"
}
