// The instructions of one kind of frame, counted by callgrind: run as
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no frame_count KIND
// Every measured frame ends in a dump named "frame" (a sequence's lead frames:
// "lead"), so each dump file holds exactly one frame's instructions; SDL_Flip
// is left out of the count.
#include <valgrind/callgrind.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "frame_kinds.h"
#include "shell/system.h"

static const FrameKind* kind = nullptr;

// The mixer's thread is still running at the end; leaving without the exit
// handlers keeps its tear-down (which can crash under valgrind) out of the run.
[[noreturn]] static void leaveAtOnce()
{
    std::fflush(stdout);
    _exit(0);
}

static void dumpFrame(int frame)
{
    if (frame <= kind->leadFrames)
        CALLGRIND_DUMP_STATS_AT("lead");
    else
        CALLGRIND_DUMP_STATS_AT("frame");
    frameKindAtFrameEnd(frame);
}

// Presenting a frame: SDL_Flip of the screen alone, ten times.
[[noreturn]] static void countPresent()
{
    openBenchGame();
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < 10; ++i) {
        CALLGRIND_TOGGLE_COLLECT;
        SDL_Flip(screen);
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT("frame");
    }
    leaveAtOnce();
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_count KIND [PASSES]\nkinds: present");
        for (const FrameKind* k : frameKinds())
            std::fprintf(stderr, " %s", k->name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (std::strcmp(argv[1], "present") == 0)
        countPresent();
    kind = findFrameKind(argv[1]);
    if (!kind) {
        std::fprintf(stderr, "frame_count: no frame kind \"%s\" in this build\n", argv[1]);
        return 2;
    }
    const int passes = argc > 2 ? std::atoi(argv[2]) : (kind->sequence ? 1 : 10);
    const ArtSource art = openBenchGame();
    if (!kind->available(art)) {
        std::fprintf(stderr, "frame_count: \"%s\" needs the generated art (data/ in the game folder)\n",
                     kind->name);
        return 3;
    }
    std::printf("frame: %s\n", kind->title);
    std::printf("art: %s\n", artSourceName(art));
    kind->prepare();
    // One pass unmeasured, so that every measured pass starts from the same state.
    frameLog.onFrameEnd = frameKindAtFrameEnd;
    startFrameLog();
    kind->run();
    stopFrameLog();
    kind->restore();

    CALLGRIND_START_INSTRUMENTATION;
    flipLog.hidden = true;
    for (int pass = 0; pass < passes; ++pass) {
        if (kind->sequence) {
            frameLog.onFrameEnd = dumpFrame;
            startFrameLog();
            CALLGRIND_TOGGLE_COLLECT;
            kind->run();
            CALLGRIND_TOGGLE_COLLECT;
            stopFrameLog();
        } else {
            CALLGRIND_TOGGLE_COLLECT;
            kind->run();
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT("frame");
        }
        // What ran after a sequence's last frame end belongs to no frame.
        CALLGRIND_ZERO_STATS;
        kind->restore();
    }
    flipLog.hidden = false;
    leaveAtOnce();
}
