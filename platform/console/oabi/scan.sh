#!/bin/sh
# platform/console/oabi/scan.sh PROGRAM...: reads back the code of programs built
# for the console's own kernel and fails on what that kernel cannot serve:
#   - a system call made the EABI way (svc 0 / swi 0, the number in r7), or any
#     swi whose number is not an old-convention call (0x900000 + n);
#   - the kernel's user helper page (0xffff0f60 to 0xffff0fff, which 2.4 has
#     not): an address of it built by "mvn rX, #0xf000" or held as a literal;
#   - the thread-pointer register (mrc p15, c13), which ARMv4T has not.
# Dead code counts too: nothing of the kind may be in the program at all.
# First it checks itself on a few assembled instructions.
set -e
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
objdump=arm-linux-gnueabi-objdump

# What is wrong in one disassembly, a line each.
faults() {
    awk '
    $3 == "svc" || $3 == "swi" {
        n = strtonum($4)
        if (n < 0x900000 || n >= 0x900200) print "system call not made the old way: " $0
    }
    $3 == "mvn" && $5 == "#61440" { print "kernel user helper address built: " $0 }
    $2 ~ /^ffff0f[6-9a-f][0-9a-f]$/ { print "kernel user helper address as a literal: " $0 }
    $3 == "mrc" && $0 ~ /cr13, cr0/ { print "thread-pointer register read: " $0 }
    '
}

work=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-oabi-scan-XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '%s\n' '.text' 'swi 0x900014' 'swi 0x9000c5' 'mvn r0, #0xf0' 'svc 0' 'swi 0xf0005' \
    'mvn r3, #0xf000' 'ldr r0, =0xffff0fc0' 'mrc p15, 0, r0, c13, c0, 3' > "$work/self.s"
arm-linux-gnueabi-as -march=armv6k "$work/self.s" -o "$work/self.o"
$objdump -d "$work/self.o" | faults > "$work/self"
expected="svc 0 swi 0xf0005 mvn r3 0xffff0fc0 mrc"
got=$(grep -c . "$work/self" || true)
for what in "svc	0x00000000" "svc	0x000f0005" "mvn	r3" "ffff0fc0" "mrc	15"; do
    grep -q "$what" "$work/self" || { echo "$0: the scan misses $what" >&2; cat "$work/self" >&2; exit 1; }
done
[ "$got" = 5 ] || { echo "$0: the scan flags $got of the 5 wrong instructions in: $expected (and must pass swi 0x900014 and 0x9000c5)" >&2; cat "$work/self" >&2; exit 1; }

status=0
for program in "$@"; do
    $objdump -d "$program" | faults > "$work/found"
    if [ -s "$work/found" ]; then
        echo "$program: $(wc -l < "$work/found") instructions the console's kernel cannot serve:" >&2
        head -n 5 "$work/found" >&2
        status=1
    fi
done
[ $status = 0 ] && echo "$# programs: every system call the old way, no kernel user helper, no thread register"
exit $status
