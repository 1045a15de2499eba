#!/bin/sh
# platform/common/debian_root_test.sh: debian_root's shared roots, with a
# stand-in mmdebstrap that logs each unpacking and takes a second over it:
# two clones at once on an empty cache make one root and both link to it; a
# third reuses it without unpacking; whatever the key names makes another
# root, the packages' order does not; a failed unpacking leaves nothing behind.
set -e
. "$(dirname "$0")/debian.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-roots-test-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "debian_root test: $*" >&2; exit 1; }
mkdir "$WORK/bin"
# The stand-in's own arguments: options, then SUITE DIR [MIRROR].
cat > "$WORK/bin/mmdebstrap" <<'STANDIN'
#!/bin/sh
[ -z "$STANDIN_FAIL" ] || exit 1
while [ "${1#-}" != "$1" ]; do shift; done
dir=$2
echo "$*" >> "$STANDIN_LOG"
sleep 1
mkdir -p "$dir/usr/include" "$dir/usr/lib" "$dir/lib" "$dir/tmp"
echo zlib > "$dir/lib/libz.so.1"
ln -s /lib/libz.so.1 "$dir/usr/lib/libz.so"
STANDIN
chmod 755 "$WORK/bin/mmdebstrap"
PATH=$WORK/bin:$PATH
STANDIN_LOG=$WORK/unpacked.log
ROOTS_CACHE=$WORK/cache
export STANDIN_LOG ROOTS_CACHE
: > "$STANDIN_LOG"
unpacked() { wc -l < "$STANDIN_LOG" | tr -d ' '; }
cd "$WORK"

# Two clones at once on an empty cache.
debian_root --relative-links bookworm arm64 one/sysroot libc6-dev zlib1g-dev > one.log 2>&1 & first=$!
debian_root --relative-links bookworm arm64 two/sysroot libc6-dev zlib1g-dev > two.log 2>&1 & second=$!
wait $first || fail "the first of two at once failed: $(cat one.log)"
wait $second || fail "the second of two at once failed: $(cat two.log)"
[ "$(unpacked)" = 1 ] || fail "two at once unpacked $(unpacked) times"
root=$(readlink one/sysroot)
[ "$(readlink two/sysroot)" = "$root" ] || fail "two at once link to $root and $(readlink two/sysroot)"
case "$root" in "$WORK/cache/bookworm-arm64-"*) ;; *) fail "the root is $root, not in the cache" ;; esac
[ -z "$(ls -d "$WORK"/cache/*.new 2>/dev/null)" ] || fail "a folder in the making is left"
[ "$(readlink "$root/usr/lib/libz.so")" = ../../lib/libz.so.1 ] || fail "the absolute link is $(readlink "$root/usr/lib/libz.so")"
[ ! -e "$root/tmp" ] || fail "the root has its own /tmp"
grep -q '^packages libc6-dev zlib1g-dev $' "$root/.key" || fail "the key names no packages: $(cat "$root/.key")"

# A third clone, with a folder of its own left by an older build, reuses the root.
mkdir -p three/sysroot/usr/include
debian_root --relative-links bookworm arm64 three/sysroot zlib1g-dev libc6-dev > /dev/null
[ "$(unpacked)" = 1 ] || fail "the packages in another order were unpacked again"
[ -L three/sysroot ] && [ "$(readlink three/sysroot)" = "$root" ] || fail "the older build's folder was not replaced by the link"

# What the key names.
printf 'touch "$1/finished"\necho "$2" > "$1/final"\n' > then.sh
roots="$root"
for call in "bookworm arm64 x libc6-dev" "bookworm armhf x libc6-dev zlib1g-dev" "bullseye arm64 x libc6-dev zlib1g-dev" \
    "--release-only bookworm arm64 x libc6-dev zlib1g-dev" "--relative-links --then $WORK/then.sh bookworm arm64 x libc6-dev zlib1g-dev" \
    "edit --relative-links --then $WORK/then.sh bookworm arm64 x libc6-dev zlib1g-dev"; do
    # edit: the same finishing script, changed.
    case "$call" in edit*) echo '# changed' >> then.sh; call=${call#edit } ;; esac
    before=$(unpacked)
    debian_root $call > /dev/null
    [ "$(unpacked)" = $((before + 1)) ] || fail "'$call' was not unpacked anew"
    case " $roots " in *" $(readlink x) "*) fail "'$call' shares a root with another key" ;; esac
    roots="$roots $(readlink x)"
done
# The finishing script worked in the new folder and was told where it would end up.
[ -f "$(readlink x)/finished" ] && [ "$(cat "$(readlink x)/final")" = "$(readlink x)" ] || fail "the finishing script was not told the final folder"
# What it was told is wrong once the cache is moved: there that root is made anew.
mv cache moved
before=$(unpacked)
ROOTS_CACHE=$WORK/moved debian_root --relative-links --then "$WORK/then.sh" bookworm arm64 x libc6-dev zlib1g-dev > /dev/null
[ "$(unpacked)" = $((before + 1)) ] && [ "$(cat x/final)" = "$(readlink x)" ] || fail "a root finished for another place was taken from a moved cache"
ROOTS_CACHE=$WORK/moved debian_root --relative-links bookworm arm64 x zlib1g-dev libc6-dev > /dev/null
[ "$(unpacked)" = $((before + 1)) ] || fail "a root with nothing of its place in it was not taken from a moved cache"
mv moved cache

# A failed unpacking: no root, and the next attempt makes it.
STANDIN_FAIL=1 debian_root bookworm riscv64 y libc6-dev > /dev/null 2>&1 && fail "a failed unpacking succeeded"
[ -z "$(ls -d "$WORK"/cache/bookworm-riscv64-* 2>/dev/null | grep -v '\.\(new\|lock\)$')" ] || fail "a failed unpacking left a root"
debian_root bookworm riscv64 y libc6-dev > /dev/null
[ -d y/usr/include ] || fail "the root was not made after a failed attempt"
echo "debian_root test: one root for two clones at once, reused, one per key, none from a failure"
