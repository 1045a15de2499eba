#include "shell/low_memory.h"

#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

// Called where an allocation fails, in place of throwing: nothing is unwound
// through the media libraries' frames, and the line needs no memory of its own.
[[noreturn]] static void outOfMemory()
{
    static const char message[] = "delvaron: not enough memory to run the game\n";
    (void)!write(2, message, sizeof message - 1);
    // The mixer's thread must not outlive the media libraries as they unload at exit.
    Mix_CloseAudio();
    std::exit(1);
}

void endGameOnLowMemory()
{
    std::set_new_handler(outOfMemory);
}
