// The exact solver.
//
// What a solution is. Committing a path flips every black or white cell on
// it, and the puzzle is solved when each inner row is of one colour. A row
// ends uniform exactly when the path's inner cells in that row are all its
// white cells or all its black cells: flipping any other subset leaves both
// colours in the row. So a solution is fixed by two things: a choice, per
// inner row, of the colour class it flips, and a simple path whose inner
// cells are exactly the union S of the chosen classes. Inner cells outside S
// are forbidden; frame cells are optional and serve only to connect, each
// costing one step like any cell.
//
// The search. A board has at most 12 inner rows, so at most 4096 choices.
// Each choice is a Hamiltonian path problem on S with optional frame cells:
// find a simple path that visits every cell of S and no other inner cell,
// using as few frame cells as possible. The solver runs iterative deepening
// on the path length (IDA*): with a threshold T it searches, for every choice
// whose lower bound is at most T, every path that could still be completed
// within T cells; the next threshold is the smallest bound that exceeded T.
// The first threshold at which a path is found is the optimum, because every
// shorter length was searched exhaustively before and found empty. Nothing
// is guessed: every cut below only removes partial paths that provably
// cannot be completed to a solution within the threshold.
//
// Why a shortest path starts and ends on S. A frame cell at either end of a
// solving path can be dropped: it flips nothing, and the rest is still a
// path with the same inner cells. So, when S is not empty, only paths with
// both ends in S can be shortest, and the search builds only those: it
// starts on a cell of S and accepts a path the moment the last cell of S
// joins it. When the untouched board already passes the game's verdict, a
// single frame cell is the shortest path (a path has at least one cell).
//
// Cuts on a choice before any search (see `prepareChoice`):
// - A cell of S with no neighbour in S or on the frame cannot be on a path
//   with another cell. One with exactly one such neighbour must be an end of
//   the path; a path has two ends, so three such cells rule the choice out.
// - Two cells of S in different components of S (cells joined through S
//   alone) can only be joined through the frame. If some component touches no
//   frame cell, it must be the whole of S.
// - Lower bound: |S| cells, plus three frame cells for every change from one
//   component to another (see `frameCellsNeeded`).
// - Start cells: when a cell of S must be an end, every path can be drawn
//   from it, so it is the only start. Otherwise every cell of S is a start,
//   and a path is searched from its earlier start only: once the search from
//   start s is done, s is marked as a cell that may not be an end, so the
//   same path is never searched again in reverse. That halves the work and
//   lets the enumeration count each path once.
//
// Cuts at every node of the search (see `assess`), with H the head of the
// path and "free" meaning not on the path and allowed (in S or frame):
// - Dead ends. A cell c of S not yet on the path must still be entered, and
//   left unless it is the last cell. Its possible path neighbours are H, free
//   cells of S, and free frame cells that have some other way on (a free
//   neighbour besides c, or H next to them): a frame cell is never an end, so
//   it needs two path neighbours. With none, c can never join: cut. With one,
//   c must be the last cell: cut if c may not be an end, if two cells are in
//   that state, or if that one is H while other cells of S still wait (c
//   would have to come next and end the path early).
// - Connectivity. Every waiting cell of S must be reachable from H through
//   free cells; otherwise no continuation reaches it.
// - Lower bound. The path needs at least one more cell for every waiting
//   cell of S, and frame cells for the changes between components of the
//   waiting cells; the partial path is cut when that total exceeds T.
#include "solver.h"

#include <algorithm>
#include <memory>

#include "play/rules.h"

