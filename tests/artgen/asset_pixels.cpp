/*
 * Decodes a picture into packed 8-bit RGB and tells which pixels the 16-bit screen would turn
 * black, and so see-through. An asset name becomes a path, loadPixels unpacks that file, and the
 * counting methods then ask keyColour about one pixel after another. A failed load gives an empty
 * Pixels, which callers must test with loaded() before reading single pixels.
 */
#include "asset_pixels.h"

#include <SDL.h>
#include <SDL_image.h>

// A 5-6-5 pixel keeps the top 5, 6 and 5 bits. So (7, 3, 7) becomes black, while (8, 0, 0) or (0,
// 4, 0) stays visible.
bool keyColour(uint8_t r, uint8_t g, uint8_t b) { return ((r >> 3) | (g >> 2) | (b >> 3)) == 0; }

bool Pixels::transparent(int x, int y) const
{
    const uint8_t* p = at(x, y);
    return keyColour(p[0], p[1], p[2]);
}

int Pixels::visibleCount() const { return visibleIn(0, 0, w, h); }

// Coordinates are not checked: the rectangle must lie inside the picture.
int Pixels::visibleIn(int x0, int y0, int x1, int y1) const
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += transparent(x, y) ? 0 : 1;
    return n;
}

std::string dataPath(const std::string& name) { return std::string(DELVARON_GAME_DIR) + "/data/" + name; }

Pixels loadPixels(const std::string& path)
{
    Pixels out;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s == nullptr)
        return out;
    out.w = s->w;
    out.h = s->h;
    out.rgb.resize(static_cast<size_t>(s->w) * s->h * 3);
    SDL_LockSurface(s);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are stepped by pitch, since SDL may pad them beyond w * bpp bytes.
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
            Uint32 v = 0;
            if (bpp == 1)
                v = *p;
            else if (bpp == 2)
                v = *reinterpret_cast<const Uint16*>(p);
            else if (bpp == 3)
                v = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
            else
                v = *reinterpret_cast<const Uint32*>(p);
            // Alpha is dropped here; transparency is judged by colour alone.
            uint8_t* o = &out.rgb[(static_cast<size_t>(y) * s->w + x) * 3];
            SDL_GetRGB(v, s->format, &o[0], &o[1], &o[2]);
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

Pixels asset(const std::string& name) { return loadPixels(dataPath(name)); }
