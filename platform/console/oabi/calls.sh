#!/bin/sh
# platform/console/oabi/calls.sh [--harness] LOG|FOLDER...: the system calls named
# in qemu's strace logs (qemu-strace.sh's, every file in a FOLDER of them, or
# qemu-arm -strace's output) must all be in linux-2.4-calls.txt, the calls a
# Linux 2.4 ARM kernel has; with --harness, the logs of test programs may also
# hold harness-calls.txt's (a log's name starts with its program's: those of
# the game, the replay runner and the puzzle tool never may). Prints the calls
# made, one line; on a call outside the list, names it with the logs it is in
# and fails. An empty set of logs fails too: it would prove nothing.
harness=
if [ "$1" = --harness ]; then harness=1; shift; fi
[ $# -ge 1 ] || { echo "usage: $0 [--harness] LOG|FOLDER..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-calls-XXXXXX")
trap 'rm -rf "$work"' EXIT
names() { sed -n 's/^\([0-9]*\) \([a-z_0-9]*\)$/\2/p' "$@" | sort -u; }
names "$here/linux-2.4-calls.txt" > "$work/allowed"
names "$here/harness-calls.txt" > "$work/harness"
# "PID name(" starts each call, also where qemu's line for an indirect call
# ("syscall(...)") runs on into the call it makes; qemu names the calls it does
# not know "Unknown syscall N".
find "$@" -type f > "$work/logs"
while read -r f; do
    grep -o -E '(^|[^0-9])[0-9]+ ([a-z_][a-z_0-9]*\(|Unknown syscall [0-9]+)' "$f" \
        | sed -E 's/^[^0-9]*[0-9]+ //; s/\($//; s/Unknown syscall /unknown-/' | sort -u \
        | sed "s|\$| $f|"
done < "$work/logs" > "$work/made"
[ -s "$work/made" ] || { echo "no system call found in $*" >&2; exit 1; }
cut -d' ' -f1 "$work/made" | sort -u > "$work/names"
comm -23 "$work/names" "$work/allowed" > "$work/outside"
if [ -n "$harness" ]; then
    # a harness call is let through where no program of the game's made it
    grep -E ' (.*/)?(delvaron|delvaron-replay|puzzletool)-[0-9]+-[0-9]+\.log$' "$work/made" | cut -d' ' -f1 \
        | sort -u > "$work/game-made"
    comm -12 "$work/outside" "$work/harness" | comm -23 - "$work/game-made" > "$work/let"
    [ ! -s "$work/let" ] || echo "made by the test programs' harness only: $(tr '\n' ' ' < "$work/let")"
    comm -23 "$work/outside" "$work/let" > "$work/still"
    mv "$work/still" "$work/outside"
fi
echo "$(wc -l < "$work/names") kinds of system call in $(wc -l < "$work/logs") logs: $(tr '\n' ' ' < "$work/names")"
if [ -s "$work/outside" ]; then
    while read -r name; do
        echo "not a Linux 2.4 call: $name, in $(grep -c "^$name " "$work/made") logs, e.g. $(grep -m1 "^$name " "$work/made" | cut -d' ' -f2)" >&2
    done < "$work/outside"
    exit 1
fi
