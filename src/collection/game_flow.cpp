#include "collection/game_flow.h"

#include "collection/menu.h"
#include "play/board.h"
#include "play/play_screen.h"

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
        case 1: collection.state = Solved; break;
        case 2: collection.state = LeavePuzzle; break;
        default: break;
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
