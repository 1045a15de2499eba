// The board's still picture on the canvas, checked pixel by pixel with fixture
// images that each have a colour of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board_fixture.h"
#include "gfx/assets.h"
#include "play/board.h"
#include "play/board_draw.h"
#include "test_screen.h"

namespace {

// Every test here builds a Board through makeBoard, runs drawBoard and reads pixels back from the
// shared canvas. The images are process-wide globals that prepareBoardTests fills once, so a test
// that swaps one must put it back before it ends.
class BoardDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareBoardTests();
        backdropIndex = 5;
    }
};

uint32_t colourOf(SDL_Surface* const* handle) { return fixtureColour(handle); }

// What the canvas shows at the centre of cell (x, y).
uint32_t atCell(const Board* board, int x, int y)
{
    // Cells are 16 pixels square. On the 5 x 4 board the origin is (120, 88), so cell (1, 1) is
    // read at (144, 112).
    return pixelAt(canvas, board->originX + 16 * x + 8, board->originY + 16 * y + 8);
}

// For the life of the object the image behind `handle` is a copy whose left
// half is transparent, so that whatever was drawn before it shows there.
class HalfTransparent {
public:
    HalfTransparent(SDL_Surface** handle, uint8_t r, uint8_t g, uint8_t b)
        : handle_(handle), saved_(*handle)
    {
        // A plain image of the same size in a colour of the caller's choice. The swap goes through
        // the handle, so drawBoard finds the copy where it looks for the asset.
        SDL_Surface* copy = solidImage(saved_->w, saved_->h, r, g, b);
        SDL_Rect left = {0, 0, static_cast<Uint16>(saved_->w / 2), static_cast<Uint16>(saved_->h)};
        // SDL_FillRect writes the raw value without blending; the tests count on 0 being the
        // see-through pixel.
        SDL_FillRect(copy, &left, 0);
        *handle_ = copy;
    }
    ~HalfTransparent()
    {
        // The copy belongs to this object, the saved image does not: the copy alone is freed, and
        // the global must point at the old image again before the next test draws.
        SDL_FreeSurface(*handle_);
        *handle_ = saved_;
    }

private:
    SDL_Surface** handle_;
    SDL_Surface* saved_;
};

// Takes a copy because the next drawBoard overwrites the canvas in place. SDL wants the surface
// locked while its pixels are read, and rows are pitch bytes apart, so padding at their ends would
// be compared as well.
std::vector<uint8_t> canvasBytes()
{
    SDL_LockSurface(canvas);
    const uint8_t* pixels = static_cast<const uint8_t*>(canvas->pixels);
    std::vector<uint8_t> bytes(pixels, pixels + canvas->pitch * canvas->h);
    SDL_UnlockSurface(canvas);
    return bytes;
}

} // namespace

