#pragma once
// One puzzle as stored in "puzzles.dat", byte for byte.
#include <cstddef>
#include <cstdint>

constexpr int maxBoardWidth = 19;
constexpr int maxBoardHeight = 14;
constexpr int recordCount = 200;

struct PuzzleRecord {
    int32_t width;   // columns, frame ring included
    int32_t height;  // rows, frame ring included
    int32_t record;  // shown under "RECORD"; 0 = none
    int32_t score;   // shown under "SCORE"; 0 = none
    uint8_t solved;  // 0 = never solved
    uint8_t filler[3];
    int32_t cells[maxBoardWidth * maxBoardHeight]; // column after column, 14 values each
};

static_assert(sizeof(PuzzleRecord) == 1084, "a record is 1084 bytes on disk");
static_assert(offsetof(PuzzleRecord, width) == 0, "record layout");
static_assert(offsetof(PuzzleRecord, height) == 4, "record layout");
static_assert(offsetof(PuzzleRecord, record) == 8, "record layout");
static_assert(offsetof(PuzzleRecord, score) == 12, "record layout");
static_assert(offsetof(PuzzleRecord, solved) == 16, "record layout");
static_assert(offsetof(PuzzleRecord, filler) == 17, "record layout");
static_assert(offsetof(PuzzleRecord, cells) == 20, "record layout");

constexpr size_t puzzleFileSize = sizeof(PuzzleRecord) * recordCount;
static_assert(puzzleFileSize == 216800, "puzzles.dat is 216800 bytes");

// The value of cell (x, y) of a record.
inline int32_t& recordCell(PuzzleRecord& r, int x, int y) { return r.cells[maxBoardHeight * x + y]; }
inline int32_t recordCell(const PuzzleRecord& r, int x, int y) { return r.cells[maxBoardHeight * x + y]; }

// A damaged or hand-edited file may hold any dimensions. Everything that walks a
// record's cells goes by these, which keep it inside the 19 x 14 grid the record
// holds; the stored bytes stay as they were read.
inline int32_t recordWidth(const PuzzleRecord& r)
{
    return r.width < 1 ? 1 : (r.width > maxBoardWidth ? maxBoardWidth : r.width);
}
inline int32_t recordHeight(const PuzzleRecord& r)
{
    return r.height < 1 ? 1 : (r.height > maxBoardHeight ? maxBoardHeight : r.height);
}
