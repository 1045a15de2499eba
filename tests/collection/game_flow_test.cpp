// The game flow's steps between menu and play: start, solve, give up, leave.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "collection/game_flow.h"
#include "test_boards.h"
#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "menu_fixture.h"
#include "play/board.h"
#include "play/path_edit.h"
#include "play/play_screen.h"
#include "shell/system.h"
#include "temp_folder.h"
#include "test_screen.h"

namespace {

// A collection whose file lives in a fresh temporary folder.
struct FlowFixture {
    PuzzleCollection& c = freshMenu();
    std::string dir = tempFolderPattern("delvaron-flow");
    std::string path;

    FlowFixture()
    {
        EXPECT_NE(mkdtemp(dir.data()), nullptr);
        path = dir + "/puzzles.dat";
        c.fileName = const_cast<char*>(path.c_str());
        for (int i = 0; i < 70; ++i) {
            PuzzleRecord& r = c.records[i];
            r.width = 3; // a single inner column: every commit solves
            r.height = 3;
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                    recordCell(r, x, y) = (x == 1 && y == 1) ? 0 : 2;
        }
    }
    ~FlowFixture()
    {
        std::remove(path.c_str());
        rmdir(dir.c_str());
    }
    bool fileWritten() const
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
};

// The start and the end of a puzzle: setUpBoard and tearDownBoard.
class BoardSetUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFixtureAssets();
        backdropIndex = 2;
    }
};

} // namespace

TEST(GameFlow, StartPuzzleBuildsTheSelectedBoardAndDrawsOnlyOntoTheCanvas)
{
    FlowFixture f;
    f.c.selected = 4;
    f.c.state = StartPuzzle;
    fillSurface(screen, 0, 0, 255);
    EXPECT_TRUE(gameFlowStep(f.c));
    ASSERT_NE(f.c.board, nullptr);
    EXPECT_EQ(f.c.board->puzzle, &f.c.records[4]);
    EXPECT_EQ(f.c.state, Playing);
    EXPECT_GE(backdropIndex, 1);
    EXPECT_LE(backdropIndex, 8);
    EXPECT_EQ(pixelAt(screen, 5, 5), mapColour(0, 0, 255));
    // The board is centred: a 3 x 3 board has its top-left cell at (136, 96).
    EXPECT_EQ(pixelAt(canvas, 5, 5), fixtureColour(&backdropImages[backdropIndex]));
    EXPECT_NE(pixelAt(canvas, 144, 104), fixtureColour(&backdropImages[backdropIndex]));
    destroyBoard(f.c.board);
    f.c.board = nullptr;
}

TEST(GameFlow, SolvedPuzzleIsSavedRecountedAndLeftInOneStep)
{
    FlowFixture f;
    f.c.records[0].solved = 1; // solved before
    f.c.solvedCount = 1;
    f.c.records[100].solved = 1; // beyond the offered puzzles: never counted
    f.c.selected = 1;
    f.c.state = StartPuzzle;
    gameFlowStep(f.c);
    f.c.board->playState = WellDone;
    f.c.board->steps = 7;
    f.c.waitForBRelease = false;

    EXPECT_TRUE(gameFlowStep(f.c)); // shows "WELL DONE!", updates the record
    EXPECT_EQ(f.c.state, Solved);
    EXPECT_FALSE(f.fileWritten()) << "written only in the next step";

    fillSurface(screen, 0, 0, 255);
    EXPECT_TRUE(gameFlowStep(f.c));
    EXPECT_EQ(f.c.state, Menu);
    EXPECT_EQ(f.c.board, nullptr);
    EXPECT_TRUE(f.c.waitForBRelease);
    EXPECT_EQ(f.c.solvedCount, 2);
    EXPECT_EQ(pixelAt(canvas, 5, 5), fixtureColour(&backdropImages[0]));
    EXPECT_EQ(pixelAt(screen, 5, 5), mapColour(0, 0, 255)) << "nothing drawn on the screen";

    PuzzleRecord saved[recordCount];
    FILE* file = std::fopen(f.path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fread(saved, sizeof saved, 1, file), 1u);
    std::fclose(file);
    EXPECT_EQ(saved[1].solved, 1);
    EXPECT_EQ(saved[1].score, 7);
    EXPECT_EQ(saved[1].record, 7);
    EXPECT_EQ(std::memcmp(saved, f.c.records, sizeof saved), 0);
    EXPECT_FALSE(f.c.lastSaveFailed);
}

