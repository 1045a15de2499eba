// The main of every test executable: SDL runs on its dummy video and audio
// drivers, so the tests need no display and no sound card; joysticks keep the
// console's numbering (a test that wants pads says so).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "emulator.h"

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // A threadsafe death test starts this program again: in a cross build, under the emulator.
    if (!emulatorPrefix().empty())
        ::testing::internal::SetInjectableArgvs(emulatedArgv(::testing::internal::GetArgvs()));
    const int result = RUN_ALL_TESTS();
    // Stop the mixer's thread before the process tears down what it plays from.
    int frequency, channels;
    Uint16 format;
    while (Mix_QuerySpec(&frequency, &format, &channels) != 0)
        Mix_CloseAudio();
    SDL_Quit();
    return result;
}
