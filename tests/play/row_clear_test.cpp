// The colour change along the committed path, the row sweeps and the verdict,
// watched frame by frame through the fixture images, which differ by colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/assets.h"
#include "play/board_draw.h"
#include "play/play_screen.h"
#include "play/row_clear.h"
#include "play_support.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

class RowClear : public ::testing::Test {
protected:
    void SetUp() override { setUpPlayFixtures(); }
    void TearDown() override { finish(); }

    Board* start(const std::vector<const char*>& rows)
    {
        finish();
        record = makeRecord(rows);
        board = createBoard(&record);
        return board;
    }
    void finish()
    {
        if (board)
            destroyBoard(board);
        board = nullptr;
    }

    PuzzleRecord record;
    Board* board = nullptr;
};

std::vector<std::string> names(std::initializer_list<std::string> list) { return list; }

TEST_F(RowClear, ChangeAnimationShowsEntriesOneToSevenTwiceEachThenTheChangedBoard)
{
    // A path over a frame piece, a white and a black tile. The frame piece
    // never animates; an odd first frame adds one frame of entry 0.
    for (uint32_t first : {100u, 101u}) {
        SCOPED_TRACE(first);
        start({"####", "#WB#", "####"});
        layPath(board, {{0, 1}, {1, 1}, {2, 1}});
        board->playState = Flipping;
        frameCounter = first;
        fillSurface(canvas, 250, 250, 250); // the change starts by drawing the board afresh
        const auto frames = recordFrames(board, {{0, 1}, {1, 1}, {2, 1}}, [&] { runFlipping(board); });

        std::vector<std::vector<std::string>> expected;
        if (first % 2 == 1)
            expected.push_back(names({"G7", "W0", "B0"}));
        for (int t = 1; t <= 7; ++t)
            for (int twice = 0; twice < 2; ++twice)
                expected.push_back(names({"G7", "W" + std::to_string(t), "B" + std::to_string(t)}));
        expected.push_back(names({"G7", "B0", "W0"}));

        ASSERT_EQ(frames.size(), first % 2 == 1 ? 16u : 15u);
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].cells, expected[i]) << "frame " << i + 1;
            EXPECT_EQ(frames[i].counter, "3") << "frame " << i + 1; // no adjustment outside editing
        }
        EXPECT_EQ(board->columns[0][1].colour, frame);
        EXPECT_EQ(board->columns[1][1].colour, black);
        EXPECT_EQ(board->columns[2][1].colour, white);
        EXPECT_EQ(board->playState, CheckingRows);
    }
}

