#pragma once
// A clock the test moves by hand, plugged into the frame loop's seam: the
// pacing wait advances it by the milliseconds it asks to sleep.
#include <cstdint>
#include <vector>

#include "shell/frame_seam.h"

struct FakeClock {
    uint32_t now = 0;
    std::vector<uint32_t> delays; // every wait asked for, in ms
};

inline FakeClock fakeClock;

inline uint32_t fakeTicks()
{
    return fakeClock.now;
}

inline void fakeDelay(uint32_t ms)
{
    fakeClock.delays.push_back(ms);
    fakeClock.now += ms;
    if (fakeClock.delays.size() > 10000)
        fakeClock.now += 1000; // a wait that never ends: make it end, the test fails on the count
}

inline void useFakeClock(uint32_t now)
{
    fakeClock = FakeClock{now, {}};
    shellSeam.ticks = fakeTicks;
    shellSeam.delay = fakeDelay;
}

inline void useRealClock()
{
    shellSeam.ticks = nullptr;
    shellSeam.delay = nullptr;
}
