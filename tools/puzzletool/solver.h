#pragma once
// The exact solver: a shortest path that solves a puzzle, with a proof that no
// shorter one exists. The reasoning is in solver.cpp.
#include <cstdint>
#include <functional>
#include <vector>

#include "board_rules.h"
#include "play/puzzle_record.h"

struct SolveResult {
    bool solved = false;   // a solving path was found
    bool proven = false;   // the search ran to its end: `steps` is the optimum,
                           // or, with `solved` false, no solving path exists
    int steps = 0;         // cells in `path`
    std::vector<GridPoint> path;
    long long nodes = 0;   // search nodes visited, the measure of effort
};

// Asked now and then during every search (every 65536 nodes) with the nodes
// it has visited; returning false stops that search as its node bound does.
// Unset (the default) nothing is asked. The designer's worker reports its
// progress through it. Defined in solver_progress.cpp.
extern bool (*solverProgress)(long long nodes);

// The search's shortcuts. Each only skips work whose outcome is already
// known, so no answer depends on them: the same par, the same first path,
// the same shortest solutions in the same order; only the nodes differ. The
// tests compare the solver with them and without them; every other caller
// takes the defaults.
struct SolverShortcuts {
    bool table = true;       // the table of failed subtrees (and a choice's known next length)
    int tableBits = 0;       // 0: the table grows with the work; otherwise fixed at 2^tableBits entries
    bool ringBound = true;   // the bound from frame runs along the ring (else the plain count of runs)
    bool parityBound = true; // the chessboard bound
    bool keepParts = true;   // components taken over from the parent node (else counted anew)
    bool forcedMoves = true; // a move the next node's dead-end cut would leave alone is the only one tried
};

// Finds a shortest solving path. `maxNodes` bounds the effort (0: no bound);
// a search stopped by it reports `proven` false and the best path it had.
SolveResult solvePuzzle(const PuzzleRecord& record, long long maxNodes = 0);
SolveResult solvePuzzle(const PuzzleRecord& record, long long maxNodes, const SolverShortcuts& shortcuts);

// One shortest solution as the enumeration reports it.
struct ShortestPath {
    const std::vector<GridPoint>& path;
    uint32_t flipsBlack;   // bit r: inner row r + 1 flips its black cells (else its white ones)
    int frameCells;        // frame cells on the path
};

struct Enumeration {
    long long count = 0;   // solutions of the given length, each drawn path and its
                           // reverse counted once
    bool complete = false; // every one was seen (neither bound was hit)
    long long nodes = 0;
    int plausibleChoices = 0; // row choices whose flipped cells pass the local cuts and
                              // could be joined within `steps` by their lower bound
};

// Calls `visit` for every solving path of exactly `steps` cells, where `steps`
// is the proven optimum from solvePuzzle. Stops after `maxCount` paths or
// `maxNodes` search nodes (0: no bound).
Enumeration enumerateShortestPaths(const PuzzleRecord& record, int steps, long long maxNodes,
                                   long long maxCount,
                                   const std::function<void(const ShortestPath&)>& visit);
Enumeration enumerateShortestPaths(const PuzzleRecord& record, int steps, long long maxNodes,
                                   long long maxCount,
                                   const std::function<void(const ShortestPath&)>& visit,
                                   const SolverShortcuts& shortcuts);
