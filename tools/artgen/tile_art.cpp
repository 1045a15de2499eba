// Board tiles: ivory and charcoal tiles with their flip and shatter frames, the steel
// frame pieces around the board and the empty socket of a cleared cell.
#include "art.h"
#include "palette.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace {

const float kLightX = -0.6f, kLightY = -0.8f; // light from the upper left

float tileField(float x, float y) { return sdRoundRect(x, y, 8, 8, 7, 7, 2.2f); }

// The still tile at (x, y) in [0, 16): a rounded, bevelled face inside a thin grout line.
Px tileFace(int which, float x, float y)
{
    float d = tileField(x, y);
    if (d > 0)
        return grout;
    Px face = which ? ivoryFace : charcoalFace;
    Px light = which ? ivoryLight : charcoalLight;
    Px dark = which ? ivoryShadow : charcoalShadow;
    float g = ((x - 8) + (y - 8)) / 16.0f; // -1 top left .. 1 bottom right
    face = shade(face, 1.0f - 0.07f * g);
    float depth = -d;
    if (depth < 2.4f) {
        float nx, ny;
        fieldNormal(tileField, x, y, nx, ny);
        float k = nx * kLightX + ny * kLightY;
        float w = std::pow(1.0f - depth / 2.4f, 0.8f);
        face = k > 0 ? mix(face, light, std::min(1.0f, k * w * 1.1f)) : mix(face, dark, std::min(1.0f, -k * w * 1.1f));
    }
    // A soft sheen towards the upper left of the face.
    float sheen = std::max(0.0f, 1.0f - lengthf(x - 5.5f, y - 5.0f) / 5.5f);
    face = lighten(face, sheen * sheen * (which ? 0.25f : 0.10f));
    return face;
}

// The empty socket: a flat slate floor, lighter and bluer than the charcoal tile and
// without its rounded, raised shape, so cleared cells read as board, not as tiles. Each
// cell is framed by an engraved groove (dark on the upper left, its lit lower wall just
// inside) and crossed by a faint hatch; both repeat every 16 pixels, so neighbouring
// cleared cells join into one floor.
Px bedFace(float x, float y)
{
    Px c = rgb(54, 71, 103);
    float hv = std::fmod(x - y + 32.0f, 4.0f);
    if (hv < 1.0f)
        c = shade(c, 1.12f);
    if (x < 1.0f || y < 1.0f)
        c = rgb(30, 39, 58);
    else if (x < 2.0f || y < 2.0f)
        c = lighten(c, 0.10f);
    return c;
}

// Under a tile that is turning over: its socket, recessed and in the tile's shadow, its
// upper and left walls darkest.
Px shadowedSocket(float x, float y)
{
    float d = tileField(x, y);
    if (d > 0)
        return grout;
    Px c = rgb(40, 50, 70);
    float wv = std::fmod(x + y + 32.0f, 4.0f); // a faint weave on its floor
    if (wv < 1.0f)
        c = shade(c, 1.07f);
    float depth = -d;
    if (depth < 2.5f) {
        float nx, ny;
        fieldNormal(tileField, x, y, nx, ny);
        float k = nx * kLightX + ny * kLightY; // walls facing the light are the far ones
        float w = 1.0f - depth / 2.5f;
        c = k > 0 ? mix(c, rgb(20, 25, 37), std::min(1.0f, k * w * 1.2f)) : mix(c, rgb(66, 80, 106), std::min(1.0f, -k * w));
    }
    return c;
}

template <class F>
Image render16(int samples, F f)
{
    Image img = makeImage(16, 16);
    renderOver(img, samples, f);
    return img;
}

// Flip frame t (1..7): the tile turns about its vertical axis, narrowing to its edge at 4
// and widening again with the other face.
Px flipFace(int which, int t, float x, float y)
{
    float theta = t * kPi / 8;
    float s = std::fabs(std::cos(theta));
    float sn = std::sin(theta);
    int shown = t < 4 ? which : 1 - which;
    Px edge = rgb(150, 146, 138);
    if (t == 4) {
        if (std::fabs(x - 8) < 1.1f && y > 1.5f && y < 14.5f)
            return std::fabs(x - 8) < 0.5f ? lighten(edge, 0.35f) : edge;
        return shadowedSocket(x, y);
    }
    float half = 8 * s;
    // The receding side is drawn a little shorter: a hint of perspective.
    float side = t < 4 ? 1.0f : -1.0f; // the right edge recedes first, then the left one
    float xn = (x - 8) / half;
    if (std::fabs(xn) <= 1.0f) {
        float vs = 1.0f - 0.12f * sn * xn * side;
        float u = 8 + (x - 8) / s;
        float v = 8 + (y - 8) / vs;
        if (v < 0 || v >= 16)
            return shadowedSocket(x, y);
        Px c = tileFace(shown, u, v);
        if (tileField(u, v) > 0)
            return shadowedSocket(x, y);
        return shade(c, 0.62f + 0.38f * s);
    }
    // the tile's thickness, seen beyond the receding edge
    float thick = 2.0f * sn;
    float beyond = side * (x - 8) - half;
    if (beyond > 0 && beyond < thick && std::fabs(y - 8) < 6.0f * (1.0f - 0.12f * sn))
        return shade(edge, 0.85f);
    return shadowedSocket(x, y);
}

