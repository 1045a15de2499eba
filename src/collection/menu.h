#pragma once
// The puzzle menu: the carousel the player picks a puzzle from, and its picture.
#include "collection/collection.h"

// One frame of the puzzle menu; false when the player leaves the game.
bool menuStep(PuzzleCollection& collection);
void drawMenu(PuzzleCollection& collection);
