// The Board model: set-up from a record, the two ways a path shrinks, the
// random backdrop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "board_fixture.h"
#include "board_invariants.h"
#include "gfx/assets.h"
#include "play/board.h"
#include "play/path_edit.h"
#include "shell/game_random.h"
#include "test_screen.h"

namespace {

// Checks the Board as a data model, apart from input and drawing: how it is built from a
// PuzzleRecord, how removeLastPathNode and clearPath shrink its path, and how randomRange draws
// its numbers. The Board tests make a framed record, pass it to makeBoard and compare the fields;
// the record is declared before the handle, so it is destroyed after the Board that points at it.
// Paths are laid directly with layPath, without the editor.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareBoardTests();
        // The index is a global, so each test starts from the same value whatever an earlier one
        // left in it.
        backdropIndex = 2;
    }
};

} // namespace

TEST_F(BoardTest, NewBoardCopiesTheCellsAndStartsIdleAtTheTopLeftCorner)
{
    PuzzleRecord record = framedRecord(5, 4);
    recordCell(record, 2, 1) = 3; // an unknown value is kept as it is
    BoardHandle board = makeBoard(record);

    // The Board keeps the record's address, so the record must outlive it.
    EXPECT_EQ(board->puzzle, &record);
    EXPECT_FALSE(board->pathActive);
    EXPECT_TRUE(board->inputLatch);
    EXPECT_EQ(board->dialogChoice, 0);
    EXPECT_EQ(board->cursorFrame, 0);
    EXPECT_EQ(board->playState, 0);
    EXPECT_EQ(board->moveDelay, 0);
    EXPECT_EQ(board->steps, 0);
    EXPECT_EQ(board->cursorX, 0);
    EXPECT_EQ(board->cursorY, 0);
    EXPECT_EQ(board->path, nullptr);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(board->columns[x][y].colour, recordCell(record, x, y)) << x << ", " << y;
            EXPECT_FALSE(board->columns[x][y].onPath);
            EXPECT_EQ(board->columns[x][y].step, 0);
        }
    }
    // The Board has its own copy: play changes it, never the record.
    board->columns[1][1].colour = cleared;
    EXPECT_EQ(recordCell(record, 1, 1), black);
    EXPECT_TRUE(boardInvariantsHold(board.get()));
}

TEST_F(BoardTest, OriginCentresTheBoardOnTheScreen)
{
    struct Case { int w, h, originX, originY; };
    // Cells are 16 pixels wide and high, so the origin is (160 - 8 * w, 120 - 8 * h): 19 x 14
    // gives 160 - 152 = 8 and 120 - 112 = 8.
    const Case cases[] = { {19, 14, 8, 8}, {3, 3, 136, 96}, {1, 1, 152, 112}, {6, 1, 112, 112} };
    for (const Case& c : cases) {
        PuzzleRecord record = framedRecord(c.w, c.h);
        BoardHandle board = makeBoard(record);
        EXPECT_EQ(board->originX, c.originX) << c.w << "x" << c.h;
        EXPECT_EQ(board->originY, c.originY) << c.w << "x" << c.h;
    }
}

TEST_F(BoardTest, DamagedDimensionsAreKeptInsideTheGridOfTheRecord)
{
    struct Case { int storedW, storedH, w, h; };
    // Each side is clamped on its own, to 1..19 across and 1..14 down, so {25, 0} becomes 19 x 1.
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit a
    // 32-bit int.
    const Case cases[] = { {40, 99, 19, 14}, {0, -7, 1, 1}, {-2147483647 - 1, 20, 1, 14}, {25, 0, 19, 1} };
    for (const Case& c : cases) {
        PuzzleRecord record = framedRecord(c.storedW, c.storedH);
        BoardHandle board = makeBoard(record);
        EXPECT_EQ(boardWidth(board.get()), c.w);
        EXPECT_EQ(boardHeight(board.get()), c.h);
        EXPECT_EQ(board->originX, 160 - 8 * c.w);
        EXPECT_EQ(board->originY, 120 - 8 * c.h);
        // The far corner is a real cell of the Board (the sanitizer build checks the reach).
        EXPECT_EQ(board->columns[c.w - 1][c.h - 1].colour, recordCell(record, c.w - 1, c.h - 1));
        EXPECT_EQ(record.width, c.storedW) << "the stored bytes stay as they were";
    }
}

