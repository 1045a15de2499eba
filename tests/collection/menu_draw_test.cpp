// What drawMenu puts where, and in which order, told apart by fixture colours.
#include <gtest/gtest.h>

#include "collection/menu.h"
#include "gfx/assets.h"
#include "menu_fixture.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

uint32_t background()
{
    return mapColour(0, 0, 255);
}

// A fresh menu over a plain blue screen and canvas.
PuzzleCollection& blankMenu()
{
    PuzzleCollection& c = freshMenu();
    fillSurface(screen, 0, 0, 255);
    fillSurface(canvas, 0, 0, 255);
    return c;
}

uint32_t colourOf(SDL_Surface* const* handle)
{
    return fixtureColour(handle);
}

// One edge of something drawn: the pixel at `in` has its colour, the one at
// `out` beside it does not. A shift by one pixel across the edge breaks this.
struct Edge {
    const char* what;
    SDL_Surface* const* image;
    int inX, inY, outX, outY;
    bool onCanvas = false;
};

void expectEdges(std::initializer_list<Edge> edges)
{
    for (const Edge& e : edges) {
        SDL_Surface* surface = e.onCanvas ? canvas : screen;
        EXPECT_EQ(pixelAt(surface, e.inX, e.inY), colourOf(e.image)) << e.what;
        EXPECT_NE(pixelAt(surface, e.outX, e.outY), colourOf(e.image)) << e.what;
    }
}

} // namespace

TEST(MenuDraw, TitleBarsAndHelpLine)
{
    PuzzleCollection& c = blankMenu();
    drawMenu(c);
    // The title is centred on x = 150: 29 glyphs of 8 pixels from x = 34 on.
    EXPECT_EQ(pixelAt(screen, 160, 1), colourOf(&menuBar1Image));
    EXPECT_EQ(pixelAt(screen, 33, 7), colourOf(&menuBar1Image));
    EXPECT_EQ(pixelAt(screen, 34, 7), colourOf(&font1));
    EXPECT_EQ(pixelAt(screen, 100, 7), colourOf(&menuBar1Image)) << "the space after DELVARON";
    EXPECT_EQ(pixelAt(screen, 265, 7), colourOf(&font1));
    EXPECT_EQ(pixelAt(screen, 266, 7), colourOf(&menuBar1Image));
    // The bottom bar goes onto the canvas only.
    EXPECT_EQ(pixelAt(canvas, 160, 227), colourOf(&menuBar2Image));
    EXPECT_EQ(pixelAt(screen, 160, 227), background());
    // The help line at x = -10: "- P..." puts the P at 6.
    EXPECT_EQ(pixelAt(screen, 5, 234), background());
    EXPECT_EQ(pixelAt(screen, 6, 234), colourOf(&font1));
    EXPECT_EQ(c.marqueeX, -12);
}

TEST(MenuDraw, HelpLineWalksLeftByTwoAndJumpsBackToTen)
{
    PuzzleCollection& c = blankMenu();
    int32_t expected = -10;
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_EQ(c.marqueeX, expected) << "frame " << frame;
        drawMenu(c);
        expected = expected > -394 ? expected - 2 : 10;
    }
    // 193 frames from -10 down to -394, then 10, 8, ...
    EXPECT_EQ(c.marqueeX, 10 - 2 * 7);
    c.marqueeX = 10;
    fillSurface(screen, 0, 0, 255);
    drawMenu(c);
    EXPECT_EQ(pixelAt(screen, 9, 234), background());
    EXPECT_EQ(pixelAt(screen, 10, 234), colourOf(&font1));
}

