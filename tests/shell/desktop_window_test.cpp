// The desktop's window: the scale chosen for a desktop.
#include <gtest/gtest.h>

#include "shell/desktop_window.h"

namespace {

// Holds two scale functions to tables of desktop sizes: windowScaleFor leaves room around the
// window, while largestScaleThatFits may fill the desktop. For 1920 by 1080 they give 3 and 4.
struct Desktop {
    int width, height, scale;
};

TEST(WindowScale, IsTheLargestWholeScaleThatLeavesRoomOnTheDesktop)
{
    const Desktop desktops[] = {
        {1920, 1080, 3}, {1920, 1040, 3}, {3840, 2160, 6}, {3840, 2100, 6}, {2560, 1440, 4},
        {5120, 2880, 9}, {1366, 768, 2},  {1280, 1024, 3}, {1280, 720, 2},  {1024, 768, 2},
        {800, 600, 1},   {640, 480, 1},   {320, 240, 1},   {100, 100, 1},   {0, 0, 1},
        {1920, 200, 1},  {430, 2160, 1},  {427, 2160, 1},
    };
    for (const Desktop& d : desktops)
        EXPECT_EQ(windowScaleFor(d.width, d.height), d.scale) << d.width << "x" << d.height;
}

TEST(WindowScale, AskedForIsHeldToTheLargestThatFitsTheDesktop)
{
    // The values follow from a 320 by 240 picture: 1280 by 960 holds 4, one pixel less either way
    // holds 3, and 20000 by 20000 gives 62, limited by the width. The result never drops below 1.
    const Desktop desktops[] = {
        {1920, 1080, 4}, {1920, 1040, 4}, {3840, 2160, 9}, {1366, 768, 3}, {1280, 1024, 4},
        {1280, 960, 4},  {1279, 960, 3},  {1280, 959, 3},  {640, 480, 2},  {320, 240, 1},
        {319, 239, 1},   {0, 0, 1},       {5120, 2880, 12}, {20000, 20000, 62},
    };
    for (const Desktop& d : desktops)
        EXPECT_EQ(largestScaleThatFits(d.width, d.height), d.scale) << d.width << "x" << d.height;
}

} // namespace