TEST_F(BoardTest, RemoveLastPathNodeTakesOffTheEndAndPutsTheCursorThere)
{
    PuzzleRecord record = framedRecord(6, 6);
    BoardHandle board = makeBoard(record);

    board->cursorX = 4;
    board->cursorY = 4;
    removeLastPathNode(board.get()); // empty path: nothing changes, the cursor neither
    EXPECT_EQ(board->steps, 0);
    EXPECT_EQ(board->cursorX, 4);
    EXPECT_EQ(board->cursorY, 4);

    // Three nodes with the cursor beside the last; the removal takes (2, 2) off and moves the
    // cursor from (3, 2) back onto that cell.
    layPath(board.get(), {{1, 1}, {2, 1}, {2, 2}}, {3, 2});
    removeLastPathNode(board.get());
    EXPECT_EQ(board->steps, 2);
    EXPECT_EQ(board->cursorX, 2);
    EXPECT_EQ(board->cursorY, 2);
    EXPECT_FALSE(board->columns[2][2].onPath);
    EXPECT_EQ(board->columns[2][2].step, 0);
    EXPECT_EQ(board->path->next->next, nullptr);
    EXPECT_TRUE(board->columns[2][1].onPath);
    EXPECT_TRUE(boardInvariantsHold(board.get()));

    removeLastPathNode(board.get());
    removeLastPathNode(board.get()); // the one-node path
    EXPECT_EQ(board->path, nullptr);
    EXPECT_EQ(board->steps, 0);
    EXPECT_EQ(board->cursorX, 1);
    EXPECT_EQ(board->cursorY, 1);
    EXPECT_TRUE(board->pathActive) << "the path stays active, only empty";
    EXPECT_TRUE(boardInvariantsHold(board.get()));
}

TEST_F(BoardTest, ClearPathEmptiesEveryCellAndEndsOnTheFirstNode)
{
    PuzzleRecord record = framedRecord(6, 6);
    BoardHandle board = makeBoard(record);
    layPath(board.get(), {{3, 1}, {3, 2}, {2, 2}, {1, 2}, {1, 3}}, {1, 4});

    clearPath(board.get());
    EXPECT_EQ(board->path, nullptr);
    EXPECT_EQ(board->steps, 0);
    // The cursor goes back to where the path began, not to the cell beside its end.
    EXPECT_EQ(board->cursorX, 3);
    EXPECT_EQ(board->cursorY, 1);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            EXPECT_FALSE(board->columns[x][y].onPath);
            EXPECT_EQ(board->columns[x][y].step, 0);
        }
    }
}

TEST_F(BoardTest, RandomRangeDividesByMaxPlusOne)
{
    // A draw is min plus a remainder by max + 1, here 1 + 0..7, so 8 turns up although max is 7.
    // With 2000 draws a missing value is practically impossible.
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(randomRange(1, 7));
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    seedGameRandom(99);
    const int32_t drawn = randomRange(1, 7);
    // The same seed replays the same number, so the formula can be checked against the raw draw.
    seedGameRandom(99);
    EXPECT_EQ(drawn, 1 + gameRandom() % 8);
}

TEST_F(BoardTest, RandomRangeWithoutARangeIsZeroAndDrawsNothing)
{
    const std::pair<int32_t, int32_t> cases[] = {{5, 5}, {7, 1}, {0, 0}};
    for (auto [min, max] : cases) {
        seedGameRandom(1234);
        EXPECT_EQ(randomRange(min, max), 0) << min << ", " << max;
        // Had randomRange drawn a number, this would be the second of the sequence and not the
        // first.
        const int next = gameRandom();
        seedGameRandom(1234);
        EXPECT_EQ(next, gameRandom()) << "rand was called for " << min << ", " << max;
    }
}