TEST(MenuDraw, StandingCarouselShowsBlocksPanelsAndNumbers)
{
    PuzzleCollection& c = blankMenu();
    c.selected = 3;
    c.records[3].score = 0;
    c.records[3].record = 1234;
    const ImageSwap clear(&menuSelect1Image, solidImage(38, 30, 0, 0, 0)); // see through the frame
    drawMenu(c);

    // The middle block is the standing one, its number in font1; the others in font2.
    EXPECT_EQ(pixelAt(screen, 145, 60), colourOf(&menuBlock2Image));
    EXPECT_EQ(pixelAt(screen, 160, 70), colourOf(&font1));
    EXPECT_EQ(pixelAt(screen, 185, 60), colourOf(&menuBlock1Image));
    EXPECT_EQ(pixelAt(screen, 200, 70), colourOf(&font2));
    EXPECT_EQ(pixelAt(screen, 30, 60), colourOf(&menuBlock1Image)) << "puzzle 1 at x = 40";
    EXPECT_EQ(pixelAt(screen, 5, 60), background()) << "no puzzle before the first";

    // Panels 160 pixels apart, one per puzzle.
    EXPECT_EQ(pixelAt(screen, 85, 165), colourOf(&menuSelectorImage));
    EXPECT_EQ(pixelAt(screen, 80, 165), background());
    EXPECT_EQ(pixelAt(screen, 240, 165), background());
    EXPECT_EQ(pixelAt(screen, 245, 165), colourOf(&menuSelectorImage));

    // Labels and numbers at textX = 200, zeros shown too.
    EXPECT_EQ(pixelAt(screen, 180, 150), colourOf(&font1)) << "SCORE";
    EXPECT_EQ(pixelAt(screen, 195, 160), colourOf(&menuSelectorImage));
    EXPECT_EQ(pixelAt(screen, 196, 160), colourOf(&font1)) << "the score 0";
    EXPECT_EQ(pixelAt(screen, 176, 170), colourOf(&font1)) << "RECORD";
    EXPECT_EQ(pixelAt(screen, 183, 180), colourOf(&menuSelectorImage));
    EXPECT_EQ(pixelAt(screen, 184, 180), colourOf(&font1)) << "the record 1234";

    // START: lit in font1 on the button for the standing puzzle, plain font2 elsewhere.
    EXPECT_EQ(pixelAt(screen, 179, 203), colourOf(&menuSelect2Image));
    EXPECT_EQ(pixelAt(screen, 180, 203), colourOf(&font1));
    EXPECT_EQ(pixelAt(screen, 19, 203), colourOf(&menuSelectorImage));
    EXPECT_EQ(pixelAt(screen, 20, 203), colourOf(&font2));
}

TEST(MenuDraw, EveryItemSitsOnItsRow)
{
    PuzzleCollection& c = blankMenu();
    c.selected = 3;
    PuzzleRecord& r = c.records[3];
    r.solved = 1;
    r.score = 5;
    r.record = 4;
    r.height = 3; // odd: the preview is lifted by floor(9 / 2) = 4
    const ImageSwap clear(&menuSelect1Image, solidImage(38, 30, 0, 0, 0));
    drawMenu(c);
    // Fixture sizes: bars 320 x 14, medals 12, blocks 34 x 26, panel 150 x 100,
    // START button 44 x 12, dots 3, glyphs 8.
    expectEdges({
        {"title bar at y 7, bottom row", &menuBar1Image, 2, 13, 2, 14},
        {"title at y 7", &font1, 34, 3, 34, 2},
        {"bottom bar at y 233 on the canvas", &menuBar2Image, 2, 226, 2, 225, true},
        {"help line at y 234", &font1, 6, 230, 6, 229},
        {"block medal at y 43", &menuMedal1Image, 154, 37, 154, 36},
        {"standing block at y 70", &menuBlock2Image, 143, 57, 143, 56},
        {"its number at y 70", &font1, 156, 66, 156, 65},
        {"next block at y 70", &menuBlock1Image, 183, 57, 183, 56},
        {"its number at y 70", &font2, 196, 66, 196, 65},
        {"panel at y 165", &menuSelectorImage, 85, 115, 85, 114},
        {"panel medal at y 132", &menuMedal1Image, 194, 126, 194, 125},
        {"SCORE at y 150", &font1, 180, 146, 180, 145},
        {"the score at y 160", &font1, 196, 156, 196, 155},
        {"RECORD at y 170", &font1, 176, 166, 176, 165},
        {"the record at y 180", &font1, 196, 176, 196, 175},
        {"START button at y 203", &menuSelect2Image, 178, 197, 178, 196},
        {"lit START at y 203", &font1, 180, 199, 180, 198},
        {"plain START at y 203", &font2, 20, 199, 20, 198},
        {"first preview dot, row", &menuPrev1Image, 120, 160, 120, 159},
        {"first preview dot, column", &menuPrev1Image, 120, 160, 119, 160},
    });
}

