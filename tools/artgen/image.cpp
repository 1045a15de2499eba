/*
 * Holds the pixel work the drawings are built on: colour arithmetic, blending, repeatable noise
 * and the final conversion to screen colours. Pictures stay in floating point with separate alpha
 * while they are drawn, and finishRgb turns them into bytes at the end. Drawing goes through
 * over(), which clips at the edges.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

Px rgb(float r, float g, float b, float a) { return Px{r, g, b, a}; }

// Alpha is blended as well, and t is not clamped: a value outside 0 to 1 goes past the end
// colours.
Px mix(Px a, Px b, float t)
{
    return Px{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Px shade(Px c, float f) { return Px{c.r * f, c.g * f, c.b * f, c.a}; }

Px lighten(Px c, float t) { return Px{c.r + (255 - c.r) * t, c.g + (255 - c.g) * t, c.b + (255 - c.b) * t, c.a}; }

Px withAlpha(Px c, float a) { return Px{c.r, c.g, c.b, a}; }

Image makeImage(int w, int h, Px fill)
{
    Image img;
    img.w = w;
    img.h = h;
    img.px.assign(static_cast<size_t>(w) * h, fill);
    return img;
}

// The caller must keep x and y inside the image; get() and over() check for themselves.
Px& at(Image& img, int x, int y) { return img.px[static_cast<size_t>(y) * img.w + x]; }

Px get(const Image& img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.w || y >= img.h)
        return Px{};
    return img.px[static_cast<size_t>(y) * img.w + x];
}

void over(Image& dst, int x, int y, Px s)
{
    if (x < 0 || y < 0 || x >= dst.w || y >= dst.h || s.a <= 0)
        return;
    Px& d = at(dst, x, y);
    float a = clampf(s.a, 0, 1);
    float outA = a + d.a * (1 - a);
    if (outA <= 0)
        return;
    // The old colour counts only by what still shows through. Half-transparent ink on an opaque
    // pixel gives an even mix, while on an empty pixel it keeps its own colour at alpha 0.5.
    float wd = d.a * (1 - a);
    d.r = (s.r * a + d.r * wd) / outA;
    d.g = (s.g * a + d.g * wd) / outA;
    d.b = (s.b * a + d.b * wd) / outA;
    d.a = outA;
}

void overImage(Image& dst, const Image& src, int x, int y)
{
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            over(dst, x + i, y + j, get(src, i, j));
}

void fillRect(Image& img, int x, int y, int w, int h, Px c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            over(img, i, j, c);
}

float hash01(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    h *= 0x27d4eb2du;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result stays below 1.
    return (h & 0xffffff) / 16777216.0f;
}

float valueNoise(float x, float y, int seed, int period)
{
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // The second remainder brings negatives into range: with period 8, -1 becomes 7. A period of 0
    // or less turns repeating off.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    float a = hash01(wrap(x0), wrap(y0), seed), b = hash01(wrap(x0 + 1), wrap(y0), seed);
    float c = hash01(wrap(x0), wrap(y0 + 1), seed), d = hash01(wrap(x0 + 1), wrap(y0 + 1), seed);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// e0 and e1 must differ. With e0 above e1 the ramp falls instead of rising.
float smoothstep(float e0, float e1, float v)
{
    float t = clampf((v - e0) / (e1 - e0), 0, 1);
    return t * t * (3 - 2 * t);
}

std::vector<uint8_t> finishRgb(const Image& img, bool dither)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out(static_cast<size_t>(img.w) * img.h * 3, 0);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const Px& p = img.px[static_cast<size_t>(y) * img.w + x];
            // Pixels less than half covered stay (0, 0, 0), the transparent key.
            if (p.a < 0.5f)
                continue;
            // Dithering varies the rounding point by position: a red of 100 is 12.16 on the
            // 31-step scale and becomes 13 at 3 of 16 positions, otherwise 12.
            float t = dither ? (bayer[y & 3][x & 3] + 0.5f) / 16.0f : 0.5f;
            auto q = [t](float v, int levels) {
                int l = static_cast<int>(std::floor(clampf(v, 0, 255) * levels / 255.0f + t));
                return std::min(l, levels);
            };
            int r5 = q(p.r, 31), g6 = q(p.g, 63), b5 = q(p.b, 31);
            // Opaque black would be taken for the key, so it becomes the darkest blue.
            if (r5 == 0 && g6 == 0 && b5 == 0)
                b5 = 1;
            uint8_t* o = &out[(static_cast<size_t>(y) * img.w + x) * 3];
            // Repeating the top bits spreads the range fully: 31 becomes 255, not 248.
            o[0] = static_cast<uint8_t>(r5 << 3 | r5 >> 2);
            o[1] = static_cast<uint8_t>(g6 << 2 | g6 >> 4);
            o[2] = static_cast<uint8_t>(b5 << 3 | b5 >> 2);
        }
    return out;
}

Image scaled(const Image& img, int f)
{
    Image out = makeImage(img.w * f, img.h * f);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            at(out, x, y) = get(img, x / f, y / f);
    return out;
}
