/*
 * Turns black into transparency by rewriting a 32-bit surface's pixels in place, between a lock
 * that fetches them and an unlock.
 */
#include "gfx/colour_key.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

void lockPixels(SDL_Surface* surface)
{
#ifdef __EMSCRIPTEN__
    // The setting is global to the browser's SDL, so it is put back straight after this lock.
    EM_ASM(SDL.defaults.discardOnLock = false;);
    SDL_LockSurface(surface);
    EM_ASM(SDL.defaults.discardOnLock = true;);
#else
    SDL_LockSurface(surface);
#endif
}

void unlockPixels(SDL_Surface* surface)
{
    SDL_UnlockSurface(surface);
}

void keyBlackToAlpha(SDL_Surface* image)
{
    const SDL_PixelFormat* f = image->format;
    if (f->BytesPerPixel != 4 || f->Amask == 0)
        return;
    lockPixels(image);
    for (int y = 0; y < image->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], f, &r, &g, &b, &a);
            // (7, 3, 7) rounds to black and becomes transparent; (7, 4, 7) becomes (0, 4, 0) and
            // stays opaque.
            r = screenShade(r, 5);
            g = screenShade(g, 6);
            b = screenShade(b, 5);
            const bool key = r == 0 && g == 0 && b == 0;
            row[x] = SDL_MapRGBA(f, r, g, b, key ? 0 : 255);
        }
    }
    unlockPixels(image);
}
