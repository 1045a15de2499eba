#pragma once
#include "collection/collection.h"

// One main-loop step of the game flow; false when the player leaves the game.
bool gameFlowStep(PuzzleCollection& collection);
