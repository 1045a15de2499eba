// Whole attempts at a small puzzle, played frame by frame through playStep with
// held buttons, the way the main loop runs it.
#include <gtest/gtest.h>

#include "board_invariants.h"
#include "gfx/assets.h"
#include "play/play_screen.h"
#include "play_support.h"
#include "shell/system.h"

namespace {

using namespace button;

// Inner rows W B B W and B W W B. A row of four becomes uniform only when the
// path flips exactly its two middle cells or exactly its two end cells, so a
// solving path holds two inner cells of each row: at least 4 nodes. The square
// (2,1) (3,1) (3,2) (2,2) does it in 4, turning the rows all white and all black.
const std::vector<const char*> twoRowPuzzle = {"######", "#WBBW#", "#BWWB#", "######"};

class Attempt : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpPlayFixtures();
        record = makeRecord(twoRowPuzzle);
        board = createBoard(&record);
        EXPECT_EQ(frame({}), PlayOutcome::GoOn); // lets go of the latch set up with the board
    }
    void TearDown() override { destroyBoard(board); }

    PlayOutcome frame(const std::vector<int>& held)
    {
        const PlayOutcome result = playFrame(board, held);
        EXPECT_TRUE(boardInvariantsHold(board));
        return result;
    }
    // A press and a release: one move, one start or one commit.
    PlayOutcome tap(int n)
    {
        const PlayOutcome result = frame({n});
        frame({});
        return result;
    }

    PuzzleRecord record;
    Board* board = nullptr;
};

TEST_F(Attempt, ShortestPathSolvesThePuzzleAndBecomesScoreAndRecord)
{
    tap(right);
    tap(right);
    tap(down);
    tap(b); // path started on (2, 1)
    tap(right);
    tap(down);
    tap(left);
    EXPECT_EQ(board->steps, 3);
    EXPECT_EQ(frame({b}), PlayOutcome::GoOn); // the commit adds the cursor's cell (2, 2)
    EXPECT_EQ(board->playState, Flipping);
    EXPECT_EQ(board->steps, 4);
    EXPECT_EQ(readText(font1, 230), "4");
    // That frame still shows the markers, and the cursor over the new last node.
    EXPECT_EQ(cellImage(board, 2, 1), "M3");
    EXPECT_EQ(cellImage(board, 3, 1), "M5");
    EXPECT_EQ(cellImage(board, 3, 2), "M6");
    EXPECT_EQ(cellImage(board, 2, 2)[0], 'P');

    const bool oddStart = frameCounter % 2 == 1;
    EXPECT_EQ(frame({}), PlayOutcome::GoOn);
    EXPECT_EQ(lastFrameCount(), (oddStart ? 16 : 15) + 2 * 4 * 5 + 1);
    ASSERT_EQ(board->playState, WellDone);
    for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(board->columns[x][1].colour, cleared);

    EXPECT_EQ(frame({}), PlayOutcome::Solved);
    EXPECT_EQ(record.solved, 1);
    EXPECT_EQ(record.score, 4);
    EXPECT_EQ(record.record, 4);
}

TEST_F(Attempt, WrongPathFailsThenRetryKeepsThePathLessItsLastCellAndYCancels)
{
    tap(right);
    tap(right);
    tap(down);
    tap(b);
    tap(right);
    // Commit (2,1) (3,1) and keep B held: row 1 turns all white and is swept,
    // row 2 stays mixed. B is still down when the dialog first runs, and the
    // commit did not latch it, so "RETRY" is taken in that very frame.
    EXPECT_EQ(frame({b}), PlayOutcome::GoOn);
    EXPECT_EQ(frame({b}), PlayOutcome::GoOn);
    ASSERT_EQ(board->playState, FailedDialog);
    for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(imageAt(canvas, cellCentreX(board, x), cellCentreY(board, 1)), "G8");

    EXPECT_EQ(frame({b}), PlayOutcome::GoOn);
    EXPECT_EQ(board->playState, Resetting);
    EXPECT_EQ(readText(font2, 115), "RETRY");
    EXPECT_EQ(readText(font1, 125), "GIVE UP");

    EXPECT_EQ(frame({b}), PlayOutcome::GoOn);
    EXPECT_EQ(board->playState, Editing);
    EXPECT_EQ(board->steps, 1);
    EXPECT_TRUE(board->columns[2][1].onPath);
    EXPECT_FALSE(board->columns[3][1].onPath);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(board->columns[x][y].colour, recordCell(record, x, y));

    frame({b}); // the B that closed the dialog commits nothing
    EXPECT_EQ(board->playState, Editing);
    EXPECT_EQ(board->steps, 1);
    frame({});
    tap(y);
    EXPECT_FALSE(board->pathActive);
    EXPECT_EQ(board->steps, 0);
    EXPECT_EQ(board->path, nullptr);
    EXPECT_EQ(board->cursorX, 3);
    EXPECT_EQ(board->cursorY, 1);
    EXPECT_EQ(record.solved, 0);
}

TEST_F(Attempt, GiveUpLeavesThePuzzleUnsolved)
{
    tap(right);
    tap(down);
    tap(b);
    tap(b); // a one-node path on (1, 1): row 1 becomes B B B W, nothing uniform
    frame({});
    ASSERT_EQ(board->playState, FailedDialog);
    EXPECT_EQ(frame({down}), PlayOutcome::GoOn);
    EXPECT_EQ(readText(font2, 125), "GIVE UP");
    EXPECT_EQ(frame({down, b}), PlayOutcome::Leave);
    EXPECT_EQ(record.solved, 0);
    EXPECT_EQ(record.score, 0);
}

} // namespace
