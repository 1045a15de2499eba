// The path editor: held buttons frame by frame, the latch and the repeat
// delay, the markers of new nodes, and the sounds of every action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"
#include "board_invariants.h"
#include "key_events.h"
#include "gfx/assets.h"
#include "play/board.h"
#include "play/path_edit.h"
#include "shell/buttons.h"
#include "test_screen.h"

namespace {

using Names = std::vector<std::string>;

// Drives the path editor one frame at a time and checks the cursor, the path, the markers and the
// sounds. PathEditTest::frame holds a set of buttons, runs handleBoardInput once, turns the sounds
// it started into names through soundNames and then checks the whole Board. A new Board starts
// with its latch set, so a test that needs B or Y to act first runs a frame with nothing held.
// drawPath builds on frame to lay paths through the editor itself, while the marker table calls
// appendPathNode directly. Sounds are told apart by comparing chunk pointers with the global
// assets.
Names soundNames()
{
    Names names;
    for (Mix_Chunk* chunk : soundsPlayed()) {
        names.push_back(chunk == selectorSound     ? "selector"
                        : chunk == activateSound   ? "activate"
                        : chunk == deactivateSound ? "deactivate"
                                                   : "unknown");
    }
    return names;
}

// Owns a Board of 7 x 6 cells, so the cursor ranges over x 0..6 and y 0..5. The Board points at
// record_, which has to stay in place until TearDown.
class PathEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareBoardTests();
        record_ = framedRecord(7, 6);
        board_ = createBoard(&record_);
    }
    void TearDown() override
    {
        destroyBoard(board_);
        releaseAllButtons();
    }

    // One frame with exactly these buttons held; the sounds it played are in `heard`.
    BoardInput frame(std::initializer_list<int> held)
    {
        holdButtons(held);
        // Forgetting comes right before the call, so heard holds the sounds of this frame alone.
        forgetSounds();
        const BoardInput result = handleBoardInput(board_);
        heard = soundNames();
        // A commit lays a node on the cursor's own cell, so the state is moved on before the
        // checks below look at the Board.
        if (result == BoardInput::Committed)
            board_->playState = 1; // the play screen leaves editing after a commit
        EXPECT_TRUE(boardInvariantsHold(board_));
        EXPECT_TRUE(pathMarkersAgree(board_));
        return result;
    }
    void putCursor(int x, int y)
    {
        board_->cursorX = x;
        board_->cursorY = y;
    }
    // An active path with the latch released, drawn by the editor itself from the cursor.
    void drawPath(int x, int y, std::initializer_list<int> moves)
    {
        // The first empty frame frees the latch so that B can start the path; pathActive must be
        // false beforehand, or this B would commit instead. The empty frame before each move
        // clears the latch and the repeat delay, so the move acts at once. drawPath(3, 3, {up})
        // leaves one node on (3, 3) and the cursor on (3, 2).
        putCursor(x, y);
        frame({});
        frame({button::b});
        for (int move : moves) {
            frame({});
            frame({move});
        }
        frame({});
    }
    const PathNode* node(int k) const
    {
        // k counts from 1: for k = 3 the loop advances twice, since --k gives 2, 1 and then 0.
        // Past the end the result is null.
        const PathNode* n = board_->path;
        while (n && --k > 0)
            n = n->next;
        return n;
    }

    PuzzleRecord record_;
    Board* board_ = nullptr;
    // Replaced by every frame() call, so it has to be read before the next one.
    Names heard;
};

} // namespace

