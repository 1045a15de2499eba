#pragma once
// The game's rules (play/rules.h) applied to a record's board, the form the
// tool needs them in: does a path, committed on it, solve the puzzle?
#include <vector>

#include "play/puzzle_record.h"
#include "grid_point.h"

// Whether (x, y) lies on the frame ring of a width x height board.
inline bool onFrameRing(int width, int height, int x, int y)
{
    return x == 0 || y == 0 || x == width - 1 || y == height - 1;
}

// Whether the record's board is solved as it stands: every inner row already
// of one colour (so never on a board one row high, which has none).
bool allRowsUniform(const PuzzleRecord& record);

// Whether `path` is a walk the path editor could draw: every cell on the board,
// each next to the one before, no cell twice, at least one cell.
bool isDrawablePath(const PuzzleRecord& record, const std::vector<GridPoint>& path);

// Whether committing `path` solves the puzzle: the path is drawable and, with
// every black and white cell on it flipped, every inner row is uniform.
bool pathSolves(const PuzzleRecord& record, const std::vector<GridPoint>& path);