TEST(MenuDraw, FarSlotsShowOnlyAsTheCarouselMovesAndNothingPastTheLastPuzzle)
{
    PuzzleCollection& c = blankMenu();
    c.selected = 10;
    // Moving left, 122 pixels on: blocks by floor(122 / 4) = 30.
    c.scrollDir = -1;
    c.scrollOffset = 122;
    drawMenu(c);
    expectEdges({
        {"block five to the left, at x -10", &menuBlock1Image, 6, 60, 7, 60},
        {"panel two to the left, at x -38", &menuSelectorImage, 36, 165, 37, 165},
    });
    // Moving right, 122 pixels on: blocks by floor(-122 / 4) = -31.
    fillSurface(screen, 0, 0, 255);
    c.scrollDir = 1;
    c.scrollOffset = -122;
    drawMenu(c);
    expectEdges({
        {"block five to the right, at x 329", &menuBlock1Image, 312, 60, 311, 60},
        {"panel two to the right, at x 358", &menuSelectorImage, 283, 165, 282, 165},
    });
    // Standing on puzzle 70: no puzzle 71 beside it, although the record is there.
    fillSurface(screen, 0, 0, 255);
    c.selected = 69;
    c.scrollDir = 0;
    c.scrollOffset = 0;
    drawMenu(c);
    EXPECT_EQ(pixelAt(screen, 200, 60), background());
    EXPECT_EQ(pixelAt(screen, 250, 165), background());
}

TEST(MenuDraw, SelectionFrameIsDrawnLastOverTheMiddleBlock)
{
    PuzzleCollection& c = blankMenu();
    drawMenu(c);
    EXPECT_EQ(pixelAt(screen, 160, 70), colourOf(&menuSelect1Image));
    EXPECT_EQ(pixelAt(screen, 141, 55), colourOf(&menuSelect1Image));
    EXPECT_NE(pixelAt(screen, 140, 54), colourOf(&menuSelect1Image));
}

TEST(MenuDraw, MedalsFollowSolvedScoreAndRecord)
{
    PuzzleCollection& c = blankMenu();
    c.selected = 3;
    c.records[3].solved = 1; // score above the record
    c.records[3].score = 5;
    c.records[3].record = 4;
    c.records[4].solved = 200; // any nonzero value is solved; score at the record
    c.records[4].score = 4;
    c.records[4].record = 4;
    drawMenu(c);
    EXPECT_EQ(pixelAt(screen, 160, 43), colourOf(&menuMedal1Image));
    EXPECT_EQ(pixelAt(screen, 200, 132), colourOf(&menuMedal1Image)) << "beside the preview";
    EXPECT_EQ(pixelAt(screen, 200, 43), colourOf(&menuMedal2Image));
    EXPECT_EQ(pixelAt(screen, 120, 43), background()) << "puzzle 3 was never solved";
    EXPECT_EQ(pixelAt(screen, 40, 132), colourOf(&menuSelectorImage));
}

TEST(MenuDraw, PreviewDotsByCellValueFromTheLastCellBackwards)
{
    PuzzleCollection& c = blankMenu();
    PuzzleRecord& r = c.records[0];
    r.width = 3;
    r.height = 2;
    recordCell(r, 0, 0) = 0;
    recordCell(r, 1, 0) = 1;
    recordCell(r, 2, 0) = 2;
    recordCell(r, 0, 1) = 4;
    recordCell(r, 1, 1) = 7;
    recordCell(r, 2, 1) = 0;
    drawMenu(c);
    // Cell (x, y) at (160 - 32 + 3x - 4, 165 + 3y - 3).
    EXPECT_EQ(pixelAt(screen, 124, 162), colourOf(&menuPrev1Image));
    EXPECT_EQ(pixelAt(screen, 127, 162), colourOf(&menuPrev2Image));
    EXPECT_EQ(pixelAt(screen, 130, 162), colourOf(&menuPrev3Image));
    EXPECT_EQ(pixelAt(screen, 124, 165), colourOf(&menuSelectorImage)) << "cleared: no dot";
    EXPECT_EQ(pixelAt(screen, 127, 165), colourOf(&menuSelectorImage)) << "unknown: no dot";
    EXPECT_EQ(pixelAt(screen, 130, 165), colourOf(&menuPrev1Image));
    EXPECT_EQ(pixelAt(screen, 132, 162), colourOf(&menuSelectorImage));

    // With dots larger than their spacing, the cell drawn last shows on the overlap:
    // columns right to left, rows bottom to top.
    const ImageSwap big1(&menuPrev1Image, solidImage(5, 5, 232, 40, 40));
    const ImageSwap big2(&menuPrev2Image, solidImage(5, 5, 40, 232, 40));
    const ImageSwap big3(&menuPrev3Image, solidImage(5, 5, 40, 40, 232));
    recordCell(r, 0, 1) = 2;
    drawMenu(c);
    EXPECT_EQ(pixelAt(screen, 125, 162), mapColour(232, 40, 40)) << "(0,0) over (1,0)";
    EXPECT_EQ(pixelAt(screen, 124, 163), mapColour(232, 40, 40)) << "(0,0) over (0,1)";
}

