// Start-up and hand-over, each in a fresh child process: initSystem on a
// working machine, without a display, without a sound card; exitToSystemMenu
// where the console's menu program is missing; the game itself with no display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_files.h"
#include "emulator.h"
#include "stderr_line.h"
#include "gfx/sound.h"
#include "shell/desktop_window.h"
#include "shell/quit_request.h"
#include "shell/system.h"

namespace {

// Every child starts from the test binary afresh, so SDL was never started in it.
class StartupDeathTest : public ::testing::Test {
protected:
    void SetUp() override { ::testing::GTEST_FLAG(death_test_style) = "threadsafe"; }
};

// In a child: a check that failed says which one and gives exit status 2.
#define CHILD_CHECK(condition)                                               \
    do {                                                                     \
        if (!(condition)) {                                                  \
            std::fprintf(stderr, "check failed: %s\n", #condition);          \
            std::exit(2);                                                    \
        }                                                                    \
    } while (false)

void withoutDisplay(const char* videoDriver)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (videoDriver)
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    alarm(20); // a start-up that hangs dies of the alarm and fails the test
}

// The children's work, each ending the child with its verdict.

[[noreturn]] void startAndLookAround()
{
    alarm(20);
    initSystem();
    CHILD_CHECK(screen && screen->w == 320 && screen->h == 240);
    CHILD_CHECK(screen->format->BitsPerPixel == 16);
    const Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_JOYSTICK;
    CHILD_CHECK(SDL_WasInit(subsystems) == subsystems);
    // The desktop's pointer stays over a window; on a classic SDL 1.2, as on the console, none.
    CHILD_CHECK(SDL_ShowCursor(SDL_QUERY) == (onCompatibilityLibrary() ? SDL_ENABLE : SDL_DISABLE));
    CHILD_CHECK(TTF_WasInit());
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    CHILD_CHECK(Mix_QuerySpec(&rate, &format, &channels) == 1);
    CHILD_CHECK(rate == 22050 && format == AUDIO_S16LSB && channels == 2);
    CHILD_CHECK(Mix_AllocateChannels(-1) == 8);
    CHILD_CHECK(frameStopwatch.running);
    Mix_CloseAudio(); // as the game does before it ends: no mixer thread left running at exit
    std::exit(0);
}

// F11 and Alt+Return: full screen hides the pointer, the window shows it again.
[[noreturn]] void toggleFullScreenTwice()
{
    alarm(20);
    initSystem();
    CHILD_CHECK(onCompatibilityLibrary());
    CHILD_CHECK(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE);
    toggleFullScreen();
    CHILD_CHECK(SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE);
    CHILD_CHECK(screen->w == 320 && screen->h == 240);
    toggleFullScreen();
    CHILD_CHECK(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE);
    Mix_CloseAudio();
    std::exit(0);
}

// A first SIGTERM is only noted; a second before any frame end ends the process.
[[noreturn]] void terminateTwice()
{
    alarm(20);
    initSystem();
    std::raise(SIGTERM);
    CHILD_CHECK(quitRequested());
    std::raise(SIGTERM);
    std::exit(0);
}

// Started as a script's background job is, with SIGINT ignored: it stays so.
[[noreturn]] void startWithSigintIgnored()
{
    alarm(20);
    std::signal(SIGINT, SIG_IGN);
    initSystem();
    std::raise(SIGINT);
    CHILD_CHECK(!quitRequested());
    struct sigaction now {};
    CHILD_CHECK(sigaction(SIGINT, nullptr, &now) == 0 && now.sa_handler == SIG_IGN);
    std::raise(SIGTERM); // SIGTERM is still the game's
    CHILD_CHECK(quitRequested());
    Mix_CloseAudio();
    std::exit(0);
}

[[noreturn]] void startWithoutDisplay(const char* videoDriver)
{
    withoutDisplay(videoDriver);
    initSystem();
    std::exit(0);
}

[[noreturn]] void startWithoutSoundCard(const std::string& wav)
{
    alarm(20);
    setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    initSystem();
    CHILD_CHECK(screen != nullptr);
    CHILD_CHECK(Mix_QuerySpec(nullptr, nullptr, nullptr) == 0);
    Mix_Chunk* sound = loadSound(wav.c_str());
    CHILD_CHECK(sound == nullptr);
    playSound(sound, 0);
    endFrame();
    std::exit(0);
}

[[noreturn]] void handOverWithoutMenu(bool consoleDirectory)
{
    alarm(20);
    initSystem();
    const std::string before = std::filesystem::current_path().string();
    exitToSystemMenu();
    CHILD_CHECK(Mix_QuerySpec(nullptr, nullptr, nullptr) == 0);
    CHILD_CHECK(!TTF_WasInit());
    CHILD_CHECK(std::filesystem::current_path().string() == (consoleDirectory ? "/usr/gp2x" : before));
    std::exit(0);
}

[[noreturn]] void runGameWithoutDisplay(const std::string& game)
{
    withoutDisplay(nullptr);
    const std::vector<std::string> argv = emulatedArgv({game});
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (chdir(DELVARON_GAME_DIR) == 0)
        execv(args[0], args.data());
    std::fprintf(stderr, "cannot start %s\n", game.c_str());
    std::exit(2);
}

TEST_F(StartupDeathTest, InitSystemOpensEverythingTheGameUses)
{
    EXPECT_EXIT(startAndLookAround(), ::testing::ExitedWithCode(0), "^$");
}

TEST_F(StartupDeathTest, FullScreenHidesThePointerAndTheWindowShowsIt)
{
    if (!onCompatibilityLibrary())
        GTEST_SKIP() << "a classic SDL 1.2 shows the console's screen, with no window to switch";
    EXPECT_EXIT(toggleFullScreenTwice(), ::testing::ExitedWithCode(0), "^$");
}

TEST_F(StartupDeathTest, ASecondSigtermBeforeAFrameEndEndsTheGameAtOnce)
{
    EXPECT_EXIT(terminateTwice(), ::testing::KilledBySignal(SIGTERM), "");
}

TEST_F(StartupDeathTest, AnInheritedIgnoredSigintStaysIgnored)
{
    EXPECT_EXIT(startWithSigintIgnored(), ::testing::ExitedWithCode(0), "^$");
}

TEST_F(StartupDeathTest, WithoutADisplayOrAVideoDriverInitSystemSaysSoAndExitsWith1)
{
    // No driver named: SDL falls back to an invisible surface, which is no display either.
    EXPECT_EXIT(startWithoutDisplay(nullptr), ::testing::ExitedWithCode(1), HasOneLineOfOursSaying("display"));
    EXPECT_EXIT(startWithoutDisplay("offscreen"), ::testing::ExitedWithCode(1), HasOneLineOfOursSaying("display"));
    EXPECT_EXIT(startWithoutDisplay("no-such-driver"), ::testing::ExitedWithCode(1),
                HasOneLineOfOursSaying("320x240 screen"));
}

TEST_F(StartupDeathTest, WithoutASoundCardTheGameRunsSilently)
{
    const std::string wav = std::string(DELVARON_BINARY_DIR) + "/startup-test-" + std::to_string(getpid()) + ".wav";
    writeWav(wav, 100);
    // One line of ours, and none of the audio library's.
    EXPECT_EXIT(startWithoutSoundCard(wav), ::testing::ExitedWithCode(0), "^no sound device: playing silently\n$");
    std::remove(wav.c_str());
}

TEST_F(StartupDeathTest, WithoutTheConsoleMenuTheHandOverReturnsWithAudioAndFontsClosed)
{
    if (std::filesystem::exists("/usr/gp2x/gp2xmenu"))
        GTEST_SKIP() << "this machine has the console's menu program; it would replace the test";
    EXPECT_EXIT(handOverWithoutMenu(std::filesystem::is_directory("/usr/gp2x")), ::testing::ExitedWithCode(0), "^$");
}

TEST_F(StartupDeathTest, TheGameWithoutADisplaySaysSoAndExitsWith1)
{
    const std::string game = std::string(DELVARON_GAME_DIR) + "/delvaron";
    ASSERT_EQ(access(game.c_str(), X_OK), 0) << "no game at " << game;
    EXPECT_EXIT(runGameWithoutDisplay(game), ::testing::ExitedWithCode(1), HasOneLineOfOursSaying("display"));
}

} // namespace
