#include "shell/desktop_window.h"

#include <SDL.h>
#include <SDL_image.h>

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

// Classic SDL 1.2 on a desktop scales nothing itself: the game draws into a
// 320x240 surface of its own, which each frame is shown `scale` times as large,
// centred, in the window's larger surface (or the whole display's).
struct ClassicWindow {
    SDL_Surface* video = nullptr; // the window's surface; null when not in use
    int desktopW = 0, desktopH = 0;
    int windowScale = 1;
    int scale = 1; // now: windowScale, or the largest that fits the display
};
ClassicWindow classic;

bool onClassicDesktop()
{
    char driver[32] = "";
    return !onCompatibilityLibrary() && SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "x11") == 0;
}

bool setClassicMode(bool fullScreen)
{
    const int w = fullScreen ? classic.desktopW : 320 * classic.windowScale;
    const int h = fullScreen ? classic.desktopH : 240 * classic.windowScale;
    SDL_Surface* video = SDL_SetVideoMode(w, h, 16, SDL_SWSURFACE | (fullScreen ? SDL_FULLSCREEN : 0));
    if (!video || video->format->BytesPerPixel != 2)
        return false;
    classic.video = video;
    classic.scale = fullScreen ? largestScaleThatFits(w, h) : classic.windowScale;
    fullScreenNow = fullScreen;
    SDL_FillRect(video, nullptr, 0);
    return true;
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

SDL_Surface* openGameScreen()
{
    if (!onClassicDesktop())
        return SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    // Before the first video mode, the display's own size.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    classic.desktopW = info && info->current_w > 0 ? info->current_w : 640;
    classic.desktopH = info && info->current_h > 0 ? info->current_h : 480;
    const int fits = largestScaleThatFits(classic.desktopW, classic.desktopH);
    classic.windowScale = windowScaleFor(classic.desktopW, classic.desktopH);
    if (windowOptions.scale > 0) {
        classic.windowScale = windowOptions.scale;
        if (windowOptions.scale > fits) {
            classic.windowScale = fits;
            std::fprintf(stderr, "delvaron: --scale %d does not fit the desktop's %dx%d: using %d\n",
                         windowOptions.scale, classic.desktopW, classic.desktopH, fits);
        }
    }
    if (!setClassicMode(false))
        return nullptr;
    const SDL_PixelFormat* f = classic.video->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, f->Rmask, f->Gmask, f->Bmask, 0);
}

bool presentScaled(SDL_Surface* picture)
{
    SDL_Surface* video = classic.video;
    if (!video || !picture->pixels)
        return false;
    const int k = classic.scale;
    const int left = (video->w - 320 * k) / 2;
    const int top = (video->h - 240 * k) / 2;
    if (SDL_LockSurface(video) != 0)
        return true;
    for (int y = 0; y < 240; ++y) {
        const Uint16* from = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
        Uint8* firstRow = static_cast<Uint8*>(video->pixels) + (top + y * k) * video->pitch + left * 2;
        Uint16* to = reinterpret_cast<Uint16*>(firstRow);
        for (int x = 0; x < 320; ++x)
            for (int i = 0; i < k; ++i)
                *to++ = from[x];
        for (int i = 1; i < k; ++i)
            std::memcpy(firstRow + i * video->pitch, firstRow, static_cast<size_t>(320 * k * 2));
    }
    SDL_UnlockSurface(video);
    SDL_Flip(video);
    return true;
}

void setWindowIcon()
{
    if (!windowOptions.iconPng)
        return;
    SDL_RWops* bytes = SDL_RWFromConstMem(windowOptions.iconPng, static_cast<int>(windowOptions.iconPngSize));
    // Kept for the life of the game, as every other picture is: SDL 1.2 may
    // read it again when it makes the window.
    if (SDL_Surface* icon = bytes ? IMG_Load_RW(bytes, 1) : nullptr)
        SDL_WM_SetIcon(icon, nullptr);
}

static void sayTheKeys()
{
    if (headless())
        return;
    std::printf("DELVARON: arrows move, Space acts, Y takes back, Escape pauses,"
                " F11 full screen; X or Q leaves the game, as Y does in the menu\n");
    std::fflush(stdout);
}

void settleWindow()
{
    if (classic.video) {
        if (windowOptions.fullScreen)
            toggleFullScreen();
        showPointer();
        sayTheKeys();
        return;
    }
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
    sayTheKeys();
}

void toggleFullScreen()
{
    if (classic.video) {
        // Back to the mode it had when the other cannot be had.
        if (!setClassicMode(!fullScreenNow))
            setClassicMode(fullScreenNow);
        showPointer();
        return;
    }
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