TEST(GameFlow, SolvingAnAlreadySolvedPuzzleKeepsTheCount)
{
    FlowFixture f;
    f.c.records[1].solved = 1;
    f.c.records[1].score = f.c.records[1].record = 3;
    f.c.solvedCount = 1;
    f.c.selected = 1;
    f.c.state = StartPuzzle;
    gameFlowStep(f.c);
    f.c.board->playState = WellDone;
    f.c.board->steps = 2;
    gameFlowStep(f.c);
    gameFlowStep(f.c);
    EXPECT_EQ(f.c.solvedCount, 1);
    EXPECT_EQ(f.c.records[1].score, 2);
    EXPECT_TRUE(f.fileWritten());
}

TEST(GameFlow, GivingUpLeavesWithoutSavingAndKeepsTheMenuAsItWas)
{
    FlowFixture f;
    f.c.selected = 2;
    f.c.marqueeX = -100;
    f.c.scrollSpeed = 3.0f;
    f.c.state = StartPuzzle;
    gameFlowStep(f.c);
    // The failure dialog with "GIVE UP" highlighted and B pressed afresh.
    f.c.board->playState = FailedDialog;
    f.c.board->dialogChoice = 1;
    f.c.board->inputLatch = false;
    hold({B});
    EXPECT_TRUE(gameFlowStep(f.c));
    EXPECT_EQ(f.c.state, LeavePuzzle);
    EXPECT_TRUE(gameFlowStep(f.c));
    EXPECT_EQ(f.c.state, Menu);
    EXPECT_EQ(f.c.board, nullptr);
    EXPECT_TRUE(f.c.waitForBRelease);
    EXPECT_FALSE(f.fileWritten());
    EXPECT_EQ(f.c.selected, 2);
    EXPECT_EQ(f.c.marqueeX, -100);
    EXPECT_EQ(pixelAt(canvas, 5, 5), fixtureColour(&backdropImages[0]));

    // B still held: the menu does not start the puzzle again until B is let go.
    EXPECT_TRUE(gameFlowStep(f.c));
    EXPECT_EQ(f.c.state, Menu);
    EXPECT_EQ(backdropIndex, 0);
}

TEST(GameFlow, MenuStepResultIsTheFlowResult)
{
    FlowFixture f;
    hold({Y});
    EXPECT_FALSE(gameFlowStep(f.c));
}

namespace {

// Where the game may stand when it is left, and whether the solve is kept.
struct LeaveCase {
    const char* name;
    GameState state;    // Playing or beyond: puzzle 1 has been started
    PlayState play;     // the board's state, when there is one
    bool winning;       // the one-cell path clears every row
    bool saved;         // the file is written and the record holds the solve
};

const LeaveCase leaveCases[] = {
    {"in the menu", Menu, Editing, true, false},
    {"drawing a path", Playing, Editing, true, false},
    {"in the colour change of a winning commit", Playing, Flipping, true, true},
    {"in the row test of a winning commit", Playing, CheckingRows, true, true},
    {"in the colour change of a failing commit", Playing, Flipping, false, false},
    {"in the failure dialog", Playing, FailedDialog, false, false},
    {"with WELL DONE! due", Playing, WellDone, true, true},
    {"with WELL DONE! shown, the save due", Solved, WellDone, true, true},
};

} // namespace

