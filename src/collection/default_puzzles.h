#pragma once
// The shipped "puzzles.dat", built into the program so that a missing or short
// file still gives a playable game.
#include "play/puzzle_record.h"

extern const unsigned char defaultPuzzleFile[puzzleFileSize];
