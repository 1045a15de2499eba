// Loaded images are drawn by their opaque runs: every blit must leave exactly
// the pixels SDL's keyed blit leaves, for parts of a picture (a glyph of a
// font strip, a part reaching past its edges) and within a target's clip rectangle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asset_files.h"
#include "gfx/sprite.h"
#include "screen_diff.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

// A strip of w x h pixels whose key pixels (black) make runs of every length,
// row by row differently, with long runs and single pixels.
SDL_Surface* loadStrip(int w, int h)
{
    std::vector<Rgb> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hole = (x * (y + 3) / 7 + y) % 5 == 0 || (x > 40 && x < 90 && y % 3 == 0);
            pixels.push_back(hole ? Rgb{0, 0, 0}
                                  : Rgb{static_cast<uint8_t>(8 + x * 5 % 240), static_cast<uint8_t>(40 + y * 9),
                                        static_cast<uint8_t>(8 + (x + y) % 200)});
        }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("delvaron-" + std::to_string(getpid()) + "-strip.png")).string();
    writePng(path, w, h, pixels);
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

TEST(PixelRuns, PartsAndClipsLeaveWhatSdlsKeyedBlitLeaves)
{
    openTestScreen();
    SDL_Surface* strip = loadStrip(200, 12);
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
