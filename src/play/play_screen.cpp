// The play screen: one frame of editing, a dialog or the closing message per
// call, drawn over the canvas the main loop has already put on the screen.
#include "play/play_screen.h"

#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "gfx/text.h"
#include "play/board_draw.h"
#include "play/path_edit.h"
#include "play/row_clear.h"
#include "shell/buttons.h"
#include "shell/system.h"

void drawStepCounter(Board* board)
{
    const PuzzleRecord& puzzle = *board->puzzle;
    // While a path is drawn the cell under the cursor counts: it becomes the
    // last node when the path is committed.
    const uint32_t adjust = board->pathActive && board->playState == Editing ? 1 : 0;
    const uint32_t steps = static_cast<uint32_t>(board->steps);
    // A record read from a damaged file may hold any number: wrap, never overflow.
    const uint32_t value = puzzle.solved == 0
                               ? steps + adjust
                               : static_cast<uint32_t>(puzzle.record) - steps - adjust;
    drawNumber(font1, 300, 230, TextAlign::Centre, static_cast<int32_t>(value));
}

static void drawPathMarkers(Board* board)
{
    for (const PathNode* node = board->path; node; node = node->next)
        if (node->marker >= 0 && node->marker < 10)
            drawCentered(markerImages[node->marker], cellCentreX(board, node->x), cellCentreY(board, node->y));
}

// The idle cursor cycles through its eight images, two frames each; the path
// cursor rests on its first image and plays the other five once every 30 frames.
static void animateAndDrawCursor(Board* board)
{
    int32_t& f = board->cursorFrame;
    SDL_Surface* image = nullptr;
    if (!board->pathActive) {
        if (frameCounter % 2 == 0)
            f = f <= 6 ? f + 1 : 0;
        if (f >= 0 && f < 8)
            image = selector1Frames[f];
    } else {
        if (f == 0) {
            if (frameCounter % 30 == 0)
                f = 1;
        } else if (frameCounter % 2 == 0) {
            f = f > 4 ? 0 : f + 1;
        }
        if (f >= 0 && f < 6)
            image = selector2Frames[f];
    }
    if (image)
        drawCentered(image, cellCentreX(board, board->cursorX), cellCentreY(board, board->cursorY));
}

static PlayOutcome runEditing(Board* board)
{
    const BoardInput input = handleBoardInput(board);
    if (input == BoardInput::Committed)
        board->playState = Flipping;
    else if (input == BoardInput::Paused)
        board->playState = PauseDialog;
    if (board->pathActive)
        drawPathMarkers(board);
    animateAndDrawCursor(board);
    drawStepCounter(board);
    return PlayOutcome::GoOn;
}

// Both dialogs: up and down pick a line by the held level, B takes it once per
// press. The upper line always leads back into play, the lower one out of it.
static PlayOutcome runDialog(Board* board, const char* upperLine, PlayState upperState, const char* lowerLine)
{
    drawStepCounter(board);
    if (buttons.up && board->dialogChoice == 1)
        board->dialogChoice = 0;
    if (buttons.down && board->dialogChoice == 0)
        board->dialogChoice = 1;
    if (buttons.b) {
        if (!board->inputLatch) {
            board->inputLatch = true;
            if (board->dialogChoice == 0)
                board->playState = upperState;
            else if (board->dialogChoice == 1)
                return PlayOutcome::Leave;
        }
    } else {
        board->inputLatch = false;
    }
    drawCentered(questionImage, 160, 120);
    drawText(board->dialogChoice == 0 ? font2 : font1, 160, 115, TextAlign::Centre, upperLine);
    drawText(board->dialogChoice == 1 ? font2 : font1, 160, 125, TextAlign::Centre, lowerLine);
    return PlayOutcome::GoOn;
}

// After "RETRY": the cell the commit added leaves the path, and the colours of
// the failed attempt give way to those of the record.
static void runResetting(Board* board)
{
    removeLastPathNode(board);
    board->playState = Editing;
    const int width = boardWidth(board);
    const int height = boardHeight(board);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            board->columns[x][y].colour = recordCell(*board->puzzle, x, y);
    drawBoard(board);
    drawStepCounter(board);
}

// 0 in score or record means no value yet; otherwise the smaller one stays.
static void keepBest(int32_t& best, int32_t steps)
{
    if (best == 0 || best > steps)
        best = steps;
}

void recordSolve(Board* board)
{
    PuzzleRecord& puzzle = *board->puzzle;
    puzzle.solved = 1;
    keepBest(puzzle.score, board->steps);
    keepBest(puzzle.record, board->steps);
}

bool solveIsKnown(const Board* board)
{
    if (board->playState == WellDone)
        return true;
    return (board->playState == Flipping || board->playState == CheckingRows) && commitClearsEveryRow(board);
}

static PlayOutcome runWellDone(Board* board)
{
    drawText(font1, 160, 115, TextAlign::Centre, "WELL DONE!");
    drawText(font1, 160, 125, TextAlign::Centre, "-SAVING-");
    recordSolve(board);
    return PlayOutcome::Solved;
}

PlayOutcome playStep(Board* board)
{
    switch (board->playState) {
    case Editing:
        return runEditing(board);
    case Flipping:
        runFlipping(board);
        runCheckingRows(board);
        return PlayOutcome::GoOn;
    case CheckingRows:
        runCheckingRows(board);
        return PlayOutcome::GoOn;
    case FailedDialog:
        return runDialog(board, "RETRY", Resetting, "GIVE UP");
    case PauseDialog:
        return runDialog(board, "CONTINUE PUZZLE", Editing, "QUIT TO MENU");
    case Resetting:
        runResetting(board);
        return PlayOutcome::GoOn;
    case WellDone:
        return runWellDone(board);
    default:
        return PlayOutcome::GoOn;
    }
}