// Shatter frames: the tile breaks into shards that drift left with the wave and shrink.
struct ShatterStep {
    float flash;  // brightness of the wave's light
    float cracks; // strength of the glowing cracks
    float spread; // how far shards have drifted
    float scale;  // shard size
    int alive;    // shards left (of nine)
    float dim;    // darkening of what is left
    bool intact;  // still one piece: grout kept, no gaps
};

const ShatterStep shatterSteps[7] = {
    {1.00f, 0.55f, 0.0f, 1.00f, 9, 1.00f, true},  // 08 the wave strikes
    {0.65f, 1.00f, 0.35f, 0.96f, 9, 0.98f, false}, // 09
    {0.35f, 0.85f, 1.0f, 0.86f, 9, 0.95f, false},  // 10
    {0.10f, 0.50f, 1.3f, 0.80f, 8, 0.92f, false},  // 11 broken after the first pass
    {0.00f, 0.25f, 2.4f, 0.55f, 5, 0.84f, false},  // 12 the last fragments
    {0.00f, 0.10f, 3.4f, 0.36f, 4, 0.76f, false},  // 13
    {0.00f, 0.00f, 4.4f, 0.20f, 3, 0.68f, false},  // 14
};

struct Seed {
    float x, y;
};

Seed shardSeed(int i)
{
    int gx = i % 3, gy = i / 3;
    return Seed{2.8f + gx * 5.2f + (hash01(i, 1, 77) - 0.5f) * 3.0f, 2.8f + gy * 5.2f + (hash01(i, 2, 77) - 0.5f) * 3.0f};
}

// Order in which shards survive: the ones the wave pushes last stay longest.
const int survivalOrder[9] = {3, 1, 7, 4, 0, 6, 2, 8, 5};

Px shatterFace(int which, int frame, float x, float y)
{
    const ShatterStep& st = shatterSteps[frame - 8];
    Px glow = rgb(120, 236, 255);
    auto nearest = [](float qx, float qy, int& best, float& edgeDist) {
        float bd = 1e9f;
        best = 0;
        for (int i = 0; i < 9; ++i) {
            Seed s = shardSeed(i);
            float d = (qx - s.x) * (qx - s.x) + (qy - s.y) * (qy - s.y);
            if (d < bd) {
                bd = d;
                best = i;
            }
        }
        Seed a = shardSeed(best);
        edgeDist = 1e9f;
        for (int i = 0; i < 9; ++i) {
            if (i == best)
                continue;
            Seed b = shardSeed(i);
            float ab = lengthf(b.x - a.x, b.y - a.y);
            float db = (qx - b.x) * (qx - b.x) + (qy - b.y) * (qy - b.y);
            edgeDist = std::min(edgeDist, (db - bd) / (2 * ab));
        }
    };
    for (int k = 0; k < st.alive; ++k) {
        int i = survivalOrder[k];
        Seed c = shardSeed(i);
        float dx = c.x - 8, dy = c.y - 8;
        float dl = std::max(1.0f, lengthf(dx, dy));
        float ox = (dx / dl * 0.7f - 0.6f) * st.spread;
        float oy = (dy / dl * 0.9f) * st.spread;
        float qx = c.x + (x - c.x - ox) / st.scale;
        float qy = c.y + (y - c.y - oy) / st.scale;
        if (qx < 0 || qy < 0 || qx >= 16 || qy >= 16)
            continue;
        int owner;
        float edge;
        nearest(qx, qy, owner, edge);
        if (owner != i)
            continue;
        bool inFace = tileField(qx, qy) <= 0;
        if (!inFace && !st.intact)
            continue;
        Px col = inFace ? tileFace(which, qx, qy) : grout;
        col = shade(col, st.dim * (0.92f + 0.12f * hash01(i, 5, 91)));
        if (!st.intact && edge < 0.9f)
            col = lighten(col, 0.30f); // broken edges catch the light
        if (inFace && edge < 0.6f && st.cracks > 0)
            col = mix(col, glow, st.cracks);
        if (st.flash > 0) {
            float f = st.flash * (0.25f + 0.75f * smoothstep(2.0f, 16.0f, x));
            col = mix(col, rgb(214, 250, 255), f * 0.75f);
        }
        return col;
    }
    return Px{};
}

