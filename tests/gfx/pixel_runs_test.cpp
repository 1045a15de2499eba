// Loaded images are drawn by their opaque runs: every blit must leave exactly
// the pixels SDL's keyed blit leaves, for parts of a picture (a glyph of a
// font strip, a part reaching past its edges) and within a target's clip rectangle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/picture_keys.h"
#include "gfx/sprite.h"
#include "png_write.h"
#include "screen_diff.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

// A strip of w x h pixels whose key pixels (black) make runs of every length,
// row by row differently, with long runs and single pixels: as a palette
// picture (its runs are found in its bytes) or an RGB one (in its pixels).
SDL_Surface* loadStrip(int w, int h, bool palette)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hole = (x * (y + 3) / 7 + y) % 5 == 0 || (x > 40 && x < 90 && y % 3 == 0);
            const uint8_t r = static_cast<uint8_t>(palette ? 8 + x % 13 * 16 : 8 + x * 5 % 240);
            const uint8_t g = static_cast<uint8_t>(40 + y * 9), b = static_cast<uint8_t>(8 + (x + y) % 200);
            rgb.push_back(hole ? 0 : r);
            rgb.push_back(hole ? 0 : g);
            rgb.push_back(hole ? 0 : (palette ? 8 : b));
        }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("delvaron-" + std::to_string(getpid()) + "-strip.png")).string();
    EXPECT_TRUE(palette ? writeGamePicture(path.c_str(), w, h, rgb.data(), pictureHasKeyPixels)
                        : writePngRgb(path.c_str(), w, h, rgb.data()));
    SDL_Surface* image = loadImage(path.c_str());
    std::filesystem::remove(path);
    return image;
}

SDL_Surface* screenLike()
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, screen->format->Rmask, screen->format->Gmask,
                                screen->format->Bmask, 0);
}

} // namespace

class PixelRuns : public ::testing::TestWithParam<bool> {};

TEST_P(PixelRuns, PartsAndClipsLeaveWhatSdlsKeyedBlitLeaves)
{
    openTestScreen();
    SDL_Surface* strip = loadStrip(200, 12, GetParam());
    ASSERT_NE(strip, nullptr);
    SDL_Surface* reference = screenLike();
    const SDL_Rect parts[] = {{0, 0, 200, 12}, {24, 0, 8, 8}, {-8, 0, 8, 8}, {-3, 2, 10, 9}, {190, 4, 20, 20},
                              {33, 1, 95, 10}, {199, 11, 1, 1}, {500, 0, 8, 8}};
    const int places[][2] = {{100, 100}, {-5, 3}, {315, 236}, {0, -10}, {-300, 50}};
    const SDL_Rect clips[] = {{0, 0, 320, 240}, {97, 98, 13, 7}, {0, 0, 1, 1}};
    for (const SDL_Rect& clip : clips)
        for (const SDL_Rect& part : parts)
            for (const auto& at : places) {
                fillSurface(screen, 30, 60, 90);
                SDL_BlitSurface(screen, nullptr, reference, nullptr);
                SDL_Rect c = clip;
                SDL_SetClipRect(reference, &c);
                SDL_SetClipRect(screen, &c);
                SDL_Rect p = part, q = part;
                SDL_Rect a{static_cast<Sint16>(at[0]), static_cast<Sint16>(at[1]), 0, 0}, b = a;
                SDL_UpperBlit(strip, &p, reference, &a);
                blitPart(strip, &q, screen, &b);
                SDL_SetClipRect(reference, nullptr);
                SDL_SetClipRect(screen, nullptr);
                ASSERT_EQ(snapshot(screen), snapshot(reference))
                    << "part " << part.x << "," << part.y << " " << part.w << "x" << part.h << " at " << at[0]
                    << "," << at[1] << " clip " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h;
            }
    SDL_FreeSurface(reference);
    SDL_FreeSurface(strip);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PixelRuns, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Palette" : "Rgb"; });
