#pragma once
// The play screen: the states of an attempt at one puzzle and the step that runs them.
#include <cstdint>

#include "play/board.h"

enum PlayState : int32_t {
    Editing = 0,
    Flipping = 1,
    CheckingRows = 2,
    FailedDialog = 3,
    PauseDialog = 4,
    Resetting = 5,
    WellDone = 6,
};

// What a step of the play screen ends in.
enum class PlayOutcome { GoOn, Solved, Leave };

// One step of the play screen.
PlayOutcome playStep(Board* board);
void drawStepCounter(Board* board);

// What "WELL DONE!" writes into the puzzle's record: solved, and the step
// counts lowered to this solve's.
void recordSolve(Board* board);
// Whether the puzzle is solved although the play screen has not said so yet:
// a committed path that clears every row, still being played, or the
// "WELL DONE!" that is due.
bool solveIsKnown(const Board* board);
