// Bitmap text: where each glyph lands for every alignment, blank cells, the
// off-screen test, and numbers drawn as their decimal text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "gfx/text.h"
#include "screen_diff.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

// Builds fonts as strips of solid square cells, draws strings with drawText, and compares the
// whole screen with one computed from the left edges and top listed for each case. No two cells
// share a colour, so a glyph taken from the wrong cell is caught as surely as one in the wrong
// place. The number tests take drawText as their reference, so they mean something only while the
// text tests pass.
const uint8_t backgroundRgb[3] = {0, 0, 0x60};

// Every cell of a fixture font has a colour of its own, never black.
uint32_t cellColour(int cell)
{
    // Red carries the cell's low four bits and green the rest, in steps of 16 that survive
    // conversion to 16-bit pixels. Cell 17 gives 24, 24, 200, and the last cell, 222, gives 232,
    // 216, 200.
    return mapColour(static_cast<uint8_t>(16 * (cell % 16) + 8), static_cast<uint8_t>(16 * (cell / 16) + 8), 200);
}

// A font of `cells` cells of g x g, each cell solid in its own colour.
SDL_Surface* makeFont(int g, int cells)
{
    // The strip is one cell high and g * cells wide; drawText is passed no cell size besides the
    // surface itself.
    SDL_Surface* font = solidImage(g * cells, g, 0, 0, 0);
    for (int k = 0; k < cells; ++k) {
        SDL_Rect cell{static_cast<Sint16>(k * g), 0, static_cast<Uint16>(g), static_cast<Uint16>(g)};
        SDL_FillRect(font, &cell, cellColour(k));
    }
    return font;
}

// The screen expected after glyphs of `text` with the given left edges and top
// were drawn over the background, clipped to the screen.
Pixels expectedScreen(const std::string& text, const std::vector<int>& lefts, int top, int g, int cells)
{
    Pixels pixels(320 * 240, mapColour(backgroundRgb[0], backgroundRgb[1], backgroundRgb[2]));
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters for codes above 127: 0xff gives 255 - 33 = 222, the last cell of a full
        // font, where a signed char would give a negative number and a blank. A space gives -1,
        // and '[' gives 58, just past a strip that ends at 'Z'.
        const int cell = static_cast<unsigned char>(text[i]) - 33;
        if (cell < 0 || cell >= cells)
            continue; // a blank cell
        // The loop bounds do the clipping: a top of -9 with g = 9 leaves no rows, and a left edge
        // of 319 leaves one column.
        for (int y = std::max(top, 0); y < std::min(top + g, 240); ++y)
            for (int x = std::max(lefts[i], 0); x < std::min(lefts[i] + g, 320); ++x)
                pixels[static_cast<size_t>(y * 320 + x)] = cellColour(cell);
    }
    return pixels;
}

void clearScreen()
{
    fillSurface(screen, backgroundRgb[0], backgroundRgb[1], backgroundRgb[2]);
}

struct TextCase {
    const char* what;
    int g, cells;
    std::string text;
    int x, y;
    // Left puts the first glyph at x, and Right ends the text just before x, so two 8-pixel glyphs
    // at 300 start at 284. Centre starts at x - length * (g / 2): two 9-pixel glyphs at 100 start
    // at 100 - 2 * 4 = 92, where halving the full width would give 91.
    TextAlign align;
    std::vector<int> lefts; // one per character
    // This is y - g / 2 for every alignment, so 50 with g = 9 gives 46.
    int top;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.what;
}

// Codes 33 to 90 make 58 cells, and codes 33 to 255 make the 223 below.
const int upToZ = 58;  // '!' .. 'Z', as the game's fonts
const int allBytes = 223; // '!' .. 0xff

