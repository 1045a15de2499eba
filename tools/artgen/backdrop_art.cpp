// The nine backdrops (0 calm, for the menu; 1..8 behind the boards) and the canvas picture.
// All are dark slate-blue with a low-contrast pattern, so the tiles stay the brightest thing.
#include "art.h"
#include "palette.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Paints full-screen pictures by working out a colour for each point. Every pattern function maps
// a position to a strength, where zero leaves the background alone, a positive value pulls towards
// the ink and a negative one towards the night colour. The backdrop function picks colours and
// pattern by the same index, lays a vertical gradient, darkens the edges and then adds the
// pattern. The patterns use only position and seeded hashes, so they keep no state between points.
struct Tint {
    Px top, bottom, ink;
};

// Indexed in step with the cases in pattern(): a new backdrop needs a row here and a case there.
const Tint tints[9] = {
    {rgb(26, 36, 58), rgb(12, 17, 30), rgb(50, 66, 98)},  // 0 menu
    {rgb(20, 36, 50), rgb(10, 19, 29), rgb(40, 66, 84)},  // 1 hatching
    {rgb(26, 33, 56), rgb(12, 16, 31), rgb(50, 62, 96)},  // 2 hexagons
    {rgb(30, 30, 60), rgb(14, 14, 32), rgb(56, 56, 100)}, // 3 ripples
    {rgb(31, 36, 50), rgb(15, 18, 27), rgb(56, 64, 84)},  // 4 masonry
    {rgb(22, 32, 60), rgb(10, 15, 33), rgb(44, 60, 104)}, // 5 lattice
    {rgb(16, 22, 42), rgb(7, 10, 22), rgb(60, 76, 120)},  // 6 stars
    {rgb(18, 36, 56), rgb(8, 18, 32), rgb(38, 70, 98)},   // 7 waves
    {rgb(20, 38, 48), rgb(9, 19, 26), rgb(40, 74, 84)},   // 8 circuits
};

// Coverage of a line w wide at distance d from its middle, with a soft edge one unit wide. For w =
// 1, d = 0 gives 1, d = 0.5 gives 0.5 and d = 1 gives 0.
float lineAA(float d, float w) { return clampf(w * 0.5f + 0.5f - d, 0, 1); }

float hatching(float x, float y)
{
    // The remainder measures from the last line only, so the smaller of d and 7 - d is taken: d =
    // 6 is 1 away from the next line.
    float d = std::fmod(x + y + 1000.0f, 7.0f);
    float line = lineAA(std::min(d, 7.0f - d), 1.0f);
    return line * (0.45f + 0.55f * valueNoise(x / 40.0f, y / 40.0f, 3));
}

float hexagons(float x, float y)
{
    // distance to the edges of a hexagonal tiling with cell radius R
    const float R = 14.0f;
    const float w = R * std::sqrt(3.0f);
    float qx = x / w, qy = y / (1.5f * R);
    // Keeps the two nearest cell centres. On a border both are equally far away, so half their
    // difference is 0 there and grows towards the middle of the cell. Odd rows are shifted by half
    // a cell, which makes the cells hexagons.
    float best = 1e9f, second = 1e9f;
    int row0 = static_cast<int>(std::floor(qy));
    for (int r = row0 - 1; r <= row0 + 2; ++r) {
        float off = (r & 1) ? 0.5f : 0.0f;
        int col0 = static_cast<int>(std::floor(qx - off));
        for (int c = col0 - 1; c <= col0 + 2; ++c) {
            float cx = (c + off) * w, cy = r * 1.5f * R;
            float d = lengthf(x - cx, y - cy);
            if (d < best) {
                second = best;
                best = d;
            } else if (d < second)
                second = d;
        }
    }
    float edge = (second - best) * 0.5f;
    return lineAA(edge, 1.2f) * 0.9f;
}

