/*
 * Ties each asset's file name to its loading stage, the variable that receives it, its size in
 * pixels and the kind of drawing it is. The table is kept in loading order, which the loader
 * follows by index, while lookups by name go through a separate sorted list of pointers to the
 * same rows. The size queries build on both: one finds a single row by name, the other scans the
 * whole table. Sounds share the table with pictures, so a caller that wants a picture must tell
 * them apart by the image pointer, which is null in a sound's row.
 */
#include "gfx/catalogue.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/assets.h"

// One row per file, in the order the loading screen reads them: the loading
// screen's own pictures, then stages 0 to 9.
const CatalogueEntry catalogue[] = {
    {"splash.png", beforeStages, &splashImage, nullptr, 320, 240, Drawing::Splash, 0},
    {"loading_bar.png", beforeStages, &loadingBarImage, nullptr, 208, 16, Drawing::LoadingBar, 0},
    {"loading_prog.png", beforeStages, &loadingProgressImage, nullptr, 18, 10, Drawing::LoadingSegment, 0},
    {"selector.wav", 0, nullptr, &selectorSound, 0, 0, Drawing::TickSound, 0},
    {"activate.wav", 0, nullptr, &activateSound, 0, 0, Drawing::RisingBlip, 0},
    {"deactivate.wav", 0, nullptr, &deactivateSound, 0, 0, Drawing::FallingBlip, 0},
    {"buffer.png", 0, &canvas, nullptr, 320, 240, Drawing::Canvas, 0},
    {"back0.png", 1, &backdropImages[0], nullptr, 320, 240, Drawing::Backdrop, 0},
    {"back1.png", 1, &backdropImages[1], nullptr, 320, 240, Drawing::Backdrop, 1},
    {"back2.png", 1, &backdropImages[2], nullptr, 320, 240, Drawing::Backdrop, 2},
    {"back3.png", 1, &backdropImages[3], nullptr, 320, 240, Drawing::Backdrop, 3},
    {"back4.png", 1, &backdropImages[4], nullptr, 320, 240, Drawing::Backdrop, 4},
    {"back5.png", 1, &backdropImages[5], nullptr, 320, 240, Drawing::Backdrop, 5},
    {"back6.png", 1, &backdropImages[6], nullptr, 320, 240, Drawing::Backdrop, 6},
    {"back7.png", 1, &backdropImages[7], nullptr, 320, 240, Drawing::Backdrop, 7},
    {"back8.png", 1, &backdropImages[8], nullptr, 320, 240, Drawing::Backdrop, 8},
    {"font1.png", 2, &font1, nullptr, 464, 8, Drawing::Font, 0},
    {"font2.png", 2, &font2, nullptr, 464, 8, Drawing::Font, 1},
    {"menu_selector.png", 3, &menuSelectorImage, nullptr, 152, 100, Drawing::MenuPanel, 0},
    {"menu_bar2.png", 3, &menuBar2Image, nullptr, 320, 14, Drawing::MenuBar, 1},
    {"menu_medal1.png", 3, &menuMedal1Image, nullptr, 14, 16, Drawing::Medal, 0},
    {"menu_medal2.png", 3, &menuMedal2Image, nullptr, 14, 16, Drawing::Medal, 1},
    {"menu_prev1.png", 3, &menuPrev1Image, nullptr, 3, 3, Drawing::PreviewDot, 0},
    {"menu_prev2.png", 3, &menuPrev2Image, nullptr, 3, 3, Drawing::PreviewDot, 1},
    {"menu_prev3.png", 3, &menuPrev3Image, nullptr, 3, 3, Drawing::PreviewDot, 2},
    {"menu_select1.png", 3, &menuSelect1Image, nullptr, 42, 32, Drawing::MenuSelectFrame, 0},
    {"menu_select2.png", 3, &menuSelect2Image, nullptr, 48, 12, Drawing::StartHighlight, 0},
    {"menu_block1.png", 3, &menuBlock1Image, nullptr, 34, 26, Drawing::MenuBlock, 0},
    {"menu_block2.png", 3, &menuBlock2Image, nullptr, 34, 26, Drawing::MenuBlock, 1},
    {"steps.png", 3, &stepsImage, nullptr, 56, 24, Drawing::StepsPlate, 0},
    {"question.png", 3, &questionImage, nullptr, 144, 40, Drawing::QuestionBox, 0},
    {"menu_bar1.png", 3, &menuBar1Image, nullptr, 320, 14, Drawing::MenuBar, 0},
    {"selector1_0.png", 4, &selector1Frames[0], nullptr, 20, 20, Drawing::IdleCursor, 0},
    {"selector1_1.png", 4, &selector1Frames[1], nullptr, 20, 20, Drawing::IdleCursor, 1},
    {"selector1_2.png", 4, &selector1Frames[2], nullptr, 20, 20, Drawing::IdleCursor, 2},
    {"selector1_3.png", 4, &selector1Frames[3], nullptr, 20, 20, Drawing::IdleCursor, 3},
    {"selector1_4.png", 4, &selector1Frames[4], nullptr, 20, 20, Drawing::IdleCursor, 4},
    {"selector1_5.png", 4, &selector1Frames[5], nullptr, 20, 20, Drawing::IdleCursor, 5},
    {"selector1_6.png", 4, &selector1Frames[6], nullptr, 20, 20, Drawing::IdleCursor, 6},
    {"selector1_7.png", 4, &selector1Frames[7], nullptr, 20, 20, Drawing::IdleCursor, 7},
    {"selector2_0.png", 5, &selector2Frames[0], nullptr, 20, 20, Drawing::PathCursor, 0},
    {"selector2_1.png", 5, &selector2Frames[1], nullptr, 20, 20, Drawing::PathCursor, 1},
    {"selector2_2.png", 5, &selector2Frames[2], nullptr, 20, 20, Drawing::PathCursor, 2},
    {"selector2_3.png", 5, &selector2Frames[3], nullptr, 20, 20, Drawing::PathCursor, 3},
    {"marker_start_1.png", 6, &markerImages[0], nullptr, 16, 16, Drawing::PathMarker, 0},
    {"marker_start_2.png", 6, &markerImages[1], nullptr, 16, 16, Drawing::PathMarker, 1},
    {"marker_start_3.png", 6, &markerImages[2], nullptr, 16, 16, Drawing::PathMarker, 2},
    {"marker_start_4.png", 6, &markerImages[3], nullptr, 16, 16, Drawing::PathMarker, 3},
    {"marker_corner_1.png", 6, &markerImages[4], nullptr, 16, 16, Drawing::PathMarker, 4},
    {"marker_corner_2.png", 6, &markerImages[5], nullptr, 16, 16, Drawing::PathMarker, 5},
    {"marker_corner_3.png", 6, &markerImages[6], nullptr, 16, 16, Drawing::PathMarker, 6},
    {"marker_corner_4.png", 6, &markerImages[7], nullptr, 16, 16, Drawing::PathMarker, 7},
    {"marker_straight_h.png", 6, &markerImages[8], nullptr, 16, 16, Drawing::PathMarker, 8},
    {"marker_straight_v.png", 6, &markerImages[9], nullptr, 16, 16, Drawing::PathMarker, 9},
    {"tile_grey_0.png", 7, &greyTileImages[0], nullptr, 16, 16, Drawing::GreyTile, 0},
    {"tile_grey_1.png", 7, &greyTileImages[1], nullptr, 16, 16, Drawing::GreyTile, 1},
    {"tile_grey_2.png", 7, &greyTileImages[2], nullptr, 16, 16, Drawing::GreyTile, 2},
    {"tile_grey_3.png", 7, &greyTileImages[3], nullptr, 16, 16, Drawing::GreyTile, 3},
    {"tile_grey_4.png", 7, &greyTileImages[4], nullptr, 16, 16, Drawing::GreyTile, 4},
    {"tile_grey_5.png", 7, &greyTileImages[5], nullptr, 16, 16, Drawing::GreyTile, 5},
    {"tile_grey_6.png", 7, &greyTileImages[6], nullptr, 16, 16, Drawing::GreyTile, 6},
    {"tile_grey_7.png", 7, &greyTileImages[7], nullptr, 16, 16, Drawing::GreyTile, 7},
    {"tile_grey_8.png", 7, &greyTileImages[8], nullptr, 16, 16, Drawing::GreyTile, 8},
    {"tile_white_00.png", 8, &whiteTileImages[0], nullptr, 16, 16, Drawing::WhiteTile, 0},
    {"tile_white_01.png", 8, &whiteTileImages[1], nullptr, 16, 16, Drawing::WhiteTile, 1},
    {"tile_white_02.png", 8, &whiteTileImages[2], nullptr, 16, 16, Drawing::WhiteTile, 2},
    {"tile_white_03.png", 8, &whiteTileImages[3], nullptr, 16, 16, Drawing::WhiteTile, 3},
    {"tile_white_04.png", 8, &whiteTileImages[4], nullptr, 16, 16, Drawing::WhiteTile, 4},
    {"tile_white_05.png", 8, &whiteTileImages[5], nullptr, 16, 16, Drawing::WhiteTile, 5},
    {"tile_white_06.png", 8, &whiteTileImages[6], nullptr, 16, 16, Drawing::WhiteTile, 6},
    {"tile_white_07.png", 8, &whiteTileImages[7], nullptr, 16, 16, Drawing::WhiteTile, 7},
    {"tile_white_08.png", 8, &whiteTileImages[8], nullptr, 16, 16, Drawing::WhiteTile, 8},
    {"tile_white_09.png", 8, &whiteTileImages[9], nullptr, 16, 16, Drawing::WhiteTile, 9},
    {"tile_white_10.png", 8, &whiteTileImages[10], nullptr, 16, 16, Drawing::WhiteTile, 10},
    {"tile_white_11.png", 8, &whiteTileImages[11], nullptr, 16, 16, Drawing::WhiteTile, 11},
    {"tile_white_12.png", 8, &whiteTileImages[12], nullptr, 16, 16, Drawing::WhiteTile, 12},
    {"tile_white_13.png", 8, &whiteTileImages[13], nullptr, 16, 16, Drawing::WhiteTile, 13},
    {"tile_white_14.png", 8, &whiteTileImages[14], nullptr, 16, 16, Drawing::WhiteTile, 14},
    {"tile_black_00.png", 9, &blackTileImages[0], nullptr, 16, 16, Drawing::BlackTile, 0},
    {"tile_black_01.png", 9, &blackTileImages[1], nullptr, 16, 16, Drawing::BlackTile, 1},
    {"tile_black_02.png", 9, &blackTileImages[2], nullptr, 16, 16, Drawing::BlackTile, 2},
    {"tile_black_03.png", 9, &blackTileImages[3], nullptr, 16, 16, Drawing::BlackTile, 3},
    {"tile_black_04.png", 9, &blackTileImages[4], nullptr, 16, 16, Drawing::BlackTile, 4},
    {"tile_black_05.png", 9, &blackTileImages[5], nullptr, 16, 16, Drawing::BlackTile, 5},
    {"tile_black_06.png", 9, &blackTileImages[6], nullptr, 16, 16, Drawing::BlackTile, 6},
    {"tile_black_07.png", 9, &blackTileImages[7], nullptr, 16, 16, Drawing::BlackTile, 7},
    {"tile_black_08.png", 9, &blackTileImages[8], nullptr, 16, 16, Drawing::BlackTile, 8},
    {"tile_black_09.png", 9, &blackTileImages[9], nullptr, 16, 16, Drawing::BlackTile, 9},
    {"tile_black_10.png", 9, &blackTileImages[10], nullptr, 16, 16, Drawing::BlackTile, 10},
    {"tile_black_11.png", 9, &blackTileImages[11], nullptr, 16, 16, Drawing::BlackTile, 11},
    {"tile_black_12.png", 9, &blackTileImages[12], nullptr, 16, 16, Drawing::BlackTile, 12},
    {"tile_black_13.png", 9, &blackTileImages[13], nullptr, 16, 16, Drawing::BlackTile, 13},
    {"tile_black_14.png", 9, &blackTileImages[14], nullptr, 16, 16, Drawing::BlackTile, 14},
};

