// Menu pieces (bars, puzzle blocks, selection frame, preview panel, dots, medals,
// the START highlight), the step-counter plate and the dialog box.
#include "art.h"
#include "palette.h"
#include "plate.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace {

const Px rimLight = rgb(120, 142, 178);
const Px rimDark = rgb(14, 19, 32);
const Px outlineDark = rgb(8, 11, 20);
const Px glassTop = rgb(30, 40, 62);
const Px glassBottom = rgb(17, 23, 38);

// A steel-blue framed panel with a dark glass face: the common look of all boxes.
void framedPanel(Image& img, float x0, float y0, float x1, float y1, float radius)
{
    drawPlate(img, Plate{x0, y0, x1, y1, radius, rgb(78, 94, 124), rgb(50, 62, 88), rgb(170, 190, 220), rimDark, outlineDark, 2.5f});
    drawPlate(img, Plate{x0 + 3, y0 + 3, x1 - 3, y1 - 3, std::max(1.0f, radius - 2), glassTop, glassBottom, rgb(60, 76, 106),
                       rgb(8, 11, 20), Px{}, 1.5f, true});
}

void well(Image& img, float x0, float y0, float x1, float y1, float radius, Px top, Px bottom)
{
    drawPlate(img, Plate{x0, y0, x1, y1, radius, top, bottom, rgb(70, 86, 116), rgb(6, 8, 16), Px{}, 1.5f, true});
}

void rivet(Image& img, float cx, float cy)
{
    renderOver(img, 4, [cx, cy](float x, float y) {
        float r = lengthf(x - cx, y - cy);
        if (r > 2.0f)
            return Px{};
        float dome = clampf(1.0f - lengthf(x - cx + 0.7f, y - cy + 0.7f) / 2.0f, 0, 1);
        return r > 1.5f ? rgb(14, 18, 28) : mix(rgb(70, 82, 106), rgb(210, 220, 236), dome);
    });
}

} // namespace

Image menuBar(bool bottom)
{
    Image img = makeImage(320, 14);
    renderOver(img, 1, [bottom](float x, float y) {
        int row = static_cast<int>(y);
        int r = bottom ? 13 - row : row; // row counted from the outer edge
        float grain = 0.5f * hash01(row, 0, bottom ? 41 : 40) + 0.5f * valueNoise(x / 9.0f, row * 3.0f, 42);
        Px face = shade(mix(rgb(54, 68, 98), rgb(30, 40, 62), (r - 1) / 9.0f), 0.94f + 0.1f * grain);
        if (r == 0)
            return bottom ? rgb(10, 13, 22) : rgb(92, 110, 146);
        if (r == 1 && !bottom)
            return lighten(face, 0.12f);
        if (r <= 10)
            return face;
        if (r == 11)
            return rgb(12, 16, 27);
        if (r == 12)
            return rgb(24, 150, 200); // the cyan seam towards the screen's middle
        return rgb(8, 11, 19);
    });
    // the bottom bar's outer edge is the screen's bottom; light its inner edge instead
    if (bottom)
        for (int x = 0; x < 320; ++x)
            at(img, x, 3) = lighten(get(img, x, 3), 0.12f);
    for (float cx : {6.0f, 314.0f})
        rivet(img, cx, bottom ? 8.0f : 6.0f);
    return img;
}

Image menuBlock(bool centre)
{
    Image img = makeImage(34, 26);
    if (centre)
        drawPlate(img, Plate{0, 0, 34, 26, 5, rgb(40, 128, 164), rgb(16, 70, 104), rgb(150, 236, 255), rgb(6, 34, 56), outlineDark, 2.5f});
    else
        drawPlate(img, Plate{0, 0, 34, 26, 5, rgb(56, 70, 100), rgb(34, 44, 68), rgb(124, 144, 180), rgb(14, 19, 32), outlineDark, 2.5f});
    // recessed number field
    well(img, 6, 7, 28, 19, 3, centre ? rgb(10, 52, 80) : rgb(18, 24, 38), centre ? rgb(14, 70, 100) : rgb(24, 32, 50));
    return img;
}

Image menuSelectFrame()
{
    // An amber frame with heavier corners, like the board's idle cursor, around the centre block.
    Image img = makeImage(42, 32);
    renderOver(img, 4, [](float x, float y) {
        float d = sdRoundRect(x, y, 21, 16, 20, 15, 6);
        float ring = std::fabs(d + 1.6f);
        float fx = std::min(x, 42 - x), fy = std::min(y, 32 - y);
        bool corner = fx < 11 && fy < 10;
        float half = corner ? 1.6f : 0.9f;
        if (ring < half)
            return corner ? amberLight : amber;
        if (ring < half + 0.9f)
            return amberShadow;
        return Px{};
    });
    return img;
}

