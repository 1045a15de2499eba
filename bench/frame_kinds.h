#pragma once
// The kinds of frame the game draws, each set up in its heaviest form, so that
// the Google Benchmark suite (time) and the callgrind probe (instructions) take
// their figures on the very same work.
//
// A kind either does one frame's work per pass (the main loop's frames: the
// canvas copy and one step of the screen, without endFrame), or runs a whole
// sequence that ends its own frames with endFrame (the animations and the
// loading screen); such a sequence is cut into frames at every frame end
// (shellSeam.atFrameEnd), and SDL_Flip is left out of each frame's work.
#include <vector>

#include "scene.h"

struct FrameKind {
    const char* name;   // on the command line and in the table
    const char* title;  // what the frame is
    bool sequence;      // run() ends its own frames with endFrame
    int leadFrames;     // frames at the start of a pass that are of another kind
    bool (*available)(ArtSource art);
    void (*prepare)();  // once, before the first pass
    void (*run)();      // one pass
    void (*restore)();  // after a pass, so that the next one does the same work
};

// Every kind, in table order.
std::vector<const FrameKind*> frameKinds();
const FrameKind* findFrameKind(const char* name);

// Called by the harness at every frame end of a sequence, after its own
// bookkeeping: the loading screen is left by pushing START here.
void frameKindAtFrameEnd(int frame);
