#pragma once
// Distance functions for the generator's anti-aliased shapes (pixel units).
#include <cmath>

inline float lengthf(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distance to a rectangle centred at (cx, cy) with half sizes hx, hy and corner radius r.
inline float sdRoundRect(float x, float y, float cx, float cy, float hx, float hy, float r)
{
    float qx = std::fabs(x - cx) - (hx - r);
    float qy = std::fabs(y - cy) - (hy - r);
    float ox = qx > 0 ? qx : 0, oy = qy > 0 ? qy : 0;
    float in = qx > qy ? qx : qy;
    return lengthf(ox, oy) + (in < 0 ? in : 0) - r;
}

// Distance to the segment from (ax, ay) to (bx, by).
inline float sdSegment(float x, float y, float ax, float ay, float bx, float by)
{
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return lengthf(px - dx * t, py - dy * t);
}

// Outward normal of a distance field f at (x, y), by central differences.
template <class F>
inline void fieldNormal(F f, float x, float y, float& nx, float& ny)
{
    const float e = 0.05f;
    nx = f(x + e, y) - f(x - e, y);
    ny = f(x, y + e) - f(x, y - e);
    float l = lengthf(nx, ny);
    if (l > 0) {
        nx /= l;
        ny /= l;
    }
}

constexpr float kPi = 3.14159265358979f;