// Two sets of rings, about 31 units from crest to crest, fade with distance from their centres.
// The stronger one wins at each point, and the cube narrows the crests: 0.5 falls to 0.125.
float ripples(float x, float y)
{
    float a = lengthf(x - 250, y - 50), b = lengthf(x - 60, y - 210);
    float ra = 0.5f + 0.5f * std::cos(a / 5.0f), rb = 0.5f + 0.5f * std::cos(b / 5.0f);
    float fa = std::exp(-a / 260.0f), fb = std::exp(-b / 260.0f);
    return std::pow(std::max(ra * fa, rb * fb), 3.0f) * 1.1f;
}

// Blocks of 40 x 20 with every other row shifted by half a block. The result is negative in the
// joints, which the backdrop shows as darker than the background.
float masonry(float x, float y)
{
    const float bw = 40, bh = 20;
    int row = static_cast<int>(std::floor(y / bh));
    float ox = (row & 1) ? bw / 2 : 0;
    float lx = std::fmod(x + ox + 400.0f, bw), ly = std::fmod(y + 400.0f, bh);
    float joint = std::min(std::min(lx, bw - lx), std::min(ly, bh - ly));
    // This line fades to 0 at a distance of 1.2, which is where the lit edge below begins, so the
    // two do not overlap.
    float j = lineAA(joint, 1.4f);
    // a hint of bevel: the upper-left inner edge of each block is lit
    float lit = (ly > 1.2f && ly < 2.4f && lx > 1.2f && lx < bw - 1.2f) || (lx > 1.2f && lx < 2.4f && ly > 1.2f && ly < bh - 1.2f);
    float tex = valueNoise(x / 6.0f, y / 6.0f, 11 + row) * 0.25f;
    return -j * 0.6f + (lit ? 0.45f : 0.0f) + tex;
}

float lattice(float x, float y)
{
    const float s = 24;
    // x - y goes down to -240 on the screen, and fmod would keep the sign. 1200 is 50 periods of
    // 24, so adding it makes the value positive without moving the pattern.
    float u = std::fmod(x + y + 1200.0f, s), v = std::fmod(x - y + 1200.0f, s);
    float du = std::min(u, s - u), dv = std::min(v, s - v);
    float main = std::max(lineAA(du, 1.0f), lineAA(dv, 1.0f));
    float u2 = std::fmod(x + y + 1200.0f + s / 2, s), v2 = std::fmod(x - y + 1200.0f + s / 2, s);
    float fine = std::max(lineAA(std::min(u2, s - u2), 0.6f), lineAA(std::min(v2, s - v2), 0.6f)) * 0.35f;
    return std::max(main * 0.8f, fine);
}

float stars(float x, float y)
{
    float neb = valueNoise(x / 70.0f, y / 70.0f, 5) * 0.6f + valueNoise(x / 23.0f, y / 23.0f, 6) * 0.4f;
    float v = std::pow(neb, 2.5f) * 0.55f;
    int cx = static_cast<int>(std::floor(x / 9.0f)), cy = static_cast<int>(std::floor(y / 9.0f));
    float h = hash01(cx, cy, 8);
    if (h > 0.72f) {
        // The star's centre lies 1.5 to 7.5 into its 9-unit cell and its radius is at most 1.3, so
        // it never crosses the cell's border. That is why looking at the point's own cell is
        // enough; a larger star would be cut off.
        float sx = cx * 9.0f + 1.5f + hash01(cx, cy, 9) * 6.0f, sy = cy * 9.0f + 1.5f + hash01(cx, cy, 10) * 6.0f;
        float r = lengthf(x - sx, y - sy);
        float size = h > 0.97f ? 1.3f : 0.7f;
        float b = clampf(1.0f - r / size, 0, 1) * (0.6f + 0.9f * (h - 0.72f) / 0.28f);
        v = std::max(v, b * 1.6f);
    }
    return v;
}

float waves(float x, float y)
{
    float v = 0;
    for (int k = 0; k < 3; ++k) {
        // Each of the three layers bends with its own wavelength and phase, so their lines cross.
        // Their weights fall from 0.9 to 0.65 to 0.4.
        float py = y + 5.0f * std::sin(x / (26.0f + 9 * k) + k * 1.7f) + 3.0f * std::sin(x / 11.0f + k);
        float d = std::fmod(py + 1000.0f + k * 4.0f, 12.0f);
        v = std::max(v, lineAA(std::min(d, 12.0f - d), 1.0f) * (0.9f - 0.25f * k));
    }
    return v;
}

