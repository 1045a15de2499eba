#!/bin/sh
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer,
# LeakSanitizer) in build-fuzz and runs each for a bounded time from seeds made
# out of the shipped files:
#   sh tests/fuzz/run.sh short   25 s each: part of `make test`
#   sh tests/fuzz/run.sh long    10 min each (FUZZ_SECONDS overrides): `make fuzz`
# Fails on any crash, sanitizer report, leak, hang (20 s on one input) or broken
# check; the input that did it is kept in build-fuzz/tests/fuzz/artifacts/.
# A long run keeps the inputs it finds in build-fuzz/tests/fuzz/corpus/ and
# starts from them the next time; a short run starts from the seeds alone, so
# its time stays what it says however much the long runs have found.
set -eu
mode=${1:-short}
case $mode in
short) seconds=${FUZZ_SECONDS:-25}; corpus=corpus-short ;;
long) seconds=${FUZZ_SECONDS:-600}; corpus=corpus ;;
*) echo "usage: sh tests/fuzz/run.sh short|long" >&2; exit 2 ;;
esac
build=${FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

if ! command -v clang++ >/dev/null 2>&1; then
    echo "tests/fuzz/run.sh: clang++ is needed for libFuzzer (apt-get install clang libclang-rt-dev)" >&2
    exit 1
fi
probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
    rm -rf "$probe"
    echo "tests/fuzz/run.sh: clang++ cannot link libFuzzer here (apt-get install libclang-rt-dev)" >&2
    exit 1
fi
rm -rf "$probe"
corpus_dir=$(pwd)/$build/tests/fuzz/$corpus
[ "$mode" = short ] && rm -rf "$corpus_dir"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDELVARON_WERROR=ON -DDELVARON_SANITIZE=ON -DDELVARON_FUZZ=ON -DDELVARON_FUZZ_SECONDS="$seconds" \
    -DDELVARON_FUZZ_CORPUS="$corpus_dir" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzzers

# Every fuzzer at once, one core each, as far as the cores go.
status=0
(cd "$build" && ctest -L fuzz -j "$jobs" --output-on-failure) || status=$?

# The figures: executions per target in this run.
log="$build/Testing/Temporary/LastTest.log"
if [ -f "$log" ]; then
    awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
         /stat::number_of_executed_units:/ { runs[name] = $2 }
         /stat::peak_rss_mb:/ { rss[name] = $2 }
         END { for (n in runs) printf "%-28s %10d executions  peak RSS %s MB\n", n, runs[n], rss[n] }' \
        "$log" | sort
fi
exit $status
