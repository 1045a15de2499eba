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
//   component to another (see `frameCellsNeeded`). This count is also what a
//   player can see at a glance, so the plausible choices (the traps) are
//   read from it and from nothing stronger. The search starts a choice only
//   at the chessboard bound as well (see `parityCellsNeeded`): a path's cells
//   alternate colours, so neither colour holds more than half of them.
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
// - Lower bound. The path needs at least one more cell for every waiting
//   cell of S, and frame cells to join the components of the waiting cells:
//   three per run as above, or better the runs along the ring of free frame
//   cells, measured (see `frameRunsNeeded`); and, by the chessboard, at least
//   2k - 1 more cells when k waiting cells are of the colour opposite H's,
//   2k when of H's own. The partial path is cut when the larger exceeds T.
// - Connectivity. Every waiting cell of S must be reachable from H through
//   free cells; otherwise no continuation reaches it. The runs along the
//   ring find that too (a component no free run reaches), so the flood from
//   H is needed only where they are not measured.
//
// What saves work without cutting anything (switchable, see SolverShortcuts:
// the tests compare the answers with and without each):
// - Cell sets are bits, a row to a word (solver_bits.h), so each cut is a
//   few word operations per row.
// - The components of the waiting cells are taken over from the parent node
//   and changed only where the new head touches them (`updateParts`).
// - A table of failed subtrees: a set of path cells and a head met again,
//   by another order, whose subtree was searched in vain (see TableEntry).
// - A choice whose last search ruled out every length below some L is not
//   searched again until the threshold reaches L: it would fail the same way.
// - Forced moves: a waiting cell beside the head that must come next leaves
//   the head no other move (the next node's dead-end cut would end the rest).
//
// None of this changes which paths are searched or in what order among
// those that can still succeed: the first path found, and the order of the
// shortest solutions the enumeration reports, are those of the plain search.
#include "solver.h"

#include <algorithm>
#include <array>
#include <memory>

#include "play/rules.h"
#include "solver_bits.h"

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
    CellBits neighbourBits[maxCells];
    CellBits frameBits;
    CellBits evenBits;       // cells with x + y even
    int ringLength = 0;      // frame cells, in order round the ring
    int ringCell[2 * (maxBoardWidth + maxBoardHeight)];
    int ringInner[2 * (maxBoardWidth + maxBoardHeight)]; // the inner cell beside each, or -1
    int ringPos[maxCells];   // a frame cell's place in the ring, -1 for others
    uint64_t innerRing[maxCells]; // an inner cell's frame neighbours, as ring bits
    uint64_t fullRing = 0;   // every place of the ring
    CellBits borderBits;     // inner cells with a frame neighbour
    uint64_t cellKey[maxCells]; // random words: a set's key is the exclusive or of its cells'
    uint64_t headKey[maxCells];
    int innerRows = 0;
    uint32_t rowClass[maxBoardHeight][2]; // per inner row r: x bits of its black (0) and white (1) cells
};

int cellIndex(const Grid& g, int x, int y) { return y * g.width + x; }
GridPoint cellPoint(const Grid& g, int i) { return {i % g.width, i / g.width}; }
int cellX(const Grid& g, int i) { return i % g.width; }
int cellY(const Grid& g, int i) { return i / g.width; }

