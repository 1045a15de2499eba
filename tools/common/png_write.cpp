#include "png_write.h"

#include <png.h>

#include <cstdio>
#include <vector>

static Uint32 pixelValue(const SDL_Surface* surface, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch
        + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3: return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2])
                                                   : (p[0] | p[1] << 8 | p[2] << 16);
    default: return *reinterpret_cast<const Uint32*>(p);
    }
}

bool saveSurfacePng(SDL_Surface* surface, const char* path)
{
    // Every row is converted before the file is opened, so a failure leaves no half file.
    std::vector<png_byte> rgb(static_cast<size_t>(surface->w) * surface->h * 3);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            png_byte* out = &rgb[(static_cast<size_t>(y) * surface->w + x) * 3];
            SDL_GetRGB(pixelValue(surface, x, y), surface->format, &out[0], &out[1], &out[2]);
        }
    }
    SDL_UnlockSurface(surface);

    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        std::remove(path);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface->h; ++y)
        png_write_row(png, &rgb[static_cast<size_t>(y) * surface->w * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
