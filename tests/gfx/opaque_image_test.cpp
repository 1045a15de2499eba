// Loaded images with no pixel of the key colour are blitted as plain copies:
// the result must be exactly that of the keyed blit, also for an image that
// other images are drawn onto (the canvas), and loading must stay as it was.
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

std::string tempPng(const std::string& name)
{
    return (std::filesystem::temp_directory_path() /
            ("delvaron-" + std::to_string(getpid()) + "-" + name)).string();
}

// A w x h picture of many colours; with `holes`, every seventh pixel black.
SDL_Surface* loadPicture(int w, int h, bool holes)
{
    std::vector<Rgb> pixels;
    for (int i = 0; i < w * h; ++i) {
        const bool hole = holes && i % 7 == 3;
        pixels.push_back(hole ? Rgb{0, 0, 0}
                              : Rgb{static_cast<uint8_t>(8 + i * 37 % 240), static_cast<uint8_t>(4 + i * 11 % 250),
                                    static_cast<uint8_t>(8 + i * 23 % 240)});
    }
    const std::string path = tempPng("opaque.png");
    writePng(path, w, h, pixels);
    SDL_Surface* image = loadImage(path.c_str());
    std::filesystem::remove(path);
    return image;
}

SDL_Surface* screenLike(int w, int h)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, screen->format->Rmask, screen->format->Gmask,
                                screen->format->Bmask, 0);
}

// What SDL's keyed blit of the image itself leaves on a copy of the screen.
Pixels keyedResult(SDL_Surface* image, int x, int y)
{
    SDL_Surface* reference = screenLike(320, 240);
    SDL_BlitSurface(screen, nullptr, reference, nullptr);
    if (-image->w / 2 < x && x < image->w / 2 + 320 && -image->h / 2 < y && y < image->h / 2 + 240) {
        SDL_Rect at{static_cast<Sint16>(x - image->w / 2), static_cast<Sint16>(y - image->h / 2), 0, 0};
        SDL_UpperBlit(image, nullptr, reference, &at);
    }
    Pixels pixels = snapshot(reference);
    SDL_FreeSurface(reference);
    return pixels;
}

} // namespace

TEST(OpaqueImage, DrawsExactlyAsItsKeyedBlitWouldAndKeepsItsKey)
{
    openTestScreen();
    const struct {
        int w, h;
        bool holes;
    } pictures[] = {{320, 240, false}, {16, 16, false}, {16, 16, true}, {5, 3, false}};
    const int places[][2] = {{160, 120}, {3, 2}, {318, 239}, {-2, 100}, {100, 500}};
    for (const auto& p : pictures) {
        SDL_Surface* image = loadPicture(p.w, p.h, p.holes);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->flags & SDL_SRCCOLORKEY);
        for (const auto& at : places) {
            fillSurface(screen, 30, 60, 90);
            const Pixels expected = keyedResult(image, at[0], at[1]);
            drawCentered(image, at[0], at[1]);
            EXPECT_EQ(snapshot(screen), expected)
                << p.w << "x" << p.h << (p.holes ? " with holes" : "") << " at " << at[0] << " " << at[1];
        }
        SDL_FreeSurface(image);
    }
}

TEST(OpaqueImage, ShowsWhatIsDrawnOntoItAsTheCanvasDoes)
{
    openTestScreen();
    SDL_Surface* target = loadPicture(320, 240, false);
    SDL_Surface* sprite = loadPicture(16, 16, true);
    SDL_Surface* tile = loadPicture(16, 16, false);
    blitCentered(sprite, target, 40, 40);
    blitCentered(tile, target, 200, 100);

    fillSurface(screen, 30, 60, 90);
    const Pixels expected = keyedResult(target, 160, 120);
    drawCentered(target, 160, 120);
    EXPECT_EQ(snapshot(screen), expected);
    // The sprite's holes left the target's own pixels; its other pixels and the tile show.
    EXPECT_EQ(pixelAt(screen, 40 - 8 + 3, 40 - 8), pixelAt(target, 40 - 8 + 3, 40 - 8));
    EXPECT_EQ(pixelAt(screen, 40 - 8, 40 - 8), pixelAt(sprite, 0, 0));
    EXPECT_EQ(pixelAt(screen, 192, 92), pixelAt(tile, 0, 0));
    SDL_FreeSurface(tile);
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(target);
}

TEST(OpaqueImage, AnImageLoadedAfterAnotherWasFreedDrawsItsOwnPixels)
{
    openTestScreen();
    for (int round = 0; round < 20; ++round) {
        SDL_Surface* first = loadPicture(16, 16, false);
        SDL_FreeSurface(first);
        SDL_Surface* second = loadPicture(16, 16, true);
        fillSurface(screen, 30, 60, 90);
        const Pixels expected = keyedResult(second, 50, 50);
        drawCentered(second, 50, 50);
        ASSERT_EQ(snapshot(screen), expected) << "round " << round;
        SDL_FreeSurface(second);
    }
}
