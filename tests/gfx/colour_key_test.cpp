// The key-to-alpha conversion for SDLs without colour keys: each channel is
// rounded exactly as the desktop's 16-bit screen rounds it, and what that
// screen shows as black (the key) becomes transparent.
#include <gtest/gtest.h>

#include <SDL.h>

#include <iterator>

#include "gfx/colour_key.h"
#include "shell/desktop_window.h"

namespace {

SDL_Surface* rgbaSurface(int w, int h)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
}

// What the desktop shows for a colour: SDL's own conversion to 5-6-5 and back.
SDL_Color shownOn565(Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface* one = rgbaSurface(1, 1);
    SDL_Surface* screen565 = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xf800, 0x07e0, 0x001f, 0);
    *static_cast<Uint32*>(one->pixels) = SDL_MapRGBA(one->format, r, g, b, 255);
    SDL_Surface* converted = SDL_ConvertSurface(one, screen565->format, SDL_SWSURFACE);
    SDL_Color c{};
    SDL_GetRGB(*static_cast<Uint16*>(converted->pixels), converted->format, &c.r, &c.g, &c.b);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(screen565);
    SDL_FreeSurface(one);
    return c;
}

TEST(ColourKeyTest, EveryChannelValueIsRoundedAsTheSixteenBitScreenShowsIt)
{
    // The conversion is the browser's, whose screen widens 5-6-5 as the
    // compatibility library does; classic SDL 1.2 (the console build, which
    // keeps colour keys and never converts) widens by repeating bits.
    if (!onCompatibilityLibrary())
        GTEST_SKIP() << "classic SDL 1.2 widens 5-6-5 otherwise; the conversion is the compatibility library's";
    SDL_Surface* image = rgbaSurface(256, 1);
    Uint32* row = static_cast<Uint32*>(image->pixels);
    for (int v = 0; v < 256; ++v) // red and blue take v, green its complement: every value of each
        row[v] = SDL_MapRGBA(image->format, static_cast<Uint8>(v), static_cast<Uint8>(255 - v), static_cast<Uint8>(v), 255);
    keyBlackToAlpha(image);
    for (int v = 0; v < 256; ++v) {
        const SDL_Color want = shownOn565(static_cast<Uint8>(v), static_cast<Uint8>(255 - v), static_cast<Uint8>(v));
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[v], image->format, &r, &g, &b, &a);
        EXPECT_EQ(r, want.r) << v;
        EXPECT_EQ(g, want.g) << v;
        EXPECT_EQ(b, want.b) << v;
        EXPECT_EQ(a, 255) << v;
    }
    SDL_FreeSurface(image);
}

TEST(ColourKeyTest, WhatTheScreenShowsAsBlackIsTransparentAndNothingElse)
{
    struct Case {
        Uint8 r, g, b, alphaIn;
        Uint8 alphaOut;
    };
    const Case cases[] = {
        {0, 0, 0, 255, 0},     // the key itself
        {7, 3, 7, 255, 0},     // below the screen's first step in every channel: black there
        {8, 0, 0, 255, 255},   // one step of red
        {0, 4, 0, 255, 255},   // one step of green
        {0, 0, 8, 255, 255},   // one step of blue
        {200, 10, 90, 0, 255}, // a colour is opaque whatever alpha the file gave it
        {1, 1, 1, 0, 0},
    };
    SDL_Surface* image = rgbaSurface(static_cast<int>(std::size(cases)), 1);
    Uint32* row = static_cast<Uint32*>(image->pixels);
    for (size_t i = 0; i < std::size(cases); ++i)
        row[i] = SDL_MapRGBA(image->format, cases[i].r, cases[i].g, cases[i].b, cases[i].alphaIn);
    keyBlackToAlpha(image);
    for (size_t i = 0; i < std::size(cases); ++i) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[i], image->format, &r, &g, &b, &a);
        EXPECT_EQ(a, cases[i].alphaOut) << "case " << i;
    }
    SDL_FreeSurface(image);
}

} // namespace
