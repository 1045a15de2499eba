// PNG writing for the tools: what is written reads back as the same pixels.
#include "asset_pixels.h"
#include "png_write.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string tempFile(const char* name)
{
    std::filesystem::path dir = std::filesystem::path(DELVARON_BINARY_DIR) / "tests" / "png_write";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

} // namespace

TEST(PngWrite, RgbRowsReadBackExactly)
{
    const int w = 5, h = 3;
    std::vector<uint8_t> rgb(w * h * 3);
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

TEST(PngWrite, SixteenBitSurfaceIsSavedAsItsColours)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 16, 0xf800, 0x07e0, 0x001f, 0);
    ASSERT_NE(s, nullptr);
    const Uint32 colours[3] = {SDL_MapRGB(s->format, 255, 0, 0), SDL_MapRGB(s->format, 0, 255, 0), SDL_MapRGB(s->format, 40, 80, 120)};
    SDL_LockSurface(s);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<Uint16*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = static_cast<Uint16>(colours[(x + y) % 3]);
    SDL_UnlockSurface(s);
    std::string path = tempFile("surface.png");
    ASSERT_TRUE(saveSurfacePng(s, path.c_str()));
    Pixels back = loadPixels(path);
    ASSERT_TRUE(back.loaded());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t r, g, b;
            SDL_GetRGB(colours[(x + y) % 3], s->format, &r, &g, &b);
            EXPECT_EQ(back.at(x, y)[0], r) << x << "," << y;
            EXPECT_EQ(back.at(x, y)[1], g) << x << "," << y;
            EXPECT_EQ(back.at(x, y)[2], b) << x << "," << y;
        }
    SDL_FreeSurface(s);
}

TEST(PngWrite, ReportsFailureForAnUnwritablePath)
{
    uint8_t px[3] = {1, 2, 3};
    EXPECT_FALSE(writePngRgb("/nonexistent-folder/x.png", 1, 1, px));
    EXPECT_FALSE(writePngRgb(tempFile("empty.png").c_str(), 0, 1, px));
    EXPECT_FALSE(saveSurfacePng(nullptr, tempFile("null.png").c_str()));
}