// The sweep of a row five columns wide: the entry drawn at columns 1, 2 and 3
// in each of its 16 frames; -1: nothing drawn, the cleared cell shows.
constexpr int sweepOfFive[16][3] = {
    {0, 0, 8},    {0, 0, 11},   {0, 8, 11},   {0, 11, 11},  {8, 11, 11},  {11, 11, 11},
    {11, 11, 11}, {11, 11, 11}, {11, 11, 12}, {11, 11, -1}, {11, 12, -1}, {11, -1, -1},
    {12, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
};

TEST_F(RowClear, SweepOfAFiveColumnRowDrawsTheEntriesOfItsColourFrameByFrame)
{
    for (const char* row : {"#WWW#", "#BBB#"}) {
        SCOPED_TRACE(row);
        start({"#####", row, "#####"});
        const std::string set = row[1] == 'W' ? "W" : "B";
        board->playState = CheckingRows;
        const auto frames = recordFrames(board, {{1, 1}, {2, 1}, {3, 1}}, [&] { EXPECT_EQ(playStep(board), PlayOutcome::GoOn); });

        ASSERT_EQ(frames.size(), 16u);
        for (size_t i = 0; i < 16; ++i) {
            std::vector<std::string> expected;
            for (int entry : sweepOfFive[i])
                expected.push_back(entry < 0 ? "G8" : set + std::to_string(entry));
            EXPECT_EQ(frames[i].cells, expected) << "frame " << i + 1;
            EXPECT_EQ(frames[i].counter, "0") << "frame " << i + 1;
        }
        for (int x = 1; x <= 3; ++x)
            EXPECT_EQ(board->columns[x][1].colour, cleared);
        EXPECT_EQ(board->playState, WellDone);
    }
}

TEST_F(RowClear, SweepLastsFourFramesPerColumnBeyondTheFirst)
{
    struct Case {
        int width;
        char fill;  // of the inner cells: 'W', or '.' for a row already cleared
        size_t frames;
    };
    // Narrower than two columns the row has no inner cell at all: it counts
    // as uniform and its sweep runs once through, drawing nothing, like a
    // row two columns wide.
    const Case cases[] = {{1, '#', 4}, {2, '#', 4}, {3, 'W', 8}, {4, 'W', 12}, {19, 'W', 72}, {5, '.', 16}, {19, '.', 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + c.fill);
        const std::string ring(static_cast<size_t>(c.width), '#');
        std::string inner = ring;
        for (int x = 1; x <= c.width - 2; ++x)
            inner[static_cast<size_t>(x)] = c.fill;
        start({ring.c_str(), inner.c_str(), ring.c_str()});
        CellList innerCells;
        for (int x = 1; x <= c.width - 2; ++x)
            innerCells.push_back({x, 1});
        board->playState = CheckingRows;
        const auto frames = recordFrames(board, innerCells, [&] { playStep(board); });

        EXPECT_EQ(frames.size(), c.frames);
        EXPECT_EQ(board->playState, WellDone);
        if (c.fill == 'W' && !frames.empty()) {
            EXPECT_EQ(frames[0].cells.back(), "W8"); // the wave starts at the right
        }
        if (c.fill == '.') {
            for (const Frame& f : frames)
                for (const std::string& cell : f.cells)
                    ASSERT_EQ(cell, "G8");
        }
    }
}

TEST_F(RowClear, VerdictFollowsFromTheRowsLeftUniformByTheChange)
{
    struct Case {
        std::vector<const char*> rows;
        CellList path;
        PlayState verdict;
        size_t frames; // the change from an even frame, then 4 * (width - 1) per swept row
        std::vector<int> sweptRows;
    };
    const Case cases[] = {
        // Three columns wide: one inner cell per row, so every commit solves.
        {{"###", "#W#", "#B#", "###"}, {{1, 1}}, WellDone, 15 + 2 * 8, {1, 2}},
        {{"###", "#W#", "#B#", "###"}, {{0, 1}, {0, 2}}, WellDone, 15 + 2 * 8, {1, 2}},
        // Two rows high: no inner row, nothing to sweep.
        {{"#W#", "#B#"}, {{1, 0}}, WellDone, 15, {}},
        // One row high: the count of inner rows is -1, never reached.
        {{"#WB#"}, {{1, 0}}, FailedDialog, 15, {}},
        // Rows 1 and 3 turn all white, row 2 does not.
        {{"#####", "#WBW#", "#WBB#", "#WBW#", "#####"}, {{2, 1}, {2, 2}, {2, 3}}, FailedDialog, 15 + 2 * 16, {1, 3}},
        // No row uniform: the change alone.
        {{"#####", "#WBW#", "#####"}, {{1, 1}}, FailedDialog, 15, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size() > 1 ? c.rows[1] : c.rows[0]);
        start(c.rows);
        layPath(board, c.path);
        board->playState = Flipping;
        frameCounter = 200;
        const auto frames = recordFrames(board, {}, [&] { EXPECT_EQ(playStep(board), PlayOutcome::GoOn); });

        EXPECT_EQ(frames.size(), c.frames);
        EXPECT_EQ(board->playState, c.verdict);
        const int width = boardWidth(board);
        for (int y = 1; y <= boardHeight(board) - 2; ++y) {
            const bool swept = std::find(c.sweptRows.begin(), c.sweptRows.end(), y) != c.sweptRows.end();
            for (int x = 1; x <= width - 2; ++x)
                EXPECT_EQ(board->columns[x][y].colour == cleared, swept) << "cell " << x << "," << y;
        }
        EXPECT_EQ(board->steps, static_cast<int32_t>(c.path.size())); // the path stays as committed
        EXPECT_TRUE(board->pathActive);

        // The verdict is known from the commit on, whatever the animation has
        // changed or cleared so far: a quit keeps a solve by it.
        start(c.rows);
        layPath(board, c.path);
        board->playState = Flipping;
        EXPECT_EQ(solveIsKnown(board), c.verdict == WellDone) << "at the commit";
        recordFrames(board, {}, [&] { runFlipping(board); });
        EXPECT_EQ(solveIsKnown(board), c.verdict == WellDone) << "with the colours changed";
        if (!c.sweptRows.empty()) {
            for (int x = 1; x <= boardWidth(board) - 2; ++x)
                board->columns[x][c.sweptRows[0]].colour = cleared; // a row swept, as the row test leaves it
            EXPECT_EQ(solveIsKnown(board), c.verdict == WellDone) << "with a row swept";
        }
        recordFrames(board, {}, [&] { runCheckingRows(board); });
        EXPECT_EQ(solveIsKnown(board), c.verdict == WellDone) << "at the verdict";
        board->playState = Editing;
        EXPECT_FALSE(solveIsKnown(board)) << "nothing is known before a commit";
    }
}

TEST_F(RowClear, RowsAreSweptTopToBottomEachAfterTheOneAbove)
{
    start({"#####", "#WBW#", "#WBB#", "#WBW#", "#####"});
    layPath(board, {{2, 1}, {2, 2}, {2, 3}});
    board->playState = Flipping;
    frameCounter = 200;
    const auto frames = recordFrames(board, {{3, 1}, {3, 2}, {3, 3}}, [&] { playStep(board); });

    ASSERT_EQ(frames.size(), 47u);
    EXPECT_EQ(frames[15].cells, names({"W8", "B0", "W0"})); // row 1 starts, row 3 still whole
    EXPECT_EQ(frames[30].cells, names({"G8", "B0", "W0"})); // row 1 done
    EXPECT_EQ(frames[31].cells, names({"G8", "B0", "W8"})); // row 3 starts
    EXPECT_EQ(frames[46].cells, names({"G8", "B0", "G8"}));
}

TEST_F(RowClear, DamagedDimensionsKeepTheRowTestAndTheResetInsideTheGrid)
{
    struct Case {
        int32_t width, height; // as stored in the damaged record
        PlayState verdict;
        size_t frames;
    };
    // The cells beyond the drawn 3 x 3 are 0 (black). Kept to 19 x 14, rows 1
    // and 2 hold frame cells of the drawing among black ones and stay; rows
    // 3 ... 12 are all black and are swept.
    const Case cases[] = {
        {40, 100, FailedDialog, 15 + 10 * 72},
        {-4, 0, FailedDialog, 15},              // 1 x 1
        {2, 1000, WellDone, 15 + 12 * 4},       // 2 x 14: no inner cells at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        finish();
        record = makeRecord({"###", "#W#", "###"});
        record.width = c.width;
        record.height = c.height;
        board = createBoard(&record);
        layPath(board, {{std::min(1, boardWidth(board) - 1), std::min(1, boardHeight(board) - 1)}});
        board->playState = Flipping;
        frameCounter = 300;
        const auto frames = recordFrames(board, {}, [&] { playStep(board); });
        EXPECT_EQ(frames.size(), c.frames);
        EXPECT_EQ(board->playState, c.verdict);
        if (c.verdict == FailedDialog) {
            board->playState = Resetting;
            playStep(board);
            for (int x = 0; x < boardWidth(board); ++x)
                for (int y = 0; y < boardHeight(board); ++y)
                    ASSERT_EQ(board->columns[x][y].colour, recordCell(record, x, y));
        }
    }
}

} // namespace
