// Centred drawing, its off-screen test and half-size rounding, and loading
// images with black (and whatever converts to black) transparent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "asset_files.h"
#include "case_name.h"
#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "screen_diff.h"
#include "shell/system.h"
#include "stderr_line.h"
#include "test_screen.h"

namespace {

// Fills a target with one colour, draws a solid image around a centre point, and compares the box
// of changed pixels with the one listed for the case. drawCentered works on the screen and leaves
// out some images that would just touch its edge, while blitCentered works on the canvas and is
// limited by clipping alone, so a 5 x 5 image at x = -2 is listed differently in the two tables.
// The loading tests then check which colours become transparent and how a bad file ends the
// program.
struct CentredCase {
    int w, h, x, y;
    Box covered;
};

std::string describe(const CentredCase& c)
{
    return std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) + " " + std::to_string(c.y);
}

// GoogleTest finds this by argument type and prints the case readably in failures, instead of as
// raw bytes.
void PrintTo(const CentredCase& c, std::ostream* out)
{
    *out << describe(c);
}

// The description holds spaces and minus signs, which GoogleTest does not allow in test names, so
// it goes through caseName. Two equal cases in one table would clash.
std::string centredName(const ::testing::TestParamInfo<CentredCase>& info)
{
    return caseName(describe(info.param));
}

// What a centred image covers, given the image size and its centre.
const CentredCase drawCases[] = {
    {64, 64, -32, 120, {}},                   // last column would be -1
    {64, 64, -31, 120, {0, 88, 0, 151}},      // last column on column 0
    {64, 64, 351, 120, {319, 88, 319, 151}},  // first column on column 319
    {64, 64, 352, 120, {}},
    {64, 64, 160, -32, {}},
    {64, 64, 160, -31, {128, 0, 191, 0}},
    {64, 64, 160, 271, {128, 239, 191, 239}},
    {64, 64, 160, 272, {}},
    {5, 5, -2, 100, {}},                      // odd width: column 0 alone is not enough
    {5, 5, -1, 100, {0, 98, 1, 102}},
    {5, 5, 321, 100, {319, 98, 319, 102}},
    {5, 5, 100, -2, {}},
    {5, 5, 100, 100, {98, 98, 102, 102}},     // odd: the same extent on both sides
    {4, 4, 100, 100, {98, 98, 101, 101}},     // even: one column less on the right
    {4, 4, -1, 50, {0, 48, 0, 51}},
    {4, 4, -2, 50, {}},
    {3, 6, 10, 10, {9, 7, 11, 12}},
    {64, 64, 65536 + 160, 120, {}},           // no 16-bit wrap onto the screen
    {64, 64, 160, -65536 + 120, {}},
};

class CentredDrawing : public ::testing::TestWithParam<CentredCase> {
protected:
    void SetUp() override { openTestScreen(); }
};

// An image of width w starts at column x - w / 2 in integer division, so width 5 at 100 covers
// 98..102 and width 4 covers 98..101. Width 5 at -2 would reach column 0, yet nothing is drawn,
// because x must be greater than -(5 / 2) = -2. The far cases guard against 16-bit rectangles:
// 65536 + 160 - 32 cut to 16 bits would be 128, in plain view.
TEST_P(CentredDrawing, DrawCenteredCoversExactlyTheVisiblePartOrNothing)
{
    const CentredCase& c = GetParam();
    SDL_Surface* image = solidImage(c.w, c.h, 200, 60, 60);
    // The fill must differ from the image's colour, or covered pixels would not count as changed.
    fillSurface(screen, 0, 0, 96);
    const Pixels before = snapshot(screen);
    drawCentered(image, c.x, c.y);
    EXPECT_EQ(changedBox(before, snapshot(screen), screen->w), c.covered);
    // The box tells only where pixels changed, so one corner is checked for the right colour. An
    // empty box has no such corner.
    if (!c.covered.empty()) {
        EXPECT_EQ(pixelAt(screen, c.covered.left, c.covered.top), mapColour(200, 60, 60));
    }
    SDL_FreeSurface(image);
}

INSTANTIATE_TEST_SUITE_P(Sprite, CentredDrawing, ::testing::ValuesIn(drawCases), centredName);

// blitCentered has no off-screen test of its own; SDL's clipping is all there is.
const CentredCase blitCases[] = {
    {5, 5, -2, 100, {0, 98, 0, 102}},
    {4, 4, 100, 100, {98, 98, 101, 101}},
    {5, 5, 100, 100, {98, 98, 102, 102}},
    {64, 64, -1000, -1000, {}},
    {64, 64, 5000, 120, {}},
    {64, 64, 160, -400, {}},
    {64, 64, 160, 30000, {}},
};