Image menuPanel()
{
    Image img = makeImage(152, 100);
    framedPanel(img, 0, 0, 152, 100, 7);
    // preview screen on the left (dots land within x 15..71, y 28..69)
    well(img, 10, 22, 78, 76, 3, rgb(9, 12, 21), rgb(13, 18, 30));
    // text column: medal socket, a rule between the two scores, the START slot
    renderOver(img, 4, [](float x, float y) {
        float r = lengthf(x - 116, y - 19);
        if (std::fabs(r - 6.8f) < 0.7f)
            return y < 19 ? rgb(12, 16, 28) : rgb(64, 80, 110);
        if (y >= 49 && y < 50 && x >= 94 && x < 138)
            return rgb(12, 16, 28);
        if (y >= 50 && y < 51 && x >= 94 && x < 138)
            return rgb(52, 66, 94);
        return Px{};
    });
    well(img, 91, 81, 141, 94, 4, rgb(14, 19, 32), rgb(22, 30, 48));
    // a thin divider between preview and text
    renderOver(img, 1, [](float x, float y) {
        if (y < 14 || y >= 86)
            return Px{};
        if (x >= 84 && x < 85)
            return rgb(12, 16, 28);
        if (x >= 85 && x < 86)
            return rgb(50, 64, 92);
        return Px{};
    });
    return img;
}

Image previewDot(int cellValue)
{
    Image img = makeImage(3, 3);
    Px face, light, dark;
    if (cellValue == 0) {
        face = rgb(78, 82, 94);
        light = rgb(104, 110, 124);
        dark = rgb(56, 60, 70);
    } else if (cellValue == 1) {
        face = rgb(236, 228, 204);
        light = rgb(252, 248, 236);
        dark = rgb(200, 188, 160);
    } else {
        face = rgb(112, 124, 146);
        light = rgb(150, 162, 182);
        dark = rgb(84, 94, 114);
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            at(img, x, y) = (x + y == 0) ? light : (x + y == 4 ? dark : face);
    return img;
}

Image medal(bool gold)
{
    Image img = makeImage(14, 16);
    Px face = gold ? rgb(246, 196, 64) : rgb(196, 204, 218);
    Px light = gold ? rgb(255, 244, 180) : rgb(250, 252, 255);
    Px dark = gold ? rgb(150, 90, 16) : rgb(100, 108, 126);
    Px edge = gold ? rgb(70, 38, 6) : rgb(34, 38, 50);
    // ribbon: two bands meeting behind the disc
    renderOver(img, 4, [](float x, float y) {
        if (y > 8)
            return Px{};
        float l = std::fabs((x - 7) + (y - 0) * 0.45f - (-2.4f));
        float r = std::fabs((x - 7) - (y - 0) * 0.45f - 2.4f);
        if (l < 1.9f)
            return l < 1.2f ? rgb(40, 170, 220) : rgb(8, 50, 84);
        if (r < 1.9f)
            return r < 1.2f ? rgb(30, 120, 190) : rgb(8, 40, 74);
        return Px{};
    });
    renderOver(img, 4, [&](float x, float y) {
        const float cx = 7, cy = 10;
        float r = lengthf(x - cx, y - cy);
        if (r > 5.8f)
            return Px{};
        if (r > 5.0f)
            return edge;
        // raised five-pointed star in the middle
        float ang = std::atan2(y - cy, x - cx) + kPi / 2;
        float seg = std::fmod(ang + 4 * kPi, 2 * kPi / 5) / (2 * kPi / 5); // 0..1 within a point
        float starR = 1.4f + 1.8f * std::fabs(1 - 2 * seg);
        float lit = clampf(1.0f - lengthf(x - cx + 2.0f, y - cy + 2.2f) / 6.0f, 0, 1);
        Px c = mix(face, light, lit * 0.8f);
        if (r > 4.2f)
            c = (x - cx) + (y - cy) < 0 ? light : dark; // bevelled rim
        else if (r < starR)
            c = (x - cx) + (y - cy) * 1.2f < 0 ? light : mix(face, dark, 0.35f);
        return c;
    });
    return img;
}

Image startHighlight()
{
    Image img = makeImage(48, 12);
    drawPlate(img, Plate{0, 0, 48, 12, 5, rgb(36, 160, 204), rgb(12, 92, 140), rgb(170, 244, 255), rgb(4, 46, 76), rgb(4, 26, 44), 1.8f});
    return img;
}

Image stepsPlate()
{
    Image img = makeImage(56, 24);
    framedPanel(img, 0, 0, 56, 24, 5);
    well(img, 20, 10, 54, 22, 3, rgb(8, 11, 20), rgb(14, 19, 31));
    // The label in letters of 5 x 6, light on the dark plate with a shadow: the
    // tiny 3 x 5 font made its P an F at the console's scale.
    drawLabel(img, 22, 3, "STEPS", rgb(196, 218, 246), rgb(4, 6, 14));
    // a little glowing path as the counter's emblem
    renderOver(img, 4, [](float x, float y) {
        float d = std::min(sdSegment(x, y, 6, 19, 6, 13), std::min(sdSegment(x, y, 6, 13, 14, 13), sdSegment(x, y, 14, 13, 14, 8)));
        float node = lengthf(x - 6, y - 19);
        if (node < 1.8f)
            return rgb(230, 255, 255);
        if (d < 0.8f)
            return rgb(200, 250, 255);
        if (d < 1.5f)
            return rgb(40, 190, 235);
        if (d < 2.1f)
            return rgb(6, 70, 110);
        return Px{};
    });
    return img;
}

Image questionBox()
{
    Image img = makeImage(144, 40);
    framedPanel(img, 0, 0, 144, 40, 7);
    // a faint cyan hairline inside the rim
    renderOver(img, 4, [](float x, float y) {
        float d = std::fabs(sdRoundRect(x, y, 72, 20, 66.5f, 14.5f, 4) );
        return d < 0.45f ? rgb(30, 110, 150) : Px{};
    });
    return img;
}
