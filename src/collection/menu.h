#pragma once
#include "collection/collection.h"

// One frame of the puzzle menu; false when the player leaves the game.
bool menuStep(PuzzleCollection& collection);
void drawMenu(PuzzleCollection& collection);