void buildGrid(const PuzzleRecord& record, Grid& g)
{
    g.width = recordWidth(record);
    g.height = recordHeight(record);
    g.cellCount = g.width * g.height;
    g.innerRows = g.height >= 3 ? g.height - 2 : 0;
    g.frameBits = noCells();
    g.evenBits = noCells();
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const int i = cellIndex(g, x, y);
            const bool ring = onFrameRing(g.width, g.height, x, y);
            g.frame[i] = ring;
            g.colour[i] = ring ? 2 : (recordCell(record, x, y) == 0 ? 0 : 1);
            if (ring)
                addCell(g.frameBits, x, y);
            if ((x + y) % 2 == 0)
                addCell(g.evenBits, x, y);
            int n = 0;
            const int dx[4] = {0, -1, 0, 1};
            const int dy[4] = {-1, 0, 1, 0};
            g.neighbourBits[i] = noCells();
            for (int d = 0; d < 4; ++d) {
                const int nx = x + dx[d];
                const int ny = y + dy[d];
                if (nx >= 0 && ny >= 0 && nx < g.width && ny < g.height) {
                    g.neighbours[i][n++] = cellIndex(g, nx, ny);
                    addCell(g.neighbourBits[i], nx, ny);
                }
            }
            g.neighbourCount[i] = n;
        }
    }
    g.ringLength = 0;
    for (int i = 0; i < g.cellCount; ++i)
        g.ringPos[i] = -1;
    if (g.width >= 3 && g.height >= 3) {
        auto ring = [&g](int x, int y) {
            const int i = cellIndex(g, x, y);
            g.ringPos[i] = g.ringLength;
            int inner = -1;
            for (int k = 0; k < g.neighbourCount[i]; ++k)
                if (!g.frame[g.neighbours[i][k]])
                    inner = g.neighbours[i][k];
            g.ringInner[g.ringLength] = inner;
            g.ringCell[g.ringLength++] = i;
        };
        for (int x = 0; x < g.width; ++x)
            ring(x, 0);
        for (int y = 1; y < g.height; ++y)
            ring(g.width - 1, y);
        for (int x = g.width - 2; x >= 0; --x)
            ring(x, g.height - 1);
        for (int y = g.height - 2; y >= 1; --y)
            ring(0, y);
    }
    static_assert(2 * (maxBoardWidth + maxBoardHeight) - 4 <= 64, "the ring fits in a word");
    uint64_t seed = 0x9e3779b97f4a7c15ull;
    auto nextKey = [&seed] { // splitmix64
        uint64_t z = (seed += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    for (int i = 0; i < g.cellCount; ++i) {
        g.cellKey[i] = nextKey();
        g.headKey[i] = nextKey();
    }
    g.fullRing = g.ringLength == 64 ? ~0ull : (1ull << g.ringLength) - 1;
    g.borderBits = noCells();
    for (int i = 0; i < g.cellCount; ++i)
        g.innerRing[i] = 0;
    for (int k = 0; k < g.ringLength; ++k) {
        const int inner = g.ringInner[k];
        if (inner >= 0) {
            g.innerRing[inner] |= 1ull << k;
            addCell(g.borderBits, cellX(g, inner), cellY(g, inner));
        }
    }
    for (int r = 0; r < g.innerRows; ++r) {
        g.rowClass[r][0] = g.rowClass[r][1] = 0;
        for (int x = 1; x <= g.width - 2; ++x)
            g.rowClass[r][g.colour[cellIndex(g, x, r + 1)]] |= 1u << x;
    }
}

// One way to choose the flipped class of every inner row, with what the
// search needs to know about its set S.
struct Choice {
    uint32_t flipsBlack = 0;
    int size = 0;
    int lowerBound = 0;       // the documented count: the plausible choices are read from it
    int searchBound = 0;      // lowerBound, or the parity bound when that is higher
    std::vector<int> cells;   // S
    std::vector<int> starts;  // start cells, in the order they are tried
    bool endForced = false;   // starts holds the one cell that must be an end
    CellBits bits;            // S again, as bits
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

// Cells a path still needs, by the colours of a chessboard: each step goes
// to a cell of the other colour, so of the n cells that follow the head,
// ceil(n / 2) are of the colour opposite the head's and floor(n / 2) of its
// own. With `opposite` and `same` waiting cells of S of each colour, n is at
// least 2 * opposite - 1 and at least 2 * same; frame cells can only add.
int parityCellsNeeded(int opposite, int same) { return std::max(2 * opposite - 1, 2 * same); }

// Failed subtrees, remembered. The part of the search below a node depends
// only on the set of cells on the path and its head (the cells of S, the
// threshold and the banned ends being fixed), not on the order in which the
// path took its cells. When that subtree was searched to its end and held no
// solution, the same set and head met again, by another order, are cut at
// once. An entry holds the whole set, never only a hash of it, so that two
// states that differ are never taken for one. What else the subtree depended
// on is kept with it:
// - the choice (`stamp`);
// - the banned ends: bans only grow while one choice is searched (start after
//   start), and a ban only removes solutions, so an entry made under the bans
//   of start k holds for every later start of the same choice;
// - the threshold: the entry keeps the smallest bound above the threshold
//   met in its subtree (`next`). At any threshold below that the subtree is
//   searched exactly as before and fails again, and adding that `next` to
//   the search's next threshold is what the search itself would have done.
struct TableEntry {
    uint32_t rows[maxBoardHeight];
    uint32_t stamp;   // 0: empty
    uint16_t head;
    uint16_t start;   // the start index whose bans the entry was made under
    int32_t next;
};

// The table starts small and grows with the work, so that a quick proof
// does not pay for clearing a large one; entries lost when it grows only
// cost time.
constexpr int firstTableBits = 10;
constexpr int lastTableBits = 16;

// The components of the waiting cells of S (cells joined through S alone),
// each with the ring bits of the frame cells beside it.
constexpr int maxParts = 32;
struct Parts {
    int count = 0;   // -1: more than maxParts, not kept
    CellBits cells[maxParts];
    uint64_t contacts[maxParts];
};

struct Search {
    const Grid* g = nullptr;
    SolverShortcuts shortcuts;
    bool required[maxCells];
    bool visited[maxCells];
    bool noEnd[maxCells];
    CellBits requiredBits;
    CellBits allowedBits;     // S and the frame
    CellBits visitedBits;
    uint64_t visitedKey = 0;  // the key of visitedBits (Grid::cellKey)
    CellBits noEndBits;
    const std::vector<int>* cells = nullptr;
    int remaining = 0;        // cells of S not yet on the path
    int waitingEven = 0;      // of those, on cells with x + y even
    int path[maxCells];
    uint64_t freeRing = 0;    // free frame cells, as ring bits
    Parts parts[maxCells];    // per path length: the waiting cells' components, once assessed
    const Parts* partsAt[maxCells]; // the same, or the parent's when they did not change
    int forced[maxCells];     // per path length: the one move left, or -1
    int length = 0;
    int threshold = 0;
    int nextThreshold = unbounded;
    long long nodes = 0;
    long long maxNodes = 0;
    bool stopped = false;     // the node bound was hit
    bool found = false;
    // The table of failed subtrees.
    std::vector<TableEntry> table;
    int tableBits = 0;
    long long tableStores = 0; // since the table was last cleared
    uint32_t stamp = 0;
    int startIndex = 0;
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
    const Grid& g = *s.g;
    s.visited[c] = true;
    addCell(s.visitedBits, cellX(g, c), cellY(g, c));
    s.visitedKey ^= g.cellKey[c];
    s.path[s.length++] = c;
    if (g.frame[c])
        s.freeRing &= ~(1ull << g.ringPos[c]);
    if (s.required[c]) {
        --s.remaining;
        if (hasCell(g.evenBits, cellX(g, c), cellY(g, c)))
            --s.waitingEven;
    }
}

void leave(Search& s, int c)
{
    const Grid& g = *s.g;
    s.visited[c] = false;
    removeCell(s.visitedBits, cellX(g, c), cellY(g, c));
    s.visitedKey ^= g.cellKey[c];
    --s.length;
    if (g.frame[c])
        s.freeRing |= 1ull << g.ringPos[c];
    if (s.required[c]) {
        ++s.remaining;
        if (hasCell(g.evenBits, cellX(g, c), cellY(g, c)))
            ++s.waitingEven;
    }
}

bool sidesJoin(unsigned around)
{
    static const std::array<bool, 512> table = [] {
        std::array<bool, 512> t{};
        for (unsigned a = 0; a < 512; ++a)
            t[a] = sidesJoinAround(a);
        return t;
    }();
    return table[around];
}

uint64_t stateHash(const Search& s, int head) { return s.visitedKey ^ s.g->headKey[head]; }

TableEntry& tableSlot(Search& s, int head)
{
    return s.table[stateHash(s, head) >> (64 - s.tableBits)];
}

bool tableHolds(const Search& s, const TableEntry& e, int head)
{
    if (e.stamp != s.stamp || e.head != head || e.start > s.startIndex || s.threshold >= e.next)
        return false;
    for (int i = 1; i <= s.g->height; ++i)
        if (e.rows[i - 1] != s.visitedBits.row[i])
            return false;
    return true;
}

void resizeTable(Search& s, int bits)
{
    s.tableBits = bits;
    s.tableStores = 0;
    s.table.assign(size_t{1} << bits, TableEntry{});
}

void tableStore(Search& s, int head, int next)
{
    if (++s.tableStores > (4ll << s.tableBits) && s.tableBits < lastTableBits && s.shortcuts.tableBits == 0)
        resizeTable(s, std::min(lastTableBits, s.tableBits + 2));
    TableEntry& e = tableSlot(s, head);
    for (int i = 1; i <= s.g->height; ++i)
        e.rows[i - 1] = s.visitedBits.row[i];
    e.stamp = s.stamp;
    e.head = static_cast<uint16_t>(head);
    e.start = static_cast<uint16_t>(s.startIndex);
    e.next = next;
}

// The ring bits of the frame cells beside a set of inner cells.
uint64_t contactsOf(const Grid& g, const CellBits& cells)
{
    uint64_t contacts = 0;
    const CellBits edge = cells & g.borderBits;
    for (int y = 1; y <= g.height - 2; ++y) {
        uint32_t bits = edge.row[y + 1];
        while (bits) {
            const int x = __builtin_ctz(bits);
            bits &= bits - 1;
            contacts |= g.innerRing[cellIndex(g, x, y)];
        }
    }
    return contacts;
}

// Adds the components of `cells` to `parts`; false when there are too many.
bool addParts(const Grid& g, CellBits cells, Parts& parts)
{
    if (!anyCell(cells))
        return true;
    int first = 0;
    int last = 0;
    wordsHeld(cells, first, last);
    while (anyCell(cells)) {
        if (parts.count == maxParts)
            return false;
        const CellBits part = floodFill(firstCell(cells), cells, first, last);
        parts.cells[parts.count] = part;
        parts.contacts[parts.count] = contactsOf(g, part);
        ++parts.count;
        cells = without(cells, part);
    }
    return true;
}

// Adds the components of `rest`, a component that lost one cell, to
// `parts`; `sides` are the cell's side neighbours in it. Each new component
// holds one of them (rest was joined through the lost cell), so they are
// flooded from those only, and the last one left is what remains: no flood.
bool splitPart(const Grid& g, CellBits rest, int lost, Parts& parts)
{
    int sides[4];
    int n = 0;
    for (int k = 0; k < g.neighbourCount[lost]; ++k) {
        const int m = g.neighbours[lost][k];
        if (hasCell(rest, cellX(g, m), cellY(g, m)))
            sides[n++] = m;
    }
    for (int k = 0; k < n; ++k) {
        const int m = sides[k];
        if (!hasCell(rest, cellX(g, m), cellY(g, m)))
            continue; // in a component already taken
        if (parts.count == maxParts)
            return false;
        bool more = false;
        for (int j = k + 1; j < n; ++j)
            more = more || hasCell(rest, cellX(g, sides[j]), cellY(g, sides[j]));
        const CellBits part = more ? floodFill(oneCell(cellX(g, m), cellY(g, m)), rest, 1, g.height) : rest;
        parts.cells[parts.count] = part;
        parts.contacts[parts.count] = contactsOf(g, part);
        ++parts.count;
        if (!more)
            return true;
        rest = without(rest, part);
    }
    return true;
}

// The components of the waiting cells at this node, from the parent's: a
// frame cell taken changes none; a waiting cell taken leaves its own
// component, which it ends when it was alone in it, leaves whole when its
// waiting side neighbours are joined around it, and may split otherwise
// (those pieces alone are flooded again).
void updateParts(Search& s, int head, const CellBits& waiting)
{
    const Grid& g = *s.g;
    Parts& mine = s.parts[s.length - 1];
    s.partsAt[s.length - 1] = &mine;
    const Parts* up = s.length >= 2 ? s.partsAt[s.length - 2] : nullptr;
    if (up && up->count >= 0 && s.shortcuts.keepParts) {
        if (!s.required[head]) {
            s.partsAt[s.length - 1] = up;
            return;
        }
        const int hx = cellX(g, head);
        const int hy = cellY(g, head);
        mine.count = 0;
        int own = -1;
        for (int i = 0; i < up->count; ++i) {
            if (own < 0 && hasCell(up->cells[i], hx, hy)) {
                own = i;
                continue;
            }
            mine.cells[mine.count] = up->cells[i];
            mine.contacts[mine.count] = up->contacts[i];
            ++mine.count;
        }
        if (own < 0)
            return;
        CellBits rest = up->cells[own];
        removeCell(rest, hx, hy);
        if (!anyCell(rest))
            return;
        if (sidesJoin(aroundCell(waiting, hx, hy))) {
            mine.cells[mine.count] = rest;
            mine.contacts[mine.count] = up->contacts[own] & ~g.innerRing[head];
            ++mine.count;
            return;
        }
        if (splitPart(g, rest, head, mine))
            return;
    }
    mine.count = 0;
    if (!addParts(g, waiting, mine))
        mine.count = -1;
}

// Turns ring bits so that place r becomes place 0.
uint64_t turnRing(uint64_t bits, int r, const Grid& g)
{
    return r == 0 ? bits : ((bits >> r) | (bits << (g.ringLength - r))) & g.fullRing;
}

// Frame cells from ring place q (not counted) along free frame cells to the
// nearest of `contacts`, either way round; unbounded when none is reached.
int ringDistance(uint64_t contacts, uint64_t freeRing, int q, const Grid& g)
{
    const uint64_t targets = turnRing(contacts & freeRing, q, g) & ~1ull;
    if (!targets)
        return unbounded;
    const uint64_t blocked = ~turnRing(freeRing, q, g) & g.fullRing & ~1ull;
    int best = unbounded;
    // Upwards: places 1, 2, ... up to the first blocked one.
    const int first = __builtin_ctzll(targets);
    if (!blocked || first < __builtin_ctzll(blocked))
        best = first;
    // Downwards: places L - 1, L - 2, ... down to the last blocked one.
    const int last = 63 - __builtin_clzll(targets);
    if (!blocked || last > 63 - __builtin_clzll(blocked))
        best = std::min(best, g.ringLength - last);
    return best;
}

// Frame cells a path still needs to join the head and every component of
// the waiting cells; unbounded when they cannot all be joined.
//
// Consecutive cells of S on a path are side neighbours, and then in one
// component, or joined by a run of free frame cells: the run leaves one
// component from a frame cell beside it (a contact) and goes along the ring
// to a contact of another, so it has at least as many cells as lie between
// the two contacts along free frame cells, both included. The components,
// joined by the runs of a completion, are connected, and the head, from
// which the path leaves once, hangs on them by one link: so the runs take at
// least the cheapest link from the head (none when it is beside a waiting
// cell; from a frame head, the cells along the ring to the nearest contact;
// from an inner head, the frame cell beside it and those beyond it) plus a
// minimum spanning tree of the components under these distances. On a ring
// the tree needs only the links between contacts that follow each other
// along a free stretch: a link between two far contacts is never shorter
// than each link of the chain of contacts between them, so a spanning tree
// can do without it. A component with no free way to the others, or a head
// with none, leaves the node without completion.
int frameRunsNeeded(const Search& s, int head, const CellBits& waiting, const Parts& parts)
{
    const Grid& g = *s.g;
    const int L = g.ringLength;
    uint64_t contacts = 0;
    for (int i = 0; i < parts.count; ++i)
        contacts |= parts.contacts[i];
    contacts &= s.freeRing;

    int headLink = unbounded;
    if (anyCell(waiting & g.neighbourBits[head])) {
        headLink = 0;
    } else if (g.frame[head]) {
        headLink = ringDistance(contacts, s.freeRing, g.ringPos[head], g);
    } else {
        uint64_t beside = g.innerRing[head] & s.freeRing;
        while (beside) {
            const int q = __builtin_ctzll(beside);
            beside &= beside - 1;
            const int d = ringDistance(contacts, s.freeRing, q, g);
            if (d < unbounded)
                headLink = std::min(headLink, d + 1);
        }
    }
    if (headLink >= unbounded)
        return unbounded;
    if (parts.count <= 1)
        return headLink;

    // The links between contacts that follow each other, with the ring
    // turned so that place 0 is blocked (when a frame cell is on the path).
    const uint64_t blockedRing = g.fullRing & ~s.freeRing;
    const int turn = blockedRing ? __builtin_ctzll(blockedRing) : 0;
    const uint64_t blocked = turnRing(blockedRing, turn, g);
    uint64_t turned[maxParts];
    for (int i = 0; i < parts.count; ++i)
        turned[i] = turnRing(parts.contacts[i] & s.freeRing, turn, g);
    uint64_t left = turnRing(contacts, turn, g);
    // A link follows a run of contacts, and runs are parted by at least one
    // place of the ring: at most half the ring, and the link round the end.
    constexpr int maxLinks = 64 / 2 + 1;
    int linkA[maxLinks];
    int linkB[maxLinks];
    int linkCells[maxLinks];
    int links = 0;
    int previous = -1;
    int previousEnd = 0;
    int firstPart = -1;
    int firstStart = 0;
    while (left) {
        const int start = __builtin_ctzll(left);
        int part = 0;
        while (!((turned[part] >> start) & 1u))
            ++part;
        // A run of contacts side by side belongs to one component: two
        // frame cells next to each other on the ring touch inner cells that
        // are side neighbours, both waiting.
        const int end = start + __builtin_ctzll(~(turned[part] >> start)) - 1;
        left &= end >= 63 ? 0 : ~0ull << (end + 1);
        if (previous >= 0 && previous != part) {
            const uint64_t between = (1ull << start) - (2ull << previousEnd);
            if (!(blocked & between)) {
                linkA[links] = previous;
                linkB[links] = part;
                linkCells[links] = start - previousEnd + 1;
                ++links;
            }
        }
        if (firstPart < 0) {
            firstPart = part;
            firstStart = start;
        }
        previous = part;
        previousEnd = end;
    }
    if (!blockedRing && previous >= 0 && previous != firstPart) {
        linkA[links] = previous;
        linkB[links] = firstPart;
        linkCells[links] = firstStart + L - previousEnd + 1;
        ++links;
    }

    // Kruskal: the shortest links first, each joining two trees.
    int order[maxLinks];
    for (int i = 0; i < links; ++i) {
        int j = i;
        while (j > 0 && linkCells[order[j - 1]] > linkCells[i]) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = i;
    }
    int root[maxParts];
    for (int i = 0; i < parts.count; ++i)
        root[i] = i;
    auto find = [&root](int a) {
        while (root[a] != a)
            a = root[a] = root[root[a]];
        return a;
    };
    int total = headLink;
    int joined = 1;
    for (int i = 0; i < links && joined < parts.count; ++i) {
        const int a = find(linkA[order[i]]);
        const int b = find(linkB[order[i]]);
        if (a == b)
            continue;
        root[a] = b;
        total += linkCells[order[i]];
        ++joined;
    }
    return joined < parts.count ? unbounded : total;
}

// The cuts at one node (see the top of the file). Returns false when the
// partial path cannot be completed at all; otherwise sets `bound` to a lower
// bound on the length of every completion.
bool assess(Search& s, int& bound)
{
    const Grid& g = *s.g;
    const int head = s.path[s.length - 1];
    const CellBits& nextToHead = g.neighbourBits[head];
    const bool headEven = hasCell(g.evenBits, cellX(g, head), cellY(g, head));
    const int waitingOdd = s.remaining - s.waitingEven;
    const int byParity = !s.shortcuts.parityBound ? 0
                         : headEven                ? parityCellsNeeded(waitingOdd, s.waitingEven)
                                                   : parityCellsNeeded(s.waitingEven, waitingOdd);
    bound = s.length + std::max(s.remaining, byParity);
    if (bound > s.threshold)
        return true;
    const CellBits freeCells = without(s.allowedBits, s.visitedBits);
    const CellBits waiting = without(s.requiredBits, s.visitedBits);

    // Dead ends. The neighbours through which a waiting cell can still be
    // on the path: the head, waiting cells, and free frame cells with a way
    // on (another free neighbour, or the head beside them).
    CellBits oneFree;
    CellBits twoFree;
    neighbourCounts(freeCells, oneFree, twoFree);
    const CellBits freeFrame = freeCells & g.frameBits;
    CellBits through = waiting | (freeFrame & (twoFree | nextToHead));
    addCell(through, cellX(g, head), cellY(g, head));
    CellBits oneWay;
    CellBits twoWays;
    neighbourCounts(through, oneWay, twoWays);
    if (anyCell(without(waiting, oneWay)))
        return false;
    const CellBits ends = without(waiting, twoWays);
    if (anyCell(ends)) {
        if (anyCell(ends & s.noEndBits) || moreThanOneCell(ends))
            return false;
        if (s.remaining > 1 && anyCell(ends & nextToHead))
            return false;
    }

    // Forced moves. A waiting cell beside the head with no way but the head
    // and one other cell, and that cannot be the last cell (it may not be an
    // end, or another cell already must be), has its two path neighbours
    // fixed; the head is one, and the head's next cell is its only path
    // neighbour still to come: so the next cell is that one. Every other
    // move would leave it one way and be cut a step later; two such cells
    // cannot both come next.
    s.forced[s.length - 1] = -1;
    if (s.shortcuts.forcedMoves) {
        const bool endTaken = anyCell(ends);
        for (int k = 0; k < g.neighbourCount[head]; ++k) {
            const int c = g.neighbours[head][k];
            if (!s.required[c] || s.visited[c] || (!endTaken && !s.noEnd[c]))
                continue;
            int ways = 0;
            for (int j = 0; j < g.neighbourCount[c]; ++j) {
                const int m = g.neighbours[c][j];
                ways += hasCell(through, cellX(g, m), cellY(g, m)) ? 1 : 0;
            }
            if (ways == 2) {
                if (s.forced[s.length - 1] >= 0)
                    return false;
                s.forced[s.length - 1] = c;
            }
        }
    }

    updateParts(s, head, waiting);
    const Parts& parts = *s.partsAt[s.length - 1];
    int components = parts.count;
    if (components < 0) {
        components = 0;
        CellBits left = waiting;
        while (anyCell(left)) {
            ++components;
            left = without(left, floodFill(firstCell(left), waiting, 1, g.height));
        }
    }

    // The cheap bounds first: three frame cells per run between components,
    // and the chessboard.
    const bool nextToWaiting = g.frame[head] || anyCell(waiting & nextToHead);
    const int byRuns = s.remaining + frameCellsNeeded(components, nextToWaiting);
    bound = s.length + std::max(byRuns, byParity);
    if (bound > s.threshold)
        return true;

    if (parts.count >= 0 && s.shortcuts.ringBound) {
        // The runs along the ring; this also finds every waiting cell cut
        // off from the head.
        const int runs = frameRunsNeeded(s, head, waiting, parts);
        if (runs >= unbounded)
            return false;
        bound = s.length + std::max(s.remaining + runs, byParity);
        return true;
    }
    // Connectivity: flood the free cells from the head.
    const CellBits reached = floodFill(freeCells & nextToHead, freeCells, 1, g.height);
    return !anyCell(without(waiting, reached));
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
    const Grid& g = *s.g;
    const int head = s.path[s.length - 1];
    TableEntry& slot = tableSlot(s, head);
    if (s.shortcuts.table && tableHolds(s, slot, head)) {
        s.nextThreshold = std::min(s.nextThreshold, slot.next);
        return false;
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
    int moves[4];
    int keys[4];
    int n = 0;
    const int forced = s.forced[s.length - 1];
    for (int k = 0; k < g.neighbourCount[head]; ++k) {
        const int m = g.neighbours[head][k];
        if (s.visited[m] || !allowed(s, m) || (forced >= 0 && m != forced))
            continue;
        int key = 10;
        if (s.required[m]) {
            key = 0;
            for (int j = 0; j < g.neighbourCount[m]; ++j) {
                const int o = g.neighbours[m][j];
                key += !s.visited[o] && allowed(s, o) ? 1 : 0;
            }
        }
        int j = n++;
        while (j > 0 && keys[j - 1] > key) {
            moves[j] = moves[j - 1];
            keys[j] = keys[j - 1];
            --j;
        }
        moves[j] = m;
        keys[j] = key;
    }
    const int outerNext = s.nextThreshold;
    const long long countBefore = s.count;
    s.nextThreshold = unbounded;
    for (int k = 0; k < n; ++k) {
        join(s, moves[k]);
        const bool stop = extend(s);
        leave(s, moves[k]);
        if (stop)
            return true;
    }
    const int subtreeNext = s.nextThreshold;
    s.nextThreshold = std::min(outerNext, subtreeNext);
    if (s.count == countBefore && s.shortcuts.table)
        tableStore(s, head, subtreeNext);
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
    ch.bits = noCells();
    for (int r = 0; r < g.innerRows; ++r)
        ch.bits.row[r + 2] = g.rowClass[r][(flipsBlack >> r) & 1u ? 0 : 1];
    auto listCells = [&g](const CellBits& bits, std::vector<int>& out) {
        for (int y = 1; y <= g.height - 2; ++y)
            for (uint32_t row = bits.row[y + 1]; row; row &= row - 1)
                out.push_back(cellIndex(g, __builtin_ctz(row), y));
    };
    ch.size = cellCount(ch.bits);
    if (ch.size <= 1) {
        ch.lowerBound = ch.searchBound = 1;
        listCells(ch.bits, ch.cells);
        ch.starts = ch.cells;
        return true;
    }

    CellBits oneWay;
    CellBits twoWays;
    neighbourCounts(ch.bits | g.frameBits, oneWay, twoWays);
    if (anyCell(without(ch.bits, oneWay)))
        return false;
    const CellBits ends = without(ch.bits, twoWays);
    if (cellCount(ends) > 2)
        return false;

    int components = 0;
    bool enclosed = false; // some component touches no frame cell
    CellBits left = ch.bits;
    while (anyCell(left)) {
        const CellBits part = floodFill(firstCell(left), ch.bits, 1, g.height);
        ++components;
        if (!anyCell(part & g.borderBits))
            enclosed = true;
        left = without(left, part);
    }
    if (components > 1 && enclosed)
        return false;
    ch.lowerBound = ch.size + frameCellsNeeded(components, true);
    // The whole path by the chessboard: its cells alternate colours, so
    // neither colour holds more than half of them, rounded up.
    const int even = cellCount(ch.bits & g.evenBits);
    ch.searchBound = std::max(ch.lowerBound, 2 * std::max(even, ch.size - even) - 1);

    ch.cells.reserve(ch.size);
    listCells(ch.bits, ch.cells);
    if (anyCell(ends)) {
        listCells(firstCell(ends), ch.starts);
        ch.endForced = true;
    } else {
        // Start from the cells with fewest neighbours in S: their searches
        // are the narrowest, and every later start inherits their ban.
        ch.starts = ch.cells;
        int sDegree[maxCells];
        for (int c : ch.cells) {
            sDegree[c] = 0;
            for (int k = 0; k < g.neighbourCount[c]; ++k) {
                const int m = g.neighbours[c][k];
                sDegree[c] += hasCell(ch.bits, cellX(g, m), cellY(g, m)) ? 1 : 0;
            }
        }
        std::stable_sort(ch.starts.begin(), ch.starts.end(),
                         [&sDegree](int a, int b) { return sDegree[a] < sDegree[b]; });
    }
    return true;
}

// Searches every path of one choice within the search's threshold. `stamp`
// names the choice in the table of failed subtrees.
bool searchChoice(Search& s, const Choice& ch, uint32_t stamp)
{
    const Grid& g = *s.g;
    s.choice = &ch;
    s.cells = &ch.cells;
    s.stamp = stamp;
    for (int i = 0; i < g.cellCount; ++i) {
        s.required[i] = false;
        s.visited[i] = false;
        s.noEnd[i] = false;
    }
    s.requiredBits = ch.bits;
    s.allowedBits = ch.bits | g.frameBits;
    s.visitedBits = noCells();
    s.visitedKey = 0;
    s.noEndBits = noCells();
    for (int c : ch.cells)
        s.required[c] = true;
    s.remaining = ch.size;
    s.waitingEven = cellCount(ch.bits & g.evenBits);
    s.length = 0;
    s.freeRing = g.fullRing;
    s.startIndex = 0;
    for (int start : ch.starts) {
        join(s, start);
        const bool stop = extend(s);
        leave(s, start);
        if (stop)
            return true;
        s.noEnd[start] = true;
        addCell(s.noEndBits, cellX(g, start), cellY(g, start));
        ++s.startIndex;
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

std::unique_ptr<Search> newSearch(const Grid& g, long long maxNodes, const SolverShortcuts& shortcuts)
{
    // Default-initialised: the per-length arrays are written before they are read.
    std::unique_ptr<Search> search(new Search);
    search->g = &g;
    search->maxNodes = maxNodes;
    search->shortcuts = shortcuts;
    resizeTable(*search, shortcuts.tableBits > 0 ? shortcuts.tableBits : firstTableBits);
    return search;
}

// The bound a choice is searched from: the parity bound only when it is on.
int choiceBound(const Choice& ch, const SolverShortcuts& shortcuts)
{
    return shortcuts.parityBound ? ch.searchBound : ch.lowerBound;
}

} // namespace

SolveResult solvePuzzle(const PuzzleRecord& record, long long maxNodes)
{
    return solvePuzzle(record, maxNodes, SolverShortcuts{});
}

SolveResult solvePuzzle(const PuzzleRecord& record, long long maxNodes, const SolverShortcuts& shortcuts)
{
    SolveResult result;
    // On the heap, as the search is: some 30 KB, too much for a small stack
    // (a browser build's is 64 KB, and the search recurses once per step).
    const std::unique_ptr<Grid> grid(new Grid);
    Grid& g = *grid;
    buildGrid(record, g);
    bool alreadySolved = false;
    const std::vector<Choice> choices = searchChoices(record, g, alreadySolved);
    if (alreadySolved) {
        result.solved = result.proven = true;
        result.steps = 1;
        result.path = {{0, 0}};
        return result;
    }

    const std::unique_ptr<Search> search = newSearch(g, maxNodes, shortcuts);
    Search& s = *search;
    int threshold = choices.empty() ? unbounded : choices.front().lowerBound;
    // Per choice, the smallest length its last search could not rule out:
    // below it the same search would run again the same way and fail again.
    std::vector<int> choiceNext(choices.size(), 0);
    while (threshold < unbounded) {
        s.threshold = threshold;
        s.nextThreshold = unbounded;
        for (size_t i = 0; i < choices.size(); ++i) {
            const Choice& ch = choices[i];
            if (ch.lowerBound > threshold) {
                s.nextThreshold = std::min(s.nextThreshold, ch.lowerBound);
                break;
            }
            const int skipBelow = std::max(choiceBound(ch, shortcuts), shortcuts.table ? choiceNext[i] : 0);
            if (skipBelow > threshold) {
                s.nextThreshold = std::min(s.nextThreshold, skipBelow);
                continue;
            }
            const int outerNext = s.nextThreshold;
            s.nextThreshold = unbounded;
            const bool stop = searchChoice(s, ch, static_cast<uint32_t>(i + 1));
            choiceNext[i] = s.nextThreshold;
            s.nextThreshold = std::min(outerNext, s.nextThreshold);
            if (stop)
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
    return enumerateShortestPaths(record, steps, maxNodes, maxCount, visit, SolverShortcuts{});
}

Enumeration enumerateShortestPaths(const PuzzleRecord& record, int steps, long long maxNodes,
                                   long long maxCount,
                                   const std::function<void(const ShortestPath&)>& visit,
                                   const SolverShortcuts& shortcuts)
{
    Enumeration result;
    // On the heap, as the search is: some 30 KB, too much for a small stack
    // (a browser build's is 64 KB, and the search recurses once per step).
    const std::unique_ptr<Grid> grid(new Grid);
    Grid& g = *grid;
    buildGrid(record, g);
    bool alreadySolved = false;
    const std::vector<Choice> choices = searchChoices(record, g, alreadySolved);
    if (alreadySolved)
        return result; // only single frame cells solve it; nothing to tell apart

    const std::unique_ptr<Search> search = newSearch(g, maxNodes, shortcuts);
    Search& s = *search;
    s.counting = true;
    s.maxCount = maxCount;
    s.visit = &visit;
    s.threshold = steps;
    bool stop = false;
    for (size_t i = 0; i < choices.size(); ++i) {
        const Choice& ch = choices[i];
        if (ch.lowerBound > steps)
            break;
        ++result.plausibleChoices;
        if (choiceBound(ch, shortcuts) > steps)
            continue;
        if (searchChoice(s, ch, static_cast<uint32_t>(i + 1))) {
            stop = true;
            break;
        }
    }
    result.count = s.count;
    result.nodes = s.nodes;
    result.complete = !stop;
    return result;
}
