// Wall-clock time of every kind of frame on this machine, and of presenting one.
// Frames that a sequence ends itself are timed one by one between frame ends,
// with the time spent in SDL_Flip taken out.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frame_kinds.h"
#include "shell/system.h"

static void singleFrames(benchmark::State& state, const FrameKind* kind)
{
    kind->prepare();
    for (auto _ : state)
        kind->run();
    state.counters["frames"] = 1;
}

// A sequence is run whole; its frames are timed one by one. The heaviest frame
// is taken as the largest of the per-frame medians over the runs, so that a run
// preempted by other work on the machine does not decide it.
static void sequenceFrames(benchmark::State& state, const FrameKind* kind)
{
    kind->prepare();
    frameLog.onFrameEnd = frameKindAtFrameEnd;
    std::vector<std::vector<uint64_t>> runs;
    for (auto _ : state) {
        startFrameLog();
        kind->run();
        stopFrameLog();
        std::vector<uint64_t> frames(frameLog.work.begin() + std::min<size_t>(kind->leadFrames, frameLog.work.size()),
                                     frameLog.work.end());
        uint64_t total = 0;
        for (uint64_t t : frames)
            total += t;
        state.SetIterationTime(frames.empty() ? 0.0 : static_cast<double>(total) / frames.size() / 1e9);
        runs.push_back(frames);
        kind->restore();
    }
    uint64_t heaviest = 0;
    const size_t count = runs.empty() ? 0 : runs.front().size();
    for (size_t i = 0; i < count; ++i) {
        std::vector<uint64_t> samples;
        for (const auto& run : runs) {
            if (i < run.size())
                samples.push_back(run[i]);
        }
        std::sort(samples.begin(), samples.end());
        heaviest = std::max(heaviest, samples[samples.size() / 2]);
    }
    state.counters["frames"] = static_cast<double>(count);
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
    // The mixer's thread is still running: leave without the exit handlers,
    // whose tear-down of the media libraries can race with it.
    std::fflush(stdout);
    _exit(0);
}
