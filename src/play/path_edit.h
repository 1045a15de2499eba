#pragma once
// The cursor and the path the player draws with it, frame by frame.
#include <cstdint>

#include "play/board.h"

enum class Direction { Up, Left, Down, Right };

// One frame of cursor movement and path editing: 0 nothing, 1 committed, 2 pause.
int32_t handleBoardInput(Board* board);
void appendPathNode(Board* board, Direction direction);
