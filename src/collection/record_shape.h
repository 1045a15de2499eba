#pragma once
// What makes a stored puzzle record sane, whatever file it came from.
#include <string>
#include <vector>

#include "play/puzzle_record.h"

// Problems with a record's shape: dimensions outside 1..19 x 1..14, a frame
// ring cell that is not 2, an inner cell that is neither 0 nor 1, a negative
// RECORD or SCORE. One line per kind of problem, without the record's name.
std::vector<std::string> recordShapeProblems(const PuzzleRecord& record);
