// The rules that decide a puzzle: the colour change along the committed path,
// then the test of the inner rows with the sweep of every uniform one. Both run
// their own frames inside one call of the play screen.
#include "play/row_clear.h"

#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "play/board_draw.h"
#include "play/play_screen.h"
#include "play/rules.h"
#include "shell/system.h"

// The tile set of a colour, or none for a colour that has no tiles.
static SDL_Surface** tileImagesOf(int32_t colour)
{
    if (colour == black)
        return blackTileImages;
    if (colour == white)
        return whiteTileImages;
    return nullptr;
}

void runFlipping(Board* board)
{
    drawBoard(board);
    int t = 0;
    bool changed = false;
    while (!changed) {
        drawCentered(canvas, 160, 120);
        if (frameCounter % 2 == 0)
            t += 1;
        if (t <= 7) {
            for (const PathNode* node = board->path; node; node = node->next) {
                SDL_Surface** tiles = tileImagesOf(board->columns[node->x][node->y].colour);
                if (tiles)
                    drawCentered(tiles[t], cellCentreX(board, node->x), cellCentreY(board, node->y));
            }
        } else {
            for (const PathNode* node = board->path; node; node = node->next) {
                Cell& cell = board->columns[node->x][node->y];
                cell.colour = flippedColour(cell.colour);
            }
            drawBoard(board);
            drawCentered(canvas, 160, 120);
            changed = true;
        }
        drawStepCounter(board);
        endFrame();
    }
    board->playState = CheckingRows;
}

// A wave crosses the row's inner cells twice from right to left, over a canvas
// that already shows the row cleared: first it wears the tiles down to entry 11,
// then it takes that away too. Each wave position lasts two frames per pass,
// K = 0 included, so the sweep takes 4 * (width - 1) frames.
static void sweepRow(Board* board, int y, int32_t colour)
{
    SDL_Surface** tiles = tileImagesOf(colour);
    const int width = boardWidth(board);
    int phase = 1;
    int k = width - 2;
    int s = 0;
    bool done = false;
    while (!done) {
        drawCentered(canvas, 160, 120);
        for (int m = width - 2; tiles && m >= 1; --m) {
            int entry = -1; // nothing: the cleared cell of the canvas shows
            if (phase == 1)
                entry = m < k ? 0 : (m == k ? 8 + s : 11);
            else if (m < k)
                entry = 11;
            else if (m == k && s <= 6)
                entry = 8 + s;
            if (entry >= 0)
                drawCentered(tiles[entry], cellCentreX(board, m), cellCentreY(board, y));
        }
        if (phase == 1) {
            if (s <= 2) {
                s += 3;
            } else {
                k -= 1;
                if (k >= 0) {
                    s = 0;
                } else {
                    phase = 2;
                    k = width - 2;
                    s = 4;
                }
            }
        } else if (s <= 7) {
            s += 4;
        } else {
            k -= 1;
            s = 4;
            done = k < 0;
        }
        drawStepCounter(board);
        endFrame();
    }
}

void runCheckingRows(Board* board)
{
    drawStepCounter(board);
    const int width = boardWidth(board);
    const int height = boardHeight(board);
    int clearedRows = 0;
    for (int y = 1; y <= height - 2; ++y) {
        // A board one column wide has no inner cell to take the colour from:
        // such a row has nothing to compare, counts as uniform like every row
        // of a narrow board, and its sweep draws no tile.
        const int32_t c = width >= 2 ? board->columns[1][y].colour : static_cast<int32_t>(cleared);
        if (!innerRowUniform(width, y, [board](int x, int row) { return board->columns[x][row].colour; }))
            continue;
        for (int x = 1; x <= width - 2; ++x)
            board->columns[x][y].colour = cleared;
        drawBoard(board);
        sweepRow(board, y, c);
        clearedRows += 1;
    }
    board->playState = everyRowCleared(clearedRows, height) ? WellDone : FailedDialog;
}

bool commitClearsEveryRow(const Board* board)
{
    // From the record's colours, which the board shows until the commit is
    // played (its own may be changed or cleared part-way through the
    // animation), changed once per node as the colour change does.
    int32_t colours[maxBoardWidth][maxBoardHeight];
    const int width = boardWidth(board);
    const int height = boardHeight(board);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            colours[x][y] = recordCell(*board->puzzle, x, y);
    for (const PathNode* node = board->path; node; node = node->next)
        if (node->x >= 0 && node->x < width && node->y >= 0 && node->y < height)
            colours[node->x][node->y] = flippedColour(colours[node->x][node->y]);
    return everyInnerRowUniform(width, height, [&](int x, int y) { return colours[x][y]; });
}