float circuits(float x, float y)
{
    const float g = 16;
    int gx = static_cast<int>(std::floor(x / g)), gy = static_cast<int>(std::floor(y / g));
    float best = 1e9f, via = 1e9f;
    for (int j = gy - 1; j <= gy + 1; ++j)
        for (int i = gx - 1; i <= gx + 1; ++i) {
            float nx = i * g + 8, ny = j * g + 8;
            // Each node decides its own links to the right and down by hash alone, so neighbouring
            // cells agree on them without a stored grid.
            bool right = hash01(i, j, 21) < 0.45f, down = hash01(i, j, 22) < 0.40f;
            bool diag = hash01(i, j, 23) < 0.12f;
            if (right)
                best = std::min(best, sdSegment(x, y, nx, ny, nx + g, ny));
            if (down)
                best = std::min(best, sdSegment(x, y, nx, ny, nx, ny + g));
            if (diag && !right && !down)
                best = std::min(best, sdSegment(x, y, nx, ny, nx + g, ny + g));
            // Links coming in are the left node's right link and the upper node's down link, so
            // seeds and limits must match the ones above. A node with exactly one link is a dead
            // end and gets a ring of radius 2.2.
            bool leftIn = hash01(i - 1, j, 21) < 0.45f, upIn = hash01(i, j - 1, 22) < 0.40f;
            int degree = right + down + leftIn + upIn;
            if (degree == 1)
                via = std::min(via, std::fabs(lengthf(x - nx, y - ny) - 2.2f));
        }
    return std::max(lineAA(best, 1.2f) * 0.75f, lineAA(via, 1.1f));
}

float calm(float x, float y)
{
    // soft diagonal beams and a faint grid of dots
    float beam = 0.5f + 0.5f * std::sin((x * 0.6f - y) / 38.0f);
    float dots = 0;
    float dx = std::fmod(x + 1000.0f, 10.0f) - 5, dy = std::fmod(y + 1000.0f, 10.0f) - 5;
    dots = clampf(1.2f - lengthf(dx, dy), 0, 1) * 0.35f;
    return beam * beam * 0.22f + dots;
}

float pattern(int index, float x, float y)
{
    switch (index) {
    case 1: return hatching(x, y);
    case 2: return hexagons(x, y);
    case 3: return ripples(x, y);
    case 4: return masonry(x, y);
    case 5: return lattice(x, y);
    case 6: return stars(x, y);
    case 7: return waves(x, y);
    case 8: return circuits(x, y);
    default: return calm(x, y);
    }
}

} // namespace

// index must be 0 to 8, the rows of tints.
Image backdrop(int index)
{
    const Tint& t = tints[index];
    Image img = makeImage(320, 240);
    renderOver(img, 2, [&](float x, float y) {
        float gy = y / 240.0f;
        Px base = mix(t.top, t.bottom, gy);
        // vignette: the corners fall off into the night colour
        float vx = (x - 160) / 200.0f, vy = (y - 110) / 170.0f;
        float vig = clampf(vx * vx + vy * vy, 0, 1);
        base = mix(base, slateNight, vig * 0.55f);
        float p = pattern(index, x, y);
        float strength = 0.55f * (1.0f - 0.5f * vig);
        // At the middle of the screen strength is 0.55, so a pattern value of -0.6 moves the
        // colour 33% of the way to night. At the far corners the strength is halved.
        Px c = p >= 0 ? mix(base, t.ink, clampf(p * strength, 0, 1)) : mix(base, slateNight, clampf(-p * strength, 0, 1));
        c.a = 1;
        return c;
    });
    return img;
}

Image bufferImage()
{
    Image img = makeImage(320, 240);
    renderOver(img, 1, [](float, float y) { return mix(slateDeep, slateNight, y / 240.0f); });
    return img;
}
