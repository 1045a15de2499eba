#pragma once
// Drawing in memory, for the browser. Its SDL keeps every surface in a canvas,
// so each blit is a canvas call of some microseconds, and a menu frame makes
// over a thousand. There the game draws into the surfaces' own pixel buffers
// instead (an image's is filled once, when it is loaded), copying every pixel
// that is not transparent, as a keyed blit does; the screen's buffer goes to
// its canvas once a frame. Elsewhere SDL blits and flips as always.
#include <SDL.h>

#include "gfx/colour_key.h"
#include "shell/screen_show.h" // showScreen

constexpr bool blitInMemory = !sdlKeepsColourKeys;

// SDL_UpperBlit's clipping (to the source, then to the whole target), then
// the copy of every pixel with a non-zero alpha. dstRect is not updated.
void memoryBlit(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* dstRect);

// The blit every drawing function makes: in memory or by SDL.
inline void blitImage(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect)
{
    if (blitInMemory)
        memoryBlit(src, srcRect, dst, dstRect);
    else
        SDL_UpperBlit(src, srcRect, dst, dstRect);
}
