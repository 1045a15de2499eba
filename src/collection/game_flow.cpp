#include "collection/game_flow.h"

#include "collection/menu.h"
#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "play/board.h"
#include "play/play_screen.h"

void setUpBoard(PuzzleCollection& collection)
{
    backdropIndex = randomRange(1, 7);
    collection.board = createBoard(&collection.records[collection.selected]);
    collection.state = Playing;
}

void tearDownBoard(PuzzleCollection& collection)
{
    // The B that closed the last dialog must not pick the next puzzle straight away.
    collection.waitForBRelease = true;
    destroyBoard(collection.board);
    collection.board = nullptr;
    blitCentered(backdropImages[0], canvas, 160, 120);
    collection.state = Menu;
}

bool gameFlowStep(PuzzleCollection& collection)
{
    switch (collection.state) {
    case Menu:
        return menuStep(collection);
    case StartPuzzle:
        // The frame shows the canvas as the menu left it; the board shows from the next one.
        setUpBoard(collection);
        return true;
    case Playing:
        switch (playStep(collection.board)) {
        case PlayOutcome::Solved: collection.state = Solved; break;
        case PlayOutcome::Leave: collection.state = LeavePuzzle; break;
        case PlayOutcome::GoOn: break;
        }
        return true;
    case Solved:
        // Written while "WELL DONE!" is still on the display; the menu follows at once.
        saveCollection(collection);
        collection.solvedCount = countSolved(collection);
        tearDownBoard(collection);
        return true;
    case LeavePuzzle:
        tearDownBoard(collection);
        return true;
    }
    return true;
}

void keepSolveBeforeLeaving(PuzzleCollection& collection)
{
    if (collection.state == Playing && collection.board && solveIsKnown(collection.board)) {
        recordSolve(collection.board);
        collection.state = Solved;
    }
    if (collection.state == Solved) {
        saveCollection(collection);
        collection.solvedCount = countSolved(collection);
        collection.state = LeavePuzzle; // saved once, whatever ends the game next
    }
}
