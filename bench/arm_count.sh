#!/bin/sh
# bench/arm_count.sh PLUGIN WORK NAME PROGRAM ARGS...: one run of a benchmark
# program built for the console (frame_count KIND, floors KIND) on qemu-user's
# ARMv4T model (the ARM920T's instruction set: no SIMD) with qemu's instruction
# counter watching for the program's marks (bench/qemu); prints its figures as
# bench/run.sh's result lines:
#   arm_ir_NAME MEAN, arm_irmax_NAME MAX, arm_frames_NAME N (and arm_leadmax_NAME)
# or arm_skipped_NAME WHY. Only the main thread's instructions count: qemu
# gives each thread a CPU of its own, and the counter counts by CPU.
set -e
[ $# -ge 4 ] || { echo "usage: sh bench/arm_count.sh PLUGIN WORK NAME PROGRAM ARGS..." >&2; exit 2; }
PLUGIN=$1; WORK=$2; NAME=$3; shift 3
mkdir -p "$WORK"
rm -f "$WORK/$NAME.marks" "$WORK/$NAME.qemu"
if ! DELVARON_MARKS="$WORK/$NAME.marks" qemu-arm -cpu ti925t -plugin "$PLUGIN,match=orr sl" -d plugin \
     -D "$WORK/$NAME.qemu" "$@" > "$WORK/$NAME.out" 2>&1; then
    echo "arm_skipped_$NAME $(tail -n 1 "$WORK/$NAME.out")"
    exit 0
fi
# Each hit of the counter's match: its instruction and the count since the
# last hit. Hits of other instructions that begin the same way are added to
# the next mark's. The marks' letters say what callgrind would have done there.
awk -v marks="$WORK/$NAME.marks" -v k="$NAME" '
  BEGIN {
    if ((getline letters < marks) <= 0) letters = ""
    collecting = 0; n = 0; acc = 0; since = 0
  }
  /^0x[0-9a-f]+, / {
    split($0, q, "'\''"); disas = q[2]
    d = $0; sub(/.*Δ\+/, "", d); sub(/ .*/, "", d)
    since += d
    if (disas != "orr sl, sl, sl") next
    m = substr(letters, ++n, 1)
    if (collecting) acc += since
    since = 0
    if (m == "T") collecting = !collecting
    else if (m == "Z") acc = 0
    else if (m == "F") { frames++; sum += acc; if (acc > max) max = acc; acc = 0 }
    else if (m == "L") { leads++; if (acc > lmax) lmax = acc; acc = 0 }
  }
  END {
    if (n != length(letters) || n == 0) { printf "arm_skipped_%s %d marks counted, %d written\n", k, n, length(letters); exit }
    if (frames) printf "arm_ir_%s %.0f\narm_irmax_%s %d\narm_frames_%s %d\n", k, sum / frames, k, max, k, frames
    if (leads) printf "arm_leadmax_%s %d\n", k, lmax
  }' "$WORK/$NAME.qemu"
