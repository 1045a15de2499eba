#!/bin/sh
# `make bench`: measures every figure of docs/PERFORMANCE.md on this machine and
# rewrites that file. Called as `sh bench/run.sh BUILD_DIR` on a release build.
# A figure over its budget is marked in the table; the proofs' budgets (missed_...)
# also fail the run.
set -e

[ -n "$1" ] || { echo "usage: sh bench/run.sh BUILD_DIR" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$1" && pwd)
BIN=$BUILD/bench
WORK=$BUILD/bench-results
DOC=$ROOT/docs/PERFORMANCE.md
RESULTS=$WORK/results.txt
CONSOLE=6600000           # instructions in one 33 ms frame of the 200 MHz console
FRAME_BUDGET=990000       # 15 % of it, for every frame
LOADING_BUDGET=20000000   # all assets: about 100 ms on the console
HEAP_BUDGET=4194304       # 4 MB
# The screen at its own size, joystick events in the console's numbering.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL12COMPAT_WINDOW_SCALING=1 SDL12COMPAT_USE_GAME_CONTROLLERS=0

for tool in valgrind ms_print; do
  command -v $tool >/dev/null || { echo "bench: $tool is missing (make deps installs valgrind)" >&2; exit 1; }
done
[ -x "$BIN/frame_bench" ] || { echo "bench: $BIN/frame_bench is missing: build $BUILD first" >&2; exit 1; }

rm -rf "$WORK"
mkdir -p "$WORK/callgrind" "$(dirname "$DOC")"
: > "$RESULTS"
put() { echo "$1 $2" >> "$RESULTS"; }
# limited SECONDS NAME COMMAND...: runs the command with a time limit. A probe
# that outlives it is killed, said out loud, and makes `make bench` fail at the
# end (after the report is written, with the row marked).
FAILED=""
limited() {
  seconds=$1; name=$2; shift 2
  rc=0
  timeout -k 10 "$seconds" "$@" || rc=$?
  if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
    echo "bench: $name did not finish within $seconds s" >&2
    put "timeout_$name" "$seconds"
    FAILED="$FAILED $name"
  fi
  return $rc
}
get() { awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); v = $0 } END { print v }' "$RESULTS"; }
step() { echo "bench: $*"; }

# Cores busy with other work over one second, from /proc/stat.
busyCores() {
  first=$(head -n 1 /proc/stat); sleep 1; second=$(head -n 1 /proc/stat)
  printf '%s\n%s\n' "$first" "$second" | awk -v n="$(nproc)" '
    { t = 0; for (i = 2; i <= NF; ++i) t += $i; total[NR] = t; idle[NR] = $5 + $6 }
    END { printf "%.1f\n", n * (1 - (idle[2] - idle[1]) / (total[2] - total[1])) }'
}
# The timed figures want an idle machine: waitForQuiet NAME SECONDS waits that long at most for
# fewer than two busy cores, then goes on and keeps how busy it was.
waitForQuiet() {
  tries=0
  while :; do
    busy=$(busyCores)
    awk -v b="$busy" 'BEGIN { exit !(b < 2) }' && break
    tries=$((tries + 1))
    [ $tries -eq 1 ] && step "waiting for the machine to settle ($busy cores busy with other work)"
    [ $tries -ge "$2" ] && break
  done
  put "busy_$1" "$busy"
}

# ---- 1. Frame work, wall clock (Google Benchmark, median of 5 repetitions) ----
waitForQuiet frames 30
step "timing every kind of frame (Google Benchmark)"
if ! limited 900 frame_bench "$BIN/frame_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
     --benchmark_out="$WORK/frames.json" --benchmark_out_format=json > "$WORK/frame_bench.txt" 2>&1; then
  echo "bench: frame_bench failed; its output is in $WORK/frame_bench.txt" >&2
