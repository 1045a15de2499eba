// The exact solver against brute force over every simple path, on boards
// small enough to enumerate: hand-made boards for the cases that matter and
// a seeded random set of colourings.
#include <gtest/gtest.h>

#include <string>

#include "board_rules.h"
#include "brute_force.h"
#include "generator.h"
#include "puzzle_text.h"
#include "solver.h"
#include "text_board.h"

namespace {

long long countShortest(const PuzzleRecord& r, int steps)
{
    return enumerateShortestPaths(r, steps, 0, 0, [](const ShortestPath&) {}).count;
}

// Everything the solver claims, compared with brute force.
void expectMatchesBruteForce(const PuzzleRecord& r, const std::string& name)
{
    SCOPED_TRACE(name + "\n" + formatBoard(r));
    const BruteForceResult truth = bruteForceSolve(r);
    const SolveResult s = solvePuzzle(r);
    ASSERT_TRUE(s.proven);
    ASSERT_EQ(s.solved, truth.steps > 0);
    if (!s.solved)
        return;
    EXPECT_EQ(s.steps, truth.steps);
    EXPECT_EQ(static_cast<int>(s.path.size()), s.steps);
    EXPECT_TRUE(pathSolves(r, s.path));
    if (!allRowsUniform(r)) {
        EXPECT_EQ(countShortest(r, s.steps), truth.shortestCount);
    }
}

struct Case {
    const char* name;
    const char* rows;
    int par;
};

const Case cases[] = {
    {"one row, one cell of the minority", "+++++\n+X..+\n+++++\n", 1},
    {"already solved: one frame cell", "+++++\n+XXX+\n+...+\n+++++\n", 1},
    {"the first board size", "+++++\n+X.X+\n+..X+\n+++++\n", 3},
    {"majority beats a detour", "+++++++\n+X...X+\n+.....+\n+++++++\n", 3},
    {"detour over the frame", "+++++\n+X..+\n+...+\n+X..+\n+++++\n", 5},
};

TEST(Solver, HandMadeBoardsMatchBruteForce)
{
    for (const Case& c : cases) {
        const PuzzleRecord r = board(c.rows);
        expectMatchesBruteForce(r, c.name);
        const SolveResult s = solvePuzzle(r);
        EXPECT_EQ(s.steps, c.par) << c.name;
    }
}

TEST(Solver, RandomSmallBoardsMatchBruteForce)
{
    Random random{2024};
    const int sizes[][2] = {{4, 3}, {5, 3}, {6, 3}, {4, 4}, {5, 4}, {4, 5}, {6, 4}, {4, 6}, {5, 5}};
    for (const auto& size : sizes) {
        for (int i = 0; i < 30; ++i) {
            PuzzleRecord r{};
            r.width = size[0];
            r.height = size[1];
            for (int x = 0; x < r.width; ++x)
                for (int y = 0; y < r.height; ++y)
                    recordCell(r, x, y) = onFrameRing(r.width, r.height, x, y) ? 2 : randomBelow(random, 2);
            expectMatchesBruteForce(r, std::to_string(size[0]) + "x" + std::to_string(size[1]) + " #" +
                                           std::to_string(i));
        }
    }
}

// Without an inner cell no path changes anything and the game's verdict alone
// decides: a board one row high is never solved, every other one already is.
TEST(Solver, BoardsWithoutInnerCellsTakeTheGamesVerdict)
{
    struct Case {
        int width;
        int height;
        bool solved;
    };
    for (const Case& c : {Case{5, 1, false}, Case{1, 1, false}, Case{5, 2, true}, Case{2, 4, true}, Case{1, 5, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        PuzzleRecord r{};
        r.width = c.width;
        r.height = c.height;
        for (int x = 0; x < r.width; ++x)
            for (int y = 0; y < r.height; ++y)
                recordCell(r, x, y) = 2;
        EXPECT_EQ(allRowsUniform(r), c.solved);
        const SolveResult s = solvePuzzle(r);
        EXPECT_TRUE(s.proven);
        EXPECT_EQ(s.solved, c.solved);
        if (s.solved) {
            EXPECT_EQ(s.steps, 1);
            EXPECT_TRUE(pathSolves(r, s.path));
        }
        EXPECT_EQ(countShortest(r, 1), 0); // nothing to tell apart
    }
}

TEST(Solver, NodeBoundStopsTheSearchWithoutClaimingProof)
{
    const PuzzleRecord r = board("+++++\n+X..+\n+...+\n+X..+\n+++++\n");
    const SolveResult s = solvePuzzle(r, 2);
    EXPECT_FALSE(s.proven);
    EXPECT_FALSE(s.solved);
    EXPECT_LE(s.nodes, 2);
}

} // namespace
