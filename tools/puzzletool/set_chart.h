#pragma once
// The curve of the offered set as a PNG chart: difficulty, par and shortest
// solutions per puzzle, drawn from the measured figures.
#include <vector>

#include "difficulty.h"

// Writes the chart; false when the file cannot be written.
bool writeSetChart(const char* path, const std::vector<PuzzleFigures>& offered);
