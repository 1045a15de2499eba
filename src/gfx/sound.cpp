#include "gfx/sound.h"

Mix_Chunk* loadSound(const char* path)
{
    // A sound that cannot be read stays null and is simply never heard. Loaded
    // by name: the browser's SDL numbers its first open file 0, which a null
    // test on the file handle would take for a failure.
    return Mix_LoadWAV(path);
}

void playSound(Mix_Chunk* sound, int loops)
{
    if (sound)
        Mix_PlayChannelTimed(-1, sound, loops, -1);
}
