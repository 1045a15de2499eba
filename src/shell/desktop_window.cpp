#include "shell/desktop_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/sdl2_beneath.h"
#include "shell/system.h"

WindowOptions windowOptions;

namespace {

Sdl2 sdl2;
bool fullScreenNow = false;

// The compatibility library loads SDL2 when SDL starts: look there only after SDL_Init.
Sdl2& lookUp()
{
    if (!sdl2.looked)
        sdl2.looked = findSdl2Beneath(sdl2);
    return sdl2;
}

// The user's own setting always wins.
void setDefault(const char* name, const char* value)
{
    setenv(name, value, 0);
}

bool headless()
{
    char driver[32] = "";
    return !SDL_VideoDriverName(driver, sizeof driver) || std::strcmp(driver, "dummy") == 0;
}

// Whole factors only: a picture between two scales keeps the smaller, with a border.
void keepWholeFactors()
{
    void* window = sdl2.getWindow ? sdl2.getWindow() : nullptr;
    if (window && sdl2.getRenderer && sdl2.setIntegerScale)
        if (void* renderer = sdl2.getRenderer(window))
            sdl2.setIntegerScale(renderer, 1);
}

// With no window manager to carry out full screen (a bare X session, a kiosk),
// the window itself covers the display, and gives it back as it was.
bool onBareX()
{
    static const int bare = [] {
        char driver[32] = "";
        return SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "x11") == 0 && bareXDisplay();
    }();
    return bare;
}

Area windowed{};

bool coverBareDisplay(bool cover)
{
    void* window = sdl2.getWindow ? sdl2.getWindow() : nullptr;
    if (!window || !sdl2.displayBounds || !sdl2.getPosition || !sdl2.getSize || !sdl2.setPosition || !sdl2.setSize)
        return false;
    if (!cover) {
        sdl2.setSize(window, windowed.w, windowed.h);
        sdl2.setPosition(window, windowed.x, windowed.y);
        return true;
    }
    Area display{};
    if (sdl2.displayBounds(0, &display) != 0)
        return false;
    sdl2.getPosition(window, &windowed.x, &windowed.y);
    sdl2.getSize(window, &windowed.w, &windowed.h);
    sdl2.setPosition(window, display.x, display.y);
    sdl2.setSize(window, display.w, display.h);
    return true;
}

void showPointer()
{
    // Visible in a window, where the desktop needs it; hidden over a full screen.
    SDL_ShowCursor(fullScreenNow ? SDL_DISABLE : SDL_ENABLE);
}

} // namespace

int windowScaleFor(int width, int height)
{
    int scale = 1;
    while (320 * (scale + 1) * 4 <= width * 3 && 240 * (scale + 1) * 4 <= height * 3)
        scale += 1;
    return scale;
}

int largestScaleThatFits(int width, int height)
{
    int scale = 1;
    while (320 * (scale + 1) <= width && 240 * (scale + 1) <= height)
        scale += 1;
    return scale;
}

bool onCompatibilityLibrary()
{
    return lookUp().getWindow != nullptr;
}

void prepareDesktopSettings()
{
    if (!onCompatibilityLibrary())
        return;
    setDefault("SDL12COMPAT_SCALE_METHOD", "nearest");
    // Its renderer letterboxes, and can be held to whole factors; its OpenGL path cannot.
    setDefault("SDL12COMPAT_OPENGL_SCALING", "0");
    setDefault("SDL12COMPAT_USE_GAME_CONTROLLERS", "1");
    // The window's class, which the desktop entry's StartupWMClass names, so
    // that a dock ties the window to its launcher whatever the command is called.
    setDefault("SDL_VIDEO_X11_WMCLASS", "delvaron");
    // Wayland ties a window to its desktop entry by the entry's id.
    setDefault("SDL_VIDEO_WAYLAND_WMCLASS", "org.delvaron.delvaron");
}

void chooseWindowScale()
{
    if (!onCompatibilityLibrary())
        return;
    Area area{};
    const bool known = sdl2.usableBounds && sdl2.usableBounds(0, &area) == 0 && area.w > 0 && area.h > 0;
    if (windowOptions.scale > 0) {
        int scale = windowOptions.scale;
        // A window larger than the desktop would open partly off it, out of reach.
        if (known && scale > largestScaleThatFits(area.w, area.h)) {
            scale = largestScaleThatFits(area.w, area.h);
            std::fprintf(stderr, "delvaron: --scale %d does not fit the desktop's %dx%d: using %d\n",
                         windowOptions.scale, area.w, area.h, scale);
        }
        setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(scale).c_str(), 1);
        return;
    }
    if (known)
        setDefault("SDL12COMPAT_WINDOW_SCALING", std::to_string(windowScaleFor(area.w, area.h)).c_str());
}

void settleWindow()
{
    if (!onCompatibilityLibrary()) {
        SDL_ShowCursor(SDL_DISABLE); // as on the console
        return;
    }
    fullScreenNow = false;
    if (void* window = sdl2.getWindow()) {
        if (sdl2.setResizable)
            sdl2.setResizable(window, 1);
        if (sdl2.setMinimumSize)
            sdl2.setMinimumSize(window, 320, 240);
    }
    keepWholeFactors();
    if (windowOptions.fullScreen)
        toggleFullScreen();
    showPointer();
    if (!headless()) {
        std::printf("DELVARON: arrows move, Space acts, Y takes back, Escape pauses,"
                    " F11 full screen; X or Q leaves the game, as Y does in the menu\n");
        std::fflush(stdout);
    }
}

void toggleFullScreen()
{
    if (!onCompatibilityLibrary() || !screen)
        return;
    if (onBareX() ? coverBareDisplay(!fullScreenNow) : SDL_WM_ToggleFullScreen(screen) != 0)
        fullScreenNow = !fullScreenNow;
    keepWholeFactors();
    showPointer();
}

bool padsInControllerLayout()
{
    const char* setting = std::getenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
    return onCompatibilityLibrary() && setting && std::atoi(setting) != 0;
}