TEST(GameFlow, LeavingTheGameKeepsASolveWhoseVerdictIsKnownAndNothingElse)
{
    for (const LeaveCase& c : leaveCases) {
        SCOPED_TRACE(c.name);
        FlowFixture f;
        if (!c.winning) {
            // Two black inner cells in one row: changing one alone leaves it broken.
            PuzzleRecord& r = f.c.records[0];
            r.width = 4;
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 3; ++y)
                    recordCell(r, x, y) = (y == 1 && (x == 1 || x == 2)) ? 0 : 2;
        }
        if (c.state != Menu) {
            f.c.state = StartPuzzle;
            gameFlowStep(f.c);
            f.c.board->cursorX = f.c.board->cursorY = 1;
            appendPathNode(f.c.board, Direction::Up);
            f.c.board->steps = 1;
            f.c.board->playState = c.play;
            if (c.state == Solved) {
                EXPECT_TRUE(gameFlowStep(f.c)); // "WELL DONE!" records the solve
            }
            ASSERT_EQ(f.c.state, c.state);
        }
        keepSolveBeforeLeaving(f.c);
        EXPECT_EQ(f.fileWritten(), c.saved);
        EXPECT_EQ(f.c.records[0].solved != 0, c.saved);
        if (c.saved) {
            EXPECT_EQ(f.c.records[0].score, 1);
            EXPECT_EQ(f.c.solvedCount, 1);
            PuzzleRecord first;
            FILE* file = std::fopen(f.path.c_str(), "rb");
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(std::fread(&first, sizeof first, 1, file), 1u);
            std::fclose(file);
            EXPECT_EQ(std::memcmp(&first, &f.c.records[0], sizeof first), 0);
            // Left once more (a second request): saved once, not again.
            std::remove(f.path.c_str());
            keepSolveBeforeLeaving(f.c);
            EXPECT_FALSE(f.fileWritten());
        }
        if (f.c.board)
            tearDownBoard(f.c);
    }
}

TEST_F(BoardSetUp, ChoosesAPuzzleBackdropAndBuildsTheSelectedRecord)
{
    auto collection = std::make_unique<PuzzleCollection>();
    collection->selected = 3;
    collection->state = StartPuzzle;
    collection->records[3] = framedRecord(5, 4);
    backdropIndex = 0;

    setUpBoard(*collection);
    ASSERT_NE(collection->board, nullptr);
    EXPECT_EQ(collection->state, Playing);
    EXPECT_EQ(collection->board->puzzle, &collection->records[3]);
    EXPECT_GE(backdropIndex, 1);
    EXPECT_LE(backdropIndex, 8);
    EXPECT_EQ(pixelAt(canvas, 2, 2), fixtureColour(&backdropImages[backdropIndex]));
    EXPECT_EQ(pixelAt(canvas, collection->board->originX, collection->board->originY),
              fixtureColour(&greyTileImages[0]));

    // Leaving after a committed path releases its nodes too (the leak checker watches).
    layPath(collection->board, {{1, 1}, {2, 1}, {3, 1}}, {3, 2});
    appendPathNode(collection->board, Direction::Up);
    const int32_t puzzleBackdrop = backdropIndex;
    tearDownBoard(*collection);
    EXPECT_EQ(collection->board, nullptr);
    EXPECT_EQ(collection->state, Menu);
    EXPECT_TRUE(collection->waitForBRelease);
    EXPECT_EQ(backdropIndex, puzzleBackdrop) << "the menu resets it, not the teardown";
    EXPECT_EQ(pixelAt(canvas, 160, 120), fixtureColour(&backdropImages[0]));
    EXPECT_EQ(pixelAt(canvas, 0, 0), fixtureColour(&backdropImages[0]));
}

TEST_F(BoardSetUp, TheMenuBackdropKeepsTheCanvasWhereItIsTransparent)
{
    auto collection = std::make_unique<PuzzleCollection>();
    collection->records[0] = framedRecord(3, 3);
    setUpBoard(*collection);

    // A hole in the menu backdrop: the puzzle picture stays visible through it.
    SDL_Surface* menuBackdrop = backdropImages[0];
    SDL_Surface* holed = solidImage(320, 240, 200, 40, 40);
    SDL_Rect hole = {136, 96, 16, 16}; // over cell (0, 0) of the 3 x 3 board
    SDL_FillRect(holed, &hole, 0);
    backdropImages[0] = holed;
    tearDownBoard(*collection);
    backdropImages[0] = menuBackdrop;

    EXPECT_EQ(pixelAt(canvas, 140, 100), fixtureColour(&greyTileImages[0]));
    EXPECT_EQ(pixelAt(canvas, 160, 120), mapColour(200, 40, 40));
    SDL_FreeSurface(holed);
}
