/*
 * Shades a rounded plate point by point from its signed distance field: the distance picks
 * transparent, outline or face, and near the rim the field's normal decides how the bevel tints
 * the gradient.
 */
#include "plate.h"

#include "shapes.h"

#include <algorithm>
#include <cmath>

Px plateAt(const Plate& p, float x, float y)
{
    float cx = (p.x0 + p.x1) / 2, cy = (p.y0 + p.y1) / 2;
    float hx = (p.x1 - p.x0) / 2, hy = (p.y1 - p.y0) / 2;
    auto field = [&](float fx, float fy) { return sdRoundRect(fx, fy, cx, cy, hx, hy, p.radius); };
    float d = field(x, y);
    if (d > 0)
        return Px{};
    bool hasOutline = p.outline.a > 0;
    if (hasOutline && d > -1.0f)
        return withAlpha(p.outline, 1);
    // Depth starts at 0 inside the outline, so a bevel of 0 skips the division below.
    float depth = -d - (hasOutline ? 1.0f : 0.0f);
    float t = clampf((y - p.y0) / std::max(1.0f, p.y1 - p.y0), 0, 1);
    Px c = mix(p.top, p.bottom, t);
    if (depth < p.bevel) {
        float nx, ny;
        fieldNormal(field, x, y, nx, ny);
        float k = -(nx * 0.6f + ny * 0.8f); // facing the upper-left light
        if (p.sunken)
            k = -k;
        // Full strength at the rim, fading inwards: bevel 2 at depth 1 gives about 0.62.
        float w = std::pow(1.0f - depth / p.bevel, 0.7f);
        c = k > 0 ? mix(c, p.light, std::min(1.0f, k * w * 1.1f)) : mix(c, p.dark, std::min(1.0f, -k * w * 1.1f));
    }
    c.a = 1;
    return c;
}

void drawPlate(Image& img, const Plate& p)
{
    renderOver(img, 4, [&p](float x, float y) { return plateAt(p, x, y); });
}
