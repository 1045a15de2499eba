// PNG writing for the tools: what is written reads back as the same pixels.
#include "asset_pixels.h"
#include "png_write.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Makes the folder on each call, which does no harm when it exists. Files stay there after the
// test and the next run writes over them.
std::string tempFile(const char* name)
{
    std::filesystem::path dir = std::filesystem::path(DELVARON_BINARY_DIR) / "tests" / "png_write";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

} // namespace

TEST(PngWrite, RgbRowsReadBackExactly)
{
    // A row of 5 pixels is 15 bytes, not a multiple of four, so confusing the row's length with a
    // padded pitch would shift the later rows.
    const int w = 5, h = 3;
    std::vector<uint8_t> rgb(w * h * 3);
    // The byte wraps at 256: index 6 gives 233, index 7 gives 270 - 256 = 14. As 37 is odd, the 45
    // values all differ, and a swapped channel or pixel cannot go unnoticed.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>(i * 37 + 11);
    std::string path = tempFile("rows.png");
    ASSERT_TRUE(writePngRgb(path.c_str(), w, h, rgb.data()));
    Pixels back = loadPixels(path);
    ASSERT_TRUE(back.loaded());
    EXPECT_EQ(back.w, w);
    EXPECT_EQ(back.h, h);
    EXPECT_EQ(back.rgb, rgb);
}

// 5-6-5 channels widen as v * 255 / max rounded down, whichever SDL 1.2 library
// is linked: classic SDL would give 33 for red 4 and 65 for green 16.
TEST(PngWrite, SixteenBitSurfaceWidensItsChannelsTheSameWayOnEveryLibrary)
{
    // The first three are the channel values as stored in 16 bits, the last three the bytes
    // expected back. Red 4 gives 1020 / 31 = 32, green 16 gives 4080 / 63 = 64, blue 8 gives 2040
    // / 31 = 65.
    struct Case {
        Uint16 r5, g6, b5;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {31, 63, 31, 255, 255, 255},
        {4, 16, 8, 32, 64, 65},
        {5, 20, 15, 41, 80, 123},
        {1, 1, 30, 8, 4, 246},
    };
    const int n = static_cast<int>(sizeof cases / sizeof cases[0]);
    // One pixel per case in a single row, so the pixels can be indexed by x without the pitch. The
    // masks must agree with the shifts by 11, 5 and 0 below: the third case is stored as 0x2208.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, n, 1, 16, 0xf800, 0x07e0, 0x001f, 0);
    ASSERT_NE(s, nullptr);
    SDL_LockSurface(s);
    for (int x = 0; x < n; ++x)
        static_cast<Uint16*>(s->pixels)[x] = static_cast<Uint16>(cases[x].r5 << 11 | cases[x].g6 << 5 | cases[x].b5);
    SDL_UnlockSurface(s);
    std::string path = tempFile("surface.png");
    ASSERT_TRUE(saveSurfacePng(s, path.c_str()));
    SDL_FreeSurface(s);
    Pixels back = loadPixels(path);
    ASSERT_TRUE(back.loaded());
    for (int x = 0; x < n; ++x) {
        EXPECT_EQ(back.at(x, 0)[0], cases[x].r) << "red " << cases[x].r5;
        EXPECT_EQ(back.at(x, 0)[1], cases[x].g) << "green " << cases[x].g6;
        EXPECT_EQ(back.at(x, 0)[2], cases[x].b) << "blue " << cases[x].b5;
    }
}

TEST(PngWrite, PalettedSurfaceIsSavedAsItsPaletteColours)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 8, 0, 0, 0, 0);
    ASSERT_NE(s, nullptr);
    SDL_Color colours[2] = {{10, 20, 30, 0}, {250, 1, 128, 0}};
    SDL_SetColors(s, colours, 0, 2);
    SDL_LockSurface(s);
    // The indices run against the palette's order, so the first pixel must come back as the second
    // colour. Writing the indices, or the palette as it stands, would not pass.
    static_cast<Uint8*>(s->pixels)[0] = 1;
    static_cast<Uint8*>(s->pixels)[1] = 0;
    SDL_UnlockSurface(s);
    std::string path = tempFile("paletted.png");
    ASSERT_TRUE(saveSurfacePng(s, path.c_str()));
    SDL_FreeSurface(s);
    Pixels back = loadPixels(path);
    ASSERT_TRUE(back.loaded());
    EXPECT_EQ(std::vector<uint8_t>(back.at(0, 0), back.at(0, 0) + 3), (std::vector<uint8_t>{250, 1, 128}));
    EXPECT_EQ(std::vector<uint8_t>(back.at(1, 0), back.at(1, 0) + 3), (std::vector<uint8_t>{10, 20, 30}));
}

// Three different reasons to fail: a folder that does not exist, a width of zero with a writable
// path, and a null surface. Each must be reported as false rather than crash.
TEST(PngWrite, ReportsFailureForAnUnwritablePath)
{
    uint8_t px[3] = {1, 2, 3};
    EXPECT_FALSE(writePngRgb("/nonexistent-folder/x.png", 1, 1, px));
    EXPECT_FALSE(writePngRgb(tempFile("empty.png").c_str(), 0, 1, px));
    EXPECT_FALSE(saveSurfacePng(nullptr, tempFile("null.png").c_str()));
}
