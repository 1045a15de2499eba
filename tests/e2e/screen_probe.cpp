/*
 * Both probes pass their drawing to unchangedBy, which copies the shared screen surface, draws
 * over it, compares the two and restores it from the copy.
 */
#include "screen_probe.h"

#include <cstring>
#include <functional>

#include "gfx/sprite.h"
#include "shell/system.h"

static bool unchangedBy(const std::function<void()>& draw)
{
    SDL_Surface* before = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    draw();
    bool same = true;
    SDL_LockSurface(screen);
    for (int y = 0; y < screen->h && same; ++y) {
        const Uint8* a = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        const Uint8* b = static_cast<const Uint8*>(before->pixels) + y * before->pitch;
        // Only the visible width is compared, as the pitch may include padding bytes.
        same = std::memcmp(a, b, static_cast<size_t>(screen->w) * screen->format->BytesPerPixel) == 0;
    }
    // SDL does not allow a blit on a locked surface, so unlocking comes before the restore.
    SDL_UnlockSurface(screen);
    SDL_BlitSurface(before, nullptr, screen, nullptr);
    SDL_FreeSurface(before);
    return same;
}

bool textShown(SDL_Surface* font, int x, int y, TextAlign align, const char* text)
{
    return font &&  unchangedBy([&] { drawText(font, x, y, align, text); });
}

bool imageShown(SDL_Surface* image, int x, int y)
{
    return image &&  unchangedBy([&] { drawCentered(image, x, y); });
}