namespace {

constexpr int maxCells = maxBoardWidth * maxBoardHeight;
constexpr int unbounded = 1 << 30;

struct Grid {
    int width = 0;
    int height = 0;
    int cellCount = 0;
    int colour[maxCells];   // 0 black, 1 white, 2 frame (every ring cell)
    bool frame[maxCells];
    int neighbours[maxCells][4];
    int neighbourCount[maxCells];
    int innerRows = 0;
    uint32_t rowClass[maxBoardHeight][2]; // per inner row r: x bits of its black (0) and white (1) cells
};

int cellIndex(const Grid& g, int x, int y) { return y * g.width + x; }
GridPoint cellPoint(const Grid& g, int i) { return {i % g.width, i / g.width}; }

void buildGrid(const PuzzleRecord& record, Grid& g)
{
    g.width = recordWidth(record);
    g.height = recordHeight(record);
    g.cellCount = g.width * g.height;
    g.innerRows = g.height >= 3 ? g.height - 2 : 0;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const int i = cellIndex(g, x, y);
            const bool ring = onFrameRing(g.width, g.height, x, y);
            g.frame[i] = ring;
            g.colour[i] = ring ? 2 : (recordCell(record, x, y) == 0 ? 0 : 1);
            int n = 0;
            const int dx[4] = {0, -1, 0, 1};
            const int dy[4] = {-1, 0, 1, 0};
            for (int d = 0; d < 4; ++d) {
                const int nx = x + dx[d];
                const int ny = y + dy[d];
                if (nx >= 0 && ny >= 0 && nx < g.width && ny < g.height)
                    g.neighbours[i][n++] = cellIndex(g, nx, ny);
            }
            g.neighbourCount[i] = n;
        }
    }
    for (int r = 0; r < g.innerRows; ++r) {
        g.rowClass[r][0] = g.rowClass[r][1] = 0;
        for (int x = 1; x <= g.width - 2; ++x)
            g.rowClass[r][g.colour[cellIndex(g, x, r + 1)]] |= 1u << x;
    }
}

bool adjacent(const Grid& g, int a, int b)
{
    const int dx = a % g.width - b % g.width;
    const int dy = a / g.width - b / g.width;
    return dx * dx + dy * dy == 1;
}

// Marks in `grouped` the component of `start`: the cells reached from it
// through cells that `joins` accepts. `touch` sees every neighbour of each
// cell of the component.
template <typename Joins, typename Touch>
void growComponent(const Grid& g, int start, bool* grouped, Joins joins, Touch touch)
{
    int queue[maxCells];
    int qh = 0;
    int qt = 0;
    queue[qt++] = start;
    grouped[start] = true;
    while (qh < qt) {
        const int a = queue[qh++];
        for (int k = 0; k < g.neighbourCount[a]; ++k) {
            const int m = g.neighbours[a][k];
            touch(m);
            if (!grouped[m] && joins(m)) {
                grouped[m] = true;
                queue[qt++] = m;
            }
        }
    }
}

// One way to choose the flipped class of every inner row, with what the
// search needs to know about its set S.
struct Choice {
    uint32_t flipsBlack = 0;
    int size = 0;
    int lowerBound = 0;
    std::vector<int> cells;   // S
    std::vector<int> starts;  // start cells, in the order they are tried
    bool endForced = false;   // starts holds the one cell that must be an end
};

// Frame cells a path still needs to visit `components` components of the
// waiting cells of S. Consecutive cells of S on a path are either grid
// neighbours, and then in the same component, or joined by a run of frame
// cells. Such a run joins two cells that are not neighbours, and it has at
// least three cells: a frame cell touches at most one inner cell, so a run of
// one cell would return to its own cell, and the two inner neighbours of two
// touching frame cells are neighbours themselves (corner frame cells touch no
// inner cell). Visiting k components takes at least k - 1 such runs after the
// first component is entered, and one more when the path stands on a cell of
// S with no waiting neighbour (it must leave through the frame first).
int frameCellsNeeded(int components, bool nextToWaiting)
{
    const int runs = nextToWaiting ? components - 1 : components;
    return runs > 0 ? 3 * runs : 0;
}

struct Search {
    const Grid* g = nullptr;
    bool required[maxCells];
    bool visited[maxCells];
    bool noEnd[maxCells];
    int freeDegree[maxCells]; // free neighbours (in S or frame, not on the path)
    const std::vector<int>* cells = nullptr;
    int remaining = 0;        // cells of S not yet on the path
    int path[maxCells];
    int length = 0;
    int threshold = 0;
    int nextThreshold = unbounded;
    long long nodes = 0;
    long long maxNodes = 0;
    bool stopped = false;     // the node bound was hit
    bool found = false;
    // Enumeration
    bool counting = false;
    long long count = 0;
    long long maxCount = 0;
    const Choice* choice = nullptr;
    const std::function<void(const ShortestPath&)>* visit = nullptr;
    std::vector<GridPoint> points;
};

bool allowed(const Search& s, int c) { return s.required[c] || s.g->frame[c]; }

