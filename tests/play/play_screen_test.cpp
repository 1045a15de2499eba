// The play screen's states one frame at a time: the step counter, the cursor
// animations, the path markers, the two dialogs, the reset after "RETRY", the
// closing message and the dispatch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board_invariants.h"
#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "play/play_screen.h"
#include "play_support.h"
#include "shell/buttons.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

// Runs the play screen one frame at a time in a chosen state and checks what it returns, what it
// changes in the Board and what it draws. The tests write playState and other fields straight into
// the Board, call step for a frame with given buttons or playStep directly, and then recognise
// pictures and text on the screen or the canvas by name. The usual record is 5 x 5, a frame around
// 3 x 3 coloured cells; the Board points at it, so a changed solved flag or best count reaches the
// next frame.
class PlayScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpPlayFixtures();
        record = makeRecord({"#####", "#WBW#", "#BWB#", "#WWW#", "#####"});
        board = createBoard(&record);
    }
    void TearDown() override { destroyBoard(board); }

    PlayOutcome step(const std::vector<int>& held) { return playFrame(board, held); }

    PuzzleRecord record;
    // A test that needs another size replaces it, and TearDown destroys whatever it points at
    // last.
    Board* board = nullptr;
};

TEST_F(PlayScreen, StepCounterCountsUpOrDownFromTheRecordAndIncludesTheCursorWhileEditing)
{
    struct Case {
        bool solved;
        int32_t record;
        int32_t steps;
        bool pathActive;
        PlayState state;
        const char* shown;
    };
    // The count is steps, plus 1 while editing an active path; a solved puzzle shows its record
    // minus that count: 10 - (12 + 1) = -3 while editing, 10 - 12 = -2 in the dialog.
    const Case cases[] = {
        {false, 0, 0, false, Editing, "0"},
        {false, 0, 3, true, Editing, "4"},       // the cell under the cursor counts
        {false, 0, 4, true, Flipping, "4"},      // the frame of the commit: unchanged
        {false, 0, 3, true, PauseDialog, "3"},
        {false, 0, 0, true, FailedDialog, "0"},
        {true, 10, 0, false, Editing, "10"},
        {true, 10, 12, true, Editing, "-3"},
        {true, 10, 12, true, FailedDialog, "-2"},
        {true, 10, 4, true, CheckingRows, "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        record.solved = c.solved ? 1 : 0;
        record.record = c.record;
        board->steps = c.steps;
        board->pathActive = c.pathActive;
        board->playState = c.state;
        // The counter is drawn here without a whole frame around it, so the text of the case
        // before has to be wiped first.
        fillSurface(screen, 0, 0, 0);
        drawStepCounter(board);
        EXPECT_EQ(readTextAt(font1, 300, 230), c.shown);
    }
}

TEST_F(PlayScreen, IdleCursorStepsThroughItsEightImagesTwoFramesEach)
{
    board->cursorX = 2;
    board->cursorY = 3;
    for (uint32_t i = 0; i < 34; ++i) {
        frameCounter = 100 + i; // from an even frame
        EXPECT_EQ(step({}), PlayOutcome::GoOn);
        // cursorFrame steps on even frames: i = 0 and 1 give 1, i = 12 and 13 give 7, and i = 14
        // wraps to (7 + 1) % 8 = 0.
        const int expected = static_cast<int>((i / 2 + 1) % 8);
        EXPECT_EQ(board->cursorFrame, expected) << "frame " << i;
        EXPECT_EQ(cellImage(board, 2, 3), "S" + std::to_string(expected)) << "frame " << i;
    }
}

TEST_F(PlayScreen, PathCursorRestsAndPlaysItsFiveImagesFromEveryThirtiethFrame)
{
    board->pathActive = true;
    board->cursorX = 1;
    board->cursorY = 1;
    // Entries 1..5 show images 1, 2, 3, 2, 1.
    const char* images[] = {"P0", "P1", "P2", "P3", "P2", "P1"};
    // Frame 41 is past the ten frames of the round begun at 30, so the cursor rests until 60.
    for (uint32_t f = 41; f < 100; ++f) {
        frameCounter = f;
        step({});
        const uint32_t sinceStart = f % 30;
        // Two frames for each entry: 60 and 61 give 1, 68 and 69 give 5, and 70 is back to 0.
        const int expected = f >= 60 && sinceStart < 10 ? static_cast<int>(sinceStart / 2 + 1) : 0;
        EXPECT_EQ(board->cursorFrame, expected) << "frame " << f;
        EXPECT_EQ(cellImage(board, 1, 1), images[expected]) << "frame " << f;
    }
}

TEST_F(PlayScreen, EditingDrawsEveryNodesMarkerAndThePathCursorOverTheCanvas)
{
    board->pathActive = true;
    board->cursorX = 1;
    board->cursorY = 1;
    // An odd frame, on which no cursor animation moves on, so image 0 is expected.
    frameCounter = 1;
    step({});
    // An active path without nodes: only the cursor and the counter change the picture.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if (x != 1 || y != 1) {
                EXPECT_EQ(pixelAt(screen, cellCentreX(board, x), cellCentreY(board, y)),
                          pixelAt(canvas, cellCentreX(board, x), cellCentreY(board, y)));
            }
    EXPECT_EQ(cellImage(board, 1, 1), "P0");
    EXPECT_EQ(readText(font1, 230), "1");

    layPath(board, {{1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 2}});
    // The last cell (3, 2) was laid as a node; taking it off puts the cursor there and leaves the
    // markers before it in place.
    removeLastPathNode(board); // five nodes, the cursor beside the last one
    step({});
    std::vector<std::string> markers;
    for (const PathNode* node = board->path; node; node = node->next)
        markers.push_back(cellImage(board, node->x, node->y));
    // From (1, 3) up is start marker 0, straight up 9, the corner at (1, 1) from below to the
    // right 4, along the row 8, and at (3, 1) from the left down 5.
    EXPECT_EQ(markers, (std::vector<std::string>{"M0", "M9", "M4", "M8", "M5"}));
    EXPECT_EQ(cellImage(board, 3, 2), "P0");
    // The 18 x 18 cursor reaches one pixel into its neighbours, over their markers.
    EXPECT_EQ(imageAt(screen, cellCentreX(board, 3) - 9, cellCentreY(board, 2) - 9), "P0");
    EXPECT_EQ(imageAt(screen, cellCentreX(board, 3) + 8, cellCentreY(board, 2) + 8), "P0");
    EXPECT_EQ(readText(font1, 230), "6");
}

