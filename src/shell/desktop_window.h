#pragma once
// The game's window on a desktop. Over the SDL 1.2 compatibility library (SDL 1.2
// on top of SDL2) the 320x240 screen is shown scaled by a whole factor with crisp
// pixels, in a resizable, letterboxed window or full screen. On a classic SDL 1.2,
// as on the console, none of this applies and the screen is what it always was.

struct WindowOptions {
    int scale = 0;           // 0: the largest that suits the desktop
    bool fullScreen = false; // start full screen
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
// After SDL_Init, before the video mode: the window's scale.
void chooseWindowScale();
// After the video mode: resizable, whole-factor letterboxing, the pointer, full
// screen when asked for, and one line on standard output naming the main keys.
void settleWindow();

// F11 and Alt+Return; nothing on a classic SDL 1.2.
void toggleFullScreen();

// True when joysticks arrive in the standard controller layout (the compatibility
// library presents every pad so); false for the console's own numbering.
bool padsInControllerLayout();