void join(Search& s, int c)
{
    s.visited[c] = true;
    s.path[s.length++] = c;
    if (s.required[c])
        --s.remaining;
    for (int k = 0; k < s.g->neighbourCount[c]; ++k)
        --s.freeDegree[s.g->neighbours[c][k]];
}

void leave(Search& s, int c)
{
    s.visited[c] = false;
    --s.length;
    if (s.required[c])
        ++s.remaining;
    for (int k = 0; k < s.g->neighbourCount[c]; ++k)
        ++s.freeDegree[s.g->neighbours[c][k]];
}

// The cuts at one node (see the top of the file). Returns false when the
// partial path cannot be completed at all; otherwise sets `bound` to a lower
// bound on the length of every completion.
bool assess(Search& s, int& bound)
{
    const Grid& g = *s.g;
    const int head = s.path[s.length - 1];
    int ends = 0;
    for (int c : *s.cells) {
        if (s.visited[c])
            continue;
        int degree = 0;
        bool viaHead = false;
        for (int k = 0; k < g.neighbourCount[c]; ++k) {
            const int m = g.neighbours[c][k];
            if (m == head) {
                ++degree;
                viaHead = true;
            } else if (s.visited[m]) {
                continue;
            } else if (s.required[m]) {
                ++degree;
            } else if (g.frame[m] && (s.freeDegree[m] >= 2 || adjacent(g, m, head))) {
                ++degree;
            }
        }
        if (degree == 0)
            return false;
        if (degree == 1) {
            if (s.noEnd[c] || (viaHead && s.remaining > 1) || ++ends > 1)
                return false;
        }
    }

    // Connectivity: flood the free cells from the head.
    int queue[maxCells];
    bool seen[maxCells] = {};
    int qh = 0;
    int qt = 0;
    queue[qt++] = head;
    seen[head] = true;
    int reached = 0;
    while (qh < qt) {
        const int c = queue[qh++];
        for (int k = 0; k < g.neighbourCount[c]; ++k) {
            const int m = g.neighbours[c][k];
            if (seen[m] || s.visited[m] || !allowed(s, m))
                continue;
            seen[m] = true;
            queue[qt++] = m;
            if (s.required[m])
                ++reached;
        }
    }
    if (reached < s.remaining)
        return false;

    // Components of the waiting cells of S, joined through S alone.
    bool grouped[maxCells] = {};
    int components = 0;
    bool nextToWaiting = g.frame[head];
    for (int c : *s.cells) {
        if (s.visited[c] || grouped[c])
            continue;
        ++components;
        growComponent(
            g, c, grouped, [&s](int m) { return !s.visited[m] && s.required[m]; },
            [&nextToWaiting, head](int m) { nextToWaiting = nextToWaiting || m == head; });
    }
    bound = s.length + s.remaining + frameCellsNeeded(components, nextToWaiting);
    return true;
}

// The game's own rule has the last word on every path the search accepts:
// with the path's cells flipped, every inner row must be uniform. By the
// reasoning at the top of the file it always is; the check costs one pass
// over the board per solution, nothing per search node.
bool solvesBoard(const Search& s)
{
    const Grid& g = *s.g;
    return everyInnerRowUniform(g.width, g.height, [&s, &g](int x, int y) {
        const int i = cellIndex(g, x, y);
        return s.visited[i] ? flippedColour(g.colour[i]) : g.colour[i];
    });
}

void reportPath(Search& s)
{
    s.points.clear();
    for (int i = 0; i < s.length; ++i)
        s.points.push_back(cellPoint(*s.g, s.path[i]));
}

