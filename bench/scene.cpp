/*
 * Opens the game for the bench programs, times its frames and builds the boards they draw. Calls
 * to SDL_Flip land in a wrapper that adds their time to a running total in flipLog; at each frame
 * end the frame log subtracts its share of that total, leaving the frame's own work. The game must
 * be opened before a frame log is started or a board drawn.
 */
#include "scene.h"

#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "play/board.h"
#include "shell/buttons.h"
#include "shell/frame_seam.h"
#include "shell/system.h"
#include "test_screen.h"

FlipLog flipLog;
FrameLog frameLog;

uint64_t nowNanoseconds()
{
    // process_probe subtracts a parent's reading from its child's, which works because the steady
    // clock is system-wide on Linux.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

extern "C" int __real_SDL_Flip(SDL_Surface* surface);

extern "C" int __wrap_SDL_Flip(SDL_Surface* surface)
{
    const bool hide = flipLog.hidden;
    // The macro inverts the collect state, so hidden may be set only while collection is on around
    // the flip; otherwise the flip alone would be counted.
    if (hide)
        CALLGRIND_TOGGLE_COLLECT;
    const uint64_t start = nowNanoseconds();
    if (!flipLog.firstAt)
        flipLog.firstAt = start;
    const int result = __real_SDL_Flip(surface);
    flipLog.nanoseconds += nowNanoseconds() - start;
    flipLog.calls += 1;
    if (hide)
        CALLGRIND_TOGGLE_COLLECT;
    return result;
}

static void logFrameEnd()
{
    const uint64_t now = nowNanoseconds();
    const uint64_t flipped = flipLog.nanoseconds - frameLog.lastFlip;
    // With 10 ms since the last mark and 3 ms of it in SDL_Flip, 7 ms is logged. Pushing first
    // makes the callback's frame number start at 1.
    frameLog.work.push_back(now - frameLog.lastMark - flipped);
    if (frameLog.onFrameEnd)
        frameLog.onFrameEnd(static_cast<int>(frameLog.work.size()));
    frameLog.lastFlip = flipLog.nanoseconds;
    // Read again after the callback, so that its time is not charged to the next frame.
    frameLog.lastMark = nowNanoseconds();
}

void startFrameLog()
{
    // onFrameEnd is left as it was; the caller sets it.
    frameLog.work.clear();
    frameLog.lastFlip = flipLog.nanoseconds;
    frameLog.lastMark = nowNanoseconds();
    shellSeam.atFrameEnd = logFrameEnd;
}

void stopFrameLog()
{
    // The logged work stays readable until the next start.
    shellSeam.atFrameEnd = nullptr;
}

const char* artSourceName(ArtSource source)
{
    return source == ArtSource::Real ? "generated art (data/ of the game folder)"
                                     : "fixture images of the real sizes";
}

ArtSource openBenchGame()
{
    // Set before initSystem, as SDL reads them when it initialises; the 0 keeps a driver already
    // chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    initSystem();
    shellSeam.skipFrameWait = true;
    if (chdir(DELVARON_GAME_DIR) == 0 && access("data/splash.png", R_OK) == 0) {
        // START already held: the loading screen returns after its tenth frame.
        pushButton(8, true);
        loadAssets();
        releaseAllButtons();
        return ArtSource::Real;
    }
    installFixtureAssets();
    return ArtSource::Fixture;
}

PuzzleCollection& benchCollection()
{
    // One collection is shared by all callers, so changes to its records last from one frame kind
    // to the next.
    static PuzzleCollection* collection = nullptr;
    if (!collection) {
        collection = new PuzzleCollection();
        // No file by that name: the collection comes from the built-in set.
        static char fileName[20] = "bench-none.dat";
        initCollection(*collection, fileName);
    }
    return *collection;
}

void makeLargeRecord(PuzzleRecord& record, int seed)
{
    std::memset(&record, 0, sizeof record);
    record.width = maxBoardWidth;
    record.height = maxBoardHeight;
    record.solved = 1;
    record.score = 60 + seed;
    record.record = 40 + seed;
    // The same seed gives the same cells on every run. The xorshift state must not start at zero,
    // or it would stay zero.
    unsigned noise = 2463534242u + static_cast<unsigned>(seed) * 7919u;
    for (int x = 0; x < maxBoardWidth; ++x) {
        for (int y = 0; y < maxBoardHeight; ++y) {
            const bool ring = x == 0 || y == 0 || x == maxBoardWidth - 1 || y == maxBoardHeight - 1;
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            recordCell(record, x, y) = ring ? frame : static_cast<int32_t>(noise & 1u);
        }
    }
}

void serpentineCell(int index, int& x, int& y)
{
    const int inner = maxBoardWidth - 2;
    const int row = index / inner;
    const int along = index % inner;
    y = 1 + row;
    // Odd rows run backwards so that successive cells touch: at width 19, index 16 is (17, 1) and
    // index 17 is (17, 2).
    x = (row % 2 == 0) ? 1 + along : inner - along;
}
