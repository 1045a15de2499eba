#pragma once
// Showing a finished frame, and what this platform's SDL does with surfaces.
//
// The browser's SDL keeps every surface as 32-bit RGBA in a canvas and ignores
// colour keys; there the game draws into the surfaces' own buffers and hands the
// screen's to its canvas once a frame. Elsewhere SDL keys, blits and flips.
#include <SDL.h>

#ifdef __EMSCRIPTEN__
constexpr bool sdlKeepsColourKeys = false;
#else
constexpr bool sdlKeepsColourKeys = true;
#endif

// A surface's buffer, made (black, as a new screen is) the first time it is drawn into.
Uint32* surfacePixels(SDL_Surface* surface);

// Shows the frame: SDL_Flip, or the screen's buffer put on its canvas.
void showScreen(SDL_Surface* screen);
