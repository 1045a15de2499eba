// One picture showing every generated image at 3x with its file name. Transparent pixels
// show as a dark checkerboard, so the shape of each sprite is plain to see.
#include "glyphs.h"
#include "picture.h"

#include <algorithm>
#include <cstring>

namespace {

// Lays out all pictures on one sheet in two passes. The first gives every picture a place on a
// shelf and so finds the sheet's height; the second draws pixels and labels at those places. Both
// rely on the same reordered list, since places are matched to pictures by index.
const int kScale = 3;
const int kLabelScale = 2;
const int kPad = 16;
const int kLabelH = 5 * kLabelScale + 6;

void put(Picture& p, int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    if (x < 0 || y < 0 || x >= p.w || y >= p.h)
        return;
    uint8_t* o = &p.rgb[(static_cast<size_t>(y) * p.w + x) * 3];
    o[0] = r;
    o[1] = g;
    o[2] = b;
}

void tinyText(Picture& p, int x, int y, const char* text, int scale)
{
    eachGlyphDot(text, tinyGlyph, 5, 3, 4, [&](int gx, int gy) {
        for (int sy = 0; sy < scale; ++sy)
            for (int sx = 0; sx < scale; ++sx)
                put(p, x + gx * scale + sx, y + gy * scale + sy, 214, 222, 236);
    });
}

// Four dots per character, gap included: a name of 10 letters takes 80 pixels.
int labelWidth(const std::string& s) { return static_cast<int>(s.size()) * 4 * kLabelScale; }

struct Placed {
    int x, y;
};

} // namespace

Picture contactSheet(const std::vector<std::pair<std::string, Picture>>& given)
{
    std::vector<std::pair<std::string, Picture>> images = given;
    // Full screens move to the front and both groups keep their order; the switch to small
    // pictures below happens just once and depends on this.
    std::stable_partition(images.begin(), images.end(), [](const auto& n) { return n.second.w == 320 && n.second.h == 240; });
    // Full screens three to a row, then everything else packed on shelves.
    const int sheetW = 3 * 320 * kScale + 4 * kPad;
    std::vector<Placed> at(images.size());
    // The title starts at 16 and is 15 high, so the first shelf begins at 47.
    int x = kPad, y = 5 * 3 + 2 * kPad, shelfH = 0;
    bool big = true;
    for (size_t i = 0; i < images.size(); ++i) {
        const Picture& p = images[i].second;
        bool isBig = p.w == 320 && p.h == 240;
        if (big && !isBig) { // the small ones start on a fresh shelf
            big = false;
            x = kPad;
            y += shelfH + kPad;
            shelfH = 0;
        }
        // A long name can be wider than its picture, and the cell must hold both.
        int cw = std::max(p.w * kScale, labelWidth(images[i].first));
        int ch = p.h * kScale + kLabelH;
        // The third full screen starts at 1968 and needs 960 + 16 more, which is exactly the
        // sheet's 2944, so it still fits.
        if (x + cw + kPad > sheetW) {
            x = kPad;
            y += shelfH + kPad;
            shelfH = 0;
        }
        at[i] = Placed{x, y};
        x += cw + kPad;
        shelfH = std::max(shelfH, ch);
    }
    const int sheetH = y + shelfH + kPad;
    Picture sheet = blankPicture(sheetW, sheetH, 26, 28, 34);
    tinyText(sheet, kPad, kPad, "delvaron - every image at 3x - a checkerboard shows transparent pixels", 3);
    for (size_t i = 0; i < images.size(); ++i) {
        const Picture& p = images[i].second;
        for (int py = 0; py < p.h * kScale; ++py)
            for (int px = 0; px < p.w * kScale; ++px) {
                const uint8_t* s = &p.rgb[(static_cast<size_t>(py / kScale) * p.w + px / kScale) * 3];
                int ox = at[i].x + px, oy = at[i].y + py;
                if (isKey(s)) {
                    // Squares of 6 sheet pixels cover 2 x 2 picture pixels.
                    bool dark = ((px / 6) + (py / 6)) & 1;
                    put(sheet, ox, oy, dark ? 44 : 58, dark ? 44 : 58, dark ? 50 : 64);
                } else
                    put(sheet, ox, oy, s[0], s[1], s[2]);
            }
        tinyText(sheet, at[i].x, at[i].y + p.h * kScale + 4, images[i].first.c_str(), kLabelScale);
    }
    return sheet;
}
