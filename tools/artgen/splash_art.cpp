// The loading screen: the splash picture with its title and board motif, and the
// loading bar with its segment.
#include "art.h"
#include "glyphs.h"
#include "palette.h"
#include "plate.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Smooth ink field of a glyph: bilinear between cell centres, so the 0.5 contour gives
// chamfered, chunky letters. (u, v) in glyph cells.
float glyphField(const char* const* rows, int width, float u, float v)
{
    // Cells outside the glyph count as blank, which keeps reads inside the rows and lets the ink
    // fade out past the letter's edge.
    auto ink = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= width || y >= 7)
            return 0;
        return rows[y][x] == '#' ? 1.0f : 0.0f;
    };
    // Cell centres sit at half units: u = 2.5 reads column 2 alone, u = 3 averages columns 2 and
    // 3.
    float fx = u - 0.5f, fy = v - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    float a = ink(x0, y0), b = ink(x0 + 1, y0), c = ink(x0, y0 + 1), d = ink(x0 + 1, y0 + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Large title lettering: bevelled ivory letters with a steel edge and a cyan halo.
void drawTitle(Image& img, const char* text, int centreX, int top, float scale)
{
    struct Letter {
        const char* const* rows;
        int width;
        float x;
    };
    std::vector<Letter> letters;
    // Starts one cell short because the loop adds a gap after the last letter too: at scale 5,
    // letters 6 and 7 cells wide give -5 + 35 + 40 = 70 pixels.
    float width = -scale;
    for (int i = 0; text[i]; ++i)
        width += (std::strlen(bigGlyph(text[i])[0]) + 1) * scale;
    float pen = std::floor(centreX - width / 2);
    for (int i = 0; text[i]; ++i) {
        const char* const* rows = bigGlyph(text[i]);
        int w = static_cast<int>(std::strlen(rows[0]));
        letters.push_back({rows, w, pen});
        pen += (w + 1) * scale;
    }
    auto field = [&](float x, float y) {
        float best = 0;
        for (const Letter& l : letters) {
            float u = (x - l.x) / scale, v = (y - top) / scale;
            if (u < -1 || u > l.width + 1 || v < -1 || v > 8)
                continue;
            best = std::max(best, glyphField(l.rows, l.width, u, v));
        }
        return best;
    };
    // halo first, then the letters
    renderOver(img, 3, [&](float x, float y) {
        float f = 0;
        // Takes the strongest ink at eight points 2.5 pixels away, which widens the letter shape
        // by about that much.
        for (int k = 0; k < 8; ++k) {
            float ang = k * kPi / 4;
            f = std::max(f, field(x + 2.5f * std::cos(ang), y + 2.5f * std::sin(ang)));
        }
        if (f < 0.5f)
            return Px{};
        return withAlpha(rgb(20, 120, 170), 0.55f);
    });
    renderOver(img, 4, [&](float x, float y) {
        float f = field(x, y);
        if (f < 0.5f)
            return Px{};
        // The ink gradient points into the letter, opposite to the outward normal in plateAt, so k
        // needs no minus sign: on a top edge the gradient is (0, 1) and k = 0.8, lit.
        float gx = field(x + 0.5f, y) - field(x - 0.5f, y);
        float gy = field(x, y + 0.5f) - field(x, y - 0.5f);
        float gl = lengthf(gx, gy);
        float k = gl > 0 ? (gx * 0.6f + gy * 0.8f) / gl : 0; // inward gradient: +1 faces the light
        float v = (y - top) / (7 * scale);
        Px face = mix(rgb(255, 251, 238), rgb(214, 200, 166), v);
        // Across a straight edge the ink climbs from 0 to 1 in one cell, 5 pixels at scale 5, so
        // the dark line is 0.12 * 5 = 0.6 pixels wide and the bevel after it 1.4.
        if (f < 0.62f)
            return rgb(30, 36, 52); // dark edge line
        if (f < 0.9f)
            return k > 0 ? mix(face, rgb(255, 255, 255), 0.6f * k) : mix(face, rgb(120, 106, 80), -0.8f * k);
        return face;
    });
}

void drawTinyBoard(Image& img, int cx, int cy)
{
    // A 7 x 5 board: frame ring, a few tiles, and a path with the path cursor at its head.
    const int w = 7, h = 5;
    // Colours of the inner 5 x 3 cells as [row][column], hence the - 1 on both indices below.
    const int colours[3][5] = {{1, 0, 1, 1, 0}, {0, 0, 1, 0, 1}, {1, 1, 0, 1, 1}};
    // Half the board at 16 pixels a cell: 7 * 16 / 2 = 56 left of the centre, 5 * 16 / 2 = 40
    // above it.
    int ox = cx - 8 * w, oy = cy - 8 * h;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            Image piece;
            // Corners must be tested before sides, since a corner cell meets two side conditions.
            bool left = x == 0, right = x == w - 1, topRow = y == 0, bottomRow = y == h - 1;
            if (left && topRow)
                piece = greyTile(0);
            else if (right && topRow)
                piece = greyTile(1);
            else if (right && bottomRow)
                piece = greyTile(2);
            else if (left && bottomRow)
                piece = greyTile(3);
            else if (topRow)
                piece = greyTile(4);
            else if (right)
                piece = greyTile(5);
            else if (bottomRow)
                piece = greyTile(6);
            else if (left)
                piece = greyTile(7);
            else
                piece = tileImage(colours[y - 1][x - 1], 0);
            overImage(img, piece, ox + 16 * x, oy + 16 * y);
        }
    struct Step {
        int x, y;
        Marker m;
    };
    // Cells count the frame ring, so the inner ones start at (1, 1). The path runs right, up and
    // right again, and its last corner turns up towards (5, 1), where the cursor is drawn.
    const Step path[] = {{1, 3, Marker::Start4}, {2, 3, Marker::StraightH}, {3, 3, Marker::Corner3},
                         {3, 2, Marker::Corner1}, {4, 2, Marker::StraightH}, {5, 2, Marker::Corner3}};
    for (const Step& s : path)
        overImage(img, markerImage(s.m), ox + 16 * s.x, oy + 16 * s.y);
    overImage(img, pathCursor(2), ox + 16 * 5 - 2, oy + 16 * 1 - 2);
}

} // namespace

