#include "gfx/sprite.h"

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

#include "shell/system.h"

// The mixer's thread keeps calling into the libraries while exit unloads them,
// and dies there: it is stopped before the process leaves.
[[noreturn]] static void failLoading()
{
    Mix_CloseAudio();
    SDL_Quit();
    std::exit(1);
}

SDL_Surface* loadImage(const char* path)
{
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) {
        // Every screen needs its pictures: better a clear word than a crash later.
        std::fprintf(stderr, "delvaron: cannot load image %s: %s\n", path, IMG_GetError());
        failLoading();
    }
    SDL_Surface* converted = SDL_ConvertSurface(loaded, screen->format, SDL_HWSURFACE);
    SDL_FreeSurface(loaded);
    if (!converted) {
        std::fprintf(stderr, "delvaron: cannot convert image %s: %s\n", path, SDL_GetError());
        failLoading();
    }
    SDL_SetColorKey(converted, SDL_SRCCOLORKEY, SDL_MapRGB(converted->format, 0, 0, 0));
    return converted;
}

void drawCentered(SDL_Surface* image, int x, int y)
{
    const int hw = image->w / 2;
    const int hh = image->h / 2;
    if (-hw < x && x < hw + 320 && -hh < y && y < hh + 240) {
        SDL_Rect at;
        at.x = static_cast<Sint16>(x - hw);
        at.y = static_cast<Sint16>(y - hh);
        at.w = at.h = 0;
        SDL_UpperBlit(image, nullptr, screen, &at);
    }
}

void blitCentered(SDL_Surface* image, SDL_Surface* target, int x, int y)
{
    SDL_Rect at;
    at.x = static_cast<Sint16>(x - image->w / 2);
    at.y = static_cast<Sint16>(y - image->h / 2);
    at.w = at.h = 0;
    SDL_UpperBlit(image, nullptr, target, &at);
}
