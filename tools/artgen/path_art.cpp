// The path's glowing line pieces and the two cursors.
#include "art.h"
#include "palette.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Colour of the glowing line at distance d from its centre line.
Px glowAt(float d, float boost = 0)
{
    if (d < 0.95f + boost * 0.4f)
        return cyanCore;
    if (d < 1.9f)
        return mix(cyanBright, cyanCore, boost * 0.5f);
    if (d < 2.6f)
        return cyanMid;
    if (d < 3.2f)
        return cyanDeep;
    return Px{};
}

// The line's centre runs through the cell centre (8, 8); corners are rounded.
float markerDistance(Marker m, float x, float y)
{
    const float c = 8, r = 5;
    auto cornerArc = [&](float sx, float sy) {
        // sx, sy: +1 towards right/bottom, -1 towards left/top
        float ax = c + sx * r, ay = c + sy * r; // arc centre
        float d1 = sdSegment(x, y, c + sx * r, c, c + sx * 9, c);  // out through the side
        float d2 = sdSegment(x, y, c, c + sy * r, c, c + sy * 9);  // out through top/bottom
        float dx = x - ax, dy = y - ay;
        float da = 1e9f;
        if (dx * sx <= 0 && dy * sy <= 0) // the quarter facing the cell centre
            da = std::fabs(lengthf(dx, dy) - r);
        return std::min(da, std::min(d1, d2));
    };
    auto start = [&](float dx, float dy) {
        float line = sdSegment(x, y, c, c, c + dx * 9, c + dy * 9);
        float node = std::max(0.0f, lengthf(x - c, y - c) - 2.2f);
        return std::min(line, node);
    };
    switch (m) {
    case Marker::Start1: return start(0, -1);
    case Marker::Start2: return start(-1, 0);
    case Marker::Start3: return start(0, 1);
    case Marker::Start4: return start(1, 0);
    case Marker::Corner1: return cornerArc(1, 1);
    case Marker::Corner2: return cornerArc(-1, 1);
    case Marker::Corner3: return cornerArc(-1, -1);
    case Marker::Corner4: return cornerArc(1, -1);
    case Marker::StraightH: return sdSegment(x, y, -2, c, 18, c);
    case Marker::StraightV: return sdSegment(x, y, c, -2, c, 18);
    }
    return 1e9f;
}

} // namespace

Image markerImage(Marker m)
{
    Image img = makeImage(16, 16);
    bool isStart = m <= Marker::Start4;
    renderOver(img, 4, [m, isStart](float x, float y) {
        float d = markerDistance(m, x, y);
        Px p = glowAt(d);
        // the start node carries a bright ring so the path's beginning stands out
        if (isStart) {
            float r = lengthf(x - 8, y - 8);
            if (r < 2.2f)
                p = r < 1.2f ? cyanCore : rgb(255, 255, 255);
            else if (r < 3.0f)
                p = cyanCore;
        }
        return p;
    });
    return img;
}

// Idle cursor: four amber corner brackets that breathe in and out over eight frames.
Image idleCursor(int frame)
{
    Image img = makeImage(20, 20);
    float phase = frame * 2 * kPi / 8;
    float inset = 1.0f + 1.0f * (0.5f - 0.5f * std::cos(phase)); // 1 .. 2 px from the image edge
    float glow = 0.5f + 0.5f * std::cos(phase);
    const float arm = 5.0f, thick = 2.0f;
    renderOver(img, 4, [&](float x, float y) {
        // fold into the top-left quadrant
        float fx = x < 10 ? x : 20 - x;
        float fy = y < 10 ? y : 20 - y;
        float lo = inset, hiArm = inset + arm;
        // L shape: horizontal arm and vertical arm of width thick
        auto inL = [&](float grow) {
            bool h = fy >= lo - grow && fy < lo + thick + grow && fx >= lo - grow && fx < hiArm + grow;
            bool v = fx >= lo - grow && fx < lo + thick + grow && fy >= lo - grow && fy < hiArm + grow;
            return h || v;
        };
        if (inL(0)) {
            bool edgeLit = (fy < lo + 1 && fx < hiArm) || (fx < lo + 1 && fy < hiArm);
            Px c = mix(amber, amberLight, glow * 0.8f);
            return edgeLit ? lighten(c, 0.35f) : c;
        }
        if (inL(1.0f))
            return amberShadow;
        return Px{};
    });
    return img;
}

// Path cursor: a cyan ring just around the cell with a bright head dot; frames 1..3
// brighten it and widen its outer glow, and the game plays them 0 1 2 3 2 1 as a pulse.
Image pathCursor(int frame)
{
    Image img = makeImage(20, 20);
    float bright = frame / 3.0f;
    renderOver(img, 4, [&](float x, float y) {
        float d = sdRoundRect(x, y, 10, 10, 8.6f, 8.6f, 3.0f); // < 0 inside the ring's centre line
        float ring = std::fabs(d);
        float dot = lengthf(x - 10, y - 10);
        if (dot < 1.3f + bright * 0.5f)
            return dot < 0.8f ? rgb(255, 255, 255) : mix(cyanCore, rgb(255, 255, 255), bright);
        if (dot < 2.1f + bright * 0.5f)
            return cyanDeep;
        if (ring < 0.55f)
            return mix(cyanBright, cyanCore, bright);
        if (ring < 1.05f)
            return mix(cyanMid, cyanBright, bright * 0.7f);
        if (d < 0 ? ring < 1.5f : ring < 1.5f + bright * 0.9f)
            return cyanDeep;
        return Px{};
    });
    return img;
}