// Frame pieces come from one 48 x 48 steel ring: corners and sides cut from it match up,
// and the brushed grain repeats every 16 pixels, so sides line up along any board.
Px ringPx(float x, float y)
{
    const float size = 48;
    float dTop = y, dLeft = x, dBottom = size - y, dRight = size - x;
    float t = std::min(std::min(dTop, dLeft), std::min(dBottom, dRight));
    int face = 0;
    float along = x;
    float outK = -kLightY, inK = kLightY; // top band
    if (t == dLeft) {
        face = 1;
        along = y;
        outK = -kLightX;
        inK = kLightX;
    } else if (t == dBottom) {
        face = 2;
        outK = kLightY;
        inK = -kLightY;
    } else if (t == dRight) {
        face = 3;
        along = y;
        outK = kLightX;
        inK = -kLightX;
    }
    if (t >= 16)
        return Px{};
    // brushed grain: streaks along the band
    float grain = 0.55f * hash01(static_cast<int>(t * 3.0f), face & 1, 13) +
                  0.45f * valueNoise(std::fmod(along, 16.0f) / 4.0f, t * 3.0f, 29 + (face & 1), 4);
    Px metal = shade(steelFace, 0.90f + 0.16f * grain);
    Px c;
    if (t < 1.0f)
        c = steelEdge;
    else if (t < 3.0f)
        c = outK > 0 ? mix(metal, steelLight, outK * (t < 2 ? 1.0f : 0.6f)) : mix(metal, steelShadow, -outK * (t < 2 ? 1.0f : 0.6f));
    else if (t < 6.5f)
        c = metal;
    else if (t < 7.5f)
        c = shade(metal, 0.62f); // engraved line
    else if (t < 8.5f)
        c = lighten(metal, 0.30f);
    else if (t < 11.0f)
        c = metal;
    else if (t < 13.0f)
        c = inK > 0 ? mix(metal, steelLight, inK * 0.8f) : mix(metal, steelShadow, -inK * 0.9f);
    else if (t < 15.0f)
        c = t < 14 ? rgb(44, 50, 64) : rgb(32, 37, 50);
    else
        c = grout;
    // mitre seam at the corners
    bool corner = (x < 16 || x > 32) && (y < 16 || y > 32);
    if (corner && t > 1 && t < 13) {
        float mx = x < 16 ? x : size - x, my = y < 16 ? y : size - y;
        if (std::fabs(mx - my) < 0.55f)
            c = shade(c, 0.75f);
    }
    // a domed bolt in each corner
    if (corner) {
        float cx = x < 16 ? 8 : 40, cy = y < 16 ? 8 : 40;
        float r = lengthf(x - cx, y - cy);
        if (r < 3.2f) {
            float dome = clampf(1.0f - lengthf(x - cx + 1.0f, y - cy + 1.0f) / 3.0f, 0, 1);
            Px b = mix(rgb(96, 104, 120), rgb(236, 240, 246), dome);
            c = r > 2.4f ? rgb(40, 45, 58) : b;
        }
    }
    return c;
}

} // namespace

Image cellBed() { return render16(4, bedFace); }

Image tileImage(int which, int frame)
{
    if (frame == 0)
        return render16(4, [which](float x, float y) { return tileFace(which, x, y); });
    if (frame >= 1 && frame <= 7)
        return render16(4, [which, frame](float x, float y) { return flipFace(which, frame, x, y); });
    return render16(4, [which, frame](float x, float y) { return shatterFace(which, frame, x, y); });
}

Image greyTile(int piece)
{
    if (piece == 8)
        return cellBed();
    static const int cellX[8] = {0, 2, 2, 0, 1, 2, 1, 0};
    static const int cellY[8] = {0, 0, 2, 2, 0, 1, 2, 1};
    float ox = cellX[piece] * 16.0f, oy = cellY[piece] * 16.0f;
    return render16(4, [ox, oy](float x, float y) { return ringPx(ox + x, oy + y); });
}
