#pragma once
// A board for the puzzle tool's tests, from rows in the puzzle text format
// ("puzzle 1 par 0" and its header lines are added); fails the current test
// when the rows do not parse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle_text.h"

inline PuzzleRecord board(const std::string& rows)
{
    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> p = parsePuzzleText("puzzle 1 par 0\n" + rows, problems);
    EXPECT_TRUE(problems.empty());
    return p.at(0).record;
}
