/*
 * Reads the hooks at each call, so a replaced clock or wait takes effect at once.
 */
#include <SDL.h>

#include "shell/frame_seam.h"

ShellSeam shellSeam;

uint32_t clockTicks()
{
    return shellSeam.ticks ? shellSeam.ticks() : SDL_GetTicks();
}

void clockDelay(uint32_t ms)
{
    if (shellSeam.delay)
        shellSeam.delay(ms);
    else
        SDL_Delay(ms);
}