TEST_F(PlayScreen, TheCounterLiesOverTheCursorInTheCornerOfTheLargestBoard)
{
    // The old Board goes first, because it points at the record that is overwritten next.
    destroyBoard(board);
    record = makeRecord(std::vector<const char*>(14, "###################"));
    board = createBoard(&record);
    // The corner cell covers x 296..311 and y 216..231, since the origin is (8, 8) and cells are
    // 16 pixels; the counter's position (300, 230) falls inside it.
    board->cursorX = 18;
    board->cursorY = 13;
    frameCounter = 1;
    step({});
    EXPECT_EQ(cellImage(board, 18, 13), "S0");
    EXPECT_EQ(readTextAt(font1, 300, 230), "0");
}

TEST_F(PlayScreen, DialogsMoveTheHighlightByHeldLevelsAndTakeBOncePerPress)
{
    struct Case {
        PlayState state;
        bool latch;
        int32_t choice;
        std::vector<int> held;
        PlayOutcome result;
        PlayState stateAfter;
        int32_t choiceAfter;
        bool latchAfter;
    };
    using namespace button;
    constexpr PlayOutcome GoOn = PlayOutcome::GoOn, Leave = PlayOutcome::Leave;
    // The highlight is set before B is read, by up to 0 and then by down to 1, with no wait for a
    // release. That is why {b, down} from the upper line leaves at once.
    const Case cases[] = {
        {FailedDialog, false, 0, {}, GoOn, FailedDialog, 0, false},
        {FailedDialog, false, 0, {down}, GoOn, FailedDialog, 1, false},
        {FailedDialog, false, 1, {up}, GoOn, FailedDialog, 0, false},
        {FailedDialog, false, 0, {up, down}, GoOn, FailedDialog, 1, false},   // down wins
        {FailedDialog, false, 1, {up, down}, GoOn, FailedDialog, 1, false},
        {FailedDialog, false, 0, {b}, GoOn, Resetting, 0, true},
        {FailedDialog, false, 0, {b, down}, Leave, FailedDialog, 1, true},     // "GIVE UP" in the same frame
        {FailedDialog, true, 0, {b}, GoOn, FailedDialog, 0, true},            // B not yet released
        {FailedDialog, true, 0, {}, GoOn, FailedDialog, 0, false},
        {FailedDialog, true, 1, {up}, GoOn, FailedDialog, 0, false},          // B up frees the latch, whatever else
        {PauseDialog, false, 0, {b}, GoOn, Editing, 0, true},
        {PauseDialog, false, 1, {b}, Leave, PauseDialog, 1, true},
        {PauseDialog, true, 0, {b}, GoOn, PauseDialog, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " latch " << c.latch << " choice " << c.choice
                                        << " buttons " << c.held.size());
        board->playState = c.state;
        board->inputLatch = c.latch;
        board->dialogChoice = c.choice;
        EXPECT_EQ(step(c.held), c.result);
        EXPECT_EQ(board->playState, c.stateAfter);
        EXPECT_EQ(board->dialogChoice, c.choiceAfter);
        EXPECT_EQ(board->inputLatch, c.latchAfter);
        EXPECT_EQ(readText(font1, 230), "0"); // the counter comes first, whatever follows
        if (c.result == Leave) {
            EXPECT_NE(imageAt(screen, 160, 120), "Q"); // nothing more in that frame
            continue;
        }
        // Taken from the case, since B may already have changed playState; the dialog is still
        // drawn in the frame in which B chooses the upper line.
        const bool failed = c.state == FailedDialog;
        const char* upper = failed ? "RETRY" : "CONTINUE PUZZLE";
        const char* lower = failed ? "GIVE UP" : "QUIT TO MENU";
        // The picture is 150 x 40: from 160 - 75 = 85 to 234 across and from 120 - 20 = 100 to 139
        // down.
        EXPECT_EQ(imageAt(screen, 85, 100), "Q"); // its corners: centred on (160, 120)
        EXPECT_EQ(imageAt(screen, 234, 139), "Q");
        EXPECT_EQ(readTextAt(c.choiceAfter == 0 ? font2 : font1, 160, 115), upper);
        EXPECT_EQ(readTextAt(c.choiceAfter == 1 ? font2 : font1, 160, 125), lower);
    }
}

