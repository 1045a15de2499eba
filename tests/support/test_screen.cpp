/*
 * Gives drawing and input tests one screen for the whole process, and remembers the colour each
 * asset handle was filled with. installFixtureAssets opens the screen first, because the images
 * and the mapped colours take their format from it. One counter then runs through the installs, so
 * their order decides the colours. A test looks a colour up by the handle's address and compares
 * it with what pixelAt reads.
 */
#include "test_screen.h"

#include <map>
#include <vector>

#include "gfx/assets.h"
#include "shell/buttons.h"
#include "shell/buttons_for_tests.h"
#include "shell/frame_seam.h"
#include "shell/system.h"

void openTestScreen()
{
    shellSeam.skipFrameWait = true;
    if (!screen) {
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_TIMER);
        screen = SDL_SetVideoMode(320, 240, 16, SDL_SWSURFACE);
        frameStopwatch.start();
    }
    // Comes after the screen is set, since the canvas copies its channel masks.
    if (!canvas)
        canvas = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, screen->format->Rmask,
                                      screen->format->Gmask, screen->format->Bmask, 0);
}

uint32_t mapColour(uint8_t r, uint8_t g, uint8_t b)
{
    return SDL_MapRGB(screen->format, r, g, b);
}

void fillSurface(SDL_Surface* surface, uint8_t r, uint8_t g, uint8_t b)
{
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
}

SDL_Surface* solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, screen->format->Rmask,
                                              screen->format->Gmask, screen->format->Bmask, 0);
    fillSurface(image, r, g, b);
    // The key is compared as a mapped pixel, so a colour that rounds to black is transparent too:
    // in RGB565, (7, 3, 7) maps to 0.
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, SDL_MapRGB(image->format, 0, 0, 0));
    return image;
}

uint32_t pixelAt(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    // The pitch counts bytes, so the row is found through a byte pointer before x steps in 16-bit
    // pixels; x and y must lie inside the surface.
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    const uint32_t value = reinterpret_cast<const uint16_t*>(row)[x];
    SDL_UnlockSurface(surface);
    return value;
}

static std::map<SDL_Surface* const*, uint32_t>& fixtureColours()
{
    static std::map<SDL_Surface* const*, uint32_t> colours;
    return colours;
}

uint32_t fixtureColour(SDL_Surface* const* handle)
{
    // Throws std::out_of_range for a handle that has no recorded colour.
    return fixtureColours().at(handle);
}

// Colours far enough apart to survive RGB565: 5 levels per channel, never black.
static void installOne(SDL_Surface** handle, int w, int h, int& next)
{
    // What the handle held before (the first canvas, an earlier fixture) may
    // still be referred to by a test; it is kept, and the leak checker sees it kept.
    // (Never destroyed, so that it still holds them when the checker looks at exit.)
    static std::vector<SDL_Surface*>* replaced = new std::vector<SDL_Surface*>;
    if (*handle)
        replaced->push_back(*handle);
    // The number is read as three base-5 digits, red the lowest: 7 gives digits 2, 1, 0 and the
    // colour (136, 88, 40). Colours stay distinct for 125 images; number 126 would repeat number
    // 1.
    const int n = ++next;
    const uint8_t r = static_cast<uint8_t>(40 + 48 * (n % 5));
    const uint8_t g = static_cast<uint8_t>(40 + 48 * ((n / 5) % 5));
    const uint8_t b = static_cast<uint8_t>(40 + 48 * ((n / 25) % 5));
    *handle = solidImage(w, h, r, g, b);
    fixtureColours()[handle] = mapColour(r, g, b);
}

void installFixtureAssets()
{
    openTestScreen();
    // Starting from 0 on every call gives each handle the same colour however often the fixtures
    // are installed.
    int next = 0;
    installOne(&splashImage, 320, 240, next);
    installOne(&loadingBarImage, 200, 12, next);
    installOne(&loadingProgressImage, 18, 8, next);
    installOne(&canvas, 320, 240, next);
    for (auto& image : backdropImages) installOne(&image, 320, 240, next);
    // Fonts: a strip of 58 cells of 8 x 8, every cell solid.
    installOne(&font1, 464, 8, next);
    installOne(&font2, 464, 8, next);
    installOne(&menuSelectorImage, 150, 100, next);
    installOne(&menuBar2Image, 320, 14, next);
    installOne(&menuMedal1Image, 12, 12, next);
    installOne(&menuMedal2Image, 12, 12, next);
    installOne(&menuPrev1Image, 3, 3, next);
    installOne(&menuPrev2Image, 3, 3, next);
    installOne(&menuPrev3Image, 3, 3, next);
    installOne(&menuSelect1Image, 38, 30, next);
    installOne(&menuSelect2Image, 44, 12, next);
    installOne(&menuBlock1Image, 34, 26, next);
    installOne(&menuBlock2Image, 34, 26, next);
    installOne(&stepsImage, 60, 20, next);
    installOne(&questionImage, 150, 40, next);
    installOne(&menuBar1Image, 320, 14, next);
    for (auto& image : selector1Frames) installOne(&image, 18, 18, next);
    for (int i = 0; i < 4; ++i) installOne(&selector2Frames[i], 18, 18, next);
    // The last two frames share the surfaces of frames 2 and 1, so the six run 0, 1, 2, 3, 2, 1.
    // Their colours are copied as well, or a lookup by their own addresses would fail.
    selector2Frames[4] = selector2Frames[2];
    selector2Frames[5] = selector2Frames[1];
    fixtureColours()[&selector2Frames[4]] = fixtureColours()[&selector2Frames[2]];
    fixtureColours()[&selector2Frames[5]] = fixtureColours()[&selector2Frames[1]];
    for (auto& image : markerImages) installOne(&image, 16, 16, next);
    for (auto& image : greyTileImages) installOne(&image, 16, 16, next);
    for (auto& image : whiteTileImages) installOne(&image, 16, 16, next);
    for (auto& image : blackTileImages) installOne(&image, 16, 16, next);
    selectorSound = activateSound = deactivateSound = nullptr;
}

void pushButton(int number, bool down)
{
    pushConsoleButton(number, down);
}

void releaseAllButtons()
{
    // Sends a release for each button number, held or not, then polls once so that the events are
    // consumed here and not by the next test.
    letGoOfDesktopControls();
    for (int n = 0; n < buttonCount; ++n)
        pushButton(n, false);
    pollButtons();
}
