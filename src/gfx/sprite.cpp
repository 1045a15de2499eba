#include "gfx/sprite.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/data_file.h"
#include "gfx/colour_key.h"
#include "gfx/memory_blit.h"
#include "gfx/pixel_runs.h"
#include "shell/desktop_window.h"
#include "shell/system.h"

// Every screen needs its pictures: better a clear word than a crash later.
[[noreturn]] static void failToLoad(const char* what, const char* path, const char* why)
{
    std::fprintf(stderr, "delvaron: cannot %s image %s: %s\n", what, path, why);
    closeMediaLibraries(SdlAtClose::StaysUp);
    std::exit(1);
}

// What the drawing functions hand over for a loaded image, kept in a table by
// its address. A 16-bit image in memory is drawn by its opaque runs (gfx/
// pixel_runs.h). Any other picture (one SDL_image put in video memory) goes
// to SDL; if it has not a single pixel of the key colour (a backdrop, the
// canvas, a tile), it looks the same blitted with or without its key, but SDL
// tests the key pixel by pixel where a plain blit copies whole rows, so it gets
// a plain twin, a surface over the same pixels without the key, and the twin is
// what SDL is given. An image in the table keeps one more reference, so that it
// is never freed (nor its address reused) while it is there; the table also
// holds the pixels of the images decoded over buffers of the game's own.
namespace {
struct ImageEntry {
    SDL_Surface* image;
    SDL_Surface* plain;
    PixelRuns* runs;
    Uint16* pixels;
};
constexpr size_t imageSlots = 1024; // the game loads 90 images
ImageEntry imageTable[imageSlots];
size_t imageCount = 0;
} // namespace

static size_t imageSlot(const SDL_Surface* image)
{
    return (reinterpret_cast<uintptr_t>(image) >> 4) % imageSlots;
}

static const ImageEntry* entryOf(const SDL_Surface* image)
{
    for (size_t i = imageSlot(image);; i = (i + 1) % imageSlots) {
        if (imageTable[i].image == image)
            return &imageTable[i];
        if (!imageTable[i].image)
            return nullptr;
    }
}

// What to blit for an image: its runs, its plain twin, or the image itself.
void blitPart(SDL_Surface* image, SDL_Rect* part, SDL_Surface* target, SDL_Rect* at)
{
    const ImageEntry* entry = blitInMemory ? nullptr : entryOf(image);
    if (entry && entry->runs && target->format->BytesPerPixel == 2)
        blitRuns(*entry->runs, image, part, target, at);
    else
        blitImage(entry && entry->plain ? entry->plain : image, part, target, at);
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

// One slot always stays free, so that a search always ends.
static bool roomInTable()
{
    return imageCount + 1 < imageSlots;
}

static void addEntry(const ImageEntry& entry)
{
    entry.image->refcount += 1;
    size_t i = imageSlot(entry.image);
    while (imageTable[i].image)
        i = (i + 1) % imageSlots;
    imageTable[i] = entry;
    imageCount += 1;
}

static SDL_Surface* plainTwinOf(SDL_Surface* image)
{
    const SDL_PixelFormat* f = image->format;
    return SDL_CreateRGBSurfaceFrom(image->pixels, image->w, image->h, 16, image->pitch, f->Rmask, f->Gmask,
                                    f->Bmask, 0);
}

// A picture decoded over the game's own buffer that finds no room in the
// table is copied into a surface of SDL's, which frees its pixels with it.
static SDL_Surface* intoSdlSurface(DecodedPicture& picture)
{
    SDL_Surface* own = SDL_ConvertSurface(picture.surface, picture.surface->format, SDL_SWSURFACE);
    freeDecodedPicture(picture);
    return own;
}

// For a keyed picture SDL blits (one in video memory): run-length keys skip
// its transparent runs whole instead of testing each pixel. Classic SDL 1.2
// copies opaque pixels at about one instruction a byte, so the test is most of
// a keyed blit there.
static bool runLengthKeysPay()
{
    return !onCompatibilityLibrary();
}

SDL_Surface* loadImage(const char* path)
{
    std::string why;
    DecodedPicture picture;
    if (!readPicture(path, screen->format, picture, why))
        failToLoad("load", path, why.c_str());
    if (picture.pixels && !roomInTable()) {
        picture.surface = intoSdlSurface(picture);
        if (!picture.surface)
            failToLoad("convert", path, SDL_GetError());
    }
    SDL_Surface* converted = picture.surface;
    if (!sdlKeepsColourKeys) {
        keyBlackToAlpha(converted);
        return converted;
    }
    const Uint32 key = SDL_MapRGB(converted->format, 0, 0, 0);
    const bool keyed = picture.keysKnown ? picture.keyed : hasKeyPixel(converted, key);
    ImageEntry entry = {converted, nullptr, nullptr, picture.pixels};
    if (!(converted->flags & SDL_HWSURFACE) && converted->format->BytesPerPixel == 2 && roomInTable()) {
        if (keyed && picture.runs) {
            entry.runs = picture.runs; // found by the decoder
            picture.runs = nullptr;
        } else {
            entry.runs = new PixelRuns;
            findPixelRuns(converted, key, !keyed, *entry.runs);
        }
    }
    delete picture.runs;
    Uint32 flags = SDL_SRCCOLORKEY;
    if (!entry.runs && keyed && picture.runLength && runLengthKeysPay())
        flags |= SDL_RLEACCEL;
    SDL_SetColorKey(converted, flags, key);
    if (!entry.runs && !keyed && converted->format->BytesPerPixel == 2 && roomInTable())
        entry.plain = plainTwinOf(converted);
    if (entry.runs || entry.plain || entry.pixels)
        addEntry(entry);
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
        blitPart(image, nullptr, screen, &at);
    }
}

void blitCentered(SDL_Surface* image, SDL_Surface* target, int x, int y)
{
    SDL_Rect at;
    at.x = static_cast<Sint16>(x - image->w / 2);
    at.y = static_cast<Sint16>(y - image->h / 2);
    at.w = at.h = 0;
    blitPart(image, nullptr, target, &at);
}
