// The carousel's arithmetic, its rest conditions and the B and Y gates of menuStep.
#include <gtest/gtest.h>

#include <vector>

#include "collection/menu.h"
#include "gfx/assets.h"
#include "menu_fixture.h"
#include "play/board.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

// Steps the menu with the given buttons held until it arrives on another
// puzzle; returns the offset after each frame (0 in the arrival frame).
std::vector<int32_t> moveOnePuzzle(PuzzleCollection& c, std::initializer_list<int> held)
{
    // The buttons stay held when the helper returns, so a later menuStep still sees them until the
    // next call to hold.
    hold(held);
    std::vector<int32_t> offsets;
    const int32_t from = c.selected;
    // The cap of 100 frames ends the loop when the carousel cannot move, so a broken move fails
    // the caller's checks instead of hanging the test.
    while (c.selected == from && offsets.size() < 100) {
        EXPECT_TRUE(menuStep(c));
        offsets.push_back(c.scrollOffset);
    }
    return offsets;
}

void stepFrames(PuzzleCollection& c, std::initializer_list<int> held, int frames)
{
    hold(held);
    // Expecting true in each frame also proves that the menu was not left, since menuStep reports
    // leaving with Y as false.
    for (int i = 0; i < frames; ++i)
        EXPECT_TRUE(menuStep(c));
}

std::vector<int32_t> prefix(const std::vector<int32_t>& v, size_t n)
{
    // Capping n at the vector's size makes a run that is too short fail the comparison rather than
    // read past its end.
    return std::vector<int32_t>(v.begin(), v.begin() + static_cast<long>(std::min(n, v.size())));
}

} // namespace

TEST(MenuCarousel, FirstMoveStartsAtSixAndLaterMovesFromRestAtThree)
{
    PuzzleCollection& c = freshMenu();
    // The first move of the run: 14 frames at 6.0 and up.
    hold({Right});
    std::vector<int32_t> first;
    for (int i = 0; i < 13; ++i) {
        menuStep(c);
        first.push_back(c.scrollOffset);
    }
    // Each frame moves by the speed cut to whole pixels and then multiplies the speed by 1.1: 6.0,
    // 6.6, 7.26 and 7.98 add up to 6, 12, 19 and 26. Thirteen frames make 140, and the fourteenth,
    // at about 20.7, adds the 20 that complete 160.
    EXPECT_EQ(prefix(first, 4), (std::vector<int32_t>{-6, -12, -19, -26}));
    EXPECT_EQ(first.back(), -140);
    EXPECT_EQ(c.selected, 0);
    // The 14th frame arrives; with RIGHT let go the carousel rests on puzzle 2.
    hold({});
    menuStep(c);
    EXPECT_EQ(c.selected, 1);
    EXPECT_EQ(c.scrollOffset, 0);
    EXPECT_EQ(c.scrollDir, 0);
    // Coming to rest puts the speed back to 3.0, below the 6.0 of a fresh menu, which is why the
    // next move takes 20 frames and not 14.
    EXPECT_EQ(c.scrollSpeed, 3.0f);
    stepFrames(c, {}, 2);
    EXPECT_EQ(c.scrollSpeed, 3.0f) << "a standing carousel does not gather speed";

    // From rest: 20 frames, the speed truncated to whole pixels.
    const std::vector<int32_t> second = moveOnePuzzle(c, {Right});
    EXPECT_EQ(prefix(second, 8), (std::vector<int32_t>{-3, -6, -9, -12, -16, -20, -25, -30}));
    EXPECT_EQ(second.size(), 20u);
    EXPECT_EQ(second.back(), 0);
    // Nineteen frames from 3.0 add up to 144. The twentieth adds 18, and the 2 pixels beyond 160
    // are dropped because arrival sets the offset to 0.
    EXPECT_EQ(second[18], -144) << "the last step before arrival";
    EXPECT_EQ(c.selected, 2);
    EXPECT_EQ(c.scrollDir, 0) << "puzzle 3 is a closed gate";

    // To the left the offset grows instead.
    const std::vector<int32_t> back = moveOnePuzzle(c, {Left});
    EXPECT_EQ(prefix(back, 5), (std::vector<int32_t>{3, 6, 9, 12, 16}));
    EXPECT_EQ(back.size(), 20u);
    EXPECT_EQ(c.selected, 1);
}