TEST_F(PathEditTest, MarkerOfANewNodeJoinsTheSideItCameInByWithTheWayOut)
{
    struct Case { Direction direction; int px, py; int marker; }; // (px, py): P beside N; (0, 0): no P
    // With no node before it a node gets 0 to 3, a start marker by direction alone. Otherwise the
    // marker stands for the two sides joined, in either order: P on the left with the way out up
    // and P above with the way out left both give 6. A way out back towards P gives the straight
    // marker, as in {Up, 0, -1} with 9.
    const Case cases[] = {
        {Direction::Up, 0, 0, 0},    {Direction::Up, 0, 1, 9},    {Direction::Up, 0, -1, 9},
        {Direction::Up, -1, 0, 6},   {Direction::Up, 1, 0, 7},
        {Direction::Left, 0, 0, 1},  {Direction::Left, 1, 0, 8},  {Direction::Left, -1, 0, 8},
        {Direction::Left, 0, -1, 6}, {Direction::Left, 0, 1, 5},
        {Direction::Down, 0, 0, 2},  {Direction::Down, 0, -1, 9}, {Direction::Down, 0, 1, 9},
        {Direction::Down, -1, 0, 5}, {Direction::Down, 1, 0, 4},
        {Direction::Right, 0, 0, 3}, {Direction::Right, -1, 0, 8}, {Direction::Right, 1, 0, 8},
        {Direction::Right, 0, -1, 7}, {Direction::Right, 0, 1, 4},
    };
    for (const Case& c : cases) {
        PuzzleRecord record = framedRecord(5, 5);
        BoardHandle board = makeBoard(record);
        board->pathActive = true;
        const bool withP = c.px != 0 || c.py != 0;
        if (withP) {
            // appendPathNode lays its node on the cursor's cell, so the cursor is set to P's cell
            // first and to N's cell (2, 2) afterwards. N's marker follows from P's position, not
            // from the direction given to P here.
            board->cursorX = 2 + c.px;
            board->cursorY = 2 + c.py;
            appendPathNode(board.get(), Direction::Left);
        }
        const int32_t pMarker = withP ? board->path->marker : -1;
        board->cursorX = 2;
        board->cursorY = 2;
        appendPathNode(board.get(), c.direction);

        const PathNode* n = withP ? board->path->next : board->path;
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->marker, c.marker) << "direction " << static_cast<int>(c.direction) << ", P at offset "
                                       << c.px << ", " << c.py;
        EXPECT_EQ(n->x, 2);
        EXPECT_EQ(n->y, 2);
        EXPECT_EQ(n->next, nullptr);
        EXPECT_EQ(board->steps, withP ? 2 : 1);
        EXPECT_TRUE(board->columns[2][2].onPath);
        EXPECT_EQ(board->columns[2][2].step, board->steps);
        if (withP) {
            EXPECT_EQ(n->prev, board->path);
            EXPECT_EQ(board->path->marker, pMarker) << "the node before keeps its marker";
        }
    }
}

TEST_F(PathEditTest, EachFirstMoveLeavesAStartMarkerPointingThatWay)
{
    struct Case { int button; int marker; };
    const Case cases[] = {{button::up, 0}, {button::left, 1}, {button::down, 2}, {button::right, 3}};
    for (const Case& c : cases) {
        // The Board is shared by the cases. The flag has to be dropped as well, because B on an
        // active path commits it.
        clearPath(board_);
        board_->pathActive = false;
        drawPath(3, 3, {c.button});
        ASSERT_EQ(board_->steps, 1);
        EXPECT_EQ(node(1)->marker, c.marker) << "button " << c.button;
        EXPECT_EQ(node(1)->x, 3);
        EXPECT_EQ(node(1)->y, 3);
    }
}

