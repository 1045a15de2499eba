/*
 * Keeps only a start tick; the unsigned subtraction survives the clock's wrap: started at
 * 4294967290, tick 10 gives 16.
 */
#include "shell/stopwatch.h"

#include "shell/frame_seam.h"

void Stopwatch::start()
{
    running = true;
    startTick = clockTicks();
}

int32_t Stopwatch::elapsed() const
{
    if (!running)
        return 0;
    return static_cast<int32_t>(clockTicks() - startTick);
}
