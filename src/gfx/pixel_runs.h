#pragma once
// Drawing the game's 16-bit pictures by their opaque runs.
//
// SDL's keyed blit tests every pixel against the key, and each blit pays
// SDL's set-up (on the compatibility stack twice: the 1.2 layer, then SDL2):
// a frame of a few hundred small pictures spends most of its work there. A
// picture that never changes (every loaded image but the canvas, which only
// ever has keyed or opaque pictures drawn onto it, so it stays opaque) can
// list once, row by row, the runs of pixels that are not the key; a blit is
// then a copy of each run that falls inside the clipped rectangle, which
// leaves exactly the pixels SDL's keyed blit leaves.
#include <SDL.h>

#include <cstdint>
#include <vector>

struct PixelRuns {
    bool opaque = false; // one run a row, the whole row
    // Row y's runs are runs[2 * rowStart[y]] ... runs[2 * rowStart[y + 1]]:
    // pairs of the first column and the length.
    std::vector<uint32_t> rowStart;
    std::vector<uint16_t> runs;
    // For a part that starts inside a row of a picture of many runs a row (a
    // font strip): blockStart[y * blocks + x / 16] is the first run of row y
    // that ends after column x / 16 * 16. No blocks for other pictures.
    size_t blocks = 0;
    std::vector<uint32_t> blockStart;
};

// The runs of a 16-bit surface's pixels that are not `key`; every pixel
// counts when `opaque` is set (a picture known to have no key pixel).
void findPixelRuns(const SDL_Surface* image, Uint32 key, bool opaque, PixelRuns& out);

// The same runs from a palette picture's bytes (rows `stride` apart), where
// exactly one palette entry is the key colour: `key` is that entry.
void findByteRuns(const unsigned char* bytes, size_t stride, int w, int h, unsigned char key, PixelRuns& out);

// SDL_UpperBlit's clipping (to the source, then to the target's clip
// rectangle), then a copy of every run within it. Both surfaces 16-bit.
// dstRect is not updated.
void blitRuns(const PixelRuns& runs, SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst,
              const SDL_Rect* dstRect);
