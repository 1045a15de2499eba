// Mock screens for judging the art in place: the menu, a board being played, a dialog,
// the loading screen and the tile animations. Composed the way the game composes its
// screen (centred sprites, black transparent), from the very bytes written for the game.
#include "image.h"
#include "picture.h"

#include <cstdio>
#include <string>

namespace {

// Names are passed without their ".png" ending. The result is const and refers into the set, so
// code that draws on a picture first copies it into a Picture of its own, as menuScreen does with
// back0.
const Picture& pic(const PictureSet& set, const std::string& name) { return set.at(name + ".png"); }

// cells is indexed column first, [x][y], and only the first w by h entries belong to the puzzle. 0
// and 1 are the two kinds of inner cell, 2 is the border.
struct MockPuzzle {
    int w, h;
    int cells[19][14];
    bool solved;
    int score, record;
};

// Sizes and cells come from hash01, so an index gives the same puzzle on every run. As the hash
// stays below 1, w falls in 5..19 and h in 4..14, which just fits cells; widening either range
// means enlarging the array too.
MockPuzzle mockPuzzle(int index)
{
    MockPuzzle p{};
    p.w = 5 + static_cast<int>(hash01(index, 0, 1) * 15);
    p.h = 4 + static_cast<int>(hash01(index, 0, 2) * 11);
    // The full 19 x 14 size is the tightest fit for the preview. With puzzle 2 selected, this one
    // is the right-hand neighbour.
    if (index == 3) {
        p.w = 19;
        p.h = 14;
    }
    for (int x = 0; x < p.w; ++x)
        for (int y = 0; y < p.h; ++y)
            p.cells[x][y] = (x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1) ? 2 : (hash01(x, y, index) < 0.5f ? 0 : 1);
    p.solved = index < 4;
    p.record = 8 + index;
    // Index 1 has record 9 and score 12, so menuScreen picks menu_medal1 for it; elsewhere the two
    // are equal and menu_medal2 is picked.
    p.score = index == 1 ? p.record + 3 : p.record;
    return p;
}

Picture menuScreen(const PictureSet& s, int selected)
{
    Picture screen = pic(s, "back0");
    blitCentredPic(screen, pic(s, "menu_bar2"), 160, 233);
    blitCentredPic(screen, pic(s, "menu_bar1"), 160, 7);
    drawTextPic(screen, pic(s, "font1"), 150, 7, 1, "DELVARON TROV-VERSION (ALPHA)");
    drawTextPic(screen, pic(s, "font1"), -10, 234, 0, "- PICK A PUZZLE WITH B - BACK TO MENU WITH X - PICK A PUZZLE WITH B");
    for (int i = -5; i <= 5; ++i) {
        // Numbers grow to the right: with selected = 2, i = 2 gives puzzle 0 at x = 80 and i = -1
        // gives puzzle 3 at x = 200. Slots before the first puzzle or past the seventieth stay
        // empty.
        int p = selected - i;
        if (p < 0 || p >= 70)
            continue;
        MockPuzzle r = mockPuzzle(p);
        int slotX = 160 - 40 * i;
        const Picture& medal = pic(s, r.score > r.record ? "menu_medal1" : "menu_medal2");
        if (r.solved)
            blitCentredPic(screen, medal, slotX, 43);
        char num[8];
        std::snprintf(num, sizeof num, "%d", p + 1);
        blitCentredPic(screen, pic(s, i == 0 ? "menu_block2" : "menu_block1"), slotX, 70);
        drawTextPic(screen, pic(s, i == 0 ? "font1" : "font2"), slotX, 70, 1, num);
        if (i < -2 || i > 2)
            continue;
        // Panels are 160 apart against 40 for the blocks, so the direct neighbours' panels are
        // centred on the screen's edges, x = 0 and 320.
        int panelX = 160 - 160 * i, textX = panelX + 40;
        blitCentredPic(screen, pic(s, "menu_selector"), panelX, 165);
        if (r.solved)
            blitCentredPic(screen, medal, textX, 132);
        for (int x = r.w - 1; x >= 0; --x)
            for (int y = r.h - 1; y >= 0; --y) {
                int v = r.cells[x][y];
                if (v > 2)
                    continue;
                const char* dot = v == 0 ? "menu_prev1" : (v == 1 ? "menu_prev2" : "menu_prev3");
                // Dots are 3 pixels apart and centred on (panelX - 32, 165), the middle of the
                // preview well. For w = 19 the half width is 57 / 2 = 28, so dot centres run from
                // panelX - 60 to panelX - 6.
                blitCentredPic(screen, pic(s, dot), panelX - 32 + 3 * x - 3 * r.w / 2, 165 + 3 * y - 3 * r.h / 2);
            }
        char score[12], record[12];
        std::snprintf(score, sizeof score, "%d", r.solved ? r.score : 0);
        std::snprintf(record, sizeof record, "%d", r.solved ? r.record : 0);
        drawTextPic(screen, pic(s, "font1"), textX, 150, 1, "SCORE");
        drawTextPic(screen, pic(s, "font1"), textX, 160, 1, score);
        drawTextPic(screen, pic(s, "font1"), textX, 170, 1, "RECORD");
        drawTextPic(screen, pic(s, "font1"), textX, 180, 1, record);
        if (i == 0) {
            blitCentredPic(screen, pic(s, "menu_select2"), textX, 203);
            drawTextPic(screen, pic(s, "font1"), textX, 203, 1, "START");
        } else
            drawTextPic(screen, pic(s, "font2"), textX, 203, 1, "START");
    }
    // Drawn after the loop so that the frame lies over the centre block and its number.
    blitCentredPic(screen, pic(s, "menu_select1"), 160, 70);
    return screen;
}

// Cells are 16 pixels square and the board is centred on (160, 120): 12 x 9 cells put the top left
// corner at (64, 48). Besides 0, 1 and 2, a cell may be 4, meaning swept away.
struct MockBoard {
    int w, h;
    int cells[19][14];
    int ox() const { return 160 - 8 * w; }
    int oy() const { return 120 - 8 * h; }
};

// w may be at most 19 and h at most 14, the bounds of cells. The seed alone chooses the inner
// pattern.
MockBoard mockBoard(int w, int h, int seed)
{
    MockBoard b{};
    b.w = w;
    b.h = h;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            b.cells[x][y] = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 2 : (hash01(x, y, seed) < 0.5f ? 0 : 1);
    return b;
}

// Corners are numbered clockwise from the top left as 0 to 3, and sides clockwise from the top as
// 4 to 7. An inner cell gives nullptr, which the caller must test before building a name from it.
const char* framePiece(const MockBoard& b, int x, int y)
{
    if (x == 0)
        return y == 0 ? "tile_grey_0" : (y == b.h - 1 ? "tile_grey_3" : "tile_grey_7");
    if (x >= b.w - 1)
        return y == 0 ? "tile_grey_1" : (y == b.h - 1 ? "tile_grey_2" : "tile_grey_5");
    return y == 0 ? "tile_grey_4" : (y == b.h - 1 ? "tile_grey_6" : nullptr);
}

Picture boardCanvas(const PictureSet& s, const MockBoard& b, int backdrop)
{
    Picture canvas = pic(s, "back" + std::to_string(backdrop));
    blitCentredPic(canvas, pic(s, "steps"), 290, 226);
    for (int x = 0; x < b.w; ++x)
        for (int y = 0; y < b.h; ++y) {
            int cx = b.ox() + 16 * x + 8, cy = b.oy() + 16 * y + 8;
            int c = b.cells[x][y];
            if (c == 0)
                blitCentredPic(canvas, pic(s, "tile_black_00"), cx, cy);
            else if (c == 1)
                blitCentredPic(canvas, pic(s, "tile_white_00"), cx, cy);
            else if (c == 2 || c == 4) {
                // The swept cell's ground is a full tile of its own. For an inner 4, framePiece
                // then returns nullptr and nothing is laid on top.
                if (c == 4)
                    blitCentredPic(canvas, pic(s, "tile_grey_8"), cx, cy);
                if (const char* f = framePiece(b, x, y))
                    blitCentredPic(canvas, pic(s, f), cx, cy);
            }
        }
    return canvas;
}

struct PathStep {
    int x, y;
    const char* marker;
};

// Steps are in board cells, and the added 8 moves from a cell's corner to its centre: (2, 2) on
// the 12 x 9 board lands at (104, 88). n must match the length of path.
void drawPath(Picture& screen, const PictureSet& s, const MockBoard& b, const PathStep* path, int n)
{
    for (int i = 0; i < n; ++i)
        blitCentredPic(screen, pic(s, path[i].marker), b.ox() + 16 * path[i].x + 8, b.oy() + 16 * path[i].y + 8);
}

bool save(const Picture& p, const std::string& dir, const char* name, int factor)
{
    std::string path = dir + "/" + name;
    if (savePicture(enlarge(p, factor), path))
        return true;
    std::fprintf(stderr, "artgen: cannot write mock screen %s\n", path.c_str());
    return false;
}

} // namespace

