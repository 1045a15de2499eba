#!/bin/sh
# platform/console/oabi/probe.sh: does qemu-arm run programs that use the console
# kernel's system-call convention (the old ARM ABI, Linux 2.4)? probe.S makes
# write, stat64 and exit with "swi 0x900000+n" on the ARMv4T model; stat64's
# answer shows which structure layout the emulator used: the old ABI's packed
# one puts st_size at byte 44, the EABI one at byte 48.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-oabi-XXXXXX")
trap 'rm -rf "$work"' EXIT
arm-linux-gnueabi-as -march=armv4t "$here/probe.S" -o "$work/probe.o"
arm-linux-gnueabi-ld -static "$work/probe.o" -o "$work/probe"
qemu-arm -cpu ti925t "$work/probe" > "$work/out"
head -c 21 "$work/out"
size=$(stat -c %s /)
at44=$(tail -c 104 "$work/out" | od -A n -j 44 -N 4 -t u4 | tr -d ' ')
at48=$(tail -c 104 "$work/out" | od -A n -j 48 -N 4 -t u4 | tr -d ' ')
if [ "$at44" = "$size" ]; then
    echo "stat64 answered in the old ABI's layout (st_size $size at byte 44)"
elif [ "$at48" = "$size" ]; then
    echo "stat64 answered in the EABI layout (st_size $size at byte 48)"
else
    echo "stat64: st_size $size found at neither byte 44 nor 48" >&2; exit 1
fi
