// endFrame on a fake clock: the wait ends only once more than 32 ms have
// passed since the last restart, a long frame is not delayed, and the steps
// come in their order (wait, restart, count, then the buttons).
#include <gtest/gtest.h>

#include "fake_clock.h"
#include "shell/buttons.h"
#include "shell/frame_seam.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

class FramePacing : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestScreen();
        releaseAllButtons();
        shellSeam.skipFrameWait = false;
        useFakeClock(100000);
        frameStopwatch.start();
    }
    void TearDown() override
    {
        shellSeam.skipFrameWait = true;
        shellSeam.atFrameEnd = nullptr;
        useRealClock();
        releaseAllButtons();
    }
};

struct Work {
    uint32_t start; // the tick at which the frame began
    uint32_t ms;    // how long the frame's own work took
    size_t delays;  // waits of 1 ms that endFrame then makes
};

void PrintTo(const Work& w, std::ostream* out)
{
    *out << w.ms << " ms of work from tick " << w.start;
}

class FrameWait : public FramePacing, public ::testing::WithParamInterface<Work> {};

TEST_P(FrameWait, SleepsIn1MsStepsUntilMoreThan32MsHavePassed)
{
    const Work& w = GetParam();
    fakeClock.now = w.start;
    frameStopwatch.start();
    fakeClock.now += w.ms;
    endFrame();
    EXPECT_EQ(fakeClock.delays, std::vector<uint32_t>(w.delays, 1u));
    const uint32_t frameLength = w.ms > 32 ? w.ms : 33;
    EXPECT_EQ(fakeClock.now, w.start + frameLength);
    EXPECT_EQ(frameStopwatch.startTick, w.start + frameLength);
}

INSTANTIATE_TEST_SUITE_P(Frame, FrameWait,
                         ::testing::Values(Work{1000, 0, 33}, Work{1000, 20, 13}, Work{1000, 32, 1},
                                           Work{1000, 33, 0}, Work{1000, 50, 0},
                                           Work{0xFFFFFFF0u, 0, 33}, Work{0xFFFFFFF0u, 40, 0}));

TEST_F(FramePacing, AfterALongFrameTheNextIsCountedFromTheRestart)
{
    fakeClock.now += 50;
    endFrame();
    EXPECT_TRUE(fakeClock.delays.empty());
    EXPECT_EQ(frameStopwatch.startTick, 100050u);
    fakeClock.now += 10;
    endFrame();
    EXPECT_EQ(fakeClock.delays.size(), 23u); // 33 from the restart, not 66 from the first start
    EXPECT_EQ(fakeClock.now, 100083u);
}

struct AtFrameEnd {
    int calls = 0;
    size_t delaysSoFar = 0;
    uint32_t startTick = 0, now = 0, frameCounter = 0;
    bool b = false;
};
AtFrameEnd seen;

void lookAtFrameEnd()
{
    seen.calls += 1;
    seen.delaysSoFar = fakeClock.delays.size();
    seen.startTick = frameStopwatch.startTick;
    seen.now = fakeClock.now;
    seen.frameCounter = frameCounter;
    seen.b = buttons.b;
}

TEST_F(FramePacing, WaitsThenRestartsThenCountsThenPollsTheButtons)
{
    seen = AtFrameEnd{};
    shellSeam.atFrameEnd = lookAtFrameEnd;
    const uint32_t counter = frameCounter;
    pushButton(13, true);
    endFrame();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.delaysSoFar, 33u);      // the wait is over
    EXPECT_EQ(seen.startTick, seen.now);    // the stopwatch restarted after it
    EXPECT_EQ(seen.frameCounter, counter + 1);
    EXPECT_FALSE(seen.b);                   // not polled yet
    EXPECT_TRUE(buttons.b);                 // polled at the very end
    EXPECT_EQ(frameCounter, counter + 1);
}

TEST_F(FramePacing, TheFrameCounterWrapsModulo2To32)
{
    frameCounter = 0xFFFFFFFFu;
    shellSeam.skipFrameWait = true;
    endFrame();
    EXPECT_EQ(frameCounter, 0u);
}

} // namespace
