#pragma once
// What makes the offered puzzles a designed set rather than a heap of valid
// boards: the first one teaches the move, ideas arrive one at a time on small
// boards, nothing repeats, nothing is a walk, and the curve rises with every
// gate an exam. docs/puzzles.md lists the rules with their reasons.
#include <string>
#include <vector>

#include "difficulty.h"

struct SetProblem {
    int puzzle;          // from 1
    std::string message; // the rule it breaks, e.g. "has 34 shortest solutions; ..."
};

// Inner cells above which a board counts as large (more shortest solutions
// are allowed) and above which it must combine two ideas.
constexpr int largeBoardArea = 60;
constexpr int comboBoardArea = 12 * 10;
// Shortest solutions allowed beyond the first ten puzzles.
constexpr long long maxSolutions = 20;
constexpr long long maxSolutionsLarge = 50;
// Inner cells of the board on which an idea is first shown.
constexpr int firstShownArea = 20;
// A board of more inner cells must use its size: the flipped tiles leave at
// most a quarter of its columns and of its rows aside.
constexpr int usedBoardArea = 20;

// Columns and rows the flipped tiles leave aside, and how many may be.
int spareColumns(const PuzzleFigures& f);
int spareRows(const PuzzleFigures& f);
bool sizeUsed(const PuzzleFigures& f);

// The problems of the offered puzzles, figures in play order.
std::vector<SetProblem> checkSetRules(const std::vector<PuzzleFigures>& offered);

// Average difficulty of each block of ten.
std::vector<double> blockAverages(const std::vector<PuzzleFigures>& offered);
