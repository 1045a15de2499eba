#pragma once
// A set of board cells as one bit per cell: the solver's working sets (the
// cells to cover, the path, the free cells) and the few operations its cuts
// need, each a handful of word operations per row instead of a pass over
// the cells.
#include <cstdint>

#include "play/puzzle_record.h"

// Row y of the board is word y + 1, bit x its column; words 0 and 15 stay
// empty, so that the rows above and below every board row can be read
// without a test.
constexpr int bitRows = 16;
static_assert(maxBoardHeight + 2 <= bitRows, "a board row per word, and an empty word on each side");
static_assert(maxBoardWidth < 31, "a board row and the bit above it fit in a word");

struct CellBits {
    uint32_t row[bitRows];
};

inline CellBits noCells()
{
    CellBits b;
    for (uint32_t& w : b.row)
        w = 0;
    return b;
}

inline CellBits oneCell(int x, int y)
{
    CellBits b = noCells();
    b.row[y + 1] = 1u << x;
    return b;
}

inline bool hasCell(const CellBits& b, int x, int y) { return (b.row[y + 1] >> x) & 1u; }
inline void addCell(CellBits& b, int x, int y) { b.row[y + 1] |= 1u << x; }
inline void removeCell(CellBits& b, int x, int y) { b.row[y + 1] &= ~(1u << x); }

inline CellBits operator&(const CellBits& a, const CellBits& b)
{
    CellBits c;
    for (int i = 0; i < bitRows; ++i)
        c.row[i] = a.row[i] & b.row[i];
    return c;
}

inline CellBits operator|(const CellBits& a, const CellBits& b)
{
    CellBits c;
    for (int i = 0; i < bitRows; ++i)
        c.row[i] = a.row[i] | b.row[i];
    return c;
}

// The cells of `a` that are not in `b`.
inline CellBits without(const CellBits& a, const CellBits& b)
{
    CellBits c;
    for (int i = 0; i < bitRows; ++i)
        c.row[i] = a.row[i] & ~b.row[i];
    return c;
}

inline bool anyCell(const CellBits& b)
{
    uint32_t any = 0;
    for (uint32_t w : b.row)
        any |= w;
    return any != 0;
}

inline bool sameCells(const CellBits& a, const CellBits& b)
{
    uint32_t diff = 0;
    for (int i = 0; i < bitRows; ++i)
        diff |= a.row[i] ^ b.row[i];
    return diff == 0;
}

inline int cellCount(const CellBits& b)
{
    int n = 0;
    for (uint32_t w : b.row)
        n += __builtin_popcount(w);
    return n;
}

inline bool moreThanOneCell(const CellBits& b)
{
    int rows = 0;
    for (uint32_t w : b.row) {
        if (w & (w - 1))
            return true;
        rows += w ? 1 : 0;
    }
    return rows > 1;
}

// The first and last words that hold a cell of a non-empty set.
inline void wordsHeld(const CellBits& b, int& first, int& last)
{
    first = 1;
    while (first < bitRows - 1 && !b.row[first])
        ++first;
    last = bitRows - 2;
    while (last > first && !b.row[last])
        --last;
}

// The first cell of a non-empty set, alone.
inline CellBits firstCell(const CellBits& b)
{
    CellBits c = noCells();
    for (int i = 0; i < bitRows; ++i) {
        if (b.row[i]) {
            c.row[i] = b.row[i] & (~b.row[i] + 1u);
            break;
        }
    }
    return c;
}

// Cells by how many of their four side neighbours are in `b`: at least one,
// at least two. Bits outside the board may be set; callers mask them.
inline void neighbourCounts(const CellBits& b, CellBits& atLeastOne, CellBits& atLeastTwo)
{
    atLeastOne.row[0] = atLeastOne.row[bitRows - 1] = 0;
    atLeastTwo.row[0] = atLeastTwo.row[bitRows - 1] = 0;
    for (int i = 1; i < bitRows - 1; ++i) {
        const uint32_t left = b.row[i] << 1;  // the cell's left neighbour is in b
        const uint32_t right = b.row[i] >> 1; // its right one
        const uint32_t up = b.row[i - 1];
        const uint32_t down = b.row[i + 1];
        const uint32_t across = left | right;
        const uint32_t along = up | down;
        atLeastOne.row[i] = across | along;
        atLeastTwo.row[i] = (across & along) | (left & right) | (up & down);
    }
}

