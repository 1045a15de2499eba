// The exact solver against brute force over every simple path, on boards
// small enough to enumerate: hand-made boards for the cases that matter and
// a seeded random set of colourings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board_rules.h"
#include "brute_force.h"
#include "generator.h"
#include "puzzle_text.h"
#include "solver.h"
#include "text_board.h"

namespace {

// The callback ignores each path; only the total is wanted.
long long countShortest(const PuzzleRecord& r, int steps)
{
    return enumerateShortestPaths(r, steps, 0, 0, [](const ShortestPath&) {}).count;
}

// Everything the solver claims, compared with brute force.
void expectMatchesBruteForce(const PuzzleRecord& r, const std::string& name)
{
    // The trace carries the drawn board, so a failing random case can be copied into the hand-made
    // ones.
    SCOPED_TRACE(name + "\n" + formatBoard(r));
    const BruteForceResult truth = bruteForceSolve(r);
    const SolveResult s = solvePuzzle(r);
    ASSERT_TRUE(s.proven);
    // Brute force reports 0 steps when nothing solves the board, since a path has at least one
    // cell.
    ASSERT_EQ(s.solved, truth.steps > 0);
    if (!s.solved)
        return;
    EXPECT_EQ(s.steps, truth.steps);
    EXPECT_EQ(static_cast<int>(s.path.size()), s.steps);
    EXPECT_TRUE(pathSolves(r, s.path));
    // An already uniform board is solved by a single frame cell that flips nothing, so its
    // shortest paths do not differ in what they flip and the counts are not compared.
    if (!allRowsUniform(r)) {
        EXPECT_EQ(countShortest(r, s.steps), truth.shortestCount);
    }
}

struct Case {
    const char* name;
    const char* rows;
    int par;
};

// The pars can be checked by hand. In "majority beats a detour" the three '.' between the two X
// are flipped, for 3 steps. In "detour over the frame" the straight way down would spoil the
// middle row, so the path goes (1,1), (0,1), (0,2), (0,3), (1,3): 5 cells, of which only the two X
// flip.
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
    const int sizes[][2] = {{4, 3}, {5, 3}, {6, 3}, {3, 5}, {3, 7}, {4, 4}, {5, 4}, {4, 5}, {6, 4}, {4, 6}, {5, 5}};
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

PuzzleRecord randomBoard(Random& random, int width, int height, int whitePercent)
{
    PuzzleRecord r{};
    r.width = width;
    r.height = height;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            recordCell(r, x, y) = onFrameRing(width, height, x, y) ? 2 : (randomBelow(random, 100) < whitePercent ? 1 : 0);
    return r;
}

// One shortest solution as the enumeration hands it over, kept.
struct SeenPath {
    std::vector<GridPoint> path;
    uint32_t flipsBlack;
    int frameCells;
    bool operator==(const SeenPath& o) const
    {
        return path == o.path && flipsBlack == o.flipsBlack && frameCells == o.frameCells;
    }
};

std::vector<SeenPath> shortestPaths(const PuzzleRecord& r, int steps, const SolverShortcuts& shortcuts,
                                    Enumeration& e)
{
    std::vector<SeenPath> seen;
    e = enumerateShortestPaths(
        r, steps, 0, 0, [&seen](const ShortestPath& p) { seen.push_back({p.path, p.flipsBlack, p.frameCells}); },
        shortcuts);
    return seen;
}

// The search with none of its shortcuts is the plain search that brute force
// vouches for above; on boards too large for brute force every shortcut must
// give exactly its answers. A bound that is not admissible loses solutions or
// raises the par; a table that takes two different states for one cuts a
// subtree that held a solution (the smallest table forces the most sharing of
// slots); a component count carried over wrongly misjudges the bound. Each
// shows as a different par, first path, or list of shortest solutions.
TEST(Solver, ShortcutsChangeNoAnswer)
{
    SolverShortcuts plain;
    plain.table = plain.ringBound = plain.parityBound = plain.keepParts = plain.forcedMoves = false;
    std::vector<std::pair<const char*, SolverShortcuts>> variants;
    variants.push_back({"all shortcuts", SolverShortcuts{}});
    SolverShortcuts only = plain;
    only.table = true;
    variants.push_back({"table only", only});
    only.tableBits = 2;
    variants.push_back({"a four-entry table only", only});
    only = plain;
    only.ringBound = true;
    variants.push_back({"ring bound only", only});
    only = plain;
    only.parityBound = true;
    variants.push_back({"parity bound only", only});
    only = plain;
    only.keepParts = only.ringBound = true;
    variants.push_back({"ring bound on kept components", only});
    only = plain;
    only.forcedMoves = true;
    variants.push_back({"forced moves only", only});
    SolverShortcuts tiny;
    tiny.tableBits = 2;
    variants.push_back({"all shortcuts, a four-entry table", tiny});

    Random random{35};
    // Board sizes and the odds of a white cell: sparse colours call for long
    // detours over the frame.
    const int sizes[][3] = {{7, 5, 50}, {6, 6, 30}, {8, 6, 15}, {8, 7, 50}, {8, 7, 30}, {9, 7, 25}, {9, 8, 15}, {10, 8, 10}};
    int compared = 0;
    for (const auto& size : sizes) {
        for (int i = 0; i < 6; ++i) {
            const PuzzleRecord r = randomBoard(random, size[0], size[1], size[2]);
            if (allRowsUniform(r))
                continue;
            SCOPED_TRACE(formatBoard(r));
            const SolveResult truth = solvePuzzle(r, 0, plain);
            ASSERT_TRUE(truth.proven);
            Enumeration truthCount;
            const std::vector<SeenPath> truthPaths =
                truth.solved ? shortestPaths(r, truth.steps, plain, truthCount) : std::vector<SeenPath>{};
            for (const auto& v : variants) {
                SCOPED_TRACE(v.first);
                const SolveResult s = solvePuzzle(r, 0, v.second);
                ASSERT_TRUE(s.proven);
                ASSERT_EQ(s.solved, truth.solved);
                EXPECT_EQ(s.steps, truth.steps);
                EXPECT_EQ(s.path, truth.path);
                if (!truth.solved)
                    continue;
                Enumeration e;
                EXPECT_TRUE(shortestPaths(r, truth.steps, v.second, e) == truthPaths);
                EXPECT_EQ(e.count, truthCount.count);
                EXPECT_EQ(e.plausibleChoices, truthCount.plausibleChoices);
                EXPECT_TRUE(e.complete);
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
}

// Every shortest solution the enumeration reports is a real one, of the
// length asked, and none comes twice, not even drawn the other way round.
TEST(Solver, ShortestSolutionsAreDistinctAndSolve)
{
    Random random{36};
    const int sizes[][3] = {{6, 5, 50}, {7, 5, 30}, {8, 7, 30}, {9, 7, 25}, {10, 8, 10}};
    for (const auto& size : sizes) {
        for (int i = 0; i < 6; ++i) {
            const PuzzleRecord r = randomBoard(random, size[0], size[1], size[2]);
            const SolveResult s = solvePuzzle(r);
            if (!s.solved || allRowsUniform(r))
                continue;
            SCOPED_TRACE(formatBoard(r));
            Enumeration e;
            const std::vector<SeenPath> paths = shortestPaths(r, s.steps, SolverShortcuts{}, e);
            EXPECT_EQ(static_cast<long long>(paths.size()), e.count);
            std::set<std::vector<std::pair<int, int>>> drawn;
            for (const SeenPath& p : paths) {
                EXPECT_EQ(static_cast<int>(p.path.size()), s.steps);
                EXPECT_TRUE(pathSolves(r, p.path));
                std::vector<std::pair<int, int>> forward;
                for (const GridPoint& c : p.path)
                    forward.push_back({c.x, c.y});
                std::vector<std::pair<int, int>> backward(forward.rbegin(), forward.rend());
                EXPECT_TRUE(drawn.insert(std::min(forward, backward)).second) << "a path seen twice";
            }
        }
    }
}

// The shortest solution here takes 5 steps, so a bound of 2 nodes ends the search before it can
// find one. `solved` false then means "not found", which only `proven` tells apart from
// "unsolvable".
TEST(Solver, NodeBoundStopsTheSearchWithoutClaimingProof)
{
    const PuzzleRecord r = board("+++++\n+X..+\n+...+\n+X..+\n+++++\n");
    const SolveResult s = solvePuzzle(r, 2);
    EXPECT_FALSE(s.proven);
    EXPECT_FALSE(s.solved);
    EXPECT_LE(s.nodes, 2);
}

} // namespace