fi
touch "$WORK/frames.json"
ART=$(sed -n 's/^art: //p' "$WORK/frame_bench.txt" | head -n 1)
awk '
  /"name":/           { v = $2; gsub(/[",]/, "", v); name = v }
  /"aggregate_name":/ { v = $2; gsub(/[",]/, "", v); agg = v }
  /"real_time":/      { v = $2; gsub(/,/, "", v); t = v }
  /"time_unit":/      { v = $2; gsub(/[",]/, "", v); unit = v }
  /"max_ns":/         { v = $2; gsub(/,/, "", v); mx = v }
  /^    }/ {
    if (agg == "median") {
      kind = name; sub(/\/.*/, "", kind); sub(/_median$/, "", kind)
      scale = unit == "ns" ? 1 : (unit == "us" ? 1000 : (unit == "ms" ? 1000000 : 1000000000))
      printf "ns_%s %.0f\n", kind, t * scale
      if (mx != "") printf "nsmax_%s %.0f\n", kind, mx
    }
    name = agg = mx = ""
  }' "$WORK/frames.json" >> "$RESULTS"

# ---- 2. Frame work and loading, instructions (callgrind: one dump per frame) ----
# On both libraries: the SDL 1.2 compatibility stack the build links, and the
# classic SDL 1.2.15 of the console's family, from Debian's package, unpacked
# into the build tree (nothing is installed) and put under the same programs
# with LD_LIBRARY_PATH: SDL_image, SDL_mixer and SDL_ttf load it by its soname.
CLASSIC=$BUILD/classic-sdl
classicLib() { find "$CLASSIC" -name 'libSDL-1.2.so.0' 2>/dev/null | head -n 1; }
if [ -z "$(classicLib)" ]; then
  step "fetching classic SDL 1.2 (Debian's libsdl1.2debian) into $CLASSIC"
  mkdir -p "$CLASSIC/debs"
  (cd "$CLASSIC/debs" && limited 300 apt-get-download apt-get download libsdl1.2debian libcaca0 > ../download.log 2>&1) \
    || { echo "bench: apt-get download libsdl1.2debian libcaca0 failed (see $CLASSIC/download.log)" >&2; exit 1; }
  for deb in "$CLASSIC"/debs/*.deb; do dpkg-deb -x "$deb" "$CLASSIC/root"; done
fi
CLASSIC_DIR=$(dirname "$(classicLib)")
[ -n "$CLASSIC_DIR" ] && [ -d "$CLASSIC_DIR" ] || { echo "bench: no libSDL-1.2.so.0 in $CLASSIC" >&2; exit 1; }
missing=$(LD_LIBRARY_PATH=$CLASSIC_DIR ldd "$BIN/frame_count" | grep 'not found' || true)
[ -z "$missing" ] || { echo "bench: classic SDL needs libraries this machine lacks: $missing" >&2; exit 1; }
CLASSIC_VERSION=$(dpkg-deb -f "$(ls "$CLASSIC"/debs/libsdl1.2debian_*.deb | head -n 1)" Version 2>/dev/null || echo "?")
put classic_version "$CLASSIC_VERSION"

KINDS=$("$BIN/frame_count" 2>&1 | sed -n 's/^kinds: //p')
# countKinds LIB PREFIX [LD_LIBRARY_PATH]: every kind under callgrind; figures as PREFIX_...
countKinds() {
  lib=$1; pre=$2; libs=${3:-}
  for kind in $KINDS; do
    step "counting instructions: $kind on $lib (callgrind)"
    dir=$WORK/callgrind/$lib
    mkdir -p "$dir"
    out=$dir/$kind.out
    passes=""
    [ "$kind" = assets ] && passes=1
    if ! limited 900 "callgrind-$lib-$kind" env LD_LIBRARY_PATH="$libs" valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
         --callgrind-out-file="$out" "$BIN/frame_count" "$kind" $passes > "$dir/$kind.log" 2>&1; then
      put "skipped_${pre}_$kind" "$(grep frame_count: "$dir/$kind.log" | head -n 1)"
      FAILED="$FAILED callgrind-$lib-$kind"
      continue
    fi
    : > "$dir/$kind.frames"
    for dump in "$out".*; do
      # desc line names the dump ("frame" or "lead"); totals is its instruction count
      awk -v f="$dump" '/^desc: Trigger/ { t = $NF } /^totals:/ { print t, $2, f }' "$dump" >> "$dir/$kind.frames"
    done
    awk -v k="$kind" -v p="$pre" '
      $1 == "frame" { n++; s += $2; if ($2 > m) { m = $2; heavy = $3 } }
      $1 == "lead"  { ln++; if ($2 > lm) lm = $2 }
      END {
        if (n) { printf "%s_ir_%s %.0f\n%s_irmax_%s %d\n%s_frames_%s %d\n%s_heaviest_%s %s\n", p, k, s / n, p, k, m, p, k, n, p, k, heavy }
        if (ln) printf "%s_leadmax_%s %d\n%s_leadframes_%s %d\n", p, k, lm, p, k, ln
      }' "$dir/$kind.frames" >> "$RESULTS"
    # Where the instructions go, by object file, over all of the kind's frames.
    awk -f "$ROOT/bench/callgrind_self.awk" $(awk '$1 == "frame" { print $3 }' "$dir/$kind.frames") \
      | awk -F '\t' -v k="$kind" -v p="$pre" '
      {
        part = "other"
        if ($2 ~ /libSDL2/) part = "sdl2"
        else if ($2 ~ /libSDL-1\.2/) part = "sdl12"
        else if ($2 ~ /\/frame_count$/) part = "game"
        sum[part] += $1; total += $1
        if (part == "game" && $1 > best) { best = $1; top = $3 }
      }
      END {
        for (q in sum) printf "%s_part_%s_%s %.4f\n", p, k, q, sum[q] / total
        if (top != "") printf "%s_gametop_%s %s\n", p, k, top
      }' >> "$RESULTS"
    # The heaviest frame, function by function.
    heavy=$(get "${pre}_heaviest_$kind")
    [ -n "$heavy" ] && awk -f "$ROOT/bench/callgrind_self.awk" "$heavy" | sort -rn | head -n 25 > "$dir/$kind.heaviest.txt"
  done
  # The loading profile's top functions, for the report.
  [ -f "$dir/assets.heaviest.txt" ] && head -n 8 "$dir/assets.heaviest.txt" | awk -F '\t' -v p="$pre" '
    { o = $2; sub(/.*\//, "", o); f = $3; sub(/\(.*/, "", f); printf "%s_loadtop_%d %d %s %s\n", p, NR, $1, o, f }' >> "$RESULTS"
}
countKinds compat sdl
countKinds classic c12 "$CLASSIC_DIR"

# ---- 2b. The browser build, in headless Chromium (when make bench names it) ----
WEB=${2:-}
if [ -n "$WEB" ] && [ -f "$WEB/site/delvaron.wasm" ] && [ -f "$WEB/replay/delvaron-bench.wasm" ]; then
  waitForQuiet web 30
  step "the browser build in headless Chromium: frames, first frame, pacing, transfer (about a minute)"
  if limited 900 web python3 "$ROOT/bench/web_bench.py" "$ROOT/build" "$WEB" > "$WORK/web.txt" 2> "$WORK/web.err"; then
    cat "$WORK/web.txt" >> "$RESULTS"
  else
    put skipped_web "$(tail -n 1 "$WORK/web.err")"
  fi
else
  put skipped_web "no browser build given (make bench builds one with make web)"
fi

# ---- 3. Start-up, loading, pacing and memory of the whole game process ----
waitForQuiet startup 60
step "start-up and loading screen (5 fresh processes)"
if limited 300 startup "$BIN/process_probe" startup > "$WORK/startup.txt" 2> "$WORK/startup.err"; then
  sed 's/^/startup_/' "$WORK/startup.txt" >> "$RESULTS"
else
  put skipped_startup "$(head -n 1 "$WORK/startup.err")"
fi

waitForQuiet pacing 60
step "pacing: 300 menu frames on the real clock, and beside them the control: the frame wait alone (about 10 s)"
# At the same time as the game, so that both see the same machine.
( limited 120 sleep-control "$BIN/process_probe" sleep-control > "$WORK/control.txt" 2> "$WORK/control.err" \
    || echo "sleep-control failed" >> "$WORK/control.err" ) &
controlPid=$!
# On a virtual machine the host can take the CPU away ("steal" in /proc/stat): kept
# beside the figures, since a stolen millisecond is a late wake-up.
steal() { awk '/^cpu / { print $9 }' /proc/stat; }
stealBefore=$(steal); pacingStart=$(date +%s%N)
if limited 120 pacing "$BIN/process_probe" pacing > "$WORK/pacing.txt" 2> "$WORK/pacing.err"; then
  sed 's/^/pacing_/' "$WORK/pacing.txt" >> "$RESULTS"
  put pacing_steal_cores "$(awk -v s=$(($(steal) - stealBefore)) -v hz="$(getconf CLK_TCK)" -v ns=$(($(date +%s%N) - pacingStart)) \
    'BEGIN { printf "%.2f", s / hz / (ns / 1e9) }')"
else
  put skipped_pacing "$(head -n 1 "$WORK/pacing.err")"
fi
wait $controlPid
if [ -s "$WORK/control.txt" ] && ! grep -q failed "$WORK/control.err" 2>/dev/null; then
  sed 's/^/control_/' "$WORK/control.txt" >> "$RESULTS"
else
  put skipped_control "$(head -n 1 "$WORK/control.err")"
fi

step "memory: peak resident size, and the heap under massif"
# In a folder of its own, so that a save (should the script solve a puzzle)
# never touches the build's puzzles.dat.
PLAY=$WORK/game
mkdir -p "$PLAY"
[ -d "$BUILD/game/data" ] && ln -s "$BUILD/game/data" "$PLAY/data"
[ -f "$BUILD/game/puzzles.dat" ] && cp "$BUILD/game/puzzles.dat" "$PLAY/puzzles.dat"
if limited 120 memory "$BIN/process_probe" memory "$PLAY" > "$WORK/memory.txt" 2> "$WORK/memory.err"; then
  sed 's/^/memory_/' "$WORK/memory.txt" >> "$RESULTS"
  limited 600 massif valgrind --tool=massif --massif-out-file="$WORK/massif.out" \
    "$BIN/process_probe" memory "$PLAY" > /dev/null 2> "$WORK/massif.err" || true
  awk -F= '
    /^mem_heap_B=/       { heap = $2 }
    /^mem_heap_extra_B=/ { extra = $2; if (heap + extra > peak) { peak = heap + extra; ph = heap; pe = extra } }
    END { printf "heap_peak %d\nheap_useful %d\nheap_extra %d\n", peak, ph, pe }' "$WORK/massif.out" >> "$RESULTS"
  ms_print "$WORK/massif.out" > "$WORK/massif.txt" 2>/dev/null || true
else
  put skipped_memory "$(head -n 1 "$WORK/memory.err")"
fi

# ---- 4. Content: building and proving every par, on one core ----
PUZZLETOOL=$(find "$BUILD/tools" -name puzzletool -type f -perm -u+x 2>/dev/null | head -n 1)
if [ -n "$PUZZLETOOL" ] && [ -f "$ROOT/content/puzzles.txt" ]; then
  step "content: puzzletool build on one core"
  start=$(date +%s%N)
  limited 300 content taskset -c 0 "$PUZZLETOOL" build "$ROOT/content/puzzles.txt" "$WORK/puzzles.dat" > "$WORK/content.txt" 2>&1 \
    && put content_ns $(( $(date +%s%N) - start )) \
    || put skipped_content "puzzletool build failed: $(tail -n 1 "$WORK/content.txt")"
else
  put skipped_content "no puzzletool or content/puzzles.txt in this tree yet"
fi
# What each par proof costs, and the budgets of the proofs (bench/proof_bench.sh).
sh "$ROOT/bench/proof_bench.sh" "$BUILD" "$WORK" "$RESULTS" || FAILED="$FAILED proofs"

# ---- 5. The table ----
step "writing $DOC"
CPU=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
CORES=$(nproc)
OS=$(. /etc/os-release && echo "$PRETTY_NAME")
KERNEL=$(uname -r)
CXX=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
CXXV=$("${CXX:-c++}" --version 2>/dev/null | head -n 1)
SDLV=$(pkg-config --modversion sdl 2>/dev/null || echo "?")
SDL2V=$(dpkg-query -W -f='${Version}' libsdl2-2.0-0 2>/dev/null || echo "?")
COMMIT=$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo "?")
BRANCH=$(git -C "$ROOT" rev-parse --abbrev-ref HEAD 2>/dev/null || echo "?")
# This file itself is the run's output: a change in it is not a change in the tree measured.
DIRTY=$(git -C "$ROOT" status --porcelain --untracked-files=no -- . ':!docs/PERFORMANCE.md' 2>/dev/null | grep -q . && echo " (with uncommitted changes)" || true)

R=$(realpath --relative-to="$ROOT" "$BUILD" 2>/dev/null || echo "$BUILD")

awk -v console=$CONSOLE -v budget=$FRAME_BUDGET -v loadingBudget=$LOADING_BUDGET -v heapBudget=$HEAP_BUDGET \
    -v results="$RESULTS" -v R="$R" -v branch="$BRANCH" \
    -v cpu="$CPU" -v cores="$CORES" -v os="$OS" -v kernel="$KERNEL" -v cxx="$CXXV" \
    -v sdl="$SDLV" -v sdl2="$SDL2V" -v art="$ART" -v commit="$COMMIT$DIRTY" -v proofs="$WORK/proofs.md" \
    -f "$ROOT/bench/report.awk" /dev/null > "$DOC"

awk '/^\| Figure \|/ { on = 1 } on && !/^\|/ { exit } on' "$DOC"
echo "bench: the table and its notes are in docs/PERFORMANCE.md (raw figures: $WORK)"
# A probe that failed or ran out of time fails the whole run, loudly.
failures=$(awk '/^(skipped|timeout|missed)_/ { print $1 }' "$RESULTS" | tr '\n' ' ')
if [ -n "$failures$FAILED" ]; then
  echo "bench: FAILED: $failures$FAILED" >&2
  exit 1
fi
