#pragma once
// The board's still picture, recomposed on the canvas from the board's state.
#include "play/board.h"

// Recomposes the board's still picture on the canvas.
void drawBoard(Board* board);
