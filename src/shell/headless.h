#pragma once
// The one seam for running the real game without a person in front of it:
// tests and the replay runner switch off the real-time wait and get a call at
// every frame end, just before the buttons are polled, where they can push
// input events and look at the frame that was just shown. The game itself
// never touches this.

struct HeadlessSeam {
    bool skipFrameWait = false;
    void (*atFrameEnd)() = nullptr;
};

extern HeadlessSeam headless;
