#include "gfx/pixel_runs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

static constexpr int runBlock = 16;

static void indexRunBlocks(int w, int h, PixelRuns& out);

void findPixelRuns(const SDL_Surface* image, Uint32 key, bool opaque, PixelRuns& out)
{
    out.opaque = opaque;
    out.rowStart.assign(1, 0);
    out.runs.clear();
    out.blocks = 0;
    out.blockStart.clear();
    if (opaque)
        return; // drawn by whole rows
    const Uint16 k = static_cast<Uint16>(key);
    const int w = image->w;
    out.runs.reserve(static_cast<size_t>(image->h) * 4);
    out.rowStart.reserve(static_cast<size_t>(image->h) + 1);
    for (int y = 0; y < image->h; ++y) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch);
        int x = 0;
        while (x < w) {
            // Two pixels a test where the row allows: most of a picture is long runs.
            while (x + 2 <= w && row[x] == k && row[x + 1] == k)
                x += 2;
            while (x < w && row[x] == k)
                ++x;
            const int first = x;
            while (x + 2 <= w && row[x] != k && row[x + 1] != k)
                x += 2;
            while (x < w && row[x] != k)
                ++x;
            if (x > first) {
                out.runs.push_back(static_cast<uint16_t>(first));
                out.runs.push_back(static_cast<uint16_t>(x - first));
            }
        }
        out.rowStart.push_back(static_cast<uint32_t>(out.runs.size() / 2));
    }
    indexRunBlocks(w, image->h, out);
}

// Per row and block of columns, the first run that ends inside the block or
// after it. Only for a picture whose rows hold many runs (a font strip): other
// rows are walked from their start.
static void indexRunBlocks(int w, int h, PixelRuns& out)
{
    uint32_t most = 0;
    for (int y = 0; y < h; ++y)
        most = std::max(most, out.rowStart[y + 1] - out.rowStart[y]);
    out.blocks = most > 8 ? static_cast<size_t>(w + runBlock - 1) / runBlock : 0;
    out.blockStart.assign(out.blocks * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        uint32_t r = out.rowStart[y];
        for (size_t b = 0; b < out.blocks; ++b) {
            while (r < out.rowStart[y + 1] && out.runs[2 * r] + out.runs[2 * r + 1] <= b * runBlock)
                ++r;
            out.blockStart[y * out.blocks + b] = r;
        }
    }
}

#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__ARM_FEATURE_UNALIGNED)
constexpr bool wordsAnywhere = true; // a word loads from any address at no cost
#else
constexpr bool wordsAnywhere = false; // ARMv4T: an unaligned word is a call of memcpy
#endif
using ByteWord = unsigned long;
constexpr ByteWord everyByteOf(unsigned char b)
{
    return ~ByteWord(0) / 255 * b;
}

// Where the run of bytes from x that are (keys) or are not (!keys) `key` ends.
// A word a step: the first byte that ends the run is the lowest set bit of
// the word's test, on a little-endian CPU (the borrows of the zero-byte test
// only ever set bits above a true zero byte).
static int byteRunEnd(const unsigned char* row, int x, int w, unsigned char key, bool keys)
{
    if (wordsAnywhere && SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        const ByteWord pattern = everyByteOf(key), ones = everyByteOf(1), tops = everyByteOf(0x80);
        for (; x + static_cast<int>(sizeof(ByteWord)) <= w; x += static_cast<int>(sizeof(ByteWord))) {
            ByteWord v;
            std::memcpy(&v, row + x, sizeof v);
            v ^= pattern; // a key byte is now 0
            const ByteWord ends = keys ? v : (v - ones) & ~v & tops;
            if (ends != 0)
                return x + __builtin_ctzl(ends) / 8;
        }
    }
    while (x < w && (row[x] == key) == keys)
        ++x;
    return x;
}

void findByteRuns(const unsigned char* bytes, size_t stride, int w, int h, unsigned char key, PixelRuns& out)
{
    out.opaque = false;
    out.rowStart.assign(1, 0);
    out.runs.clear();
    out.runs.reserve(static_cast<size_t>(h) * 4);
    out.rowStart.reserve(static_cast<size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = bytes + y * stride;
        int x = 0;
        while (x < w) {
            x = byteRunEnd(row, x, w, key, true);
            const int first = x;
            x = byteRunEnd(row, x, w, key, false);
            if (x > first) {
                out.runs.push_back(static_cast<uint16_t>(first));
                out.runs.push_back(static_cast<uint16_t>(x - first));
            }
        }
        out.rowStart.push_back(static_cast<uint32_t>(out.runs.size() / 2));
    }
    indexRunBlocks(w, h, out);
}

