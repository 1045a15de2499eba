#include "shell/screen_show.h"

#include <cstring>

#include "shell/desktop_window.h"

// A surface's buffer, made (black, as a new screen is) the first time it is drawn into.
Uint32* surfacePixels(SDL_Surface* surface)
{
    if (!surface->pixels) {
        // The buffer stays after the unlock (which shows it, black, on the canvas).
        SDL_LockSurface(surface);
        if (surface->pixels)
            std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->h);
        SDL_UnlockSurface(surface);
    }
    return static_cast<Uint32*>(surface->pixels);
}

void showScreen(SDL_Surface* screen)
{
    if (!sdlKeepsColourKeys) {
        // The browser's SDL copies a locked surface's buffer to its canvas at unlock.
        surfacePixels(screen);
        SDL_LockSurface(screen);
        SDL_UnlockSurface(screen);
    } else if (!presentScaled(screen)) {
        SDL_Flip(screen);
    }
}