// Depth-first extension of the path; true when the search should stop.
bool extend(Search& s)
{
    if (s.maxNodes > 0 && s.nodes >= s.maxNodes) {
        s.stopped = true;
        return true;
    }
    ++s.nodes;
    if ((s.nodes & 0xffff) == 0 && solverProgress && !solverProgress(s.nodes)) {
        s.stopped = true;
        return true;
    }
    if (s.remaining == 0) {
        // A path ending on a banned end was searched from that end already.
        if (s.noEnd[s.path[s.length - 1]] || !solvesBoard(s))
            return false;
        reportPath(s);
        if (!s.counting) {
            s.found = true;
            return true;
        }
        ++s.count;
        const ShortestPath sp{s.points, s.choice->flipsBlack, s.length - s.choice->size};
        (*s.visit)(sp);
        return s.maxCount > 0 && s.count >= s.maxCount;
    }
    int bound = 0;
    if (!assess(s, bound))
        return false;
    if (bound > s.threshold) {
        if (bound < s.nextThreshold)
            s.nextThreshold = bound;
        return false;
    }

    // Cells of S first, those with fewest free neighbours first: they are
    // the likeliest to be cut off, so trying them early finds paths sooner.
    // The order changes nothing about which paths are searched.
    const Grid& g = *s.g;
    const int head = s.path[s.length - 1];
    int moves[4];
    int keys[4];
    int n = 0;
    for (int k = 0; k < g.neighbourCount[head]; ++k) {
        const int m = g.neighbours[head][k];
        if (s.visited[m] || !allowed(s, m))
            continue;
        int key = s.required[m] ? s.freeDegree[m] : 10;
        int j = n++;
        while (j > 0 && keys[j - 1] > key) {
            moves[j] = moves[j - 1];
            keys[j] = keys[j - 1];
            --j;
        }
        moves[j] = m;
        keys[j] = key;
    }
    for (int k = 0; k < n; ++k) {
        join(s, moves[k]);
        const bool stop = extend(s);
        leave(s, moves[k]);
        if (stop)
            return true;
    }
    return false;
}

// Builds the choice's set S and its cheap cuts; false when the choice cannot
// give any path.
bool prepareChoice(const Grid& g, uint32_t flipsBlack, Choice& ch)
{
    ch.flipsBlack = flipsBlack;
    ch.cells.clear();
    ch.starts.clear();
    ch.endForced = false;
    bool inS[maxCells] = {};
    for (int r = 0; r < g.innerRows; ++r) {
        const uint32_t bits = g.rowClass[r][(flipsBlack >> r) & 1u ? 0 : 1];
        for (int x = 1; x <= g.width - 2; ++x) {
            if (bits & (1u << x)) {
                const int i = cellIndex(g, x, r + 1);
                inS[i] = true;
                ch.cells.push_back(i);
            }
        }
    }
    ch.size = static_cast<int>(ch.cells.size());
    if (ch.size <= 1) {
        ch.lowerBound = ch.size == 0 ? 1 : 1;
        ch.starts = ch.cells;
        return true;
    }

    std::vector<int> ends;
    for (int c : ch.cells) {
        int degree = 0;
        for (int k = 0; k < g.neighbourCount[c]; ++k) {
            const int m = g.neighbours[c][k];
            if (inS[m] || g.frame[m])
                ++degree;
        }
        if (degree == 0)
            return false;
        if (degree == 1)
            ends.push_back(c);
    }
    if (ends.size() > 2)
        return false;

    bool grouped[maxCells] = {};
    int components = 0;
    bool enclosed = false; // some component touches no frame cell
    for (int c : ch.cells) {
        if (grouped[c])
            continue;
        ++components;
        bool touchesFrame = false;
        growComponent(
            g, c, grouped, [&inS](int m) { return inS[m]; },
            [&g, &touchesFrame](int m) { touchesFrame = touchesFrame || g.frame[m]; });
        if (!touchesFrame)
            enclosed = true;
    }
    if (components > 1 && enclosed)
        return false;
    ch.lowerBound = ch.size + frameCellsNeeded(components, true);

    if (!ends.empty()) {
        ch.starts.push_back(ends[0]);
        ch.endForced = true;
    } else {
        // Start from the cells with fewest neighbours in S: their searches
        // are the narrowest, and every later start inherits their ban.
        ch.starts = ch.cells;
        auto sDegree = [&](int c) {
            int d = 0;
            for (int k = 0; k < g.neighbourCount[c]; ++k)
                d += inS[g.neighbours[c][k]] ? 1 : 0;
            return d;
        };
        std::stable_sort(ch.starts.begin(), ch.starts.end(),
                         [&](int a, int b) { return sDegree(a) < sDegree(b); });
    }
    return true;
}

