// The frame stopwatch: 0 until started, milliseconds since the last start,
// 32-bit wrap-around of the tick counter.
#include <gtest/gtest.h>

#include "fake_clock.h"
#include "shell/stopwatch.h"

namespace {

// Each test starts at tick 5000 on the fake clock. TearDown also runs after a failed assertion, so
// the real clock comes back for whatever runs next.
class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override { useFakeClock(5000); }
    void TearDown() override { useRealClock(); }
};

TEST_F(StopwatchTest, ANewStopwatchReportsNothingWhateverTheClockSays)
{
    Stopwatch watch;
    EXPECT_FALSE(watch.running);
    EXPECT_EQ(watch.startTick, 0u);
    EXPECT_EQ(watch.elapsed(), 0);
    // With startTick at 0, a plain subtraction would give 123456 here; the 0 expected shows that
    // running decides first.
    fakeClock.now = 123456;
    EXPECT_EQ(watch.elapsed(), 0);
}

TEST_F(StopwatchTest, StartingAgainRestartsFromTheCurrentTick)
{
    Stopwatch watch;
    watch.start();
    EXPECT_TRUE(watch.running);
    EXPECT_EQ(watch.startTick, 5000u);
    fakeClock.now = 5040;
    EXPECT_EQ(watch.elapsed(), 40);
    watch.start();
    EXPECT_EQ(watch.startTick, 5040u);
    EXPECT_EQ(watch.elapsed(), 0);
    fakeClock.now = 5047;
    EXPECT_EQ(watch.elapsed(), 7);
}

struct Span {
    uint32_t start, now;
    int32_t elapsed;
};

// GoogleTest finds this by argument type and prints the ticks for a failing case instead of raw
// bytes.
void PrintTo(const Span& s, std::ostream* out)
{
    *out << "started at " << s.start << ", now " << s.now;
}

class StopwatchSpan : public StopwatchTest, public ::testing::WithParamInterface<Span> {};

TEST_P(StopwatchSpan, ElapsedIsTheTickDifferenceModulo2To32)
{
    // The clock moves before start(), because start() takes its tick from it.
    fakeClock.now = GetParam().start;
    Stopwatch watch;
    watch.start();
    fakeClock.now = GetParam().now;
    EXPECT_EQ(watch.elapsed(), GetParam().elapsed);
}

// Across the wrap, 0x10 - 0xFFFFFFF0 is 0x20 modulo 2^32, so 32 ms; 0x7FFFFFFF is the largest
// int32_t result.
INSTANTIATE_TEST_SUITE_P(Stopwatch, StopwatchSpan,
                         ::testing::Values(Span{1000, 1033, 33}, Span{0xFFFFFFF0u, 0x10u, 32},
                                           Span{0xFFFFFFFFu, 0, 1}, Span{0, 0x7FFFFFFFu, 0x7FFFFFFF},
                                           Span{0, 0, 0}));

} // namespace
