#include "shell/sdl2_beneath.h"

// The browser's SDL 1.2 is emscripten's own, with no SDL2 beneath it (and no
// dynamic linking to look one up): the window is the page's to scale.
bool findSdl2Beneath(Sdl2&)
{
    return true;
}

// The page has no X display: full screen is the browser's.
bool bareXDisplay()
{
    return false;
}

// Nor an X connection to lose.
bool catchLostXDisplay(int (*)(void*))
{
    return false;
}