// The bytes of the table divided by those of one row, 93 at present, so a row added or removed
// above changes the count by itself. Code that walks the table by index must stop at this value,
// since no end marker closes the table.
const size_t catalogueSize = sizeof catalogue / sizeof catalogue[0];

// The entries by file name, sorted once: every picture loaded looks its size up
// here, and the names share long beginnings (tile_black_, tile_white_, ...).
static const std::vector<const CatalogueEntry*>& entriesByName()
{
    // The lambda runs once, on the first call, and later calls get the same vector. Building it on
    // demand also means that no lookup can find it still empty, whatever the order in which the
    // program's globals are set up.
    static const std::vector<const CatalogueEntry*> sorted = [] {
        std::vector<const CatalogueEntry*> entries;
        // Only addresses are collected. They stay good for the whole run because the table is a
        // constant array that never moves, and the pointers handed out by catalogueEntry rest on
        // the same fact.
        for (const CatalogueEntry& e : catalogue)
            entries.push_back(&e);
        // Sorting the pointers leaves the table in loading order. The order is strcmp's, byte by
        // byte, and the search in catalogueEntry must compare in the same way, or it would miss
        // names that are there.
        std::sort(entries.begin(), entries.end(),
                  [](const CatalogueEntry* a, const CatalogueEntry* b) { return std::strcmp(a->file, b->file) < 0; });
        return entries;
    }();
    return sorted;
}