class CanvasBlit : public ::testing::TestWithParam<CentredCase> {
protected:
    void SetUp() override { openTestScreen(); }
};

// Here width 5 at -2 starts at column -4 and keeps its last column, column 0. The listed positions
// all fit the 16 bits of an SDL_Rect, unlike the far ones in drawCases.
TEST_P(CanvasBlit, BlitCenteredOntoTheCanvasIsOnlyClipped)
{
    const CentredCase& c = GetParam();
    SDL_Surface* image = solidImage(c.w, c.h, 60, 200, 60);
    fillSurface(canvas, 96, 0, 0);
    fillSurface(screen, 0, 0, 96);
    const Pixels before = snapshot(canvas);
    // The screen gets a colour of its own and is compared too, so a blit that also touched it
    // would fail.
    const Pixels screenBefore = snapshot(screen);
    blitCentered(image, canvas, c.x, c.y);
    EXPECT_EQ(changedBox(before, snapshot(canvas), canvas->w), c.covered);
    EXPECT_EQ(snapshot(screen), screenBefore);
    SDL_FreeSurface(image);
}

INSTANTIATE_TEST_SUITE_P(Sprite, CanvasBlit, ::testing::ValuesIn(blitCases), centredName);

// The process id keeps test programs running at the same time from sharing a file.
std::string tempFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() /
            ("delvaron-" + std::to_string(getpid()) + "-" + name)).string();
}

TEST(LoadImage, BlackAndColoursThatConvertToBlackAreTransparent)
{
    openTestScreen();
    struct Sample {
        Rgb colour;
        bool transparent;
    };
    // The samples sit on both sides of the cuts made by 5-6-5 pixels: 7 >> 3 and 3 >> 2 are 0, so
    // 7, 3, 7 becomes black, while 8 >> 3 and 4 >> 2 are 1, so a single channel at that value
    // keeps the pixel visible.
    const Sample samples[] = {
        {{0, 0, 0}, true},       {{4, 2, 4}, true},     {{7, 3, 7}, true},
        {{8, 0, 0}, false},      {{0, 4, 0}, false},    {{0, 0, 8}, false},
        {{200, 100, 50}, false}, {{255, 255, 255}, false},
    };
    const int n = static_cast<int>(std::size(samples));
    std::vector<Rgb> row;
    for (const Sample& s : samples)
        row.push_back(s.colour);
    const std::string path = tempFile("key.png");
    writePng(path, n, 1, row);
    SDL_Surface* image = loadImage(path.c_str());
    std::filesystem::remove(path);

    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->format->BitsPerPixel, screen->format->BitsPerPixel);
    EXPECT_EQ(image->format->Rmask, screen->format->Rmask);
    EXPECT_EQ(image->format->Gmask, screen->format->Gmask);
    EXPECT_EQ(image->format->Bmask, screen->format->Bmask);
    EXPECT_TRUE(image->flags & SDL_SRCCOLORKEY);
    EXPECT_FALSE(image->flags & SDL_RLEACCEL);

    fillSurface(screen, 40, 80, 160);
    drawCentered(image, 100, 100); // columns 96..103 for the 8 samples
    // The image is one row high and 1 / 2 is 0, so its row lands exactly on 100. A transparent
    // sample must show the fill beneath it.
    for (int i = 0; i < n; ++i) {
        const Rgb c = samples[i].colour;
        const uint32_t expected = samples[i].transparent ? mapColour(40, 80, 160) : mapColour(c.r, c.g, c.b);
        EXPECT_EQ(pixelAt(screen, 96 + i, 100), expected) << "sample " << i;
    }
    SDL_FreeSurface(image);
}

TEST(LoadImageDeathTest, AMissingOrUnreadableImageEndsWithOneLineNamingIt)
{
    openTestScreen();
    SDL_QuitSubSystem(SDL_INIT_TIMER); // fork the child from one thread
    const std::string garbage = tempFile("garbage.png");
    FILE* file = std::fopen(garbage.c_str(), "wb");
    std::fputs("not a picture at all", file);
    std::fclose(file);
    const std::string missing = tempFile("missing.png");
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
    // program. A missing file never reaches a decoder, so exactly one line is required here; the
    // garbage file below may add lines from libpng.
    EXPECT_EXIT(loadImage(missing.c_str()), ::testing::ExitedWithCode(1), IsOneLineNaming(missing));
    EXPECT_EXIT(loadImage(garbage.c_str()), ::testing::ExitedWithCode(1), HasOneLineOfOursNaming(garbage));
    std::filesystem::remove(garbage);
}

} // namespace
