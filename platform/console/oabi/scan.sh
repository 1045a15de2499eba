#!/bin/sh
# platform/console/oabi/scan.sh PROGRAM...: reads back the code of programs built
# for the console's own kernel and fails on what that kernel cannot serve:
#   - a system call made the EABI way (svc 0 / swi 0, the number in r7), or any
#     swi whose number is not an old-convention call (0x900000 + n);
#   - a call Linux 2.4.25 does not serve (neither on linux-2.4-calls.txt nor on
#     linux-2.4.25-more-calls.txt), except inside a function scan-allowed.txt
#     names for it, with its reason, for that kind of program (the game and the
#     replay runner, or the other programs: tests and tools);
#   - a direct call with six arguments but mmap2's, among the calls 2.4.25
#     serves: its vector_swi hands a call r0 to r4 and only mmap2 (and the
#     indirect call, swi 0x900071) a sixth. musl's six-argument form marks
#     itself with "mov r5, r5" just before its swi (the oabi musl patches);
#   - the kernel's user helper page (0xffff0f60 to 0xffff0fff, which 2.4 has
#     not): an address of it built by "mvn rX, #0xf000", or a word of that
#     value in the code (a literal pool's), unless every load of it is a
#     pc-relative offset (below);
#   - the thread-pointer register (mrc p15, c13), which ARMv4T has not.
# Dead code counts too: nothing of the kind may be in the program at all.
# First it checks itself on a few assembled functions.
set -e
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
objdump=arm-linux-gnueabi-objdump
work=$(mktemp -d "${TMPDIR:-/tmp}/delvaron-oabi-scan-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The numbers 2.4.25 serves, one a line.
grep -h -v '^#' "$here/linux-2.4-calls.txt" "$here/linux-2.4.25-more-calls.txt" | cut -d' ' -f1 > "$work/served"
# Every exception must say why.
if grep -v '^#' "$here/scan-allowed.txt" | grep -v -E '^[0-9]+ [a-z_0-9]+ (all|tools) [^ ]+ -- .+'; then
    echo "$0: scan-allowed.txt: entries above lack a kind, functions or a reason" >&2; exit 1
fi

# What is wrong in one disassembly, a line each; KIND is game or tools.
faults() { # kind
    awk -v kind="$1" -v served="$work/served" -v allowed="$here/scan-allowed.txt" '
    # A word of the helper page'"'"'s value is most often a pc-relative offset of
    # about -61,500 that happens to fall there ("ldr r3, [pc, #N]" then
    # "add r3, pc, r3"): pc plus it is an address in the program, never the
    # helper page, which pc would have to be in the first page of memory to
    # reach. Such a load is let stand only when the next instruction naming
    # its register adds pc to it (or loads from pc plus it) under the load'"'"'s
    # condition, with no branch, call, system call, write of pc or register
    # pair in between; any other load, and a word no load reads that way
    # (read through another register, a jump table), counts as an address.
    function settle(r, how) {
        if (how == "offset") offset[pending[r]] = 1; else taken[pending[r]] = 1
        delete pending[r]; delete lcond[r]; npending--
    }
    function settleall(   r) { for (r in pending) settle(r, "taken") }
    function offsetuse(r, op, args,   base) {
        base = op
        if (lcond[r] != "" && substr(base, length(base) - 1) == lcond[r]) base = substr(base, 1, length(base) - 2)
        if (base == "add")
            return args ~ ("^[a-z0-9]+, pc, " r "$") || args ~ ("^[a-z0-9]+, " r ", pc$") || args == r ", pc"
        return base ~ /^ldr(b|h|sb|sh)?$/ && args ~ ("^[a-z0-9]+, \\[pc, " r "\\]$") && args !~ /^pc,/
    }
    BEGIN {
        cc = "(eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)"
        while ((getline line < served) > 0) ok[line + 0] = 1
        while ((getline line < allowed) > 0) {
            if (line ~ /^#/) continue
            split(line, w, " ")
            if (w[3] == "tools" && kind != "tools") continue
            n = split(w[4], fns, ",")
            for (i = 1; i <= n; i++) let[w[1] + 0 " <" fns[i] ">:"] = 1
        }
    }
    /^[0-9a-f]+ <.*>:$/ { fn = $2; before = ""; settleall(); next }
    $2 ~ /^ffff0f[6-9a-f][0-9a-f]$/ { helper[strtonum("0x" substr($1, 1, length($1) - 1))] = fn " " $0 }
    /^ *[0-9a-f]+:\t/ && (npending || index($0, "[pc")) {
        split($0, t, "\t"); op = t[3]; args = t[4]
        split("", named); m = split(args, w, /[^a-z0-9]+/)
        for (i = 1; i <= m; i++) named[w[i]] = 1
        for (r in pending) if (r in named) settle(r, offsetuse(r, op, args) ? "offset" : "taken")
        pcload = op ~ ("^ldr" cc "?$") && args ~ /^[a-z0-9]+, \[pc(, #-?[0-9]+)?\]$/ && t[5] ~ /^@ \(?[0-9a-f]+/
        if (op ~ ("^(b|bl|bx|blx|bxj)" cc "?(\\.[nw])?$") || op ~ /^(svc|swi|cbz|cbnz|ldrd|strd|\.)/ || args ~ /^pc,/ \
                || ("pc" in named && !pcload && !(op ~ /^(add|ldr)/ \
                    && args ~ /^[a-z0-9]+, (pc, [a-z0-9]+|[a-z0-9]+, pc|pc|\[pc, [a-z0-9]+\])$/)))
            settleall()
        if (pcload) {
            r = substr(args, 1, index(args, ",") - 1); a = t[5]; gsub(/[@( ]/, "", a)
            a = strtonum("0x" substr(a, 1, match(a, /[^0-9a-f]|$/) - 1))
            if (r == "pc") taken[a] = 1; else { pending[r] = a; lcond[r] = substr(op, 4); npending++ }
        }
    }
    $3 == "svc" || $3 == "swi" {
        n = strtonum($4)
        if (n < 0x900000 || n >= 0x900200) print "system call not made the old way: " $0
        else {
            n -= 0x900000
            if (!(n in ok) && !((n " " fn) in let))
                print "call " n " is not served by Linux 2.4.25 (nor let stand here): " fn " " $0
            if (before == "mov r5, r5" && n != 192 && (n in ok))
                print "call " n " made with six arguments (only mmap2 gets a sixth): " fn " " $0
        }
    }
    $3 == "mvn" && $5 == "#61440" { print "kernel user helper address built: " $0 }
    $3 == "mrc" && $0 ~ /cr13, cr0/ { print "thread-pointer register read: " $0 }
    NF >= 3 { before = $3 " " $4 " " $5 }
    END {
        settleall()
        for (a in helper) if (a in taken || !(a in offset)) print "kernel user helper address as a literal: " helper[a]
    }
    '
}

# The scan on itself: functions whose calls must pass, and ones whose must not.
cat > "$work/self.s" <<'ASM'
.text
fine:
    swi 0x900014                @ getpid, on the list
    swi 0x9000c5                @ fstat64, on the list
    swi 0x9000e0                @ gettid, which 2.4.25 also serves
    mov r5, r5
    swi 0x9000c0                @ mmap2, the one direct call with a sixth argument
    mvn r0, #0xf0
    ldr r3, .Lback              @ offsets of code 61,600 bytes back, added to pc
    mov r2, r0
    add r3, pc, r3
    ldr r1, .Lback
    ldr r0, [pc, r1]
    bx lr
.Lback:
    .word 0xffff0f60
__lock:
    swi 0x9000f0                @ futex, let stand in musl's lock
statvfs:
    swi 0x90010a                @ statfs64, let stand in the tools' programs only
wrong:
    svc 0
    swi 0xf0005
    mvn r3, #0xf000
    ldr r0, =0xffff0fc0
    ldr r1, =0xffff0fa0         @ stored before pc is added to it
    str r1, [sp]
    add r1, pc, r1
    mrc p15, 0, r0, c13, c0, 3
    swi 0x9000f0                @ futex outside the functions let
    swi 0x900180                @ getrandom outside getrandom
    mov r5, r5
    swi 0x900003                @ read with six arguments
ASM
arm-linux-gnueabi-as -march=armv6k "$work/self.s" -o "$work/self.o"
for kind in game tools; do
    $objdump -d "$work/self.o" | faults $kind > "$work/self-$kind"
done
for what in "svc	0x00000000" "svc	0x000f0005" "mvn	r3" "<wrong>.*ffff0fc0" "<wrong>.*ffff0fa0" "mrc	15" \
        "call 240 is not served.*<wrong>" "call 384 is not served" "call 3 made with six"; do
    grep -q "$what" "$work/self-tools" || { echo "$0: the scan misses $what" >&2; cat "$work/self-tools" >&2; exit 1; }
done
[ "$(grep -c . "$work/self-tools")" = 9 ] && ! grep -q "<fine>\|<__lock>\|<statvfs>" "$work/self-tools" \
    || { echo "$0: the scan flags other than the 9 faults of 'wrong' in a tool:" >&2; cat "$work/self-tools" >&2; exit 1; }
[ "$(grep -c . "$work/self-game")" = 10 ] && grep -q "call 266 is not served.*<statvfs>" "$work/self-game" \
    || { echo "$0: in the game the scan must also flag statfs64, let stand in the tools only:" >&2; cat "$work/self-game" >&2; exit 1; }

status=0
for program in "$@"; do
    case "$(basename "$program")" in delvaron|delvaron-replay) kind=game ;; *) kind=tools ;; esac
    $objdump -d "$program" | faults $kind > "$work/found"
    if [ -s "$work/found" ]; then
        echo "$program: $(wc -l < "$work/found") instructions the console's kernel cannot serve:" >&2
        head -n 5 "$work/found" >&2
        status=1
    fi
done
[ $status = 0 ] && echo "$# programs: every system call the old way and one Linux 2.4.25 serves (or let stand, scan-allowed.txt), six arguments only for mmap2, no kernel user helper, no thread register"
exit $status
