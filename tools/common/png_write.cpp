#include "png_write.h"

#include <png.h>
#include <zlib.h>

#include "gfx/picture_keys.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

// channels 3 or 4; with a palette (channels 3 only), `rgb` is first turned into
// indices into it. A non-empty `keys` is written as the private chunk of that name.
// Writes the PNG into `f`, which stays open; false when libpng gave up.
static bool writePngTo(FILE* f, int w, int h, const uint8_t* rgb, int channels,
                       const std::vector<png_color>* palette, const char* keysName, uint8_t keys)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    const int type = palette ? PNG_COLOR_TYPE_PALETTE : channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, type,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette)
        png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
    // A game picture's rows unfiltered: undoing a filter costs the game more at
    // load time than the few bytes it saves.
    // And in one IDAT chunk, which the game inflates where it lies.
    if (keysName) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_buffer_size(png, static_cast<size_t>(w) * h * 3 + 1024);
        // A small picture's own Huffman tables cost the game more to build than they save.
        if (static_cast<size_t>(w) * h <= 16384)
            png_set_compression_strategy(png, Z_FIXED);
    }
    png_write_info(png, info);
    if (keysName)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>(keysName), &keys, 1);
    std::vector<uint8_t> indices(palette ? static_cast<size_t>(w) : 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgb + static_cast<size_t>(y) * w * channels;
        if (palette) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = row + x * 3;
                size_t i = 0;
                while ((*palette)[i].red != p[0] || (*palette)[i].green != p[1] || (*palette)[i].blue != p[2])
                    ++i;
                indices[static_cast<size_t>(x)] = static_cast<uint8_t>(i);
            }
            row = indices.data();
        }
        png_write_row(png, const_cast<png_bytep>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

static bool writePng(const char* path, int w, int h, const uint8_t* rgb, int channels,
                     const std::vector<png_color>* palette = nullptr, const char* keysName = nullptr, uint8_t keys = 0)
{
    if (w <= 0 || h <= 0 || rgb == nullptr)
        return false;
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    bool ok = writePngTo(f, w, h, rgb, channels, palette, keysName, keys);
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::remove(path);
    return ok;
}

bool writePngRgb(const char* path, int w, int h, const uint8_t* rgb)
{
    return writePng(path, w, h, rgb, 3);
}

bool writeGamePicture(const char* path, int w, int h, const uint8_t* rgb, uint8_t keys)
{
    // The colours in the order they first appear: the same pixels, the same bytes.
    std::vector<png_color> palette;
    const size_t pixels = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < pixels && palette.size() <= 256; ++i) {
        const uint8_t* p = rgb + i * 3;
        bool known = false;
        for (const png_color& c : palette)
            known = known || (c.red == p[0] && c.green == p[1] && c.blue == p[2]);
        if (!known)
            palette.push_back(png_color{p[0], p[1], p[2]});
    }
    return writePng(path, w, h, rgb, 3, palette.size() <= 256 ? &palette : nullptr, pictureKeysChunk, keys);
}

bool writePngRgba(const char* path, int w, int h, const uint8_t* rgba)
{
    return writePng(path, w, h, rgba, 4);
}

// One channel of a pixel to 8 bits, rounding v * 255 / max down. The compatibility
// library's SDL_GetRGB does so; classic SDL 1.2 repeats the top bits instead, one
// higher in places (5-bit 4 is 32 here, 33 there). Screenshots must not depend on
// the library, and this is the expansion today's pictures were taken with.
static uint8_t expandChannel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss)
{
    const Uint32 max = 0xFFu >> loss;
    return max == 0 ? 0 : static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / max);
}

// The surface's pixels as packed RGB rows.
static std::vector<uint8_t> surfaceRgb(SDL_Surface* s)
{
    const int w = s->w;
    const int h = s->h;
    const int bpp = s->format->BytesPerPixel;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + x * bpp;
            Uint32 pixel = 0;
            switch (bpp) {
            case 1: pixel = *p; break;
            case 2: pixel = *reinterpret_cast<const Uint16*>(p); break;
            case 3:
                pixel = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2])
                                                        : (p[0] | p[1] << 8 | p[2] << 16);
                break;
            default: pixel = *reinterpret_cast<const Uint32*>(p); break;
            }
            uint8_t* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            const SDL_PixelFormat* f = s->format;
            if (f->palette != nullptr) {
                const SDL_Color c = pixel < static_cast<Uint32>(f->palette->ncolors) ? f->palette->colors[pixel] : SDL_Color{0, 0, 0, 0};
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
            } else {
                out[0] = expandChannel(pixel, f->Rmask, f->Rshift, f->Rloss);
                out[1] = expandChannel(pixel, f->Gmask, f->Gshift, f->Gloss);
                out[2] = expandChannel(pixel, f->Bmask, f->Bshift, f->Bloss);
            }
        }
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    return rgb;
}

bool saveSurfacePng(SDL_Surface* s, const char* path)
{
    return s != nullptr && writePngRgb(path, s->w, s->h, surfaceRgb(s).data());
}

bool saveSurfacePngTo(SDL_Surface* s, int fd)
{
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    bool ok = s != nullptr && s->w > 0 && s->h > 0
        && writePngTo(f, s->w, s->h, surfaceRgb(s).data(), 3, nullptr, nullptr, 0);
    ok = std::fflush(f) == 0 && ok;
    if (!ok && ftruncate(fd, 0) != 0) {
        // Left as far as it got: the name may lead elsewhere by now, so it is not removed.
    }
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
