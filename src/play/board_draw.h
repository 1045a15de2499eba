#pragma once
#include "play/board.h"

// Recomposes the board's still picture on the canvas.
void drawBoard(Board* board);
