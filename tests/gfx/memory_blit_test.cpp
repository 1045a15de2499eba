// The browser's in-memory blit against SDL's own keyed blit: the same pixels
// land in the same places, for every kind of clipping the game's drawing meets
// (pictures half off the screen, font cells outside their strip).
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "gfx/memory_blit.h"

namespace {

// Draws one small picture twice for each clipping case, once with SDL_UpperBlit from a
// colour-keyed surface and once with memoryBlit from a surface whose transparent pixels have alpha
// 0, and expects equal colours on the two targets. Both targets start from the same fill of 7, 8,
// 9, a colour the picture never uses, so a pixel wrongly skipped or wrongly written shows up. The
// comparison goes through rgbOf, which drops alpha, so the targets may differ there without
// failing.
SDL_Surface* rgba(int w, int h)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
}

// A 7 x 5 picture with keyed (black, transparent) pixels scattered through it.
void paint(SDL_Surface* s, bool withAlpha)
{
    Uint32* p = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            // True where x and y leave the same remainder by 4, so the holes run diagonally:
            // columns 0 and 4 in row 0, columns 1 and 5 in row 1.
            const bool key = (x * 3 + y) % 4 == 0;
            const Uint8 r = static_cast<Uint8>(key ? 0 : 40 + 20 * x);
            const Uint8 g = static_cast<Uint8>(key ? 0 : 30 + 25 * y);
            // The pitch counts bytes, hence the division by 4. Only a key pixel painted with
            // withAlpha gets alpha 0.
            p[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, r, g, 99 * !key, withAlpha && key ? 0 : 255);
        }
    }
}

std::vector<Uint32> rgbOf(SDL_Surface* s)
{
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
            out.push_back(static_cast<Uint32>(r << 16 | g << 8 | b));
        }
    }
    return out;
}

TEST(MemoryBlitTest, CopiesWhatSdlsKeyedBlitCopiesUnderEveryClipping)
{
    struct Case {
        const char* what;
        bool hasSrcRect;
        SDL_Rect src;
        int x, y;
    };
    // At -3, -2 the 7 x 5 picture keeps its columns 3..6 and rows 2..4. Source rectangle {-2, 0,
    // 4, 5} at 4, 1 loses its first two columns, and the other two land on columns 6 and 7, not 4
    // and 5.
    const Case cases[] = {
        {"inside", false, {}, 3, 2},
        {"over the left and top edges", false, {}, -3, -2},
        {"over the right and bottom edges", false, {}, 10, 8},
        {"wholly outside", false, {}, 20, 3},
        {"a part of the source", true, {2, 1, 3, 3}, 4, 4},
        {"a source part before the source's left edge", true, {-2, 0, 4, 5}, 4, 1},
        {"a source part past its right and bottom edges", true, {5, 3, 4, 4}, 1, 1},
        {"a source part wholly outside it (a blank font cell)", true, {-5, 0, 5, 5}, 2, 2},
        {"a source part and the target's edge at once", true, {1, 1, 5, 3}, -2, 10},
    };
    for (const Case& c : cases) {
        SDL_Surface* keyed = rgba(7, 5);
        SDL_Surface* alpha = rgba(7, 5);
        paint(keyed, false);
        paint(alpha, true);
        SDL_SetColorKey(keyed, SDL_SRCCOLORKEY, SDL_MapRGBA(keyed->format, 0, 0, 0, 255));
        SDL_SetAlpha(keyed, 0, 255); // a plain keyed copy, no blending
        SDL_Surface* bySdl = rgba(12, 11);
        SDL_Surface* byMemory = rgba(12, 11);
        SDL_FillRect(bySdl, nullptr, SDL_MapRGBA(bySdl->format, 7, 8, 9, 255));
        SDL_FillRect(byMemory, nullptr, SDL_MapRGBA(byMemory->format, 7, 8, 9, 255));

        SDL_Rect src = c.src;
        SDL_Rect at{static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), 0, 0};
        SDL_UpperBlit(keyed, c.hasSrcRect ? &src : nullptr, bySdl, &at);
        // SDL_UpperBlit writes the clipped rectangle back into its target argument, so both
        // rectangles are set afresh; otherwise memoryBlit would start from 0, 0 in the second
        // case.
        src = c.src;
        at = SDL_Rect{static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), 0, 0};
        memoryBlit(alpha, c.hasSrcRect ? &src : nullptr, byMemory, &at);
        EXPECT_EQ(rgbOf(byMemory), rgbOf(bySdl)) << c.what;
        for (SDL_Surface* s : {keyed, alpha, bySdl, byMemory})
            SDL_FreeSurface(s);
    }
}

} // namespace
