#pragma once
// The benchmarks' callgrind requests, for the console's CPU under qemu-user
// (bench/arm_count.sh): no valgrind runs there, so each request becomes a
// mark, one instruction qemu's instruction counter is told to watch for
// (`orr r10, r10, r10`, which changes nothing), and the request's letter
// written to the file DELVARON_MARKS names. The counts between marks, put in
// order against the letters, give what callgrind would: instructions counted
// while collection is on, from one dump to the next.
#ifdef __cplusplus
extern "C"
#endif
    void
    benchMark(char request);

#define CALLGRIND_START_INSTRUMENTATION benchMark('S')
#define CALLGRIND_TOGGLE_COLLECT benchMark('T')
#define CALLGRIND_ZERO_STATS benchMark('Z')
// The benchmarks name their dumps "frame" and "lead".
#define CALLGRIND_DUMP_STATS_AT(name) benchMark((name)[0] == 'l' ? 'L' : 'F')
