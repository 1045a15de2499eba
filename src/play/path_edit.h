#pragma once
// The cursor and the path the player draws with it, frame by frame.
#include <cstdint>

#include "play/board.h"

enum class Direction { Up, Left, Down, Right };

// What a frame of editing asked of the play screen.
enum class BoardInput { Nothing, Committed, Paused };

// One frame of cursor movement and path editing.
BoardInput handleBoardInput(Board* board);
void appendPathNode(Board* board, Direction direction);
