#pragma once
// What follows a committed path: its colours turning over, then the rows tested and swept.
#include "play/board.h"

// The colour change of the committed path, with its animation (many frames).
void runFlipping(Board* board);
// The row test, the sweeps of the uniform rows and the verdict (many frames).
void runCheckingRows(Board* board);
// Whether the committed path clears every inner row: the verdict that the
// colour change and the row test will reach, known without playing them.
bool commitClearsEveryRow(const Board* board);
