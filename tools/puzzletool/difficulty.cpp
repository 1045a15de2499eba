#include "difficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "board_rules.h"
#include "solver.h"

namespace {

// The number the set is ordered by, from what a player meets on the way to
// the par (docs/puzzles.md says why each term is there): every idea the
// puzzle forces is a thing to see; every trap is a colouring that looks right
// at a glance and cannot be drawn in par steps; the proof's search nodes per
// step are the wrong turns the board offers the path; and a longer path on a
// larger board is more to read and to draw without a slip.
double difficultyScore(const PuzzleFigures& f)
{
    double score = 1.5 * ideaTotal(f.ideas);
    score += std::log2(1.0 + f.traps);
    score += std::log2(1.0 + static_cast<double>(f.nodes) / std::max(1, f.par));
    score += f.par / 6.0 + innerArea(f) / 40.0;
    return score;
}

// What one shortest solution does, row by row.
unsigned pathIdeas(const PuzzleRecord& record, const ShortestPath& p)
{
    const int width = recordWidth(record);
    const int height = recordHeight(record);
    unsigned ideas = p.frameCells > 0 ? ideaFrameDetour : 0u;
    int runs[maxBoardHeight] = {};
    for (size_t i = 0; i < p.path.size(); ++i) {
        const GridPoint c = p.path[i];
        if (onFrameRing(width, height, c.x, c.y))
            continue;
        const bool continues = i > 0 && p.path[i - 1].y == c.y && !onFrameRing(width, height, p.path[i - 1].x, c.y);
        if (!continues)
            ++runs[c.y];
    }
    for (int y = 1; y <= height - 2; ++y) {
        const int flipped = (p.flipsBlack >> (y - 1)) & 1u ? 0 : 1;
        int mine = 0;
        int first = -1;
        int last = -1;
        for (int x = 1; x <= width - 2; ++x) {
            if (recordCell(record, x, y) == flipped) {
                ++mine;
                last = x;
                if (first < 0)
                    first = x;
            }
        }
        if (mine == 0)
            continue;
        const int other = width - 2 - mine;
        if (other == 0)
            ideas |= ideaWholeRow;
        else if (mine > other)
            ideas |= ideaLargerColour;
        if (last - first + 1 > mine)
            ideas |= ideaGap;
        else if (runs[y] > 1)
            ideas |= ideaRecross;
    }
    return ideas;
}

// The union of flipped cells as text, the same for a mirrored or shifted copy.
std::string shapeKey(const bool cells[maxBoardWidth][maxBoardHeight], int& spanWidth, int& spanHeight)
{
    int x0 = maxBoardWidth, y0 = maxBoardHeight, x1 = -1, y1 = -1;
    for (int x = 0; x < maxBoardWidth; ++x)
        for (int y = 0; y < maxBoardHeight; ++y)
            if (cells[x][y]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return "empty";
    spanWidth = x1 - x0 + 1;
    spanHeight = y1 - y0 + 1;
    std::string best;
    for (int mirror = 0; mirror < 4; ++mirror) {
        std::string s = std::to_string(x1 - x0 + 1) + "x" + std::to_string(y1 - y0 + 1) + ":";
        for (int y = 0; y <= y1 - y0; ++y)
            for (int x = 0; x <= x1 - x0; ++x) {
                const int sx = mirror & 1 ? x1 - x : x0 + x;
                const int sy = mirror & 2 ? y1 - y : y0 + y;
                s += cells[sx][sy] ? '#' : '.';
            }
        if (best.empty() || s < best)
            best = s;
    }
    return best;
}

} // namespace

const char* ideaName(unsigned bit)
{
    switch (bit) {
    case ideaLargerColour: return "larger colour";
    case ideaFrameDetour: return "frame detour";
    case ideaRecross: return "row crossed twice";
    case ideaGap: return "gap in a row";
    case ideaWholeRow: return "whole row";
    default: return "?";
    }
}

std::string ideaList(unsigned ideas)
{
    std::string s;
    for (int i = 0; i < ideaCount; ++i) {
        if (ideas & (1u << i)) {
            if (!s.empty())
                s += ", ";
            s += ideaName(1u << i);
        }
    }
    return s.empty() ? "none" : s;
}

int ideaTotal(unsigned ideas)
{
    int n = 0;
    for (int i = 0; i < ideaCount; ++i)
        n += (ideas >> i) & 1u;
    return n;
}

int innerArea(const PuzzleFigures& f) { return f.innerWidth * f.innerHeight; }

PuzzleFigures measurePuzzle(const PuzzleRecord& record, long long maxNodes, long long countCap)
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
    unsigned common = ~0u;
    std::set<uint32_t> solving;
    bool flipped[maxBoardWidth][maxBoardHeight] = {};
    const int height = recordHeight(record);
    const int width = recordWidth(record);
    const Enumeration e = enumerateShortestPaths(record, r.steps, maxNodes, countCap, [&](const ShortestPath& p) {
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
        minMajority = std::min(minMajority, majority);
        minFrame = std::min(minFrame, p.frameCells);
        common &= pathIdeas(record, p);
        solving.insert(p.flipsBlack);
        bool sameX = true;
        bool sameY = true;
        for (const GridPoint& c : p.path) {
            sameX = sameX && c.x == p.path[0].x;
            sameY = sameY && c.y == p.path[0].y;
            if (!onFrameRing(width, height, c.x, c.y))
                flipped[c.x][c.y] = true;
        }
        if (p.path.size() >= 3 && (sameX || sameY))
            f.straight = true;
    });
    f.proven = true;
    f.solutions = e.count;
    f.countNodes = e.nodes;
    f.solutionsCounted = e.complete;
    f.majorityRows = e.count > 0 ? minMajority : 0;
    f.frameCells = e.count > 0 ? minFrame : 0;
    f.ideas = e.complete && e.count > 0 ? common : 0u;
    f.plausibleChoices = e.plausibleChoices;
    f.solvingChoices = static_cast<int>(solving.size());
    f.traps = e.complete ? f.plausibleChoices - f.solvingChoices : 0;
    f.shape = shapeKey(flipped, f.spanWidth, f.spanHeight);
    f.stepsPerIdea = static_cast<double>(f.par) / (1 + ideaTotal(f.ideas));
    f.difficulty = difficultyScore(f);
    return f;
}

std::string describeFigures(const PuzzleFigures& f)
{
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "inner %dx%d, par %d, shortest solutions %s%lld, ideas: %s, traps %d, nodes %lld, difficulty %.1f",
                  f.innerWidth, f.innerHeight, f.par, f.solutionsCounted ? "" : ">=", f.solutions,
                  ideaList(f.ideas).c_str(), f.traps, f.nodes, f.difficulty);
    return buf;
}

bool nearDuplicates(const PuzzleFigures& a, const PuzzleFigures& b)
{
    return a.ideas == b.ideas && a.shape == b.shape;
}

bool isWalk(const PuzzleFigures& f) { return f.stepsPerIdea > 10.0; }
