// The game's generator against glibc's rand(), whose sequence it must repeat:
// the backdrops drawn for a seed are part of the pictures every platform shares.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "shell/game_random.h"

namespace {

// Seeds at the edges of the signed seed word: 0 (taken as 1), the largest
// positive, the first negative and -1, and a few ordinary ones.
const uint32_t seeds[] = {0, 1, 2, 7, 99, 1234, 2147483647u, 2147483648u, 4294967295u, 1766318400u};

#ifdef __GLIBC__
TEST(GameRandomTest, RepeatsGlibcRandForEverySeed)
{
    for (uint32_t seed : seeds) {
        seedGameRandom(seed);
        std::srand(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(gameRandom(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}
#endif

// Platform-free anchors, so a non-glibc build still checks the same sequence:
// the first draws after srand(1), which every glibc gives.
TEST(GameRandomTest, FirstDrawsAfterSeedOneAreGlibcs)
{
    const int32_t expected[] = {1804289383, 846930886, 1681692777, 1714636915, 1957747793};
    for (uint32_t seed : {0u, 1u}) {
        seedGameRandom(seed);
        for (int32_t value : expected)
            EXPECT_EQ(gameRandom(), value) << "seed " << seed;
    }
}

} // namespace
