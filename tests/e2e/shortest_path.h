#pragma once
// A proven shortest solving path of a shipped puzzle, from the puzzle tool's solver.
#include <vector>

#include "play/puzzle_record.h"
#include "grid_point.h"

// Fails the current test when the solver finds no path or cannot prove it shortest.
std::vector<GridPoint> shortestPath(const PuzzleRecord& record);
