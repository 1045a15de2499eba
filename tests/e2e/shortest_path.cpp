/*
 * Solves the record afresh on each call; a failed expectation still returns the solver's path.
 */
#include "shortest_path.h"

#include <gtest/gtest.h>

#include "solver.h"

std::vector<GridPoint> shortestPath(const PuzzleRecord& record)
{
    const SolveResult result = solvePuzzle(record);
    EXPECT_TRUE(result.solved && result.proven) << "the solver found no proven shortest path";
    return result.path;
}
