// Sound effects on the mixer: loading, mixing several copies, full channels.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <filesystem>
#include <string>

#include "asset_files.h"
#include "gfx/sound.h"
#include "test_screen.h"

namespace {

// Gives each test an open mixer and a WAV file of its own, and afterwards stops the channels
// before closing the audio and removing the file. The tests load with loadSound, start with
// playSound, and count the busy channels with Mix_Playing(-1).
class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        openTestScreen();
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128), 0) << Mix_GetError();
        path = (std::filesystem::temp_directory_path() / ("delvaron-" + std::to_string(getpid()) + ".wav")).string();
        writeWav(path, 3000); // long enough to be still playing when counted
    }
    void TearDown() override
    {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::filesystem::remove(path);
    }
    std::string path;
};

TEST_F(Sound, ASoundStartedAgainMixesWithTheFirstUntilAllEightChannelsAreBusy)
{
    Mix_Chunk* sound = loadSound(path.c_str());
    ASSERT_NE(sound, nullptr);
    playSound(sound, 0);
    playSound(sound, 0);
    EXPECT_EQ(Mix_Playing(-1), 2);
    // Two copies already play, so these seven make nine starts for the eight channels SDL_mixer
    // opens by default.
    for (int i = 0; i < 7; ++i)
        playSound(sound, 0);
    EXPECT_EQ(Mix_Playing(-1), 8); // the ninth found no free channel
    // The channels still play this chunk, so they are halted before its memory is freed.
    Mix_HaltChannel(-1);
    Mix_FreeChunk(sound);
}

TEST_F(Sound, AMissingOrUndecodableFileGivesASilentSound)
{
    const std::string bad = path + ".bad";
    FILE* file = std::fopen(bad.c_str(), "wb");
    std::fputs("RIFF and nothing more", file);
    std::fclose(file);
    for (const std::string& name : {path + ".missing", bad}) {
        Mix_Chunk* sound = loadSound(name.c_str());
        EXPECT_EQ(sound, nullptr) << name;
        // Passing the null sound on is part of the test: playSound must accept it and start
        // nothing.
        playSound(sound, 0);
        EXPECT_EQ(Mix_Playing(-1), 0) << name;
    }
    std::filesystem::remove(bad);
}

} // namespace