TEST_F(BoardDrawTest, FramedBoardShowsBackdropStepsImageTilesAndEveryFramePiece)
{
    PuzzleRecord record = framedRecord(5, 4);
    BoardHandle board = makeBoard(record);
    drawBoard(board.get());

    EXPECT_EQ(pixelAt(canvas, 1, 1), colourOf(&backdropImages[5]));
    EXPECT_EQ(pixelAt(canvas, 260, 216), colourOf(&stepsImage)); // its corners: 60 x 20 around (290, 226)
    EXPECT_EQ(pixelAt(canvas, 319, 235), colourOf(&stepsImage));
    // Row by row: the frame pieces around black and white tiles.
    const uint32_t expected[4][5] = {
        {colourOf(&greyTileImages[0]), colourOf(&greyTileImages[4]), colourOf(&greyTileImages[4]),
         colourOf(&greyTileImages[4]), colourOf(&greyTileImages[1])},
        {colourOf(&greyTileImages[7]), colourOf(&blackTileImages[0]), colourOf(&whiteTileImages[0]),
         colourOf(&blackTileImages[0]), colourOf(&greyTileImages[5])},
        {colourOf(&greyTileImages[7]), colourOf(&whiteTileImages[0]), colourOf(&blackTileImages[0]),
         colourOf(&whiteTileImages[0]), colourOf(&greyTileImages[5])},
        {colourOf(&greyTileImages[3]), colourOf(&greyTileImages[6]), colourOf(&greyTileImages[6]),
         colourOf(&greyTileImages[6]), colourOf(&greyTileImages[2])},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(atCell(board.get(), x, y), expected[y][x]) << "cell " << x << ", " << y;
}

// All cells hold frame, so the piece depends on position alone. In the 1 x 4 case column 0 is both
// the left and the right edge, and left wins; in the 4 x 1 case row 0 is both top and bottom, and
// top wins.
TEST_F(BoardDrawTest, NarrowBoardsUseTheFirstMatchingPiece)
{
    struct Case { int w, h; std::vector<int> pieces; }; // grey piece per cell, column by column
    const Case cases[] = {
        {1, 4, {0, 7, 7, 3}},  // one column wide: the left pieces, never the right ones
        {4, 1, {0, 4, 4, 1}},  // one row high: the top pieces, never the bottom ones
        {1, 1, {0}},
        {2, 2, {0, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        PuzzleRecord record{};
        record.width = c.w;
        record.height = c.h;
        for (int x = 0; x < c.w; ++x)
            for (int y = 0; y < c.h; ++y)
                recordCell(record, x, y) = frame;
        BoardHandle board = makeBoard(record);
        drawBoard(board.get());
        // i counts in the order of pieces: for 2 x 2 it visits (0, 0), (0, 1), (1, 0), (1, 1),
        // which gives top left 0, bottom left 3, top right 1, bottom right 2.
        for (int x = 0, i = 0; x < c.w; ++x)
            for (int y = 0; y < c.h; ++y, ++i)
                EXPECT_EQ(atCell(board.get(), x, y), colourOf(&greyTileImages[c.pieces[i]]))
                    << c.w << "x" << c.h << " board, cell " << x << ", " << y;
    }
}

TEST_F(BoardDrawTest, FrameInsideTheRingAndUnknownValuesLeaveTheBackdrop)
{
    PuzzleRecord record = framedRecord(6, 3);
    recordCell(record, 1, 1) = frame;
    recordCell(record, 2, 1) = 3;
    recordCell(record, 3, 1) = -1;
    recordCell(record, 4, 1) = 5;
    recordCell(record, 0, 1) = 3; // on the ring too: no frame piece
    BoardHandle board = makeBoard(record);
    drawBoard(board.get());
    for (int x = 0; x <= 4; ++x)
        EXPECT_EQ(atCell(board.get(), x, 1), colourOf(&backdropImages[5])) << "cell " << x << ", 1";
    EXPECT_EQ(atCell(board.get(), 5, 1), colourOf(&greyTileImages[5]));
}

TEST_F(BoardDrawTest, ClearedCellShowsTheGreyTileUnderItsFramePiece)
{
    PuzzleRecord record = framedRecord(5, 4);
    BoardHandle board = makeBoard(record);
    for (int x = 0; x < 5; ++x)
        board->columns[x][0].colour = cleared;
    board->columns[2][2].colour = cleared;

    // The pieces must stay swapped until drawBoard has run. Their left halves then let the tile
    // below show.
    HalfTransparent topLeft(&greyTileImages[0], 200, 88, 40);
    HalfTransparent top(&greyTileImages[4], 200, 136, 40);
    HalfTransparent topRight(&greyTileImages[1], 200, 184, 40);
    drawBoard(board.get());

    const uint32_t grey8 = colourOf(&greyTileImages[8]);
    const uint32_t pieces[5] = {mapColour(200, 88, 40), mapColour(200, 136, 40), mapColour(200, 136, 40),
                                mapColour(200, 136, 40), mapColour(200, 184, 40)};
    for (int x = 0; x < 5; ++x) {
        // In a 16-pixel image columns 0 to 7 are transparent: offset 2 looks through the piece to
        // the grey tile, offset 13 hits the piece itself.
        const int left = board->originX + 16 * x + 2;
        const int right = board->originX + 16 * x + 13;
        EXPECT_EQ(pixelAt(canvas, left, board->originY + 8), grey8) << "under the piece, cell " << x;
        EXPECT_EQ(pixelAt(canvas, right, board->originY + 8), pieces[x]) << "the piece, cell " << x;
    }
    EXPECT_EQ(atCell(board.get(), 2, 2), grey8) << "inside the ring: the grey tile alone";
}

TEST_F(BoardDrawTest, DrawingTwiceLeavesThePictureOfDrawingOnce)
{
    PuzzleRecord record = framedRecord(7, 5);
    recordCell(record, 3, 2) = 3;
    BoardHandle board = makeBoard(record);
    board->columns[2][0].colour = cleared;

    // The canvas is not cleared first: through a hole in the backdrop the old
    // picture stays, and a second call finds and keeps the same picture.
    fillSurface(canvas, 40, 232, 88);
    HalfTransparent backdrop(&backdropImages[5], 88, 40, 232);
    drawBoard(board.get());
    const std::vector<uint8_t> once = canvasBytes();
    drawBoard(board.get());
    EXPECT_TRUE(once == canvasBytes());
    // The hole in the 320-pixel backdrop ends at x = 160, so x = 2 still has the fill colour and x
    // = 317 has the backdrop's.
    EXPECT_EQ(pixelAt(canvas, 2, 2), mapColour(40, 232, 88));
    EXPECT_EQ(pixelAt(canvas, 317, 2), mapColour(88, 40, 232));
}

TEST_F(BoardDrawTest, LargestBoardCoversTheScreenFromEightToItsFarEdge)
{
    PuzzleRecord record = framedRecord(19, 14);
    BoardHandle board = makeBoard(record);
    drawBoard(board.get());
    const uint32_t backdrop = colourOf(&backdropImages[5]);
    // The origin is 160 - 8 * 19 = 8 and 120 - 8 * 14 = 8. The cells cover 304 x 224 pixels, so
    // the last column of pixels is 311 and the last row 231.
    EXPECT_EQ(pixelAt(canvas, 8, 8), colourOf(&greyTileImages[0]));
    EXPECT_EQ(pixelAt(canvas, 7, 8), backdrop);
    EXPECT_EQ(pixelAt(canvas, 8, 7), backdrop);
    EXPECT_EQ(pixelAt(canvas, 311, 231), colourOf(&greyTileImages[2]));
    EXPECT_EQ(pixelAt(canvas, 312, 215), backdrop);
    EXPECT_EQ(pixelAt(canvas, 100, 232), backdrop);
    // The cells are drawn after the steps image, over it.
    EXPECT_EQ(pixelAt(canvas, 290, 226), colourOf(&greyTileImages[6]));
}

TEST_F(BoardDrawTest, SmallBoardSitsAroundTheCentre)
{
    PuzzleRecord record = framedRecord(3, 3);
    BoardHandle board = makeBoard(record);
    drawBoard(board.get());
    const uint32_t backdrop = colourOf(&backdropImages[5]);
    // Three cells span 48 pixels: x runs from 136 to 183 and y from 96 to 143. The screen centre
    // is 24 pixels in, the middle of cell (1, 1).
    EXPECT_EQ(pixelAt(canvas, 136, 96), colourOf(&greyTileImages[0]));
    EXPECT_EQ(pixelAt(canvas, 135, 96), backdrop);
    EXPECT_EQ(pixelAt(canvas, 136, 95), backdrop);
    EXPECT_EQ(pixelAt(canvas, 160, 120), colourOf(&blackTileImages[0]));
    EXPECT_EQ(pixelAt(canvas, 183, 143), colourOf(&greyTileImages[2]));
    EXPECT_EQ(pixelAt(canvas, 184, 143), backdrop);
}

TEST_F(BoardDrawTest, NewBoardIsAlreadyOnTheCanvas)
{
    PuzzleRecord record = framedRecord(4, 3);
    // Blanked before each of the two drawings, so neither can pass on pixels left by the other.
    fillSurface(canvas, 0, 0, 0);
    BoardHandle board = makeBoard(record);
    const std::vector<uint8_t> built = canvasBytes();
    fillSurface(canvas, 0, 0, 0);
    drawBoard(board.get());
    EXPECT_TRUE(built == canvasBytes());
    EXPECT_EQ(atCell(board.get(), 2, 1), colourOf(&whiteTileImages[0]));
}

TEST_F(BoardDrawTest, DamagedRecordDrawsOnlyTheGridItHolds)
{
    // The grid is filled at full size before the two dimensions are damaged. They are then read as
    // 19 and 1, so the single row sits at 120 - 8 = 112 and uses the top pieces.
    PuzzleRecord record = framedRecord(19, 14);
    record.width = 1000;
    record.height = -5;
    BoardHandle board = makeBoard(record);
    drawBoard(board.get());
    EXPECT_EQ(board->originY, 112);
    EXPECT_EQ(pixelAt(canvas, 8, 112), colourOf(&greyTileImages[0]));
    EXPECT_EQ(pixelAt(canvas, 100, 120), colourOf(&greyTileImages[4]));
    EXPECT_EQ(pixelAt(canvas, 311, 120), colourOf(&greyTileImages[1]));
}
