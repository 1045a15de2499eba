#include "difficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "board_rules.h"
#include "solver.h"

namespace {

// The number the set is ordered by, from what the player must decide
// (docs/puzzles.md works it through): the decisions along the shortest
// solution that asks fewest, each free step weighing the log of the moves
// that look right there; the traps, colourings that look right at a glance
// and cannot be drawn in par; the dead ends that look right on the way; and
// the ideas, which weigh more the more of them must be combined. The path's
// length and the board's size are small terms: more to read, not more to decide.
double difficultyScore(const PuzzleFigures& f)
{
    const int ideas = ideaTotal(f.ideas);
    double score = f.decisionBits;
    score += 1.5 * std::log2(1.0 + f.traps);
    score += std::log2(1.0 + f.deadEnds);
    score += ideas + 0.25 * ideas * (ideas - 1);
    score += f.par / 10.0 + innerArea(f) / 50.0;
    return score;
}

// Separate runs of the path over the frame.
int frameTrips(const PuzzleRecord& record, const std::vector<GridPoint>& path)
{
    int trips = 0;
    bool out = false;
    for (const GridPoint& c : path) {
        const bool frame = onFrameRing(recordWidth(record), recordHeight(record), c.x, c.y);
        if (frame && !out)
            ++trips;
        out = frame;
    }
    return trips;
}

// The path as its turns: one letter a step, 's' on, 'l' left, 'r' right
// (the first step 's'), capital when the step lands on the frame.
std::string turning(const PuzzleRecord& record, const std::vector<GridPoint>& path)
{
    std::string t;
    for (size_t i = 1; i < path.size(); ++i) {
        const int dx = path[i].x - path[i - 1].x;
        const int dy = path[i].y - path[i - 1].y;
        char c = 's';
        if (i > 1) {
            const int px = path[i - 1].x - path[i - 2].x;
            const int py = path[i - 1].y - path[i - 2].y;
            const int cross = px * dy - py * dx;
            c = cross == 0 ? 's' : cross > 0 ? 'r' : 'l';
        }
        if (onFrameRing(recordWidth(record), recordHeight(record), path[i].x, path[i].y))
            c = static_cast<char>(c - 'a' + 'A');
        t += c;
    }
    return t;
}

// What one shortest solution does, row by row.
unsigned pathIdeas(const PuzzleRecord& record, const ShortestPath& p)
{
    const int width = recordWidth(record);
    const int height = recordHeight(record);
    unsigned ideas = p.frameCells > 0 ? ideaFrameDetour : 0u;
    if (frameTrips(record, p.path) > 1)
        ideas |= ideaTwoTrips;
    int runs[maxBoardHeight] = {};
    for (size_t i = 0; i < p.path.size(); ++i) {
        const GridPoint c = p.path[i];
        if ((c.x == 0 || c.x == width - 1) && (c.y == 0 || c.y == height - 1))
            ideas |= ideaCorner;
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


// The decisions a player meets along the shortest solutions. At each step
// the player stands at the head of a path that some shortest solution
// begins with, and looks at the cells next to it. A move "looks right" when
// nothing seen at a glance rules it out: its row's cells on the path stay of
// one colour, and the tiles still needed, counted row by row (the rest of
// a row's chosen colour, or the smaller colour of a row not yet entered),
// still fit within par. A step with one such move is forced; with more, the
// player must decide, and every move that looks right but begins no shortest
// solution is a dead end near par.
struct DecisionWalk {
    const PuzzleRecord& record;
    int width;
    int height;
    int par;
    std::vector<std::vector<GridPoint>> solutions; // both directions of each
    int classSize[maxBoardHeight][2] = {};         // per row: black, white cells

    DecisionWalk(const PuzzleRecord& r, int p) : record(r), width(recordWidth(r)), height(recordHeight(r)), par(p)
    {
        for (int y = 1; y <= height - 2; ++y)
            for (int x = 1; x <= width - 2; ++x)
                ++classSize[y][recordCell(record, x, y) == 0 ? 0 : 1];
    }

    // Whether `next` looks right after `prefix`.
    bool looksRight(const std::vector<GridPoint>& prefix, size_t length, GridPoint next) const
    {
        int touched[maxBoardHeight][2] = {};
        for (size_t i = 0; i < length; ++i) {
            const GridPoint c = prefix[i];
            if (c == next)
                return false;
            if (!onFrameRing(width, height, c.x, c.y))
                ++touched[c.y][recordCell(record, c.x, c.y) == 0 ? 0 : 1];
        }
        if (!onFrameRing(width, height, next.x, next.y))
            ++touched[next.y][recordCell(record, next.x, next.y) == 0 ? 0 : 1];
        int needed = 0;
        for (int y = 1; y <= height - 2; ++y) {
            if (touched[y][0] > 0 && touched[y][1] > 0)
                return false;
            if (touched[y][0] > 0)
                needed += classSize[y][0] - touched[y][0];
            else if (touched[y][1] > 0)
                needed += classSize[y][1] - touched[y][1];
            else if (classSize[y][0] > 0 && classSize[y][1] > 0)
                needed += std::min(classSize[y][0], classSize[y][1]);
        }
        return static_cast<int>(length) + 1 + needed <= par;
    }

    // Whether some shortest solution begins with prefix[0..length) + next.
    bool alive(const std::vector<GridPoint>& prefix, size_t length, GridPoint next) const
    {
        for (const std::vector<GridPoint>& s : solutions) {
            if (s.size() <= length || !(s[length] == next))
                continue;
            if (std::equal(prefix.begin(), prefix.begin() + static_cast<long>(length), s.begin()))
                return true;
        }
        return false;
    }

    // The chance that a player who picks uniformly among the moves that look
    // right, from `length` cells on, completes one of the solutions `among`
    // (which all begin with the same `length` cells).
    double chance(const std::vector<int>& among, size_t length) const
    {
        const std::vector<GridPoint>& prefix = solutions[static_cast<size_t>(among[0])];
        if (length == prefix.size())
            return 1.0;
        const GridPoint head = prefix[length - 1];
        const int dx[4] = {0, -1, 0, 1};
        const int dy[4] = {-1, 0, 1, 0};
        int options = 0;
        double sum = 0;
        for (int d = 0; d < 4; ++d) {
            const GridPoint n{head.x + dx[d], head.y + dy[d]};
            if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height)
                continue;
            std::vector<int> next;
            for (int i : among)
                if (solutions[static_cast<size_t>(i)][length] == n)
                    next.push_back(i);
            if (next.empty() && !looksRight(prefix, length, n))
                continue;
            ++options;
            if (!next.empty())
                sum += chance(next, length + 1);
        }
        return options == 0 ? 0.0 : sum / options;
    }

    // The chance from the first cell: any tile that looks right as a start.
    double chance() const
    {
        const std::vector<GridPoint> none;
        int starts = 0;
        double sum = 0;
        for (int y = 1; y <= height - 2; ++y)
            for (int x = 1; x <= width - 2; ++x) {
                const GridPoint c{x, y};
                std::vector<int> from;
                for (size_t i = 0; i < solutions.size(); ++i)
                    if (solutions[i][0] == c)
                        from.push_back(static_cast<int>(i));
                if (from.empty() && !looksRight(none, 0, c))
                    continue;
                ++starts;
                if (!from.empty())
                    sum += chance(from, 1);
            }
        return starts == 0 ? 0.0 : sum / starts;
    }

    // Fills the decision figures from the solution that asks fewest.
    void measure(PuzzleFigures& f) const
    {
        bool first = true;
        for (const std::vector<GridPoint>& s : solutions) {
            int freeSteps = 0;
            int forced = 0;
            double bits = 0;
            std::set<std::pair<int, int>> dead;
            for (size_t length = 1; length < s.size(); ++length) {
                const GridPoint head = s[length - 1];
                int options = 0;
                const int dx[4] = {0, -1, 0, 1};
                const int dy[4] = {-1, 0, 1, 0};
                for (int d = 0; d < 4; ++d) {
                    const GridPoint n{head.x + dx[d], head.y + dy[d]};
                    if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height || !looksRight(s, length, n))
                        continue;
                    ++options;
                    if (!alive(s, length, n))
                        dead.insert({n.x, n.y});
                }
                if (options > 1) {
                    ++freeSteps;
                    bits += std::log2(static_cast<double>(options));
                } else {
                    ++forced;
                }
            }
            if (first || bits < f.decisionBits) {
                first = false;
                f.decisionBits = bits;
                f.freeSteps = freeSteps;
                f.forcedSteps = forced;
                f.deadEnds = static_cast<int>(dead.size());
            }
        }
    }
};

// Rows and columns the shortest solutions leave alone. A finished row
// between flipped rows is the point of a frame detour, not padding, and
// on such a board every column holds a tile of it the path must avoid.
void measurePadding(const PuzzleRecord& record, const bool flipped[maxBoardWidth][maxBoardHeight], PuzzleFigures& f)
{
    const int width = recordWidth(record);
    const int height = recordHeight(record);
    bool rowFlipped[maxBoardHeight] = {};
    bool columnFlipped[maxBoardWidth] = {};
    for (int x = 1; x <= width - 2; ++x)
        for (int y = 1; y <= height - 2; ++y)
            if (flipped[x][y])
                rowFlipped[y] = columnFlipped[x] = true;
    int firstRow = height;
    int lastRow = -1;
    for (int y = 1; y <= height - 2; ++y)
        if (rowFlipped[y]) {
            firstRow = std::min(firstRow, y);
            lastRow = std::max(lastRow, y);
        }
    for (int y = 1; y <= height - 2; ++y) {
        if (rowFlipped[y])
            continue;
        bool finished = true;
        for (int x = 2; x <= width - 2; ++x)
            finished = finished && recordCell(record, x, y) == recordCell(record, 1, y);
        if (finished && y > firstRow && y < lastRow)
            f.crossesFinishedRow = true;
        else
            ++f.paddingRows;
    }
    if (!f.crossesFinishedRow)
        for (int x = 1; x <= width - 2; ++x)
            f.paddingColumns += columnFlipped[x] ? 0 : 1;
}

// The board turned by `view` (bit 0 left-right, bit 1 top-bottom, bit 2 colours).
std::vector<std::string> viewed(const std::vector<std::string>& b, int view)
{
    std::vector<std::string> out = b;
    const size_t h = b.size();
    for (size_t y = 0; y < h; ++y) {
        const size_t w = b[y].size();
        for (size_t x = 0; x < w; ++x) {
            char c = b[view & 2 ? h - 1 - y : y][view & 1 ? w - 1 - x : x];
            if (view & 4)
                c = c == 'X' ? '.' : 'X';
            out[y][x] = c;
        }
    }
    return out;
}

bool sameUpToViews(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (int view = 0; view < 8; ++view)
        if (viewed(a, view) == b)
            return true;
    return false;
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
    case ideaTwoTrips: return "two trips";
    case ideaCorner: return "round the corner";
    case ideaFalsePlan: return "false plan";
    default: return "?";
    }
}