// A run of a glyph or a tile is a few pixels: a call of memcpy costs more than
// the copy, so short runs are moved by fixed sizes, which the compiler makes
// single loads and stores.
#if defined(__ARM_ARCH) && __ARM_ARCH < 6
// Without unaligned access (ARMv4T, the console) a move on memory only known
// to be halfword-aligned is a call: two pixels a word where source and target
// fall alike on words (they do for a picture drawn at an even column), else
// one at a time.
static inline void copyPixels(Uint16* to, const Uint16* from, int n)
{
    if (n > 64) {
        std::memcpy(to, from, static_cast<size_t>(n) * 2);
        return;
    }
    if ((reinterpret_cast<uintptr_t>(to) ^ reinterpret_cast<uintptr_t>(from)) & 2) {
        for (int i = 0; i < n; ++i)
            to[i] = from[i];
        return;
    }
    if (n > 0 && (reinterpret_cast<uintptr_t>(to) & 2)) {
        *to++ = *from++;
        --n;
    }
    using PixelPair = uint32_t __attribute__((may_alias));
    PixelPair* t = reinterpret_cast<PixelPair*>(to);
    const PixelPair* f = reinterpret_cast<const PixelPair*>(from);
    for (int i = 0; i < n / 2; ++i)
        t[i] = f[i];
    if (n & 1)
        to[n - 1] = from[n - 1];
}
#else
static inline void copyPixels(Uint16* to, const Uint16* from, int n)
{
    if (n > 64) {
        std::memcpy(to, from, static_cast<size_t>(n) * 2);
        return;
    }
    for (; n >= 8; n -= 8, to += 8, from += 8)
        std::memcpy(to, from, 16);
    if (n & 4) {
        std::memcpy(to, from, 8);
        to += 4;
        from += 4;
    }
    if (n & 2) {
        std::memcpy(to, from, 4);
        to += 2;
        from += 2;
    }
    if (n & 1)
        *to = *from;
}
#endif

void blitRuns(const PixelRuns& runs, SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst,
              const SDL_Rect* dstRect)
{
    int sx = 0, sy = 0, w = src->w, h = src->h;
    int dx = dstRect ? dstRect->x : 0;
    int dy = dstRect ? dstRect->y : 0;
    if (srcRect) {
        // Within the source: a part before its edge moves the target over.
        sx = srcRect->x;
        sy = srcRect->y;
        w = srcRect->w;
        h = srcRect->h;
        if (sx < 0) {
            w += sx;
            dx -= sx;
            sx = 0;
        }
        w = std::min(w, src->w - sx);
        if (sy < 0) {
            h += sy;
            dy -= sy;
            sy = 0;
        }
        h = std::min(h, src->h - sy);
    }
    // Within the target's clip rectangle.
    const SDL_Rect& clip = dst->clip_rect;
    if (clip.x - dx > 0) {
        w -= clip.x - dx;
        sx += clip.x - dx;
        dx = clip.x;
    }
    w -= std::max(0, dx + w - clip.x - clip.w);
    if (clip.y - dy > 0) {
        h -= clip.y - dy;
        sy += clip.y - dy;
        dy = clip.y;
    }
    h -= std::max(0, dy + h - clip.y - clip.h);
    if (w <= 0 || h <= 0)
        return;

    const bool lock = SDL_MUSTLOCK(dst);
    if (lock && SDL_LockSurface(dst) < 0)
        return;
    const int end = sx + w;
    if (runs.opaque) {
        // Every pixel: the part's rows whole.
        const Uint8* from = static_cast<const Uint8*>(src->pixels) + sy * src->pitch + sx * 2;
        Uint8* to = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch + dx * 2;
        for (int y = 0; y < h; ++y, from += src->pitch, to += dst->pitch)
            copyPixels(reinterpret_cast<Uint16*>(to), reinterpret_cast<const Uint16*>(from), w);
        if (lock)
            SDL_UnlockSurface(dst);
        return;
    }
    const Uint8* from = static_cast<const Uint8*>(src->pixels) + sy * src->pitch;
    Uint8* to = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch + dx * 2;
    for (int y = sy; y < sy + h; ++y, from += src->pitch, to += dst->pitch) {
        const uint16_t* run = runs.runs.data() + 2 * runs.rowStart[y];
        const uint16_t* last = runs.runs.data() + 2 * runs.rowStart[y + 1];
        if (sx > 0 && runs.blocks) {
            // A font strip's row holds many runs: start from those of the part's block of columns.
            run = runs.runs.data() + 2 * runs.blockStart[static_cast<size_t>(y) * runs.blocks + sx / runBlock];
            while (run < last && run[0] + run[1] <= sx)
                run += 2;
        }
        const Uint16* s = reinterpret_cast<const Uint16*>(from);
        Uint16* d = reinterpret_cast<Uint16*>(to);
        for (; run < last && run[0] < end; run += 2) {
            const int a = std::max<int>(run[0], sx);
            const int b = std::min<int>(run[0] + run[1], end);
            if (a < b)
                copyPixels(d + (a - sx), s + a, b - a);
        }
    }
    if (lock)
        SDL_UnlockSurface(dst);
}