// Every cell of `within` joined to a cell of `seed` through cells of
// `within`; `seed` lies in `within`. Each row is filled along its runs in
// one step (upwards by a carry, downwards by doubling shifts), and the rows
// are swept down and up until nothing changes.
inline uint32_t fillRuns(uint32_t seed, uint32_t within)
{
    const uint32_t up = (((within + seed) ^ within) & within) | seed;
    uint32_t down = seed;
    uint32_t open = within;
    down |= open & (down >> 1);
    open &= open >> 1;
    down |= open & (down >> 2);
    open &= open >> 2;
    down |= open & (down >> 4);
    open &= open >> 4;
    down |= open & (down >> 8);
    open &= open >> 8;
    down |= open & (down >> 16);
    return up | down;
}

inline CellBits floodFill(CellBits seed, const CellBits& within, int firstRow, int lastRow)
{
    for (int i = firstRow; i <= lastRow; ++i)
        if (seed.row[i])
            seed.row[i] = fillRuns(seed.row[i], within.row[i]);
    // Every row of `seed` is now whole along its runs, so a row that gains
    // nothing from the rows beside it stays as it is.
    for (;;) {
        bool changed = false;
        for (int i = firstRow; i <= lastRow; ++i) {
            const uint32_t grown = seed.row[i] | ((seed.row[i - 1] | seed.row[i + 1]) & within.row[i]);
            if (grown != seed.row[i]) {
                seed.row[i] = fillRuns(grown, within.row[i]);
                changed = true;
            }
        }
        if (!changed)
            return seed;
        changed = false;
        for (int i = lastRow; i >= firstRow; --i) {
            const uint32_t grown = seed.row[i] | ((seed.row[i - 1] | seed.row[i + 1]) & within.row[i]);
            if (grown != seed.row[i]) {
                seed.row[i] = fillRuns(grown, within.row[i]);
                changed = true;
            }
        }
        if (!changed)
            return seed;
    }
}

// The eight cells around (x, y) in `b`, as nine bits: three for the row
// above, three for its own row (the middle one is the cell itself), three
// below; bit 0 of each three is column x - 1.
inline unsigned aroundCell(const CellBits& b, int x, int y)
{
    const unsigned above = ((b.row[y] << 1) >> x) & 7u;
    const unsigned level = ((b.row[y + 1] << 1) >> x) & 7u;
    const unsigned below = ((b.row[y + 2] << 1) >> x) & 7u;
    return above | level << 3 | below << 6;
}

// Whether the side neighbours among the nine bits of `aroundCell` are joined
// to each other through the ring of eight cells around the middle one: going
// round the ring, every two cells in a row share a side, so they are joined
// when they lie in one unbroken run of set cells. Then taking the middle cell
// away disconnects nothing: a way through it goes round it instead.
inline bool sidesJoinAround(unsigned around)
{
    // The ring in order: up, up-right, right, down-right, down, down-left, left, up-left.
    static const int order[8] = {1, 2, 5, 8, 7, 6, 3, 0};
    bool set[8];
    int sides = 0;
    for (int k = 0; k < 8; ++k) {
        set[k] = (around >> order[k]) & 1u;
        sides += k % 2 == 0 && set[k] ? 1 : 0;
    }
    if (sides <= 1)
        return true;
    // Runs that hold a side neighbour; with every cell set there is one.
    int runs = 0;
    for (int k = 0; k < 8; ++k) {
        if (!set[k] || set[(k + 7) % 8])
            continue;
        bool side = false;
        for (int j = k; set[j % 8] && j < k + 8; ++j)
            side = side || j % 2 == 0;
        runs += side ? 1 : 0;
    }
    return runs <= 1;
}
