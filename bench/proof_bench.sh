#!/bin/sh
# The par proofs' part of `make bench`: called by bench/run.sh as
#   sh bench/proof_bench.sh BUILD_DIR WORK_DIR RESULTS
# It appends its figures to RESULTS ("key value" lines, as run.sh's) and
# writes WORK_DIR/proofs.md, the section of docs/PERFORMANCE.md on what a
# proof costs against its par. A budget missed is written as missed_... and
# makes run.sh fail, as a probe that failed does.
set -e

BUILD=$1; WORK=$2; RESULTS=$3
[ -n "$RESULTS" ] || { echo "usage: sh bench/proof_bench.sh BUILD_DIR WORK_DIR RESULTS" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_BUDGET=900000000     # instructions of `puzzletool build` on the set: a fifth of the 4,568,074,660 before
NINE_BUDGET=60             # seconds for the 9x9 board of par 40 (bench/proof_boards.txt, board 1)
PUZZLETOOL=$BUILD/tools/puzzletool/puzzletool
COST=$BUILD/bench/proof_cost
SET=$ROOT/content/puzzles.txt
BOARDS=$ROOT/bench/proof_boards.txt
OUT=$WORK/proofs
put() { echo "$1 $2" >> "$RESULTS"; }
step() { echo "bench: $*"; }
mkdir -p "$OUT"

for f in "$PUZZLETOOL" "$COST"; do
  [ -x "$f" ] || { put skipped_proofs "$f is missing"; exit 1; }
done
failed=0

# `puzzletool build` whole, under callgrind: every par proven and the set's rules kept.
step "proofs: instructions of puzzletool build (callgrind, about 40 s)"
if timeout -k 10 900 valgrind --tool=callgrind --callgrind-out-file="$OUT/build.out" \
     "$PUZZLETOOL" build "$SET" "$OUT/puzzles.dat" > "$OUT/build.log" 2>&1; then
  ir=$(awk '/^totals:/ { print $2 }' "$OUT/build.out")
  put proof_build_ir "$ir"
  put proof_build_budget "$BUILD_BUDGET"
  [ "$ir" -le "$BUILD_BUDGET" ] || { put missed_proof_build "$ir"; failed=1; }
else
  put skipped_proof_build "puzzletool build failed under callgrind: $(tail -n 1 "$OUT/build.log")"
  failed=1
fi

# Each proof of the set alone, one dump each: its instructions beside its par and nodes.
step "proofs: each par of the set (callgrind, one dump per proof)"
rm -f "$OUT"/set.out*
if timeout -k 10 900 valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$OUT/set.out" \
     "$COST" "$SET" > "$OUT/set.txt" 2> "$OUT/set.err"; then
  for dump in "$OUT"/set.out.*; do
    awk '/^desc: Trigger: Client Request: proof/ { n = $NF } /^totals:/ { print n, $2 }' "$dump"
  done | sort -n > "$OUT/set.ir"
  # proof_set NUMBER PAR NODES INSTRUCTIONS
  awk 'NR == FNR { ir[$1] = $2; next } $1 == "proof" { print "proof_set", $3, $6, $8, ir[$3] }' \
    "$OUT/set.ir" "$OUT/set.txt" >> "$RESULTS"
else
  put skipped_proof_set "proof_cost failed under callgrind: $(tail -n 1 "$OUT/set.err")"
  failed=1
fi

# The larger boards, natively, timed: too slow for callgrind.
step "proofs: the larger boards of bench/proof_boards.txt (one core, about 30 s)"
if timeout -k 10 600 taskset -c 0 "$COST" "$BOARDS" > "$OUT/boards.txt" 2> "$OUT/boards.err"; then
  # proof_board NUMBER INNER PAR NODES SECONDS
  awk '$1 == "proof" { print "proof_board", $3, $4, $6, $8, $10 }' "$OUT/boards.txt" >> "$RESULTS"
  nine=$(awk '$1 == "proof" && $3 == 1 { print $10 }' "$OUT/boards.txt")
  put proof_nine_budget "$NINE_BUDGET"
  awk -v s="$nine" -v b="$NINE_BUDGET" 'BEGIN { exit !(s != "" && s + 0 <= b) }' \
    || { put missed_proof_nine "${nine:-none}"; failed=1; }
else
  put skipped_proof_boards "proof_cost failed or ran out of time on the larger boards: $(tail -n 1 "$OUT/boards.txt")"
  failed=1
fi

awk -f "$ROOT/bench/proof_report.awk" "$RESULTS" > "$WORK/proofs.md"
exit $failed
