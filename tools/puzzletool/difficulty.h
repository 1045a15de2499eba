#pragma once
// The figures that say how hard a puzzle is, measured by the exact solver,
// and the one number the puzzle set is ordered by.
#include <string>

#include "collection/puzzle_record.h"

struct PuzzleFigures {
    bool proven = false;       // par and every figure below are exact
    int par = 0;               // shortest solution, in steps
    int innerWidth = 0;
    int innerHeight = 0;
    int majorityRows = 0;      // fewest rows flipping their larger colour, over the shortest solutions
    int frameCells = 0;        // fewest frame cells, over the shortest solutions
    long long solutions = 0;   // shortest solutions (each drawn path and its reverse once)
    bool solutionsCounted = false; // false: `solutions` is a lower bound
    long long nodes = 0;       // search nodes of the proof
    double difficulty = 0;     // see difficultyScore
};

// Solves the puzzle and measures it. `maxNodes` bounds the proof and, again,
// the count of shortest solutions (0: no bound).
PuzzleFigures measurePuzzle(const PuzzleRecord& record, long long maxNodes);

// The figures as one line of text, e.g. for a comment above a puzzle.
std::string describeFigures(const PuzzleFigures& f);
