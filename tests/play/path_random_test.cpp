// Random held buttons for many thousands of frames on boards of every shape:
// after each call of the editor the Board must still be whole. What the play
// screen does with a commit or a pause is played along in its simplest form.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board_fixture.h"
#include "board_invariants.h"
#include "play/board.h"
#include "play/path_edit.h"
#include "shell/buttons.h"

namespace {

struct Shape { int32_t storedWidth, storedHeight; };

struct Tally {
    int commits = 0;
    int pauses = 0;
    int longest = 0;
};

bool* const heldFlags[] = {&buttons.up, &buttons.left, &buttons.down, &buttons.right,
                           &buttons.b, &buttons.y, &buttons.start};
// How likely each of the buttons above changes between two frames: directions
// often, B now and then, Y and START rarely, so that long paths do get drawn.
const double flipChance[] = {0.2, 0.2, 0.2, 0.2, 0.04, 0.004, 0.004};

Tally drive(const Shape& shape, uint32_t seed, int frames)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    PuzzleRecord record = framedRecord(shape.storedWidth, shape.storedHeight);
    Board* board = createBoard(&record);
    Tally tally;
    buttons = Buttons{};

    for (int f = 0; f < frames; ++f) {
        for (size_t i = 0; i < std::size(heldFlags); ++i) {
            if (chance(random) < flipChance[i])
                *heldFlags[i] = !*heldFlags[i];
        }
        if (chance(random) < 0.03) // now and then everything up, which frees the latch
            buttons = Buttons{};

        const BoardInput result = handleBoardInput(board);
        if (result == BoardInput::Committed) {
            tally.commits += 1;
            board->playState = 1;
        } else if (result == BoardInput::Paused) {
            tally.pauses += 1;
            board->playState = 4;
        }
        if (board->steps > tally.longest)
            tally.longest = board->steps;

        const ::testing::AssertionResult whole = boardInvariantsHold(board);
        const ::testing::AssertionResult marked = pathMarkersAgree(board);
        if (!whole || !marked) {
            ADD_FAILURE() << "frame " << f << " of seed " << seed << ": " << whole.message() << marked.message();
            break;
        }

        if (result == BoardInput::Committed) {
            // Failed and retried (the committed node comes off again), or given up.
            if (chance(random) < 0.7) {
                removeLastPathNode(board);
                board->playState = 0;
            } else {
                destroyBoard(board);
                board = createBoard(&record);
            }
        } else if (result == BoardInput::Paused) {
            board->playState = 0; // continue the puzzle
        }
        const ::testing::AssertionResult resumed = boardInvariantsHold(board);
        if (!resumed) {
            ADD_FAILURE() << "after frame " << f << " of seed " << seed << ": " << resumed.message();
            break;
        }
    }
    destroyBoard(board);
    buttons = Buttons{};
    return tally;
}

} // namespace

TEST(PathRandomTest, EveryFrameOfRandomInputLeavesAWholeBoard)
{
    prepareBoardTests();
    const Shape shapes[] = {
        {1, 1}, {1, 9}, {12, 1}, {2, 2}, {3, 3}, {5, 4}, {8, 6}, {19, 14},
        {40, 0}, {-3, 99}, // damaged records: kept inside the 19 x 14 grid
    };
    uint32_t seed = 0;
    for (const Shape& shape : shapes) {
        PuzzleRecord record = framedRecord(shape.storedWidth, shape.storedHeight);
        const int32_t cells = recordWidth(record) * recordHeight(record);
        int longest = 0;
        for (int run = 0; run < 3; ++run) {
            ++seed;
            SCOPED_TRACE(::testing::Message() << "board " << shape.storedWidth << "x" << shape.storedHeight
                                              << ", seed " << seed);
            const Tally tally = drive(shape, seed, 20000);
            // The run must really have committed and paused, not just wandered.
            EXPECT_GT(tally.commits, 0);
            EXPECT_GT(tally.pauses, 0);
            longest = std::max(longest, tally.longest);
        }
        EXPECT_GE(longest, std::min(cells, 8)) << "no long path was drawn on the "
                                               << shape.storedWidth << "x" << shape.storedHeight << " board";
    }
}
