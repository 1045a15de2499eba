#!/bin/sh
# platform/console/oabi/kernel_test.sh HOST_BUILD CONSOLE_BUILD TOOLCHAIN QEMU
# The build for the console's own kernel (Linux 2.4, the old ARM system calls):
#   - the lists of calls (Linux 2.4's, those let stand, the harness's) name
#     today's ARM numbers rightly;
#   - every program in CONSOLE_BUILD makes its system calls the old way, each
#     one Linux 2.4.25 serves or one let stand with its reason, six arguments
#     only for mmap2, and uses no kernel user helper (scan.sh, which checks
#     itself first);
#   - every program is one Linux 2.4.25's ELF loader takes (loader.py), and a
#     copy broken in each of its rules is refused;
#   - kernel_probe.c, built with TOOLCHAIN, gets every answer right under qemu,
#     which lays its answers out as the old ABI does, with Linux 2.4's calls
#     only; and the same probe making two newer calls is caught (calls.sh);
#   - the replay runner plays puzzle 1 as the host's does, "puzzles.dat" byte
#     for byte, with Linux 2.4's calls only, its log showing the game's own
#     work (files stat'ed, locked, written, synced and renamed; the clock read).
set -e
[ $# -eq 4 ] || { echo "usage: $0 HOST_BUILD CONSOLE_BUILD TOOLCHAIN QEMU" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
HOST=$(cd "$1" && pwd)
CROSS=$(cd "$2" && pwd)
TC=$(cd "$3" && pwd)
QEMU=$4
WORK=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-kernel-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "console kernel: $*" >&2; exit 1; }
emulator() { echo "$here/qemu-strace.sh $WORK/$1 $QEMU"; }

# The lists against today's ARM numbers and names.
header=/usr/arm-linux-gnueabi/include/asm/unistd-oabi.h
[ -f "$header" ] || fail "no $header (linux-libc-dev-armel-cross)"
cat "$here/linux-2.4-calls.txt" "$here/linux-2.4.25-more-calls.txt" "$here/scan-allowed.txt" "$here/harness-calls.txt" | grep -v '^#' \
    | while read -r number name rest; do
    grep -qxF "#define __NR_$name (__NR_SYSCALL_BASE + $number)" "$header" \
        || { echo "console kernel: $number $name is not an ARM call of that number" >&2; exit 1; }
done

# The code of every ARM program in the build.
# (not the tests' scratch folder, where other tests leave copies while this runs)
find "$CROSS" \( -path "$CROSS/CMakeFiles" -o -path "$CROSS/tmp" \) -prune -o -type f -perm -u+x -print | while read -r f; do
    [ "$(od -A n -N 4 -t x1 "$f" | tr -d ' ')" = 7f454c46 ] && echo "$f"
done > "$WORK/programs"
for needed in game/delvaron tools/replay/delvaron-replay; do
    grep -qxF "$CROSS/$needed" "$WORK/programs" || fail "no $needed in the build"
done
sh "$here/scan.sh" $(cat "$WORK/programs") || fail "programs the console's kernel cannot serve"
# The loader's rules, on every program and on the game stripped as the package ships it.
mkdir "$WORK/loader"
"$TC/bin/arm-linux-musleabi-strip" -o "$WORK/loader/delvaron-stripped" "$CROSS/game/delvaron"
python3 "$here/loader.py" --fixtures "$WORK/loader" $(cat "$WORK/programs") "$WORK/loader/delvaron-stripped" \
    || fail "programs the console's ELF loader refuses"

# The probe, with Linux 2.4's calls only, and caught making newer ones.
"$TC/bin/arm-linux-musleabi-gcc" -O2 -static -Wall -Wextra -Werror "$here/kernel_probe.c" -o "$WORK/probe"
sh "$here/scan.sh" "$WORK/probe" > /dev/null || fail "the probe's code"
mkdir "$WORK/probe-folder"
answer=$($(emulator probe-calls) "$WORK/probe" "$WORK/probe-folder") || fail "the probe: $answer"
[ "$answer" = ok ] || fail "the probe: $answer"
sh "$here/calls.sh" "$WORK/probe-calls" || fail "the probe made calls Linux 2.4 has not"
$(emulator newer-calls) "$WORK/probe" "$WORK/probe-folder" --newer > /dev/null || fail "the probe with --newer"
if sh "$here/calls.sh" "$WORK/newer-calls" > "$WORK/newer.out" 2>&1; then
    fail "calls.sh let clock_gettime64 and statx through"
fi
grep -q "not a Linux 2.4 call: clock_gettime64" "$WORK/newer.out" && grep -q "not a Linux 2.4 call: statx" "$WORK/newer.out" \
    || fail "calls.sh did not name clock_gettime64 and statx: $(cat "$WORK/newer.out")"

# Puzzle 1 by the replay runner, next to the game as on the card.
. "$here/../../arm/puzzle_one.sh"
mkdir "$WORK/card"
cp -R "$CROSS/game/data" "$WORK/card/data"
play_puzzle_one "$WORK/card" $(emulator replay-calls)
sh "$here/calls.sh" "$WORK/replay-calls" > "$WORK/replay.out" || fail "the replay runner made calls Linux 2.4 has not"
for call in stat64 open flock write fsync rename gettimeofday; do
    grep -q " $call " "$WORK/replay.out" || fail "no $call in the replay runner's calls: the log is not the game's run? $(cat "$WORK/replay.out")"
done
cat "$WORK/replay.out"
echo "console kernel: Linux 2.4's calls only, the old layouts answered rightly, puzzle 1 saved as the host saves it"
