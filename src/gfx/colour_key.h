#pragma once
// The key colour (black) of the game's images, on SDLs that cannot key.
//
// The browser's SDL keeps every surface as 32-bit RGBA in a canvas and ignores
// colour keys. There the key becomes alpha at load time: every pixel is first
// rounded to the colour the 16-bit screen would show (so the pictures match the
// desktop's exactly), then the pixels that are black on that screen are made
// transparent and all others opaque.
#include <SDL.h>

#include "shell/screen_show.h" // sdlKeepsColourKeys

// What the 5-6-5 screen shows for an 8-bit channel value kept in `bits` bits:
// the low bits are dropped, and SDL reads the rest back scaled to 0 ... 255.
inline Uint8 screenShade(Uint8 value, int bits)
{
    const unsigned kept = value >> (8 - bits);
    return static_cast<Uint8>(kept * 255u / ((1u << bits) - 1u));
}

// For a 32-bit surface with an alpha channel; other surfaces are left alone.
void keyBlackToAlpha(SDL_Surface* image);

// Reads a surface's pixels into memory (and writes them back at unlock). In the
// browser this is the one place a canvas is read back: everywhere else a lock
// only gives a buffer, so that a blit never copies its whole target back.
void lockPixels(SDL_Surface* surface);
void unlockPixels(SDL_Surface* surface);
