#include "shell/low_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

#include "shell/system.h"

// Called where an allocation fails, in place of throwing: nothing is unwound
// through the media libraries' frames, and the line needs no memory of its own.
[[noreturn]] static void outOfMemory()
{
    static const char message[] = "delvaron: not enough memory to run the game\n";
    (void)!write(2, message, sizeof message - 1);
    // The mixer's thread must not outlive the media libraries as they unload at
    // exit, and a full-screen desktop gets its own mode back.
    closeMediaLibraries(SdlAtClose::Quits);
    std::exit(1);
}

void endGameOnLowMemory()
{
    std::set_new_handler(outOfMemory);
}
