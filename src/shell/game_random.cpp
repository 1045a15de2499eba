#include "shell/game_random.h"

// glibc's default generator: an additive feedback generator over 34 words of
// state, r[i] = r[i-3] + r[i-31] (mod 2^32), filled from the seed by the
// Park-Miller step and run 310 times before the first draw; each draw drops
// the lowest bit.
namespace {
constexpr int degree = 31;
constexpr int separation = 3;

struct RandomState {
    uint32_t words[degree];
    int front = separation; // the word that receives the sum
    int rear = 0;           // the word added to it
    bool seeded = false;
};

RandomState state;

uint32_t draw()
{
    const uint32_t sum = state.words[state.front] + state.words[state.rear];
    state.words[state.front] = sum;
    state.front = (state.front + 1) % degree;
    state.rear = (state.rear + 1) % degree;
    return sum >> 1;
}
} // namespace

void seedGameRandom(uint32_t seed)
{
    if (seed == 0)
        seed = 1;
    // The seed is taken as a signed word, as glibc does; the step's arithmetic
    // is in 64 bits so no product overflows.
    int64_t word = static_cast<int32_t>(seed);
    state.words[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < degree; ++i) {
        const int64_t hi = word / 127773;
        const int64_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        state.words[i] = static_cast<uint32_t>(word);
    }
    state.front = separation;
    state.rear = 0;
    for (int i = 0; i < degree * 10; ++i)
        draw();
    state.seeded = true;
}

int32_t gameRandom()
{
    if (!state.seeded)
        seedGameRandom(1);
    return static_cast<int32_t>(draw());
}
