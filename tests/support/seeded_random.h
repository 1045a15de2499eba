#pragma once
// A small generator for the tests that press buttons at random (the soak test,
// the fuzzers): its whole state is one number, so a failing seed replays exactly.
#include <cstdint>

struct SeededRandom {
    uint64_t state;
    uint32_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    }
    uint32_t below(uint32_t n) { return next() % n; }
};