TEST(MenuCarousel, HeldDirectionKeepsItsSpeedAcrossPuzzlesAndStopsGrowingAtEighty)
{
    PuzzleCollection& c = freshMenu();
    c.solvedCount = 70; // every gate open
    hold({Right});
    float previous = c.scrollSpeed;
    bool reachedTop = false;
    for (int frame = 0; frame < 40; ++frame) {
        menuStep(c);
        EXPECT_NE(c.scrollDir, 0) << "frame " << frame;
        // The limit is tested before the speed grows, so the last growth may pass 80 but stays
        // below 80 * 1.1 = 88. From 6.0 it takes 28 growths and ends near 86.5.
        if (previous < 80.0f) {
            EXPECT_EQ(c.scrollSpeed, previous * 1.1f) << "frame " << frame;
        } else {
            EXPECT_EQ(c.scrollSpeed, previous) << "frame " << frame;
            reachedTop = true;
        }
        previous = c.scrollSpeed;
    }
    EXPECT_TRUE(reachedTop);
    EXPECT_GE(c.scrollSpeed, 80.0f);
    EXPECT_LT(c.scrollSpeed, 88.0f);
    EXPECT_GT(c.selected, 5) << "moved on puzzle after puzzle without resting";
}

TEST(MenuCarousel, RestsAtClosedGatesAndAtBothEnds)
{
    struct Case {
        const char* what;
        int32_t selected;
        int32_t solvedCount;
        std::initializer_list<int> held;
        int32_t restsAt;
    };
    // The indices count from 0 while the texts count puzzles from 1. The gate at index 2 is still
    // closed with 2 solved and open with 3, when the one at index 5 is still closed.
    const Case cases[] = {
        {"right from 1 stops at the closed gate 3", 0, 0, {Right}, 2},
        {"a closed gate does not start a move to the right", 2, 2, {Right}, 2},
        {"an open gate is passed, the next closed one stops", 0, 3, {Right}, 5},
        {"moving left also stops at a closed gate", 4, 0, {Left}, 2},
        {"a closed gate may be left to the left", 2, 0, {Left}, 0},
        {"left at puzzle 1 does nothing", 0, 0, {Left}, 0},
        {"right at puzzle 70 does nothing", 69, 70, {Right}, 69},
        {"moving left rests on puzzle 1 while LEFT is held", 1, 0, {Left}, 0},
        {"moving right rests on puzzle 70 while RIGHT is held", 66, 70, {Right}, 69},
    };
    for (const Case& k : cases) {
        PuzzleCollection& c = freshMenu();
        c.selected = k.selected;
        c.solvedCount = k.solvedCount;
        // Until the first rest (or not at all, where nothing may move).
        hold(k.held);
        // The first step stands outside the loop because scrollDir is 0 until a step has taken the
        // held direction; the loop would otherwise end at once.
        menuStep(c);
        for (int frame = 0; frame < 300 && c.scrollDir != 0; ++frame)
            menuStep(c);
        EXPECT_EQ(c.selected, k.restsAt) << k.what;
        EXPECT_EQ(c.scrollDir, 0) << k.what;
        EXPECT_EQ(c.scrollOffset, 0) << k.what;
    }
}

TEST(MenuCarousel, ArrivesOnceTheOffsetIsAWholePuzzleEitherWay)
{
    struct Case {
        int32_t dir, offsetBefore;
        bool arrives;
    };
    // Speed 3: the offset goes to +-159 (not yet) or +-160 (arrived).
    const Case cases[] = {{+1, -156, false}, {+1, -157, true}, {-1, 156, false}, {-1, 157, true}};
    for (const Case& k : cases) {
        PuzzleCollection& c = freshMenu();
        c.selected = 4;
        c.solvedCount = 70;
        // Setting the move up by hand puts the carousel one frame before the boundary, and with no
        // button held it rests if it arrives.
        c.scrollDir = k.dir;
        c.scrollOffset = k.offsetBefore;
        c.scrollSpeed = 3.0f;
        hold({});
        menuStep(c);
        SCOPED_TRACE(k.offsetBefore);
        EXPECT_EQ(c.selected, k.arrives ? 4 + k.dir : 4);
        // The offset runs against the direction: with dir +1, -157 - 3 = -160 arrives at index 5
        // with offset 0, while -156 - 3 = -159 stays at index 4.
        EXPECT_EQ(c.scrollOffset, k.arrives ? 0 : k.offsetBefore - 3 * k.dir);
    }
}

TEST(MenuCarousel, MovingCarouselIgnoresItsButtonsUntilItArrives)
{
    PuzzleCollection& c = freshMenu();
    c.selected = 3;
    c.solvedCount = 70;
    hold({Right});
    menuStep(c);
    ASSERT_EQ(c.scrollDir, 1);
    // Let go and press the other way: it carries on to the next puzzle and rests there.
    const std::vector<int32_t> rest = moveOnePuzzle(c, {Left});
    EXPECT_EQ(c.selected, 4);
    EXPECT_EQ(c.scrollDir, 0);
    // Carrying on from -6 gives -12 in the next frame; obeying LEFT would have raised the offset
    // instead.
    EXPECT_LT(rest.front(), -6);
}

