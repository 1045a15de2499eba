#include "difficulty.h"

#include <cmath>
#include <cstdio>

#include "solver.h"

namespace {

constexpr long long solutionCountCap = 999;

// The ordering number of the set. Each term stands for something a player
// feels: the par is the work of drawing; the board's area is how much there
// is to read; a row that must flip its larger colour defeats the obvious
// "flip the minority" reading and weighs most; a detour over the frame is the
// other trick; few shortest solutions leave no slack; and the solver's
// effort grows with the number of plausible dead ends. The weights were
// chosen so that one trick is worth about a step up of a board size.
double difficultyScore(const PuzzleFigures& f)
{
    const double area = f.innerWidth * f.innerHeight;
    double score = f.par + 0.15 * area;
    score += 6.0 * f.majorityRows;
    if (f.frameCells > 0)
        score += 4.0 + 0.3 * f.frameCells;
    score += 4.0 / std::sqrt(static_cast<double>(f.solutions > 0 ? f.solutions : 1));
    score += 0.5 * std::log2(1.0 + static_cast<double>(f.nodes));
    return score;
}

} // namespace

PuzzleFigures measurePuzzle(const PuzzleRecord& record, long long maxNodes)
{
    PuzzleFigures f;
    f.innerWidth = recordWidth(record) - 2;
    f.innerHeight = recordHeight(record) - 2;
    const SolveResult r = solvePuzzle(record, maxNodes);
    f.nodes = r.nodes;
    if (!r.solved || !r.proven)
        return f;
    f.par = r.steps;

    int minMajority = 1 << 30;
    int minFrame = 1 << 30;
    const int height = recordHeight(record);
    const int width = recordWidth(record);
    const Enumeration e = enumerateShortestPaths(record, r.steps, maxNodes, solutionCountCap, [&](const ShortestPath& p) {
        int majority = 0;
        for (int y = 1; y <= height - 2; ++y) {
            int black = 0;
            for (int x = 1; x <= width - 2; ++x)
                black += recordCell(record, x, y) == 0 ? 1 : 0;
            const int white = width - 2 - black;
            const bool flipsBlack = (p.flipsBlack >> (y - 1)) & 1u;
            if ((flipsBlack ? black : white) > (flipsBlack ? white : black))
                ++majority;
        }
        if (majority < minMajority)
            minMajority = majority;
        if (p.frameCells < minFrame)
            minFrame = p.frameCells;
    });
    f.proven = true;
    f.solutions = e.count;
    f.solutionsCounted = e.complete;
    f.majorityRows = e.count > 0 ? minMajority : 0;
    f.frameCells = e.count > 0 ? minFrame : 0;
    f.difficulty = difficultyScore(f);
    return f;
}

std::string describeFigures(const PuzzleFigures& f)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "inner %dx%d, par %d, majority rows %d, frame cells %d, shortest solutions %s%lld, nodes %lld, difficulty %.1f",
                  f.innerWidth, f.innerHeight, f.par, f.majorityRows, f.frameCells, f.solutionsCounted ? "" : ">=",
                  f.solutions, f.nodes, f.difficulty);
    return buf;
}