TEST_F(PathEditTest, CommitMarksTheCursorsCellAsIfThePathWentOnUpwards)
{
    struct Case { std::initializer_list<int> moves; int marker; };
    // The commit appends a node on the cursor's cell with the way out up. After {right} the node
    // before is (3, 3) and the cursor is on (4, 3), so left joins up: marker 6.
    const Case cases[] = {
        {{}, 0},                        // a path of one node
        {{button::up}, 9},              // entered from below
        {{button::down}, 9},            // entered from above
        {{button::right}, 6},           // entered from the left
        {{button::left}, 7},            // entered from the right
    };
    for (const Case& c : cases) {
        clearPath(board_);
        board_->pathActive = false;
        drawPath(3, 3, c.moves);
        const int32_t cursorX = board_->cursorX;
        const int32_t cursorY = board_->cursorY;
        board_->playState = 1; // what the play screen does with the result
        holdButtons({button::b});
        forgetSounds();
        EXPECT_EQ(handleBoardInput(board_), BoardInput::Committed);
        EXPECT_EQ(soundNames(), Names{"deactivate"});
        EXPECT_TRUE(boardInvariantsHold(board_));
        const PathNode* last = node(board_->steps);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->marker, c.marker);
        EXPECT_EQ(last->x, cursorX);
        EXPECT_EQ(last->y, cursorY);
        EXPECT_TRUE(board_->pathActive);
        EXPECT_FALSE(board_->inputLatch) << "the commit leaves the latch as it was";
        EXPECT_EQ(board_->moveDelay, 0) << "and the repeat delay";
        board_->playState = 0;
        removeLastPathNode(board_);
    }
}

TEST_F(PathEditTest, HeldDirectionMovesAtOnceThenEveryFourthFrame)
{
    frame({}); // every watched button up: latch and delay released
    std::vector<int> xs, delays;
    for (int f = 0; f < 10; ++f) {
        frame({button::right});
        xs.push_back(board_->cursorX);
        delays.push_back(board_->moveDelay);
    }
    // The delay counts down before the direction is tried: frame 0 moves and sets 4, frames 1 to 3
    // count 3, 2, 1, and frame 4 reaches 0 and moves in the same frame.
    EXPECT_EQ(xs, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3}));
    EXPECT_EQ(delays, (std::vector<int>{4, 3, 2, 1, 4, 3, 2, 1, 4, 3}));

    // Another watched button does not restart the wait, and only moves act on it.
    frame({button::right, button::y});
    EXPECT_EQ(board_->moveDelay, 2);
    // Y alone keeps the countdown going, since a watched button is still held; the next frame
    // reaches 0 and down moves at once.
    frame({button::y});
    EXPECT_EQ(board_->moveDelay, 1);
    frame({button::y, button::down});
    EXPECT_EQ(board_->moveDelay, 4);
    EXPECT_EQ(board_->cursorY, 1);

    // One frame with everything up and the next press acts at once.
    frame({});
    EXPECT_EQ(board_->moveDelay, 0);
    frame({button::left});
    EXPECT_EQ(board_->cursorX, 2);
    EXPECT_EQ(heard, Names{"selector"});
}

TEST_F(PathEditTest, RefusedMoveOntoThePathRepeatsEveryFrameInSilence)
{
    // Path (2,2) (3,2) (3,3), cursor on (2,3): up would land on the first node.
    drawPath(2, 2, {button::right, button::down, button::left});
    ASSERT_EQ(board_->steps, 3);
    ASSERT_EQ(board_->cursorX, 2);
    ASSERT_EQ(board_->cursorY, 3);
    // (2, 2) is on the path but is not its last node (3, 3), so the move is a refusal and not a
    // step back.
    frame({button::up});
    for (int f = 0; f < 6; ++f) {
        frame({button::up});
        EXPECT_EQ(board_->cursorY, 3);
        EXPECT_EQ(board_->moveDelay, 0) << "a refusal sets no delay";
        EXPECT_TRUE(heard.empty());
    }
    // Up is tried first and refused; as that sets no delay, left still moves in this frame.
    frame({button::up, button::left});
    EXPECT_EQ(board_->cursorX, 1) << "another direction acts in the very next frame";
    EXPECT_EQ(board_->steps, 4);
    EXPECT_EQ(heard, Names{"selector"});
}

