#pragma once
// The two rules that decide a puzzle, without their animation: the colour a
// committed path leaves on a cell, and the test of an inner row. The play
// screen animates them; the puzzle tool proves and measures puzzles with them,
// so the two can never disagree on what solves a board.
#include <cstdint>

#include "play/board.h"

// A committed path turns black into white and white into black; a frame piece,
// a cleared cell and any other value stay as they are.
constexpr int32_t flippedColour(int32_t colour)
{
    return colour == black ? white : colour == white ? black : colour;
}

// Whether inner row y is uniform: its inner cells, x = 1 .. width - 2, all hold
// the same colour value, whatever it is. A row with at most one inner cell
// always is. `colourAt(x, y)` reads a cell of whatever grid holds the colours;
// it is only asked for inner cells.
template <typename ColourAt>
bool innerRowUniform(int width, int y, ColourAt colourAt)
{
    if (width <= 3)
        return true;
    const int32_t first = colourAt(1, y);
    for (int x = 2; x <= width - 2; ++x)
        if (colourAt(x, y) != first)
            return false;
    return true;
}

// The verdict: the puzzle is solved when every inner row, y = 1 .. height - 2,
// was uniform and so cleared. A board one row high has no inner row and still
// cannot be solved: there height - 2 is -1.
constexpr bool everyRowCleared(int clearedRows, int height) { return clearedRows == height - 2; }

// The verdict without the sweeps: whether the colours `colourAt` reads leave
// every inner row uniform.
template <typename ColourAt>
bool everyInnerRowUniform(int width, int height, ColourAt colourAt)
{
    int uniformRows = 0;
    for (int y = 1; y <= height - 2; ++y) {
        if (!innerRowUniform(width, y, colourAt))
            return false;
        uniformRows += 1;
    }
    return everyRowCleared(uniformRows, height);
}
