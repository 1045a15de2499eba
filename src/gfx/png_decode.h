#pragma once
// The game's own pictures, straight from the PNG file to the 5-6-5 screen.
//
// SDL_image inflates a row at a time and hands over 24-bit pixels, which SDL's
// general conversion then packs: most of loading. Here the whole image is
// inflated in one call, unfiltered and packed in one pass, through a table
// for a palette picture. Only what artgen writes is taken (8-bit palette or
// RGB, not interlaced); anything else is left to SDL_image.
#include <SDL.h>

#include <cstddef>
#include <string>

#include "gfx/pixel_runs.h"

enum class PngDecode { Decoded, NotOurKind, Damaged };

struct DecodedPicture {
    SDL_Surface* surface = nullptr;
    Uint16* pixels = nullptr; // the surface's pixels when they are ours (new[]), not SDL's
    bool keysKnown = false; // whether `keyed` is known, or the pixels must be searched
    bool keyed = false;     // has pixels of the key colour
    bool runLength = false; // the art asks for run-length keys
    // A keyed palette picture's opaque runs, found from its bytes (new; the
    // image table takes them over), where the game draws by runs.
    PixelRuns* runs = nullptr;
};

// Decodes into a new surface of `format` when that is 16-bit 5-6-5. The key
// flags come from the picture's keYs chunk (gfx/picture_keys.h), checked
// against its colours: a picture whose pixels say otherwise is Damaged.
// Frees the surface and, when they are ours, its pixels.
void freeDecodedPicture(DecodedPicture& picture);

PngDecode decodePng565(const unsigned char* bytes, size_t size, const SDL_PixelFormat* format, DecodedPicture& out,
                       std::string& why);
