#include "gfx/sound.h"

#include <string>

#include "gfx/data_file.h"

// The game's sounds are a fraction of a second each.
static constexpr size_t maxSoundBytes = 4u << 20;

Mix_Chunk* loadSound(const char* path)
{
    // A sound that cannot be read (missing, not a regular file, damaged)
    // stays null and is simply never heard. The mixer decodes it into a
    // buffer of its own, so the file's bytes are needed only here.
    DataBytes bytes;
    std::string why;
    if (!readDataFile(path, maxSoundBytes, bytes, why))
        return nullptr;
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data.get(), static_cast<int>(bytes.size)), 1);
}

void playSound(Mix_Chunk* sound, int loops)
{
    if (sound)
        Mix_PlayChannelTimed(-1, sound, loops, -1);
}
