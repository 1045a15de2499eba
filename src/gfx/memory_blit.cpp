#include "gfx/memory_blit.h"

void memoryBlit(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* dstRect)
{
    if (src->format->BytesPerPixel != 4 || dst->format->BytesPerPixel != 4)
        return;
    int sx = srcRect ? srcRect->x : 0;
    int sy = srcRect ? srcRect->y : 0;
    int w = srcRect ? srcRect->w : src->w;
    int h = srcRect ? srcRect->h : src->h;
    int dx = dstRect ? dstRect->x : 0;
    int dy = dstRect ? dstRect->y : 0;
    // Within the source: a part before its edge moves the target over.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (w > src->w - sx)
        w = src->w - sx;
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (h > src->h - sy)
        h = src->h - sy;
    // Within the target.
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (w > dst->w - dx)
        w = dst->w - dx;
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    if (h > dst->h - dy)
        h = dst->h - dy;
    if (w <= 0 || h <= 0)
        return;

    const Uint32* from = surfacePixels(src);
    Uint32* to = surfacePixels(dst);
    if (!from || !to)
        return;
    const Uint32 alpha = src->format->Amask;
    const int fromPitch = src->pitch / 4;
    const int toPitch = dst->pitch / 4;
    for (int y = 0; y < h; ++y) {
        const Uint32* s = from + (sy + y) * fromPitch + sx;
        Uint32* d = to + (dy + y) * toPitch + dx;
        // Every pixel of the row is written, the target's own where the source's
        // is transparent: a loop without branches, which the compiler widens
        // (it does not widen the same choice written as a ?:).
        for (int x = 0; x < w; ++x) {
            const Uint32 keep = (s[x] & alpha) ? 0u : ~0u;
            d[x] = (s[x] & ~keep) | (d[x] & keep);
        }
    }
}