bool writeMockScreens(const PictureSet& s, const std::string& dir)
{
    bool ok = true;
    // save stands to the left of &&, so it runs even after an earlier failure; swapping the
    // operands would skip the remaining pictures.
    ok = save(menuScreen(s, 2), dir, "mock_menu.png", 2) && ok;

    // A 12 x 9 board on backdrop 3 with a path being drawn and a cleared row.
    MockBoard b = mockBoard(12, 9, 5);
    for (int x = 1; x < 11; ++x)
        b.cells[x][7] = 4;
    // canvas stays free of path and cursor because the dialog below starts from it again; the
    // drawing goes onto the copy.
    Picture canvas = boardCanvas(s, b, 3);
    Picture screen = canvas;
    // Each marker has to open towards both its neighbours: corner_2 at (4, 2) joins left and
    // bottom, corner_4 at (4, 4) top and right. The 9 passed to drawPath here and for the dialog
    // is this array's length.
    const PathStep path[] = {{2, 2, "marker_start_4"}, {3, 2, "marker_straight_h"}, {4, 2, "marker_corner_2"},
                             {4, 3, "marker_straight_v"}, {4, 4, "marker_corner_4"}, {5, 4, "marker_straight_h"},
                             {6, 4, "marker_corner_3"}, {6, 3, "marker_corner_1"}, {7, 3, "marker_straight_h"}};
    drawPath(screen, s, b, path, 9);
    blitCentredPic(screen, pic(s, "selector2_2"), b.ox() + 16 * 8 + 8, b.oy() + 16 * 3 + 8);
    // (300, 230) is about the middle of the number field on the step plate, which is itself
    // centred on (290, 226).
    drawTextPic(screen, pic(s, "font1"), 300, 230, 1, "10");
    ok = save(screen, dir, "mock_board.png", 2) && ok;

    // The idle cursor over a larger board on backdrop 6, and over a small one on backdrop 8.
    for (int k = 0; k < 2; ++k) {
        MockBoard big = k == 0 ? mockBoard(19, 14, 9) : mockBoard(7, 6, 4);
        Picture scr = boardCanvas(s, big, k == 0 ? 6 : 8);
        blitCentredPic(scr, pic(s, "selector1_2"), big.ox() + 16 * 3 + 8, big.oy() + 16 * 2 + 8);
        drawTextPic(scr, pic(s, "font1"), 300, 230, 1, k == 0 ? "1234" : "-3");
        ok = save(scr, dir, k == 0 ? "mock_board_big.png" : "mock_board_small.png", 2) && ok;
    }

    // The closing message straight over the solved board: every inner row swept away.
    MockBoard solved = b;
    for (int x = 1; x < solved.w - 1; ++x)
        for (int y = 1; y < solved.h - 1; ++y)
            solved.cells[x][y] = 4;
    Picture done = boardCanvas(s, solved, 3);
    drawTextPic(done, pic(s, "font1"), 160, 115, 1, "WELL DONE!");
    drawTextPic(done, pic(s, "font1"), 160, 125, 1, "-SAVING-");
    ok = save(done, dir, "mock_welldone.png", 2) && ok;

    // The pause dialog over the first board.
    Picture dialog = canvas;
    drawPath(dialog, s, b, path, 9);
    blitCentredPic(dialog, pic(s, "question"), 160, 120);
    drawTextPic(dialog, pic(s, "font2"), 160, 115, 1, "CONTINUE PUZZLE");
    drawTextPic(dialog, pic(s, "font1"), 160, 125, 1, "QUIT TO MENU");
    drawTextPic(dialog, pic(s, "font1"), 300, 230, 1, "9");
    ok = save(dialog, dir, "mock_dialog.png", 2) && ok;

    // Loading screen: part-way, then done.
    Picture loading = pic(s, "splash");
    blitCentredPic(loading, pic(s, "loading_bar"), 160, 224);
    for (int i = 0; i <= 6; ++i)
        blitCentredPic(loading, pic(s, "loading_prog"), 70 + 20 * i, 224);
    ok = save(loading, dir, "mock_loading.png", 2) && ok;
    Picture ready = pic(s, "splash");
    drawTextPic(ready, pic(s, "font2"), 160, 225, 1, "PRESS START");
    ok = save(ready, dir, "mock_ready.png", 2) && ok;

    // The animations in place: flips (0..7 and the changed tile) and the sweep frames
    // (0, 8, 11, 12 as played, then the in-betweens 9, 10, 13, 14) over the cleared cell.
    Picture anim = blankPicture(22 * 18 + 8, 22 * 4 + 8, 20, 27, 43);
    const char* sets[2] = {"white", "black"};
    for (int row = 0; row < 2; ++row) {
        int y = 6 + 22 * row;
        for (int f = 0; f <= 7; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "tile_%s_%02d", sets[row], f);
            blitKeyed(anim, pic(s, name), 6 + 22 * f, y);
        }
        blitKeyed(anim, pic(s, row == 0 ? "tile_black_00" : "tile_white_00"), 6 + 22 * 8, y);
        // -1 leaves the grey cell bare, which separates the frames as played from the in-betweens.
        const int sweep[8] = {0, 8, 11, 12, -1, 9, 10, 13};
        for (int k = 0; k < 8; ++k) {
            int x = 6 + 22 * (10 + k);
            // The grey cell goes down first because the sweep frames are keyed and let it show
            // through their black pixels.
            blitKeyed(anim, pic(s, "tile_grey_8"), x, y);
            if (sweep[k] < 0)
                continue;
            char name[32];
            std::snprintf(name, sizeof name, "tile_%s_%02d", sets[row], sweep[k]);
            blitKeyed(anim, pic(s, name), x, y);
        }
    }
    for (int row = 0; row < 2; ++row) {
        int y = 6 + 22 * (2 + row);
        const char* tile = row == 0 ? "tile_white_00" : "tile_black_00";
        for (int f = 0; f < 8; ++f) {
            blitKeyed(anim, pic(s, tile), 6 + 22 * f, y);
            // The cursor is 20 pixels wide and the tile 16, so starting 2 pixels further left and
            // up centres it.
            blitKeyed(anim, pic(s, "selector1_" + std::to_string(f)), 4 + 22 * f, y - 2);
        }
        for (int f = 0; f < 4; ++f) {
            blitKeyed(anim, pic(s, tile), 6 + 22 * (10 + f), y);
            blitKeyed(anim, pic(s, "selector2_" + std::to_string(f)), 4 + 22 * (10 + f), y - 2);
        }
    }
    ok = save(anim, dir, "mock_anim.png", 4) && ok;

    // Every glyph of both fonts, and texts of the game over the pictures they sit on.
    Picture fonts = blankPicture(240, 120, 0, 0, 0);
    blitKeyed(fonts, pic(s, "back0"), 0, 0);
    const char* lines[3] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789 !\"#$%&'()*+,-./", ":;<=>?@ WELL DONE! -SAVING-"};
    for (int f = 0; f < 2; ++f)
        for (int l = 0; l < 3; ++l)
            drawTextPic(fonts, pic(s, f == 0 ? "font1" : "font2"), 4, 8 + 12 * (l + 3 * f), 0, lines[l]);
    blitCentredPic(fonts, pic(s, "question"), 120, 96);
    drawTextPic(fonts, pic(s, "font2"), 120, 91, 1, "RETRY");
    drawTextPic(fonts, pic(s, "font1"), 120, 101, 1, "GIVE UP");
    ok = save(fonts, dir, "mock_fonts.png", 3) && ok;

    // Codes 33 to 90 are 58 glyphs, two rows of 29 for each font. "A" is 65, so k = 32 puts it in
    // column 3 of the second row, at (32, 16), and at (32, 36) for font2.
    Picture glyphs = blankPicture(29 * 10 + 2, 4 * 10 + 2, 36, 46, 70);
    for (int f = 0; f < 2; ++f)
        for (int c = 33; c <= 90; ++c) {
            char one[2] = {static_cast<char>(c), 0};
            int k = c - 33;
            drawTextPic(glyphs, pic(s, f == 0 ? "font1" : "font2"), 2 + 10 * (k % 29), 6 + 10 * (k / 29 + 2 * f), 0, one);
        }
    ok = save(glyphs, dir, "mock_glyphs.png", 5) && ok;

    // Path pieces over both tiles, medals, dots and the small menu pieces, large.
    Picture parts = blankPicture(200, 64, 20, 27, 43);
    const char* markers[10] = {"marker_start_1", "marker_start_2", "marker_start_3", "marker_start_4", "marker_corner_1",
                               "marker_corner_2", "marker_corner_3", "marker_corner_4", "marker_straight_h", "marker_straight_v"};
    for (int k = 0; k < 10; ++k) {
        blitKeyed(parts, pic(s, "tile_white_00"), 4 + 18 * k, 4);
        blitKeyed(parts, pic(s, markers[k]), 4 + 18 * k, 4);
        blitKeyed(parts, pic(s, "tile_black_00"), 4 + 18 * k, 22);
        blitKeyed(parts, pic(s, markers[k]), 4 + 18 * k, 22);
    }
    blitKeyed(parts, pic(s, "menu_medal1"), 4, 44);
    blitKeyed(parts, pic(s, "menu_medal2"), 22, 44);
    for (int k = 0; k < 3; ++k)
        blitKeyed(parts, pic(s, "menu_prev" + std::to_string(k + 1)), 42 + 4 * k, 50);
    blitKeyed(parts, pic(s, "menu_select2"), 60, 46);
    // The highlight is 48 x 12 with its corner at (60, 46), so its centre, where the word goes, is
    // (84, 52).
    drawTextPic(parts, pic(s, "font1"), 84, 52, 1, "START");
    blitKeyed(parts, pic(s, "loading_prog"), 114, 47);
    ok = save(parts, dir, "mock_parts.png", 6) && ok;
    return ok;
}
