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
constexpr int firstShownArea = 21;
// Padding: rows and columns with no tile any shortest solution flips (a
// finished row the path crosses aside). A board of more inner cells than
// `paddedBoardArea` has none; one of at most that many may leave one line
// aside, and the tiniest boards, up to `tinyBoardArea`, any: there the lines
// the path leaves hold the other colour of each row, the lesson itself.
constexpr int tinyBoardArea = 8;
constexpr int paddedBoardArea = 20;
// A gate is at least this much harder than each of the two before it,
// by factor and by amount; the puzzle after it at most `dipFactor` of it.
constexpr double gateFactor = 1.1;
constexpr double gateMargin = 1.0;
constexpr double dipFactor = 0.9;
// The finale: the last puzzles, each combining at least `finaleIdeas` ideas;
// the last the hardest of all.
constexpr int finaleCount = 3;
constexpr int finaleIdeas = 5;
// Every idea is taught by this puzzle.
constexpr int allTaughtBy = 42;
// No walls: from one puzzle to the next the difficulty rises by at most
// `difficultyStep` plus `stepShare` of the puzzle before, the luck bits by at
// most `luckStep` plus that share of the bits before, and the board by at
// most `areaStep` inner cells. A dip may be deep; the climb out of it is
// bounded step by step all the same.
constexpr double difficultyStep = 6.0;
constexpr double luckStep = 3.0;
constexpr double stepShare = 0.1;
constexpr int areaStep = 10;
inline double riseAllowed(double before, double step) { return step + stepShare * before; }

bool hasPadding(const PuzzleFigures& f);

// The problems of the offered puzzles, figures in play order; with their
// purpose lines (one a puzzle, set_purpose.h) those are checked too.
std::vector<SetProblem> checkSetRules(const std::vector<PuzzleFigures>& offered,
                                      const std::vector<std::string>& purposes = {});

// Average difficulty of each block of `size` (ten by default).
std::vector<double> blockAverages(const std::vector<PuzzleFigures>& offered, size_t size = 10);
