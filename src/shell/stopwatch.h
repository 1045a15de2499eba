#pragma once
// A millisecond stopwatch over SDL's tick counter.
#include <cstdint>

struct Stopwatch {
    uint32_t startTick = 0;
    bool running = false;

    void start();
    // Milliseconds since start(), with 32-bit wrap-around; 0 while not running.
    int32_t elapsed() const;
};
