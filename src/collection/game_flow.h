#pragma once
// The game's flow from frame to frame: the menu, then a puzzle, then the menu again.
#include "collection/collection.h"

// One main-loop step of the game flow; false when the player leaves the game.
bool gameFlowStep(PuzzleCollection& collection);

// The game is being left (a close, a quit signal, X held): a solve whose
// verdict is already known is recorded and saved first, as the steps it cuts
// short would have done.
void keepSolveBeforeLeaving(PuzzleCollection& collection);

// The StartPuzzle step: a random backdrop, then a Board for the selected
// record, owned by the collection until tearDownBoard.
void setUpBoard(PuzzleCollection& collection);
// The LeavePuzzle step: releases the Board and puts the menu backdrop back.
void tearDownBoard(PuzzleCollection& collection);
