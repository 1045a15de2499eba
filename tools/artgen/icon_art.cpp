// The desktop icon: a small board of the game's own pieces (frame, a black and a
// white tile each way, the path cursor on the first), with real transparency
// around it, in the sizes desktops look for.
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
    return true;
}
