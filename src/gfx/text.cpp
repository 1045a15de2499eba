/*
 * Lays a string out as square cells, each as wide as the font picture is high, and blits those
 * that touch the 320 by 240 screen; numbers become decimal text first.
 */
#include "gfx/text.h"

#include <cstdio>
#include <cstring>

#include "gfx/sprite.h"
#include "shell/system.h"

void drawText(SDL_Surface* font, int x, int y, TextAlign align, const char* text)
{
    const int n = static_cast<int>(std::strlen(text));
    if (n == 0)
        return;
    const int g = font->h;
    const int top = y - g / 2;
    for (int i = 0; i < n; ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        int left;
        switch (align) {
        case TextAlign::Left: left = x + i * g; break;
        // With g = 8, n = 3 and x = 160 the cells start at 148, 156 and 164.
        case TextAlign::Centre: left = x - (g / 2) * n + i * g; break;
        case TextAlign::Right: left = x - (n - i) * g; break;
        default: return;
        }
        // Also keeps left and top small enough for the Sint16 casts below.
        if (-g < left && left < 320 && -g < top && top < 240) {
            // Codes outside the strip (a space among them) clip to nothing: a blank cell.
            SDL_Rect cell;
            cell.x = static_cast<Sint16>((c - 33) * g);
            cell.y = 0;
            cell.w = cell.h = static_cast<Uint16>(g);
            SDL_Rect at;
            at.x = static_cast<Sint16>(left);
            at.y = static_cast<Sint16>(top);
            at.w = at.h = 0;
            blitPart(font, &cell, screen, &at);
        }
    }
}

void drawNumber(SDL_Surface* font, int x, int y, TextAlign align, int32_t value)
{
    // The longest value, -2147483648, needs 12 bytes with its terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    drawText(font, x, y, align, digits);
}
