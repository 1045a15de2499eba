#include "shell/display_lost.h"

#include <unistd.h>

#include <cstdio>

#include "shell/frame_seam.h"
#include "shell/progress_lock.h"
#include "shell/sdl2_beneath.h"

namespace {

// Called by Xlib, inside an SDL call, once the connection is gone: nothing may
// touch the display again, and returning would let Xlib call exit. _exit runs
// no exit handlers, so no library is unloaded under the mixer's thread; the
// save is a file of its own and needs no display.
int onDisplayLost(void*)
{
    std::fputs("delvaron: the display went away; the game ends\n", stderr);
    std::fflush(stderr);
    if (shellSeam.keepNow)
        shellSeam.keepNow();
    releaseProgressLock();
    sync();
    _exit(1);
}

} // namespace

void watchForLostDisplay()
{
    catchLostXDisplay(onDisplayLost);
}