// Searches every path of one choice within the search's threshold.
bool searchChoice(Search& s, const Choice& ch)
{
    const Grid& g = *s.g;
    s.choice = &ch;
    s.cells = &ch.cells;
    for (int i = 0; i < g.cellCount; ++i) {
        s.required[i] = false;
        s.visited[i] = false;
        s.noEnd[i] = false;
    }
    for (int c : ch.cells)
        s.required[c] = true;
    for (int i = 0; i < g.cellCount; ++i) {
        int d = 0;
        for (int k = 0; k < g.neighbourCount[i]; ++k)
            d += allowed(s, g.neighbours[i][k]) ? 1 : 0;
        s.freeDegree[i] = d;
    }
    s.remaining = ch.size;
    s.length = 0;
    for (int start : ch.starts) {
        join(s, start);
        const bool stop = extend(s);
        leave(s, start);
        if (stop)
            return true;
        s.noEnd[start] = true;
    }
    return false;
}

std::vector<Choice> allChoices(const Grid& g)
{
    std::vector<Choice> choices;
    const uint32_t count = 1u << g.innerRows;
    for (uint32_t m = 0; m < count; ++m) {
        Choice ch;
        if (!prepareChoice(g, m, ch))
            continue;
        choices.push_back(std::move(ch));
    }
    std::stable_sort(choices.begin(), choices.end(),
                     [](const Choice& a, const Choice& b) { return a.lowerBound < b.lowerBound; });
    return choices;
}

// A board without inner cells (fewer than three rows or columns) has nothing
// to flip: no path changes its verdict.
bool hasInnerCells(const Grid& g) { return g.width >= 3 && g.height >= 3; }

// The row choices to search; none when no path can change the verdict: the
// board is solved as it stands (alreadySolved set), or it has no cell to flip.
std::vector<Choice> searchChoices(const PuzzleRecord& record, const Grid& g, bool& alreadySolved)
{
    alreadySolved = allRowsUniform(record);
    if (alreadySolved || !hasInnerCells(g))
        return {};
    return allChoices(g);
}

} // namespace

SolveResult solvePuzzle(const PuzzleRecord& record, long long maxNodes)
{
    SolveResult result;
    Grid g;
    buildGrid(record, g);
    bool alreadySolved = false;
    const std::vector<Choice> choices = searchChoices(record, g, alreadySolved);
    if (alreadySolved) {
        result.solved = result.proven = true;
        result.steps = 1;
        result.path = {{0, 0}};
        return result;
    }

    auto search = std::make_unique<Search>();
    Search& s = *search;
    s.g = &g;
    s.maxNodes = maxNodes;
    int threshold = choices.empty() ? unbounded : choices.front().lowerBound;
    while (threshold < unbounded) {
        s.threshold = threshold;
        s.nextThreshold = unbounded;
        for (const Choice& ch : choices) {
            if (ch.lowerBound > threshold) {
                s.nextThreshold = std::min(s.nextThreshold, ch.lowerBound);
                break;
            }
            if (searchChoice(s, ch))
                break;
        }
        if (s.found || s.stopped)
            break;
        threshold = s.nextThreshold;
    }
    result.nodes = s.nodes;
    if (s.found) {
        result.solved = true;
        result.proven = true;
        result.path = s.points;
        result.steps = static_cast<int>(s.points.size());
    } else {
        // Either every length was searched in vain (no solution exists) or
        // the node bound stopped the search before any path was found.
        result.proven = !s.stopped;
    }
    return result;
}

Enumeration enumerateShortestPaths(const PuzzleRecord& record, int steps, long long maxNodes,
                                   long long maxCount,
                                   const std::function<void(const ShortestPath&)>& visit)
{
    Enumeration result;
    Grid g;
    buildGrid(record, g);
    bool alreadySolved = false;
    const std::vector<Choice> choices = searchChoices(record, g, alreadySolved);
    if (alreadySolved)
        return result; // only single frame cells solve it; nothing to tell apart

    auto search = std::make_unique<Search>();
    Search& s = *search;
    s.g = &g;
    s.maxNodes = maxNodes;
    s.counting = true;
    s.maxCount = maxCount;
    s.visit = &visit;
    s.threshold = steps;
    bool stop = false;
    for (const Choice& ch : choices) {
        if (ch.lowerBound > steps)
            break;
        ++result.plausibleChoices;
        if (searchChoice(s, ch)) {
            stop = true;
            break;
        }
    }
    result.count = s.count;
    result.nodes = s.nodes;
    result.complete = !stop;
    return result;
}
