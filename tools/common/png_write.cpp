#include "png_write.h"

#include <png.h>

#include <cstdio>
#include <vector>

static bool writePng(const char* path, int w, int h, const uint8_t* rgb, int channels)
{
    if (w <= 0 || h <= 0 || rgb == nullptr)
        return false;
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * w * channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool ok = std::fflush(f) == 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::remove(path);
    return ok;
}

bool writePngRgb(const char* path, int w, int h, const uint8_t* rgb)
{
    return writePng(path, w, h, rgb, 3);
}

bool writePngRgba(const char* path, int w, int h, const uint8_t* rgba)
{
    return writePng(path, w, h, rgba, 4);
}

bool saveSurfacePng(SDL_Surface* s, const char* path)
{
    if (s == nullptr)
        return false;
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
            SDL_GetRGB(pixel, s->format, &out[0], &out[1], &out[2]);
        }
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    return writePngRgb(path, w, h, rgb.data());
}