TEST(MenuCarousel, RightWinsWhenBothDirectionsAreHeld)
{
    PuzzleCollection& c = freshMenu();
    // Index 1 has a neighbour on either side, so both directions could start a move and the result
    // shows which one is preferred.
    c.selected = 1;
    hold({Left, Right});
    menuStep(c);
    EXPECT_EQ(c.scrollDir, 1);
    EXPECT_EQ(c.scrollOffset, -6);
}

TEST(MenuButtons, BAndYWaitForBToBeReleasedOnce)
{
    PuzzleCollection& c = freshMenu();
    ASSERT_TRUE(c.waitForBRelease);
    // B still held from the loading screen, then Y as well: neither acts.
    stepFrames(c, {B}, 3);
    stepFrames(c, {B, Y}, 3);
    EXPECT_EQ(c.state, Menu);
    EXPECT_TRUE(c.waitForBRelease);

    // One frame without B is enough to end the wait, and the B pressed after it counts as a new
    // press.
    stepFrames(c, {}, 1);
    EXPECT_FALSE(c.waitForBRelease);
    hold({B});
    EXPECT_TRUE(menuStep(c));
    EXPECT_EQ(c.state, StartPuzzle);
    EXPECT_EQ(c.selected, 0);
}

TEST(MenuButtons, YWithoutBLeavesInTheVeryFirstFrameAndDrawsNothing)
{
    PuzzleCollection& c = freshMenu();
    fillSurface(screen, 0, 0, 255);
    const uint32_t blue = mapColour(0, 0, 255);
    const int32_t marqueeBefore = c.marqueeX;
    hold({Y});
    EXPECT_FALSE(menuStep(c));
    // With B up, the same frame that ends the wait also obeys Y, so no extra frame is needed
    // before leaving.
    EXPECT_FALSE(c.waitForBRelease);
    EXPECT_EQ(pixelAt(screen, 160, 70), blue);
    EXPECT_EQ(pixelAt(screen, 160, 7), blue);
    // Drawing the menu moves the help line by 2 pixels, so an unchanged marqueeX confirms that
    // drawing was skipped.
    EXPECT_EQ(c.marqueeX, marqueeBefore);
}

TEST(MenuButtons, BOrYOnAMovingCarouselWaitsForItToRest)
{
    for (const int button : {B, Y}) {
        SCOPED_TRACE(button == B ? "B" : "Y");
        PuzzleCollection& c = freshMenu();
        // With the wait already over, only the movement can be holding B and Y back.
        c.waitForBRelease = false;
        hold({Right});
        menuStep(c);
        stepFrames(c, {B, Y}, 5);
        EXPECT_EQ(c.state, Menu);
        EXPECT_EQ(c.scrollDir, 1);
        // Still held in the arrival frame: it acts in the frame after it.
        hold({button});
        while (c.scrollDir != 0)
            EXPECT_TRUE(menuStep(c));
        EXPECT_EQ(c.state, Menu);
        // Now at rest, B keeps the menu loop going with true and changes the state, while Y
        // returns false and leaves the state at Menu.
        EXPECT_EQ(menuStep(c), button == B);
        EXPECT_EQ(c.state, button == B ? StartPuzzle : Menu);
        EXPECT_EQ(c.selected, 1);
    }
}

TEST(MenuButtons, BOrYWithADirectionActsWithoutMovingAndBStillDraws)
{
    PuzzleCollection& c = freshMenu();
    c.waitForBRelease = false;
    c.selected = 1;
    // A nonzero start value lets the check below show that this step sets the index to 0.
    backdropIndex = 5;
    fillSurface(screen, 0, 0, 255);
    hold({B, Right});
    EXPECT_TRUE(menuStep(c));
    EXPECT_EQ(c.state, StartPuzzle);
    EXPECT_EQ(c.selected, 1);
    EXPECT_EQ(c.scrollOffset, 0);
    EXPECT_EQ(c.scrollDir, 1) << "the direction was taken, the move was not";
    EXPECT_EQ(backdropIndex, 0);
    EXPECT_EQ(pixelAt(screen, 160, 70), fixtureColour(&menuSelect1Image));

    // Y likewise leaves although LEFT has just set the carousel moving.
    PuzzleCollection& d = freshMenu();
    // Both c and d refer to the one static collection, so the checks on c must come before this
    // reset.
    d.waitForBRelease = false;
    d.selected = 1;
    hold({Y, Left});
    EXPECT_FALSE(menuStep(d));
    EXPECT_EQ(d.scrollOffset, 0);
}