// Finds a row by its exact file name, case included, and gives null when there is none. The name
// must be a real string, as it goes straight to strcmp. The row returned belongs to the table, so
// the caller must not free it.
const CatalogueEntry* catalogueEntry(const char* file)
{
    const std::vector<const CatalogueEntry*>& sorted = entriesByName();
    // A binary search for the first row whose name is not less than the one sought. With 93 rows
    // it takes at most seven comparisons, where a walk through the table could take 93.
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), file,
                                     [](const CatalogueEntry* e, const char* name) { return std::strcmp(e->file, name) < 0; });
    // The search gives a place even for a name that is missing, so the name found has to be
    // compared again. For "font.png" it stops at "font1.png", because '.' sorts before '1', and
    // the answer is null. A name beyond the last row gives end(), which must be ruled out before
    // it is dereferenced.
    return at != sorted.end() && std::strcmp((*at)->file, file) == 0 ? *at : nullptr;
}

const CatalogueEntry* catalogueEntry(const std::string& file)
{
    // The pointer form is an exact match for the other overload; passing the string itself would
    // make this function call itself without end.
    return catalogueEntry(file.c_str());
}

bool catalogueImageSize(const std::string& name, int& width, int& height)
{
    return catalogueImageSize(name.c_str(), width, height);
}

bool catalogueImageSize(const char* name, int& width, int& height)
{
    const CatalogueEntry* e = catalogueEntry(name);
    // A sound has a row too, but its size there is 0 x 0, so it is refused just like an unknown
    // name. In both cases width and height keep whatever the caller had in them, and only the
    // return value tells that they were not set.
    if (!e || !e->image)
        return false;
    width = e->width;
    height = e->height;
    return true;
}

// Takes the greatest width and the greatest height separately, so the result is a box that every
// picture fits in and need not be the size of any one of them. The font strips are 464 x 8 and the
// backdrops 320 x 240, which gives 464 x 240.
void largestCatalogueImage(int& width, int& height)
{
    // Starting from 0 clears what the caller passed in, which could otherwise win the comparisons.
    // Sound rows need no test here, as their 0 x 0 never raises either value.
    width = height = 0;
    for (const CatalogueEntry& e : catalogue) {
        width = e.width > width ? e.width : width;
        height = e.height > height ? e.height : height;
    }
}
