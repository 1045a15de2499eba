#pragma once
// Puzzle records and paths for the tests of the board and the game flow.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "play/board.h"
#include "play/path_edit.h"
#include "play/puzzle_record.h"

// A record of the given stored size: frame pieces on the ring, and black and
// white cells inside in a checkerboard (black where x + y is even).
inline PuzzleRecord framedRecord(int32_t width, int32_t height)
{
    PuzzleRecord record{};
    record.width = width;
    record.height = height;
    const int32_t w = recordWidth(record);
    const int32_t h = recordHeight(record);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            recordCell(record, x, y) = ring ? frame : ((x + y) % 2 == 0 ? black : white);
        }
    }
    return record;
}

// Lays a path through the given cells, the cursor ending on `cursor`.
inline void layPath(Board* board, std::initializer_list<std::pair<int, int>> cells, std::pair<int, int> cursor)
{
    board->pathActive = true;
    for (auto [x, y] : cells) {
        board->cursorX = x;
        board->cursorY = y;
        appendPathNode(board, Direction::Right);
    }
    board->cursorX = cursor.first;
    board->cursorY = cursor.second;
}
