#include "collection/game_flow.h"

#include "collection/menu.h"
#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "play/board.h"
#include "play/play_screen.h"

static void leavePuzzle(PuzzleCollection& collection)
{
    // The B that closed the puzzle must not start the next one.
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
        backdropIndex = randomRange(1, 7);
        collection.board = createBoard(&collection.records[collection.selected]);
        collection.state = Playing;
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
        leavePuzzle(collection);
        return true;
    case LeavePuzzle:
        leavePuzzle(collection);
        return true;
    }
    return true;
}