TEST_F(PathEditTest, BHeldFromTheMenuWaitsUntilEveryWatchedButtonWasUp)
{
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(frame({button::b}), BoardInput::Nothing);
        EXPECT_FALSE(board_->pathActive);
    }
    frame({button::b, button::right}); // directions still work under the latch
    EXPECT_EQ(board_->cursorX, 1);
    EXPECT_EQ(heard, Names{"selector"});
    frame({button::right}); // B up, but a direction still held: the latch stays
    EXPECT_TRUE(board_->inputLatch);
    frame({button::right, button::b});
    EXPECT_FALSE(board_->pathActive);
    // START is not a watched button: with a direction held the latch stays and START is ignored.
    EXPECT_EQ(frame({button::right, button::start}), BoardInput::Nothing);
    EXPECT_TRUE(board_->inputLatch);

    frame({});
    EXPECT_FALSE(board_->inputLatch);
    EXPECT_EQ(frame({button::b}), BoardInput::Nothing);
    EXPECT_TRUE(board_->pathActive);
    EXPECT_TRUE(board_->inputLatch);
    EXPECT_EQ(board_->cursorFrame, 1);
    EXPECT_EQ(board_->steps, 0) << "starting a path creates no node";
    EXPECT_EQ(board_->path, nullptr);
    // Right was held for four frames in a row, with delays 4, 3, 2, 1, so it moved the cursor
    // once.
    EXPECT_EQ(board_->cursorX, 1);
    EXPECT_EQ(heard, Names{"activate"});
}

TEST_F(PathEditTest, OnlyTheSixWatchedButtonsKeepTheLatch)
{
    for (int n = 0; n < buttonCount; ++n) {
        const bool watched = n == button::up || n == button::left || n == button::down || n == button::right ||
                             n == button::b || n == button::y;
        board_->inputLatch = true;
        const BoardInput result = frame({n});
        // A pause sets the latch again, so the check of the latch below would not fit START.
        if (n == button::start) {
            EXPECT_EQ(result, BoardInput::Paused) << "START alone releases the latch and is taken in the same frame";
            continue;
        }
        EXPECT_EQ(result, BoardInput::Nothing) << "button " << n;
        EXPECT_EQ(board_->inputLatch, watched) << "button " << n;
        EXPECT_FALSE(board_->pathActive) << "button " << n;
    }
}

TEST_F(PathEditTest, StartedPathIgnoresBAndYWhileADirectionStaysHeld)
{
    frame({});
    frame({button::b});
    frame({button::b, button::down});
    frame({button::down});
    // Down has been held since just after the path started, so the latch set by that B is not
    // freed and neither Y nor B acts. Down itself repeats: the cursor moves twice more in these
    // eight frames, to row 3 with three nodes.
    for (int f = 0; f < 4; ++f) {
        frame({button::down, button::y});
        frame({button::down, button::b});
    }
    EXPECT_TRUE(board_->pathActive);
    EXPECT_GE(board_->steps, 2);
    EXPECT_EQ(board_->cursorY, board_->steps);
    frame({});
    EXPECT_EQ(frame({button::b}), BoardInput::Committed);
}

TEST_F(PathEditTest, SecondBWithoutAMoveCommitsAOneNodePath)
{
    putCursor(4, 2);
    frame({});
    frame({button::b});
    frame({});
    EXPECT_EQ(frame({button::b}), BoardInput::Committed);
    EXPECT_EQ(heard, Names{"deactivate"});
    ASSERT_NE(board_->path, nullptr);
    EXPECT_EQ(board_->path->next, nullptr);
    EXPECT_EQ(board_->path->marker, 0);
    EXPECT_EQ(board_->path->x, 4);
    EXPECT_EQ(board_->path->y, 2);
    EXPECT_EQ(board_->steps, 1);
}

