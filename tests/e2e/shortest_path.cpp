#include "shortest_path.h"

#include <gtest/gtest.h>

#include "solver.h"

std::vector<Point> shortestPath(const PuzzleRecord& record)
{
    const SolveResult result = solvePuzzle(record);
    EXPECT_TRUE(result.solved && result.proven) << "the solver found no proven shortest path";
    std::vector<Point> path;
    for (const GridPoint& p : result.path)
        path.push_back(Point{p.x, p.y});
    return path;
}
