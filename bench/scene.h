#pragma once
// What every benchmark stands on: the game's own start-up on SDL's dummy
// drivers, the real art when the build has made it (fixture images of the real
// sizes otherwise), the boards and menus the figures are taken on, and a
// stopwatch around SDL_Flip so that presenting a frame can be left out of the
// frame's work.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "collection/collection.h"

// Where the pictures come from.
enum class ArtSource { Real, Fixture };

// Dummy drivers, the console's button numbers and a window at scale 1: set
// before SDL starts, by every benchmark.
void benchSettings();

// Dummy drivers, the real initSystem, the assets, no waiting on the frame
// clock. Runs in the game's folder when it has its data. Once per process.
ArtSource openBenchGame();
const char* artSourceName(ArtSource source);

// Every call of SDL_Flip goes through a stopwatch (the executables are linked
// with --wrap=SDL_Flip). While `hidden` is set, the flip is also left out of
// callgrind's count.
struct FlipLog {
    uint64_t calls = 0;
    uint64_t nanoseconds = 0;
    uint64_t firstAt = 0; // when the first flip began (nowNanoseconds)
    bool hidden = false;
};
extern FlipLog flipLog;

uint64_t nowNanoseconds();

// The time and the flip time at every frame end of a sequence that ends its
// own frames; `onFrameEnd` is also called there (e.g. to dump callgrind's count).
struct FrameLog {
    std::vector<uint64_t> work;    // nanoseconds of each frame, flip excluded
    uint64_t lastMark = 0;
    uint64_t lastFlip = 0;
    void (*onFrameEnd)(int frame) = nullptr;
};
extern FrameLog frameLog;

// Starts logging at the next frame end (shellSeam.atFrameEnd) and stops it.
void startFrameLog();
void stopFrameLog();

// The one collection, as main builds it, with the built-in puzzle set.
PuzzleCollection& benchCollection();

// A 19 x 14 record: the frame ring, a mixed inner field, solved with a record
// below its score so that the menu shows its medal.
void makeLargeRecord(PuzzleRecord& record, int seed);

// The cells of a serpentine over the whole of a 19 x 14 board, frame ring
// included (a path may run over it), from (0, 0): row 0 left to right, row 1
// right to left, and so on; 266 cells, the longest path there is.
void serpentineCell(int index, int& x, int& y);