TEST_F(PlayScreen, PauseDialogIgnoresTheBHeldWhenItOpens)
{
    using namespace button;
    // Frees the latch of the new Board; otherwise B and START in the next frame would be ignored.
    step({});
    step({start, b});
    ASSERT_EQ(board->playState, PauseDialog); // B and START together: the path starts, START wins
    EXPECT_EQ(cellImage(board, 0, 0)[0], 'P') << "that frame is drawn all the same";
    EXPECT_TRUE(board->inputLatch);
    EXPECT_EQ(step({b}), PlayOutcome::GoOn);
    EXPECT_EQ(board->playState, PauseDialog);
    EXPECT_EQ(readText(font2, 115), "CONTINUE PUZZLE"); // opens on the upper line
    step({});
    EXPECT_FALSE(board->inputLatch);
    EXPECT_EQ(step({b}), PlayOutcome::GoOn);
    EXPECT_EQ(board->playState, Editing);
    // Back in editing the same B does nothing until everything is released.
    const int32_t steps = board->steps;
    // The path is still active, so without the latch this held B would commit it.
    step({b});
    EXPECT_EQ(board->playState, Editing);
    EXPECT_EQ(board->steps, steps);
}

TEST_F(PlayScreen, RetryTakesOffOnlyTheCommittedNodeAndBringsBackEveryColour)
{
    struct Case {
        CellList path;
        const char* counter; // never solved, editing, path still active
    };
    // One node comes off and the cursor's cell counts: 3 - 1 + 1 = 3; a single node leaves an
    // empty path and 0 + 1 = 1.
    const Case cases[] = {
        {{{1, 1}, {2, 1}, {3, 1}}, "3"},
        {{{2, 2}}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.size());
        clearPath(board);
        layPath(board, c.path);
        // A failed attempt: changed colours and a cleared row.
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                board->columns[x][y].colour = (x + y) % 2 == 0 ? cleared : white;
        board->playState = Resetting;
        // Wipes the cells from the canvas, so the images found there below must have been drawn by
        // the reset.
        fillSurface(canvas, 250, 250, 250);
        EXPECT_EQ(step({}), PlayOutcome::GoOn);

        EXPECT_EQ(board->playState, Editing);
        EXPECT_TRUE(board->pathActive);
        EXPECT_TRUE(boardInvariantsHold(board));
        ASSERT_EQ(board->steps, static_cast<int32_t>(c.path.size()) - 1);
        const PathNode* node = board->path;
        // Visits the nodes that stay, one fewer than the path had; node must then be null, which
        // proves that the list ends there.
        for (size_t k = 0; k + 1 < c.path.size(); ++k, node = node->next) {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(board->columns[c.path[k].first][c.path[k].second].step, static_cast<int32_t>(k + 1));
        }
        EXPECT_EQ(node, nullptr);
        EXPECT_FALSE(board->columns[c.path.back().first][c.path.back().second].onPath);
        EXPECT_EQ(board->cursorX, c.path.back().first);
        EXPECT_EQ(board->cursorY, c.path.back().second);
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) {
                EXPECT_EQ(board->columns[x][y].colour, recordCell(record, x, y)) << x << "," << y;
                const int32_t colour = recordCell(record, x, y);
                if (colour != frame) {
                    EXPECT_EQ(imageAt(canvas, cellCentreX(board, x), cellCentreY(board, y)),
                              colour == black ? "B0" : "W0");
                }
            }
        EXPECT_EQ(readText(font1, 230), c.counter);
        // No cursor and no markers in the frame of the reset, only the counter
        // over the canvas of the frame before.
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                EXPECT_EQ(cellImage(board, x, y), "?") << x << "," << y;
    }
}