TEST_F(PathEditTest, YCancelsThePathAndLeavesTheCursorWhereItIs)
{
    frame({});
    EXPECT_EQ(frame({button::y}), BoardInput::Nothing);
    EXPECT_TRUE(heard.empty()) << "no path, nothing to cancel";

    drawPath(1, 1, {button::right, button::right, button::down});
    ASSERT_EQ(board_->steps, 3);
    frame({button::y});
    EXPECT_EQ(heard, Names{"deactivate"});
    EXPECT_FALSE(board_->pathActive);
    EXPECT_EQ(board_->steps, 0);
    EXPECT_EQ(board_->path, nullptr);
    // The cursor stays beside the old end at (3, 2), unlike clearPath on its own, which would
    // leave it on the first node (1, 1).
    EXPECT_EQ(board_->cursorX, 3);
    EXPECT_EQ(board_->cursorY, 2);
    EXPECT_FALSE(board_->inputLatch) << "cancelling leaves the latch as it was";
}

TEST_F(PathEditTest, BAndYInOneFrameStartAndCancelAtOnce)
{
    frame({});
    EXPECT_EQ(frame({button::b, button::y}), BoardInput::Nothing);
    // B is handled before Y, and the latch set by the start does not hold back Y in the same
    // frame.
    EXPECT_EQ(heard, (Names{"activate", "deactivate"}));
    EXPECT_FALSE(board_->pathActive);
    // Set by the start and not undone by the cancel, so both buttons must come up before either
    // acts again.
    EXPECT_TRUE(board_->inputLatch);
}

TEST_F(PathEditTest, BAndStartInOneFrameStartThePathAndAskForThePause)
{
    frame({});
    EXPECT_EQ(frame({button::b, button::start}), BoardInput::Paused);
    EXPECT_EQ(heard, Names{"activate"});
    EXPECT_TRUE(board_->pathActive);
    EXPECT_TRUE(board_->inputLatch);
}

TEST_F(PathEditTest, StartWhileDrawingAsksForThePauseAndKeepsThePath)
{
    drawPath(2, 2, {button::right, button::down});
    EXPECT_EQ(frame({button::start}), BoardInput::Paused);
    EXPECT_TRUE(heard.empty());
    // The pause sets the latch, so a B still down on return cannot commit the path.
    EXPECT_TRUE(board_->inputLatch);
    EXPECT_EQ(board_->steps, 2);
    // Back from the pause, the B that closed it does nothing until released.
    EXPECT_EQ(frame({button::b}), BoardInput::Nothing);
    EXPECT_EQ(board_->steps, 2);
    frame({});
    EXPECT_EQ(frame({button::right}), BoardInput::Nothing);
    EXPECT_EQ(board_->steps, 3);
}

TEST_F(PathEditTest, PressesTowardsTheOutsideDoNothing)
{
    struct Case { int x, y, button; };
    const Case cases[] = {{3, 0, button::up}, {0, 3, button::left}, {3, 5, button::down}, {6, 3, button::right}};
    for (const Case& c : cases) {
        for (bool active : {false, true}) {
            clearPath(board_);
            // With the flag set this is an active path without nodes: a move refused at the edge
            // must not leave one behind.
            board_->pathActive = active;
            putCursor(c.x, c.y);
            frame({});
            frame({c.button});
            EXPECT_EQ(board_->cursorX, c.x);
            EXPECT_EQ(board_->cursorY, c.y);
            EXPECT_EQ(board_->steps, 0);
            EXPECT_EQ(board_->moveDelay, 0);
            EXPECT_TRUE(heard.empty()) << "button " << c.button << " from " << c.x << ", " << c.y;
        }
    }
}

TEST_F(PathEditTest, SteppingBackWalksThePathBackToAnEmptyActivePath)
{
    drawPath(1, 4, {button::up, button::up, button::right});
    ASSERT_EQ(board_->steps, 3);
    // The nodes are (1, 4), (1, 3), (1, 2) and the cursor is on (2, 2). A move onto the last node
    // takes it off, so left, down, down removes them from the end.
    const int back[] = {button::left, button::down, button::down};
    for (int k = 0; k < 3; ++k) {
        frame({back[k]});
        EXPECT_EQ(heard, Names{"selector"});
        EXPECT_EQ(board_->moveDelay, 4);
        EXPECT_EQ(board_->steps, 2 - k);
        frame({});
    }
    EXPECT_EQ(board_->path, nullptr);
    EXPECT_TRUE(board_->pathActive);
    EXPECT_EQ(board_->cursorX, 1);
    EXPECT_EQ(board_->cursorY, 4);
}

