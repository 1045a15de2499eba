// Wall-clock time of every kind of frame on this machine, and of presenting one.
// Frames that a sequence ends itself are timed one by one between frame ends,
// with the time spent in SDL_Flip taken out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "frame_kinds.h"
#include "shell/system.h"

static void singleFrames(benchmark::State& state, const FrameKind* kind)
{
    kind->prepare();
    for (auto _ : state)
        kind->run();
    state.counters["frames"] = 1;
}

static void sequenceFrames(benchmark::State& state, const FrameKind* kind)
{
    kind->prepare();
    frameLog.onFrameEnd = frameKindAtFrameEnd;
    uint64_t heaviest = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        startFrameLog();
        kind->run();
        stopFrameLog();
        uint64_t total = 0;
        uint64_t counted = 0;
        for (size_t i = static_cast<size_t>(kind->leadFrames); i < frameLog.work.size(); ++i) {
            total += frameLog.work[i];
            heaviest = std::max(heaviest, frameLog.work[i]);
            counted += 1;
        }
        frames = counted;
        state.SetIterationTime(counted ? static_cast<double>(total) / counted / 1e9 : 0.0);
        kind->restore();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["max_ns"] = static_cast<double>(heaviest);
}

static void presentFrame(benchmark::State& state)
{
    for (auto _ : state)
        SDL_Flip(screen);
    state.counters["frames"] = 1;
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const ArtSource art = openBenchGame();
    std::printf("art: %s\n", artSourceName(art));
    for (const FrameKind* kind : frameKinds()) {
        if (!kind->available(art))
            continue;
        if (kind->sequence) {
            // A pass is a whole sequence; a handful gives hundreds of frames.
            benchmark::RegisterBenchmark(kind->name, sequenceFrames, kind)
                ->UseManualTime()
                ->Iterations(kind->leadFrames ? 2 : 12)
                ->Unit(benchmark::kMicrosecond);
        } else {
            benchmark::RegisterBenchmark(kind->name, singleFrames, kind)->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::RegisterBenchmark("present", presentFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
