/*
 * Draws the figures of a puzzle set as three stacked panels, difficulty, luck bits and par, with
 * one column per puzzle, and hands the finished image to the PNG writer. The image is built in a
 * Canvas in memory, and every shape, digit and letter ends in dot(), which overwrites the pixel
 * without blending. The order of drawing therefore decides what stays visible: paper, shading and
 * guide lines come before the data. The vertical scales are taken from the whole set before the
 * first panel is drawn.
 */
#include "set_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "glyphs.h"
#include "png_write.h"
#include "set_rules.h"

namespace {

// Pixels row by row from the top, three bytes each; rgb must hold w * h * 3 bytes before anything
// is drawn.
struct Canvas {
    int w;
    int h;
    std::vector<uint8_t> rgb;
};

struct Colour {
    uint8_t r, g, b;
};

const Colour paper{250, 250, 246};
const Colour ink{40, 40, 40};
const Colour rule{215, 215, 210};
const Colour ordinary{40, 90, 170};
const Colour gate{200, 60, 40};
const Colour parColour{90, 150, 90};
const Colour gateRule{240, 205, 195};
const Colour finaleShade{236, 230, 210};

void dot(Canvas& c, int x, int y, Colour k)
{
    // Clipping here lets the other drawing functions run past the edges without checks of their
    // own.
    if (x < 0 || y < 0 || x >= c.w || y >= c.h)
        return;
    // On a canvas 100 wide, pixel (2, 1) starts at byte (1 * 100 + 2) * 3 = 306.
    uint8_t* p = &c.rgb[(static_cast<size_t>(y) * c.w + x) * 3];
    p[0] = k.r;
    p[1] = k.g;
    p[2] = k.b;
}

// Both corners are included and may come in either order: x to x + 4 fills five pixels.
void box(Canvas& c, int x0, int y0, int x1, int y1, Colour k)
{
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            dot(c, x, y, k);
}

void line(Canvas& c, int x0, int y0, int x1, int y1, Colour k)
{
    // One dot per pixel of the longer extent leaves no gaps; equal end points give 0 steps and a
    // single dot.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
        const double t = steps == 0 ? 0 : static_cast<double>(s) / steps;
        dot(c, static_cast<int>(std::lround(x0 + t * (x1 - x0))), static_cast<int>(std::lround(y0 + t * (y1 - y0))), k);
    }
}

// Digits 0-9 as 3x5 bit pictures, rows top first, for the axis numbers.
const uint8_t digits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// A number drawn with its right edge at x, two pixels per font pixel.
void numberAt(Canvas& c, int x, int y, int value, Colour k)
{
    // The value must not be negative, since each character is used as an index into the digit
    // table. In a row's bits, 4 is the left column and 1 the right.
    const std::string s = std::to_string(value);
    // A digit takes 8 pixels, 6 drawn and 2 of space; the + 2 drops the space after the last. With
    // x = 34, "10" starts at 20 and its last pixel is at 33.
    int left = x - static_cast<int>(s.size()) * 8 + 2;
    for (char ch : s) {
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (digits[ch - '0'][row] & (4 >> col))
                    box(c, left + col * 2, y + row * 2, left + col * 2 + 1, y + row * 2 + 1, k);
        left += 8;
    }
}

// Capitals, digits and signs in the game's own 8x8 font, from (x, y) at
// the top left; returns the x after the text.
int textAt(Canvas& c, int x, int y, const std::string& text, Colour k)
{
    for (char ch : text) {
        const char* const* rows = bigGlyph(static_cast<unsigned char>(ch));
        // A character without a glyph, such as a space, only moves on by 5 pixels.
        if (!rows) {
            x += 5;
            continue;
        }
        int width = 0;
        for (int row = 0; row < 7; ++row) {
            const std::string r = rows[row];
            // Rows may differ in length, so the longest one sets how far the next character moves.
            width = std::max(width, static_cast<int>(r.size()));
            for (size_t col = 0; col < r.size(); ++col)
                if (r[col] == '#')
                    dot(c, x + static_cast<int>(col), y + row, k);
        }
        x += width + 1;
    }
    return x;
}

} // namespace

