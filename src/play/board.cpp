#include "play/board.h"

#include <new>

#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "play/board_draw.h"
#include "shell/game_random.h"

int32_t randomRange(int32_t min, int32_t max)
{
    if (max <= min)
        return 0;
    // The divisor is max + 1, not the width of the range: (1, 7) gives 1 ... 8,
    // which is how the eight puzzle backdrops are all reached. Counted in 64 bits
    // so that no bound can overflow it; a negative max has no divisor and gives min.
    const int64_t divisor = static_cast<int64_t>(max) + 1;
    if (divisor <= 0)
        return min;
    return static_cast<int32_t>(min + gameRandom() % divisor);
}

static void releaseColumns(Cell** columns, int32_t count)
{
    for (int32_t x = 0; x < count; ++x)
        delete[] columns[x];
    delete[] columns;
}

Board* createBoard(PuzzleRecord* puzzle)
{
    Board* board = new Board();
    const int32_t width = recordWidth(*puzzle);
    const int32_t height = recordHeight(*puzzle);
    board->originX = 160 - 8 * width;
    board->originY = 120 - 8 * height;
    board->moveDelay = 0;
    board->dialogChoice = 0;
    board->playState = 0;
    board->steps = 0;
    board->cursorFrame = 0;
    board->cursorX = 0;
    board->cursorY = 0;
    board->path = nullptr;
    board->puzzle = puzzle;
    // A B still held from the menu must not start a path at once.
    board->inputLatch = true;
    board->pathActive = false;

    int32_t built = 0;
    try {
        board->columns = new Cell*[width]();
        for (; built < width; ++built) {
            Cell* column = new Cell[height];
            for (int32_t y = 0; y < height; ++y) {
                column[y].step = 0;
                column[y].colour = recordCell(*puzzle, built, y);
                column[y].onPath = false;
            }
            board->columns[built] = column;
        }
    } catch (const std::bad_alloc&) {
        if (board->columns)
            releaseColumns(board->columns, built);
        delete board;
        throw;
    }

    drawBoard(board);
    return board;
}

void destroyBoard(Board* board)
{
    clearPath(board);
    releaseColumns(board->columns, boardWidth(board));
    delete board;
}

void removeLastPathNode(Board* board)
{
    PathNode* last = board->path;
    if (!last)
        return;
    while (last->next)
        last = last->next;

    board->steps -= 1;
    board->cursorX = last->x;
    board->cursorY = last->y;
    Cell& cell = board->columns[last->x][last->y];
    cell.step = 0;
    cell.onPath = false;

    if (last == board->path)
        board->path = nullptr;
    else
        last->prev->next = nullptr;
    delete last;
}

void clearPath(Board* board)
{
    while (board->path)
        removeLastPathNode(board);
}

