#include "gfx/sprite.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/data_file.h"
#include "gfx/colour_key.h"
#include "gfx/memory_blit.h"
#include "shell/system.h"

// Every screen needs its pictures: better a clear word than a crash later.
[[noreturn]] static void failToLoad(const char* what, const char* path, const char* why)
{
    std::fprintf(stderr, "delvaron: cannot %s image %s: %s\n", what, path, why);
    closeMediaLibraries(SdlAtClose::StaysUp);
    std::exit(1);
}

// A picture without a single pixel of the key colour (a backdrop, the canvas,
// a tile) looks the same blitted with or without its key, but SDL tests the key
// pixel by pixel where a plain blit copies whole rows: on the full-screen
// pictures, copied every frame, that is most of a frame's work. Such an image
// gets a plain twin, a surface over the same pixels without the key, and the
// twin is what the drawing functions hand to SDL. The image keeps its key, and
// one more reference, so that it is never freed (nor its address reused) while
// its twin is in the table.
namespace {
struct PlainTwin {
    SDL_Surface* image;
    SDL_Surface* plain;
};
constexpr size_t twinSlots = 256; // the game loads 90 images
PlainTwin plainTwins[twinSlots];
size_t twinCount = 0;
} // namespace

static size_t twinSlot(const SDL_Surface* image)
{
    return (reinterpret_cast<uintptr_t>(image) >> 4) % twinSlots;
}

// What to blit for an image: its plain twin, or the image itself.
static SDL_Surface* blitSource(SDL_Surface* image)
{
    for (size_t i = twinSlot(image);; i = (i + 1) % twinSlots) {
        if (plainTwins[i].image == image)
            return plainTwins[i].plain;
        if (!plainTwins[i].image)
            return image;
    }
}

static bool hasKeyPixel(SDL_Surface* image, Uint32 key)
{
    bool found = false;
    SDL_LockSurface(image);
    for (int y = 0; y < image->h && !found; ++y) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w && !found; ++x)
            found = row[x] == key;
    }
    SDL_UnlockSurface(image);
    return found;
}

static void addPlainTwin(SDL_Surface* image, Uint32 key)
{
    // Pictures in video memory are left to SDL's own (possibly hardware) blits;
    // one slot always stays free, so that a search always ends.
    if ((image->flags & SDL_HWSURFACE) || image->format->BytesPerPixel != 2 || twinCount + 1 >= twinSlots)
        return;
    if (hasKeyPixel(image, key))
        return;
    const SDL_PixelFormat* f = image->format;
    SDL_Surface* plain = SDL_CreateRGBSurfaceFrom(image->pixels, image->w, image->h, 16, image->pitch,
                                                  f->Rmask, f->Gmask, f->Bmask, 0);
    if (!plain)
        return;
    image->refcount += 1;
    size_t i = twinSlot(image);
    while (plainTwins[i].image)
        i = (i + 1) % twinSlots;
    plainTwins[i] = {image, plain};
    twinCount += 1;
}

SDL_Surface* loadImage(const char* path)
{
    std::string why;
    SDL_Surface* loaded = readPicture(path, why);
    if (!loaded)
        failToLoad("load", path, why.c_str());
    SDL_Surface* converted = SDL_ConvertSurface(loaded, screen->format, SDL_HWSURFACE);
    SDL_FreeSurface(loaded);
    if (!converted)
        failToLoad("convert", path, SDL_GetError());
    if (sdlKeepsColourKeys) {
        const Uint32 key = SDL_MapRGB(converted->format, 0, 0, 0);
        SDL_SetColorKey(converted, SDL_SRCCOLORKEY, key);
        addPlainTwin(converted, key);
    } else {
        keyBlackToAlpha(converted);
    }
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
        blitImage(blitSource(image), nullptr, screen, &at);
    }
}

void blitCentered(SDL_Surface* image, SDL_Surface* target, int x, int y)
{
    SDL_Rect at;
    at.x = static_cast<Sint16>(x - image->w / 2);
    at.y = static_cast<Sint16>(y - image->h / 2);
    at.w = at.h = 0;
    blitImage(blitSource(image), nullptr, target, &at);
}