bool writeSetChart(const char* path, const std::vector<PuzzleFigures>& offered)
{
    const int n = static_cast<int>(offered.size());
    const int left = 40;
    const int step = 10;
    const int panelHeight = 120;
    const int gapHeight = 30;
    const int titleHeight = 30;
    // Each panel has a gap above it for its title; the fourth gap, below the last panel, holds the
    // puzzle numbers and the axis label.
    Canvas c{left + n * step + 20, titleHeight + 3 * panelHeight + 4 * gapHeight, {}};
    c.rgb.assign(static_cast<size_t>(c.w) * c.h * 3, 0);
    box(c, 0, 0, c.w - 1, c.h - 1, paper);
    auto xOf = [&](int i) { return left + i * step + step / 2; };

    int x = textAt(c, left, 10, "THE PUZZLES 1-" + std::to_string(n) + " IN PLAY ORDER:  ", ink);
    box(c, x, 11, x + 4, 15, gate);
    x = textAt(c, x + 8, 10, "GATE (EVERY THIRD)  ", ink);
    box(c, x, 11, x + 4, 15, ordinary);
    x = textAt(c, x + 8, 10, "PUZZLE  ", ink);
    box(c, x, 10, x + 12, 16, finaleShade);
    textAt(c, x + 16, 10, "FINALE", ink);
    const char* titles[3] = {"DIFFICULTY: WHAT THE PLAYER MUST DECIDE (EACH BLOCK OF THREE JOINED)",
                             "LUCK BITS: THE CHANCE OF SOLVING BY PICKING AMONG MOVES THAT LOOK RIGHT",
                             "PAR: STEPS OF THE SHORTEST SOLUTION"};

    // Starting at 1 keeps every scale above zero, even for an empty set, so the divisions by the
    // top values below are sound.
    double maxDifficulty = 1;
    double maxLuck = 1;
    int maxPar = 1;
    for (const PuzzleFigures& f : offered) {
        maxDifficulty = std::max(maxDifficulty, f.difficulty);
        maxLuck = std::max(maxLuck, f.luckBits);
        maxPar = std::max(maxPar, f.par);
    }
    const int topDifficulty = static_cast<int>(std::ceil(maxDifficulty / 5)) * 5;
    const int topLuck = static_cast<int>(std::ceil(maxLuck / 5)) * 5;
    // Rounded up to a full ten, so a largest par of 34 gives 40. Dividing by 10.0 matters:
    // whole-number division would give 30, and the bar would rise out of its panel.
    const int topPar = static_cast<int>(std::ceil(maxPar / 10.0)) * 10;

    for (int panel = 0; panel < 3; ++panel) {
        const int top = titleHeight + gapHeight + panel * (panelHeight + gapHeight);
        const int bottom = top + panelHeight;
        textAt(c, left, top - 14, titles[panel], ink);
        if (n > finaleCount)
            box(c, left + (n - finaleCount) * step, top + 1, left + n * step, bottom - 1, finaleShade);
        // Every gate's place, faintly, so that the peaks can be read against it.
        for (int g = 2; g < n; g += 3)
            line(c, xOf(g), top + 1, xOf(g), bottom - 1, gateRule);
        // Blocks of ten, and the panel's top and bottom values.
        for (int b = 0; b <= n; b += 10) {
            // Columns are centred half a step in, so the line for 10 runs between puzzles 10 and
            // 11.
            line(c, left + b * step, top, left + b * step, bottom, rule);
            if (panel == 2 && b > 0)
                numberAt(c, left + b * step - 2, bottom + 6, b, ink);
        }
        if (panel == 2)
            textAt(c, left + n * step / 2 - 24, bottom + 19, "PUZZLE", ink);
        line(c, left, bottom, left + n * step, bottom, ink);
        line(c, left, top, left + n * step, top, rule);
        const int topValue = panel == 0 ? topDifficulty : panel == 1 ? topLuck : topPar;
        numberAt(c, left - 6, top - 4, topValue, ink);
        numberAt(c, left - 6, bottom - 8, 0, ink);
        for (int i = 0; i < n; ++i) {
            const PuzzleFigures& f = offered[i];
            const bool isGate = i % 3 == 2;
            if (panel < 2) {
                // The line through the points first, the points over it.
                auto yOf = [&](int k) {
                    const double v = panel == 0 ? offered[k].difficulty : offered[k].luckBits;
                    // Rows count downwards, so the height is taken from the bottom: 7.5 on a scale
                    // to 15 lies 60 pixels up. Negative values sit on the base line.
                    return bottom - static_cast<int>(std::lround(std::max(0.0, v) / (panel == 0 ? topDifficulty : topLuck) *
                                                                 panelHeight));
                };
                // Only puzzles of the same block of three are joined in the strong colour; the
                // step from a gate to the next block is faint.
                if (i + 1 < n && (i + 1) % 3 != 0)
                    line(c, xOf(i), yOf(i), xOf(i + 1), yOf(i + 1), ordinary);
                else if (i + 1 < n)
                    line(c, xOf(i), yOf(i), xOf(i + 1), yOf(i + 1), rule);
                // The marker of the previous point waits until now because both lines that touch
                // it are then drawn; the last point gets its marker below.
                if (i > 0)
                    box(c, xOf(i - 1) - 2, yOf(i - 1) - 2, xOf(i - 1) + 2, yOf(i - 1) + 2, (i - 1) % 3 == 2 ? gate : ordinary);
                if (i + 1 == n)
                    box(c, xOf(i) - 2, yOf(i) - 2, xOf(i) + 2, yOf(i) + 2, isGate ? gate : ordinary);
            } else {
                // A par of 7 on a scale to 40 gives 7 * 120 / 40 = 21 pixels. The bar stops at
                // bottom - 1 to leave the axis visible.
                const int y = bottom - f.par * panelHeight / topPar;
                box(c, xOf(i) - 3, y, xOf(i) + 3, bottom - 1, isGate ? gate : parColour);
            }
        }
    }
    return writePngRgb(path, c.w, c.h, c.rgb.data());
}
