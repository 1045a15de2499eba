#pragma once
// The SDL2 underneath the SDL 1.2 compatibility library, when there is one: the
// few calls the desktop window needs that have no SDL 1.2 name. On a classic
// SDL 1.2, and in the browser (whose SDL 1.2 is its own), there is none.

// SDL2's rectangle, which is not SDL 1.2's.
struct Area {
    int x, y, w, h;
};

struct Sdl2 {
    bool looked = false;
    void* (*getWindow)() = nullptr; // the compatibility library's own
    int (*usableBounds)(int display, Area* rect) = nullptr;
    void (*setResizable)(void* window, int resizable) = nullptr;
    void (*setMinimumSize)(void* window, int w, int h) = nullptr;
    void* (*getRenderer)(void* window) = nullptr;
    int (*setIntegerScale)(void* renderer, int enable) = nullptr;
    int (*displayBounds)(int display, Area* rect) = nullptr;
    void (*getPosition)(void* window, int* x, int* y) = nullptr;
    void (*getSize)(void* window, int* w, int* h) = nullptr;
    void (*setPosition)(void* window, int x, int y) = nullptr;
    void (*setSize)(void* window, int w, int h) = nullptr;
};

// Fills in what the SDL2 beneath offers, leaving the rest null. True when the
// answer is final (SDL2 found, or no compatibility library at all); false when
// the compatibility library has not loaded SDL2 yet, so a later look may find it.
bool findSdl2Beneath(Sdl2& calls);

// True when an X display is shown with no window manager on it (a bare X
// session, a kiosk), where nobody carries out a window's wish to be full screen.
bool bareXDisplay();

// Hands Xlib's fatal I/O error (the X connection lost) to `handler`, where SDL
// talks to an X display through Xlib; the handler must not return. False where
// there is no Xlib beneath.
bool catchLostXDisplay(int (*handler)(void* display));
