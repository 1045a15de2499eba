# Sourced by the package scripts and their tests (platform/X/Y.sh): what they all
# start with. ROOT is the repository.
ROOT=$(cd "$(dirname "$0")/../.." && pwd)

# package_args TEST COUNT USAGE ARG...: exit 2 with USAGE unless [ $# TEST COUNT ].
package_args() {
    _test=$1 _count=$2 _usage=$3
    shift 3
    [ $# "$_test" "$_count" ] || { echo "usage: $0 $_usage" >&2; exit 2; }
}

# package_game BUILD: game=BUILD/game, or exit 1 when it holds no built game.
package_game() {
    game=$1/game
    [ -x "$game/delvaron" ] && [ -f "$game/data/splash.png" ] || { echo "$0: $game holds no built game" >&2; exit 1; }
}

# package_name SUFFIX: version, from git, and name=delvaron-VERSION-SUFFIX.
package_name() {
    version=$(git -C "$ROOT" describe --tags --always 2>/dev/null || echo unknown)
    name=delvaron-$version-$1
}

# package_work LABEL: WORK, a new temporary folder, removed on exit.
package_work() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-$1-XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
}
