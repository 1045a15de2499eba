// The two 8x8 font strips and the small lettering helpers.
#include "art.h"
#include "glyphs.h"
#include "palette.h"

#include <cstring>

// Builds the font strips from glyph tables and draws text, either from such a strip or dot by dot
// from the smaller glyph sets. A strip holds codes 33 to 90 in cells 8 wide, and drawFontText
// relies on that same layout to find a letter.
Image fontStrip(bool highlighted)
{
    Image img = makeImage(58 * 8, 8);
    // Ink gets a little darker towards the baseline; a dark drop shadow keeps the
    // letters crisp over light and busy pictures.
    const Px top = highlighted ? amberLight : textLight;
    const Px bottom = highlighted ? rgb(244, 160, 36) : textLow;
    const Px shadowInk = highlighted ? amberShadow : textShadow;
    for (int code = 33; code <= 90; ++code) {
        const char* const* rows = bigGlyph(code);
        int cell = (code - 33) * 8;
        int width = static_cast<int>(std::strlen(rows[0]));
        // Letters narrower than 7 start one column in; wider ones need the cell's first column.
        int left = cell + (width >= 7 ? 0 : 1);
        // The whole shadow goes down first, so that ink overwrites it where the two meet.
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < width; ++x) {
                    if (rows[y][x] != '#')
                        continue;
                    if (pass == 0) {
                        // the last column stays clear: letters never touch
                        if (left + x + 1 < cell + 7 || width < 7)
                            at(img, left + x + 1, y + 1) = shadowInk;
                    }
                    else
                        at(img, left + x, y) = mix(top, bottom, y / 6.0f);
                }
    }
    return img;
}

void drawTiny(Image& img, int x, int y, const char* text, Px ink, int scale)
{
    eachGlyphDot(text, tinyGlyph, 5, 3, 4, [&](int gx, int gy) { fillRect(img, x + gx * scale, y + gy * scale, scale, scale, ink); });
}

void drawLabel(Image& img, int x, int y, const char* text, Px ink, Px shadow)
{
    // Shadow first, one pixel down and right, then the ink on top.
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass == 0 ? 1 : 0;
        eachGlyphDot(text, labelGlyph, 6, 5, 6, [&](int gx, int gy) { fillRect(img, x + gx + d, y + gy + d, 1, 1, pass == 0 ? shadow : ink); });
    }
}

// Three letters take 3 * 4 - 1 = 11 dots, as the last one needs no gap after it.
int tinyWidth(const char* text, int scale) { return (static_cast<int>(std::strlen(text)) * 4 - 1) * scale; }

void drawFontText(Image& img, const Image& font, int x, int y, const char* text)
{
    for (int i = 0; text[i]; ++i) {
        int c = static_cast<unsigned char>(text[i]);
        // A space or a lower-case letter draws nothing but still takes up its 8 pixels, because
        // the position comes from i.
        if (c < 33 || c > 90)
            continue;
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx) {
                Px p = get(font, (c - 33) * 8 + gx, gy);
                if (p.a >= 0.5f)
                    over(img, x + i * 8 + gx, y + gy, p);
            }
    }
}
