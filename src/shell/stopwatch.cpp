#include "shell/stopwatch.h"

#include <SDL.h>

void Stopwatch::start()
{
    running = true;
    startTick = SDL_GetTicks();
}

int32_t Stopwatch::elapsed() const
{
    if (!running)
        return 0;
    return static_cast<int32_t>(SDL_GetTicks() - startTick);
}
