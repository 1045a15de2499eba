#pragma once
// The puzzle being played: its own copy of the cells, the cursor and the path.
#include <cstdint>

#include "play/puzzle_record.h"

enum CellColour : int32_t {
    black = 0,
    white = 1,
    frame = 2,
    cleared = 4,
};

struct Cell {
    int32_t colour; // a CellColour code, or any other value that draws nothing
    bool onPath;
    int32_t step;   // 1-based position of the node on this cell; 0 when off the path
};

struct PathNode {
    int32_t x;
    int32_t y;
    int32_t marker; // index into markerImages
    PathNode* prev;
    PathNode* next;
};

struct Board {
    bool pathActive;
    bool inputLatch;
    int32_t dialogChoice;
    int32_t cursorFrame;
    int32_t playState;
    int32_t moveDelay;
    int32_t steps;
    int32_t originX;
    int32_t originY;
    int32_t cursorX;
    int32_t cursorY;
    PuzzleRecord* puzzle;
    Cell** columns;  // columns[x][y]
    PathNode* path;  // first node, or none
};

int32_t randomRange(int32_t min, int32_t max);

// Builds a Board from a record and draws it onto the canvas (reads backdropIndex).
Board* createBoard(PuzzleRecord* puzzle);
void destroyBoard(Board* board);

// The only ways a path shrinks: from its end, one node or all of them.
void removeLastPathNode(Board* board);
void clearPath(Board* board);

// The board's dimensions, always those of its record kept inside the 19 x 14 grid.
inline int32_t boardWidth(const Board* board) { return recordWidth(*board->puzzle); }
inline int32_t boardHeight(const Board* board) { return recordHeight(*board->puzzle); }

// The screen point at the centre of cell (x, y): cells are 16 x 16 pixels from the board's origin.
inline int cellCentreX(const Board* board, int x) { return board->originX + 16 * x + 8; }
inline int cellCentreY(const Board* board, int y) { return board->originY + 16 * y + 8; }