TEST(MenuDraw, DamagedRecordPreviewStaysInsideItsCells)
{
    PuzzleCollection& c = blankMenu();
    PuzzleRecord& r = c.records[0];
    r.width = 40;
    r.height = -3;
    drawMenu(c);
    // Shown as 19 x 1: x from 160 - 32 - 28 = 100 in steps of 3, y = 165 - 1.
    EXPECT_EQ(pixelAt(screen, 100, 164), colourOf(&menuPrev1Image));
    EXPECT_EQ(pixelAt(screen, 154, 164), colourOf(&menuPrev1Image));
    EXPECT_EQ(pixelAt(screen, 157, 164), colourOf(&menuSelectorImage));
    EXPECT_EQ(pixelAt(screen, 100, 167), colourOf(&menuSelectorImage));
}

TEST(MenuDraw, MovingCarouselShiftsBlocksByAQuarterRoundedDown)
{
    PuzzleCollection& c = blankMenu();
    c.selected = 3;
    c.solvedCount = 70;
    const ImageSwap clear(&menuSelect1Image, solidImage(38, 30, 0, 0, 0));
    hold({Right});
    menuStep(c); // offset -6: panels move 6 pixels, blocks floor(-6 / 4) = -2
    ASSERT_EQ(c.scrollOffset, -6);
    EXPECT_EQ(pixelAt(screen, 140, 60), background());
    EXPECT_EQ(pixelAt(screen, 141, 60), colourOf(&menuBlock1Image)) << "no standing block while moving";
    EXPECT_EQ(pixelAt(screen, 158, 70), colourOf(&font2));
    EXPECT_EQ(pixelAt(screen, 78, 165), background());
    EXPECT_EQ(pixelAt(screen, 79, 165), colourOf(&menuSelectorImage));
    EXPECT_EQ(pixelAt(screen, 174, 203), colourOf(&font2)) << "START unlit, no button";
    EXPECT_EQ(pixelAt(screen, 173, 203), colourOf(&menuSelectorImage));
}

// A save that failed: a banner between the blocks and the panels, the words
// in font2 over the title bar's picture, until a save succeeds; never else.
TEST(MenuDraw, FailedSaveBannerOnlyWhileTheLastSaveFailed)
{
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "the last save failed" : "every save held");
        PuzzleCollection& c = blankMenu();
        c.lastSaveFailed = failed;
        drawMenu(c);
        // "PROGRESS NOT SAVED!": 19 glyphs centred on 160, from x = 84 on.
        const uint32_t bar = colourOf(&menuBar1Image);
        EXPECT_EQ(pixelAt(screen, 2, 93) == bar, failed) << "the bar's top row";
        EXPECT_NE(pixelAt(screen, 2, 92), bar);
        EXPECT_EQ(pixelAt(screen, 317, 106) == bar, failed) << "the bar's bottom row";
        EXPECT_NE(pixelAt(screen, 317, 107), bar);
        EXPECT_EQ(pixelAt(screen, 84, 96) == colourOf(&font2), failed) << "the first glyph";
        EXPECT_EQ(pixelAt(screen, 83, 100) == bar, failed);
        EXPECT_EQ(pixelAt(screen, 150, 100) == bar, failed) << "the space after PROGRESS";
        EXPECT_EQ(pixelAt(screen, 235, 103) == colourOf(&font2), failed) << "the last glyph";
        EXPECT_EQ(pixelAt(screen, 236, 100) == bar, failed);
        c.lastSaveFailed = false;
    }
}
