#include "board_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/assets.h"
#include "shell/buttons.h"
#include "test_screen.h"

BoardHandle makeBoard(PuzzleRecord& record)
{
    return BoardHandle(createBoard(&record), destroyBoard);
}

void prepareBoardTests()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    installFixtureAssets();

    // Silence long enough never to end during a test: a playing channel shows
    // which sound it was started with, and the mixer takes the lowest free
    // channel, so the channels in order are the sounds in the order played.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (Mix_OpenAudio(11025, AUDIO_U8, 1, 512) != 0)
        ADD_FAILURE() << "cannot open the dummy audio device: " << Mix_GetError();
    Mix_AllocateChannels(8);
    static std::vector<Uint8> silence(11025 * 600, 128);
    selectorSound = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
    activateSound = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
    deactivateSound = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
}

void holdButtons(std::initializer_list<int> numbers)
{
    releaseAllButtons();
    for (int n : numbers)
        pushButton(n, true);
    pollButtons();
}

void forgetSounds()
{
    Mix_HaltChannel(-1);
}

std::vector<Mix_Chunk*> soundsPlayed()
{
    std::vector<Mix_Chunk*> played;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_Playing(channel))
            played.push_back(Mix_GetChunk(channel));
    }
    return played;
}
