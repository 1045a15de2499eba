#include "play/board_draw.h"

#include "gfx/assets.h"
#include "gfx/sprite.h"

// The grey piece of the frame ring at (x, y), or none for a cell inside it. The
// column is decided first, so a board one column wide uses the left pieces and
// one row high the top pieces.
static SDL_Surface* framePiece(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (x == 0) {
        if (y == 0)
            return greyTileImages[0];
        if (y < height - 1)
            return greyTileImages[7];
        return greyTileImages[3];
    }
    if (x >= width - 1) {
        if (y == 0)
            return greyTileImages[1];
        if (y < height - 1)
            return greyTileImages[5];
        return greyTileImages[2];
    }
    if (y == 0)
        return greyTileImages[4];
    if (y >= height - 1)
        return greyTileImages[6];
    return nullptr;
}

void drawBoard(Board* board)
{
    // Not cleared first: where the backdrop is transparent the old picture stays.
    blitCentered(backdropImages[backdropIndex], canvas, 160, 120);
    blitCentered(stepsImage, canvas, 290, 226);

    const int32_t width = boardWidth(board);
    const int32_t height = boardHeight(board);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            const int cx = cellCentreX(board, x);
            const int cy = cellCentreY(board, y);
            SDL_Surface* piece = nullptr;
            switch (board->columns[x][y].colour) {
            case black:
                blitCentered(blackTileImages[0], canvas, cx, cy);
                break;
            case white:
                blitCentered(whiteTileImages[0], canvas, cx, cy);
                break;
            case frame:
                piece = framePiece(x, y, width, height);
                if (piece)
                    blitCentered(piece, canvas, cx, cy);
                break;
            case cleared:
                blitCentered(greyTileImages[8], canvas, cx, cy);
                piece = framePiece(x, y, width, height);
                if (piece)
                    blitCentered(piece, canvas, cx, cy);
                break;
            default:
                break; // an unknown value leaves the backdrop showing
            }
        }
    }
}