TEST_F(PathEditTest, TwoDirectionsTogetherMoveTwiceInTheOrderUpLeftDownRight)
{
    // From (3, 3) with an active path: the first move leaves a start marker on
    // (3, 3), the second leaves the cell between with a corner.
    struct Case { std::initializer_list<int> held; int betweenX, betweenY, endX, endY, startMarker, corner; };
    // In the first case up lays (3, 3) with marker 0 and moves to (3, 2); left then lays (3, 2),
    // which joins below with left, marker 5. The delay set by the first move does not hold back
    // the second one in the same frame.
    const Case cases[] = {
        {{button::up, button::left}, 3, 2, 2, 2, 0, 5},
        {{button::left, button::down}, 2, 3, 2, 4, 1, 4},
        {{button::down, button::right}, 3, 4, 4, 4, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << *c.held.begin() << " and " << *(c.held.begin() + 1));
        clearPath(board_);
        board_->pathActive = false;
        drawPath(3, 3, {});
        frame(c.held);
        EXPECT_EQ(heard, (Names{"selector", "selector"}));
        EXPECT_EQ(board_->cursorX, c.endX);
        EXPECT_EQ(board_->cursorY, c.endY);
        ASSERT_EQ(board_->steps, 2);
        EXPECT_EQ(node(1)->x, 3);
        EXPECT_EQ(node(1)->y, 3);
        EXPECT_EQ(node(1)->marker, c.startMarker);
        EXPECT_EQ(node(2)->x, c.betweenX);
        EXPECT_EQ(node(2)->y, c.betweenY);
        EXPECT_EQ(node(2)->marker, c.corner);
    }
}

TEST_F(PathEditTest, UpAndDownTogetherStepOutAndStraightBack)
{
    drawPath(4, 4, {button::right});
    ASSERT_EQ(board_->steps, 1);
    // Up lays a node on (5, 4) and goes to (5, 3); down then lands on that last node and takes it
    // off, so both moves sound but the path is as before.
    frame({button::up, button::down});
    EXPECT_EQ(heard, (Names{"selector", "selector"}));
    EXPECT_EQ(board_->cursorX, 5);
    EXPECT_EQ(board_->cursorY, 4);
    EXPECT_EQ(board_->steps, 1);
    EXPECT_FALSE(board_->columns[5][3].onPath);
}

// Keys tapped faster than frames, as a player's fast fingers or xdotool do: every
// tap moves the cursor, in the order tapped.
TEST_F(PathEditTest, EveryKeyTapOfABurstMovesTheCursorInOrder)
{
    struct Case {
        const char* name;
        std::vector<std::vector<SDLKey>> tapsBeforePoll; // the keys tapped before each poll
        int x, y;                                        // where the cursor ends
    };
    const Case cases[] = {
        {"three taps within one frame", {{SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT}}, 4, 1},
        {"four taps, one in each frame", {{SDLK_RIGHT}, {SDLK_RIGHT}, {SDLK_RIGHT}, {SDLK_RIGHT}}, 5, 1},
        {"three keys within one frame", {{SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT}}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putCursor(1, 1);
        frame({});
        // Keys go down and up between two polls, so pollButtons has to spread them over later
        // frames. Twelve frames leave a press and a release for each of up to four taps, 4 * 2 =
        // 8.
        for (int f = 0; f < 12; ++f) {
            if (f < static_cast<int>(c.tapsBeforePoll.size()))
                for (SDLKey key : c.tapsBeforePoll[f]) {
                    pushKey(key, true);
                    pushKey(key, false);
                }
            pollButtons();
            handleBoardInput(board_);
        }
        EXPECT_EQ(board_->cursorX, c.x);
        EXPECT_EQ(board_->cursorY, c.y);
    }
}
