#include "gfx/sound.h"

Mix_Chunk* loadSound(const char* path)
{
    // A sound that cannot be read stays null and is simply never heard.
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file)
        return nullptr;
    return Mix_LoadWAV_RW(file, 1);
}

void playSound(Mix_Chunk* sound, int loops)
{
    if (sound)
        Mix_PlayChannelTimed(-1, sound, loops, -1);
}