const TextCase textCases[] = {
    {"left", 8, upToZ, "AB", 10, 20, TextAlign::Left, {10, 18}, 16},
    {"right ends just left of x", 8, upToZ, "AB", 300, 20, TextAlign::Right, {284, 292}, 16},
    {"centre halves g before multiplying", 9, upToZ, "AB", 100, 50, TextAlign::Centre, {92, 101}, 46},
    {"centre of an odd length", 9, upToZ, "ABC", 160, 50, TextAlign::Centre, {148, 157, 166}, 46},
    {"a space is a blank cell", 8, upToZ, "A B", 0, 100, TextAlign::Left, {0, 8, 16}, 96},
    {"empty", 8, upToZ, "", 100, 100, TextAlign::Left, {}, 96},
    {"left edge at -g", 8, upToZ, "A", -8, 100, TextAlign::Left, {-8}, 96},
    {"left edge at -g+1 shows its last column", 8, upToZ, "A", -7, 100, TextAlign::Left, {-7}, 96},
    {"left edge at 319 shows its first column", 9, upToZ, "AB", 310, 100, TextAlign::Left, {310, 319}, 96},
    {"left edge at 320", 8, upToZ, "A", 320, 100, TextAlign::Left, {320}, 96},
    {"top at -g", 9, upToZ, "AB", 50, -5, TextAlign::Left, {50, 59}, -9},
    {"top at -g+1 shows the last row", 9, upToZ, "AB", 50, -4, TextAlign::Left, {50, 59}, -8},
    {"top at 239 shows the first row", 8, upToZ, "AB", 50, 243, TextAlign::Left, {50, 58}, 239},
    {"top at 240", 8, upToZ, "AB", 50, 244, TextAlign::Left, {50, 58}, 240},
    {"right-aligned at 0 is off the screen", 8, upToZ, "AB", 0, 100, TextAlign::Right, {-16, -8}, 96},
    {"far left does not wrap round onto the screen", 8, upToZ, "HELLO", -65536 + 100, 100, TextAlign::Left,
     {-65436, -65428, -65420, -65412, -65404}, 96},
    {"a code past the strip is blank", 8, upToZ, "Z[A", 0, 100, TextAlign::Left, {0, 8, 16}, 96},
    {"codes are unsigned bytes", 8, allBytes, "!~\x7f\xc9\xff", 20, 100, TextAlign::Left, {20, 28, 36, 44, 52}, 96},
    {"control codes are blank", 4, allBytes, "A\x01\x1f" "B", 0, 2, TextAlign::Left, {0, 4, 8, 12}, 0},
};

class Text : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override { openTestScreen(); }
};

TEST_P(Text, GlyphsLandWhereTheAlignmentPutsThem)
{
    const TextCase& c = GetParam();
    // expectedScreen indexes lefts by character, so blank cells need an entry too and a short list
    // would be read past its end.
    ASSERT_EQ(c.lefts.size(), c.text.size());
    SDL_Surface* font = makeFont(c.g, c.cells);
    clearScreen();
    drawText(font, c.x, c.y, c.align, c.text.c_str());
    const Pixels expected = expectedScreen(c.text, c.lefts, c.top, c.g, c.cells);
    const Pixels actual = snapshot(screen);
    // An empty box means the two screens are identical; otherwise the failure prints the area
    // where they differ. Cases wholly off the screen expect the bare background.
    EXPECT_EQ(changedBox(expected, actual, 320), Box{}) << c.what;
    SDL_FreeSurface(font);
}

INSTANTIATE_TEST_SUITE_P(Text, Text, ::testing::ValuesIn(textCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return caseName(info.param.what); });

TEST(Text, BlackPixelsOfAFontAreTransparent)
{
    openTestScreen();
    SDL_Surface* font = makeFont(8, upToZ);
    SDL_Rect hole{1, 1, 2, 2}; // inside the cell of '!'
    SDL_FillRect(font, &hole, mapColour(0, 0, 0));
    clearScreen();
    // The glyph's top is 104 - 8 / 2 = 100, so the hole's first pixel lands on 101, 101, while
    // 100, 100 belongs to the solid border.
    drawText(font, 100, 104, TextAlign::Left, "!");
    EXPECT_EQ(pixelAt(screen, 101, 101), mapColour(backgroundRgb[0], backgroundRgb[1], backgroundRgb[2]));
    EXPECT_EQ(pixelAt(screen, 100, 100), cellColour(0));
    SDL_FreeSurface(font);
}

struct NumberCase {
    int32_t value;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << c.value;
}

class Number : public ::testing::TestWithParam<NumberCase> {
protected:
    void SetUp() override { openTestScreen(); }
};

TEST_P(Number, DrawsTheDecimalTextOfTheValue)
{
    const NumberCase& c = GetParam();
    SDL_Surface* font = makeFont(9, upToZ);
    // Centre and Right depend on the length of the text, so a miscounted minus sign or digit would
    // shift the whole number. Even the 11 characters of the lowest value, 99 pixels wide, fit on
    // the screen in each alignment.
    for (TextAlign align : {TextAlign::Left, TextAlign::Centre, TextAlign::Right}) {
        clearScreen();
        drawText(font, 160, 120, align, c.text);
        const Pixels expected = snapshot(screen);
        // Without this second clearing, the reference text would still be there and hide a glyph
        // that drawNumber left out.
        clearScreen();
        drawNumber(font, 160, 120, align, c.value);
        EXPECT_EQ(changedBox(expected, snapshot(screen), 320), Box{})
            << c.value << " aligned " << static_cast<int>(align);
    }
    SDL_FreeSurface(font);
}

// The extremes matter because the lowest value has no positive counterpart in 32 bits, so its
// digits cannot come from simply negating it. It is written as a subtraction since 2147483648
// alone does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Text, Number,
                         ::testing::Values(NumberCase{-5, "-5"}, NumberCase{0, "0"}, NumberCase{307, "307"},
                                           NumberCase{2147483647, "2147483647"},
                                           NumberCase{-2147483647 - 1, "-2147483648"}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) { return caseName(info.param.text); });

} // namespace
