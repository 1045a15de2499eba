#include "picture.h"

#include "png_write.h"

#include <cstring>

Picture finish(const Image& img, bool dither)
{
    return Picture{img.w, img.h, finishRgb(img, dither)};
}

Picture blankPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        p.rgb[i] = r;
        p.rgb[i + 1] = g;
        p.rgb[i + 2] = b;
    }
    return p;
}

bool isKey(const uint8_t* p) { return ((p[0] >> 3) | (p[1] >> 2) | (p[2] >> 3)) == 0; }

void blitKeyed(Picture& dst, const Picture& src, int left, int top)
{
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            int dx = left + x, dy = top + y;
            if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h)
                continue;
            const uint8_t* s = &src.rgb[(static_cast<size_t>(y) * src.w + x) * 3];
            if (isKey(s))
                continue;
            std::memcpy(&dst.rgb[(static_cast<size_t>(dy) * dst.w + dx) * 3], s, 3);
        }
}

void blitCentredPic(Picture& dst, const Picture& src, int x, int y) { blitKeyed(dst, src, x - src.w / 2, y - src.h / 2); }

void drawTextPic(Picture& dst, const Picture& font, int x, int y, int align, const char* text)
{
    const int g = font.h;
    const int n = static_cast<int>(std::strlen(text));
    const int top = y - g / 2;
    for (int i = 0; i < n; ++i) {
        int left = align == 0 ? x + i * g : (align == 1 ? x - (g / 2) * n + i * g : x - (n - i) * g);
        int c = static_cast<unsigned char>(text[i]);
        int cell = c - 33;
        if (cell < 0 || (cell + 1) * g > font.w)
            continue;
        for (int gy = 0; gy < g; ++gy)
            for (int gx = 0; gx < g; ++gx) {
                const uint8_t* s = &font.rgb[(static_cast<size_t>(gy) * font.w + cell * g + gx) * 3];
                int dx = left + gx, dy = top + gy;
                if (isKey(s) || dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h)
                    continue;
                std::memcpy(&dst.rgb[(static_cast<size_t>(dy) * dst.w + dx) * 3], s, 3);
            }
    }
}

Picture enlarge(const Picture& p, int f)
{
    Picture out{p.w * f, p.h * f, std::vector<uint8_t>(static_cast<size_t>(p.w) * f * p.h * f * 3)};
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            std::memcpy(&out.rgb[(static_cast<size_t>(y) * out.w + x) * 3], &p.rgb[(static_cast<size_t>(y / f) * p.w + x / f) * 3], 3);
    return out;
}

bool savePicture(const Picture& p, const std::string& path) { return writePngRgb(path.c_str(), p.w, p.h, p.rgb.data()); }
