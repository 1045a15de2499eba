#pragma once
// The art generator's working picture: float colour with coverage, turned into
// RGB565-exact bytes at the end, with black standing for "transparent".
#include <cstdint>
#include <string>
#include <vector>

struct Px {
    float r = 0, g = 0, b = 0;
    float a = 0; // coverage: 0 transparent, 1 opaque
};

struct Image {
    int w = 0;
    int h = 0;
    std::vector<Px> px;
};

struct NamedImage {
    std::string name; // file name inside the data folder, e.g. "tile_white_00.png"
    Image image;
};

Px rgb(float r, float g, float b, float a = 1.0f);
Px mix(Px a, Px b, float t);        // straight interpolation of colour and coverage
Px shade(Px c, float f);            // colour times f, coverage kept
Px lighten(Px c, float t);          // towards white by t
Px withAlpha(Px c, float a);

Image makeImage(int w, int h, Px fill = Px{});
Px& at(Image& img, int x, int y);
Px get(const Image& img, int x, int y); // transparent outside
void over(Image& dst, int x, int y, Px src); // src-over, coverage-weighted
void overImage(Image& dst, const Image& src, int x, int y);
void fillRect(Image& img, int x, int y, int w, int h, Px c);

// Renders f(x, y) (x, y in pixel units, pixel i spanning [i, i+1)) with n x n samples
// per pixel and composites the result over the image.
template <class F>
void renderOver(Image& img, int n, F f)
{
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    Px s = f(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n);
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            if (a <= 0)
                continue;
            over(img, x, y, Px{r / a, g / a, b / a, a / (n * n)});
        }
}

// Deterministic noise in [0, 1).
float hash01(int x, int y, int seed);
float valueNoise(float x, float y, int seed, int period = 0); // smooth, optional wrap period

float clampf(float v, float lo, float hi);
float smoothstep(float e0, float e1, float v);

// Final bytes: each channel quantised to RGB565 (optionally with ordered dithering),
// written back in 8 bits so that the game's 16-bit conversion is exact. A pixel with
// coverage below one half becomes pure black, the transparent colour; a visible pixel
// that would quantise to black is lifted to the darkest visible blue.
std::vector<uint8_t> finishRgb(const Image& img, bool dither);

// Nearest-neighbour enlargement.
Image scaled(const Image& img, int factor);
