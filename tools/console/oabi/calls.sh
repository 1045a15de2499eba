#!/bin/sh
# tools/console/oabi/calls.sh LOG|FOLDER...: the system calls named in qemu's
# strace logs (qemu-strace.sh's, every file in a FOLDER of them, or qemu-arm
# -strace's output) must all be in
# linux-2.4-calls.txt, the calls a Linux 2.4 ARM kernel has. Prints the calls
# made, one line; on a call outside the list, names it with the logs it is in
# and fails. An empty set of logs fails too: it would prove nothing.
[ $# -ge 1 ] || { echo "usage: $0 LOG|FOLDER..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-calls-XXXXXX")
trap 'rm -rf "$work"' EXIT
sed -n 's/^\([0-9]*\) \([a-z_0-9]*\)$/\2/p' "$here/linux-2.4-calls.txt" | sort -u > "$work/allowed"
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
echo "$(wc -l < "$work/names") kinds of system call in $(wc -l < "$work/logs") logs: $(tr '\n' ' ' < "$work/names")"
if [ -s "$work/outside" ]; then
    while read -r name; do
        echo "not a Linux 2.4 call: $name, in $(grep -c "^$name " "$work/made") logs, e.g. $(grep -m1 "^$name " "$work/made" | cut -d' ' -f2)" >&2
    done < "$work/outside"
    exit 1
fi
