// The desktop icon: a small board of the game's own pieces (frame, a black and a
// white tile each way, the path cursor on the first), with real transparency
// around it, in the sizes desktops and phones look for; and the maskable one.
#include "art.h"
#include "png_write.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

Image iconBoard()
{
    Image img = makeImage(64, 64);
    const int piece[4][4] = {{0, 4, 4, 1}, {7, -1, -1, 5}, {7, -1, -1, 5}, {3, 6, 6, 2}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int p = piece[y][x];
            const Image tile = p >= 0 ? greyTile(p) : tileImage((x + y) % 2, 0);
            overImage(img, tile, 16 * x, 16 * y);
        }
    const Image cursor = pathCursor(0);
    overImage(img, cursor, 24 - cursor.w / 2, 24 - cursor.h / 2);
    return img;
}

// An area average of the 64 x 64 board at `size` pixels, colour weighted by coverage.
std::vector<uint8_t> iconPixels(const Image& board, int size)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const int n = 8; // samples each way per output pixel
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const int bx = static_cast<int>((x + (sx + 0.5f) / n) * board.w / size);
                    const int by = static_cast<int>((y + (sy + 0.5f) / n) * board.h / size);
                    const Px p = get(board, bx, by);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            const float k = a > 0 ? 1.0f / a : 0;
            out[0] = static_cast<uint8_t>(std::lround(clampf(r * k, 0, 255)));
            out[1] = static_cast<uint8_t>(std::lround(clampf(g * k, 0, 255)));
            out[2] = static_cast<uint8_t>(std::lround(clampf(b * k, 0, 255)));
            out[3] = static_cast<uint8_t>(std::lround(clampf(a / (n * n), 0, 1) * 255));
        }
    return rgba;
}

} // namespace

bool writeIcons(const std::string& dir)
{
    const Image board = iconBoard();
    for (int size : iconSizes) {
        const std::string path = dir + "/delvaron-" + std::to_string(size) + ".png";
        if (!writePngRgba(path.c_str(), size, size, iconPixels(board, size).data())) {
            std::fprintf(stderr, "artgen: cannot write icon %s\n", path.c_str());
            return false;
        }
    }
    // The board half as wide as the icon, in its middle: its corners lie at
    // 35 % of the width from the centre, inside the 40 % every mask keeps.
    const int inner = maskableSize / 2, at = (maskableSize - inner) / 2;
    const std::vector<uint8_t> boardPixels = iconPixels(board, inner);
    std::vector<uint8_t> rgba(static_cast<size_t>(maskableSize) * maskableSize * 4);
    for (int y = 0; y < maskableSize; ++y)
        for (int x = 0; x < maskableSize; ++x) {
            uint8_t* out = &rgba[(static_cast<size_t>(y) * maskableSize + x) * 4];
            const bool onBoard = x >= at && x < at + inner && y >= at && y < at + inner;
            const uint8_t* p = onBoard ? &boardPixels[(static_cast<size_t>(y - at) * inner + (x - at)) * 4] : nullptr;
            const int a = p ? p[3] : 0;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>((maskableBackground[c] * (255 - a) + (p ? p[c] : 0) * a + 127) / 255);
            out[3] = 255;
        }
    const std::string path = dir + "/delvaron-maskable-" + std::to_string(maskableSize) + ".png";
    if (!writePngRgba(path.c_str(), maskableSize, maskableSize, rgba.data())) {
        std::fprintf(stderr, "artgen: cannot write icon %s\n", path.c_str());
        return false;
    }
    return true;
}