TEST_F(PlayScreen, WellDoneKeepsTheBestOfScoreAndRecordAndSaysSo)
{
    struct Case {
        int32_t score, record, score2, record2;
    };
    // The lower of the stored value and the 6 steps is kept, for score and record separately, and
    // 0 counts as no value yet: {9, 0} gives 6 and 6. Negative values are compared as signed, so
    // -5 stays below 6.
    const Case cases[] = {{0, 0, 6, 6}, {5, 7, 5, 6}, {7, 5, 6, 5}, {9, 0, 6, 6}, {-5, -1, -5, -1}}; // signed
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << "/" << c.record);
        record.solved = 0;
        record.score = c.score;
        record.record = c.record;
        board->steps = 6;
        board->playState = WellDone;
        fillSurface(screen, 0, 0, 0);
        EXPECT_EQ(playStep(board), PlayOutcome::Solved);
        EXPECT_EQ(record.solved, 1);
        EXPECT_EQ(record.score, c.score2);
        EXPECT_EQ(record.record, c.record2);
        EXPECT_EQ(board->playState, WellDone);
        EXPECT_EQ(readTextAt(font1, 160, 115), "WELL DONE!");
        EXPECT_EQ(readTextAt(font1, 160, 125), "-SAVING-");
        EXPECT_EQ(readText(font1, 230), ""); // no counter
    }
}

TEST_F(PlayScreen, UnknownStatesDrawNothingAndChangeNothing)
{
    for (int32_t state : {7, -1, 1000}) {
        SCOPED_TRACE(state);
        board->playState = state;
        Board before;
        // A byte copy takes the padding along, so memcmp reports just real changes to the Board's
        // own bytes; nodes behind path are not covered.
        std::memcpy(&before, board, sizeof before);
        // Gives the screen a picture first, so that a wiped screen would show up as changed
        // pixels.
        drawCentered(canvas, 160, 120);
        std::vector<uint16_t> shown(320 * 240);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                shown[static_cast<size_t>(y * 320 + x)] = static_cast<uint16_t>(pixelAt(screen, x, y));
        // B goes down to show that a press is ignored too, not just an idle frame.
        pushButton(button::b, true);
        pollButtons();
        EXPECT_EQ(playStep(board), PlayOutcome::GoOn);
        EXPECT_EQ(std::memcmp(&before, board, sizeof before), 0);
        int changed = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                changed += shown[static_cast<size_t>(y * 320 + x)] != pixelAt(screen, x, y);
        EXPECT_EQ(changed, 0);
        // Lets go of B, so that the next state gets a fresh press and not one already held.
        releaseAllButtons();
    }
}

} // namespace
