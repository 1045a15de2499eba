#pragma once
// The game's window on a desktop. Over the SDL 1.2 compatibility library (SDL 1.2
// on top of SDL2) the 320x240 screen is shown scaled by a whole factor with crisp
// pixels, in a resizable, letterboxed window or full screen. On the console's
// classic SDL 1.2 none of this applies and the screen is what it always was; on
// a classic SDL 1.2 desktop (X11) the game scales it itself, into a larger window.

#include <SDL.h>

#include <cstddef>

struct WindowOptions {
    int scale = 0;           // 0: the largest that suits the desktop
    bool fullScreen = false; // start full screen
    // The window's icon, a PNG; none when null.
    const unsigned char* iconPng = nullptr;
    std::size_t iconPngSize = 0;
};

// Set by the launcher before the game starts.
extern WindowOptions windowOptions;

// The whole scale for a desktop whose usable area is width x height: the largest
// whose window takes at most three quarters of it each way, and at least 1.
int windowScaleFor(int width, int height);

// The largest whole scale whose window fits in width x height at all, and at
// least 1: --scale is held to it.
int largestScaleThatFits(int width, int height);

// True when SDL 1.2 here is the compatibility library over SDL2.
bool onCompatibilityLibrary();

// Before SDL_Init: the compatibility library's scale method, its renderer and its
// controller presentation, each left alone when the user has set it.
void prepareDesktopSettings();
// After SDL_Init, before the video mode: the window's scale, and its icon, which
// SDL takes only before the window opens.
void chooseWindowScale();
void setWindowIcon();
// The game's 320x240 screen: the video surface itself, but on a classic SDL 1.2
// desktop, which has no scaling of its own, a surface of the game's that
// presentScaled shows in a window a whole factor larger (F11: the whole display).
SDL_Surface* openGameScreen();
// Shows the picture scaled, when the window is such a one; false otherwise.
bool presentScaled(SDL_Surface* picture);
// After the video mode: resizable, whole-factor letterboxing, the pointer, full
// screen when asked for, and one line on standard output naming the main keys.
void settleWindow();

// F11 and Alt+Return; nothing on a classic SDL 1.2.
void toggleFullScreen();

// True when joysticks arrive in the standard controller layout (the compatibility
// library presents every pad so); false for the console's own numbering.
bool padsInControllerLayout();
