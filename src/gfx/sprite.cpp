#include "gfx/sprite.h"

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

#include "shell/system.h"

// Every screen needs its pictures: better a clear word than a crash later.
[[noreturn]] static void failToLoad(const char* what, const char* path, const char* why)
{
    std::fprintf(stderr, "delvaron: cannot %s image %s: %s\n", what, path, why);
    // The mixer's thread must not outlive the media libraries as they unload at exit.
    Mix_CloseAudio();
    std::exit(1);
}

SDL_Surface* loadImage(const char* path)
{
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded)
        failToLoad("load", path, IMG_GetError());
    SDL_Surface* converted = SDL_ConvertSurface(loaded, screen->format, SDL_HWSURFACE);
    SDL_FreeSurface(loaded);
    if (!converted)
        failToLoad("convert", path, SDL_GetError());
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