Image splash()
{
    Image img = backdrop(0);
    // a soft light behind the title
    renderOver(img, 1, [](float x, float y) {
        float d = lengthf((x - 160) / 150.0f, (y - 52) / 48.0f);
        return withAlpha(rgb(60, 96, 140), 0.35f * clampf(1 - d, 0, 1));
    });
    drawTitle(img, "DELVARON", 160, 22, 5.0f);
    // tagline
    static Image font = fontStrip(false);
    const char* tag = "FLIP THE PATH - CLEAR THE ROWS";
    // Half of an 8-pixel letter per character centres the line: 30 characters start at 160 - 120 =
    // 40.
    drawFontText(img, font, 160 - 4 * static_cast<int>(std::strlen(tag)), 70, tag);
    drawTinyBoard(img, 160, 136);
    // the band of the loading bar and "PRESS START": plain and dark
    renderOver(img, 1, [](float, float y) {
        // Transparent above the band, so the picture stays; the board ends at 136 + 40 = 176,
        // clear of it.
        if (y < 206)
            return Px{};
        if (y < 207)
            return rgb(24, 120, 166);
        if (y < 208)
            return rgb(10, 14, 24);
        return mix(rgb(16, 22, 36), rgb(10, 14, 24), (y - 208) / 32.0f);
    });
    return img;
}

Image loadingBar()
{
    Image img = makeImage(208, 16);
    drawPlate(img, Plate{0, 0, 208, 16, 5, rgb(78, 94, 124), rgb(50, 62, 88), rgb(170, 190, 220), rgb(14, 19, 32), rgb(8, 11, 20), 2.0f});
    // Drawn second because it covers the middle of the outer plate. The insets leave a well of 202
    // x 12, high enough for the 10-pixel segment.
    drawPlate(img, Plate{3, 2, 205, 14, 3, rgb(6, 9, 17), rgb(12, 17, 28), rgb(60, 76, 106), rgb(4, 6, 12), Px{}, 1.5f, true});
    return img;
}

Image loadingSegment()
{
    Image img = makeImage(18, 10);
    drawPlate(img, Plate{0, 0, 18, 10, 3, rgb(120, 236, 255), rgb(14, 140, 200), rgb(230, 255, 255), rgb(6, 70, 112), rgb(4, 40, 70), 2.0f});
    return img;
}