unsigned companionIdeas(unsigned idea)
{
    const unsigned frame = idea & (ideaTwoTrips | ideaCorner) ? ideaFrameDetour : 0u;
    return idea == ideaFalsePlan ? 0u : frame | ideaFalsePlan;
}

unsigned ideaFromName(const std::string& name)
{
    for (int i = 0; i < ideaCount; ++i)
        if (name == ideaName(1u << i))
            return 1u << i;
    return 0;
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
    f.path = r.path;

    int minMajority = 1 << 30;
    int minFrame = 1 << 30;
    unsigned common = ~0u;
    std::set<uint32_t> solving;
    bool flipped[maxBoardWidth][maxBoardHeight] = {};
    const int height = recordHeight(record);
    const int width = recordWidth(record);
    for (int y = 1; y <= height - 2; ++y) {
        std::string row;
        for (int x = 1; x <= width - 2; ++x)
            row += recordCell(record, x, y) == 0 ? 'X' : '.';
        f.inner.push_back(row);
    }
    DecisionWalk decisions(record, r.steps);
    unsigned any = 0;
    int fewestTrips = 1 << 30;
    std::set<std::string> turnings;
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
        const unsigned used = pathIdeas(record, p);
        common &= used;
        any |= used;
        fewestTrips = std::min(fewestTrips, frameTrips(record, p.path));
        const std::vector<GridPoint> back(p.path.rbegin(), p.path.rend());
        turnings.insert(turning(record, p.path));
        turnings.insert(turning(record, back));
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
        decisions.solutions.push_back(p.path);
        decisions.solutions.emplace_back(p.path.rbegin(), p.path.rend());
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
    f.frameTrips = e.count > 0 ? fewestTrips : 0;
    f.turnings.assign(turnings.begin(), turnings.end());
    if (e.complete) {
        if (f.traps > 0)
            f.ideas |= ideaFalsePlan;
        f.anyIdeas = any | (f.ideas & ideaFalsePlan);
        decisions.measure(f);
        const double p = decisions.chance();
        // No chance at all cannot happen (a solution's own moves look right); 99 marks it.
        f.luckBits = p >= 1 ? 0.0 : p > 0 ? -std::log2(p) : 99.0;
    }
    measurePadding(record, flipped, f);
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

int turnTolerance(size_t length) { return std::max<int>(1, static_cast<int>(length) / 6); }

namespace {

// Whether `a` and `b` are at most `bound` insertions, deletions and changes
// of a letter apart (a band of the usual table, stopped once it exceeds it).
bool withinEdits(const std::string& a, const std::string& b, int bound)
{
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    if (std::abs(n - m) > bound)
        return false;
    const int big = bound + 1;
    std::vector<int> prev(static_cast<size_t>(m) + 1), cur(static_cast<size_t>(m) + 1);
    for (int j = 0; j <= m; ++j)
        prev[static_cast<size_t>(j)] = std::min(j, big);
    for (int i = 1; i <= n; ++i) {
        int best = big;
        for (int j = 0; j <= m; ++j) {
            int v = big;
            if (std::abs(i - j) <= bound) {
                if (j == 0) {
                    v = std::min(i, big);
                } else {
                    v = prev[static_cast<size_t>(j - 1)] + (a[static_cast<size_t>(i - 1)] == b[static_cast<size_t>(j - 1)] ? 0 : 1);
                    v = std::min(v, prev[static_cast<size_t>(j)] + 1);
                    v = std::min(v, cur[static_cast<size_t>(j - 1)] + 1);
                    v = std::min(v, big);
                }
            }
            cur[static_cast<size_t>(j)] = v;
            best = std::min(best, v);
        }
        if (best > bound)
            return false;
        std::swap(prev, cur);
    }
    return prev[static_cast<size_t>(m)] <= bound;
}

std::string mirroredTurns(std::string t)
{
    for (char& c : t)
        c = c == 'l' ? 'r' : c == 'r' ? 'l' : c == 'L' ? 'R' : c == 'R' ? 'L' : c;
    return t;
}

} // namespace

bool solutionsRepeat(const PuzzleFigures& a, const PuzzleFigures& b)
{
    if (a.ideas != b.ideas || a.frameTrips != b.frameTrips)
        return false;
    // Both directions of every solution are in `turnings`, so a reversed
    // path needs no case of its own; a mirrored one swaps left and right.
    for (const std::string& s : a.turnings) {
        const std::string m = mirroredTurns(s);
        for (const std::string& t : b.turnings) {
            const int bound = turnTolerance(std::min(s.size(), t.size()));
            if (withinEdits(s, t, bound) || withinEdits(m, t, bound))
                return true;
        }
    }
    return false;
}

bool isWalk(const PuzzleFigures& f) { return f.par >= walkMinPar && f.forcedSteps > f.freeSteps; }

bool boardsRepeat(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.empty() || b.empty())
        return false;
    const std::vector<std::string>& small = a.size() * a[0].size() <= b.size() * b[0].size() ? a : b;
    const std::vector<std::string>& large = &small == &a ? b : a;
    const size_t sw = small[0].size();
    const size_t sh = small.size();
    const size_t lw = large[0].size();
    const size_t lh = large.size();
    if (sw == lw && sh == lh)
        return sameUpToViews(small, large);
    if (sw == lw && sh + 1 == lh) {
        for (size_t spare = 0; spare < lh; ++spare) {
            std::vector<std::string> cut = large;
            cut.erase(cut.begin() + static_cast<long>(spare));
            if (sameUpToViews(small, cut))
                return true;
        }
    }
    if (sh == lh && sw + 1 == lw) {
        for (size_t spare = 0; spare < lw; ++spare) {
            std::vector<std::string> cut = large;
            for (std::string& row : cut)
                row.erase(spare, 1);
            if (sameUpToViews(small, cut))
                return true;
        }
    }
    return false;
}
