


#include "shell/buttons.h"
#include "shell/desktop_window.h"
#include "shell/display_lost.h"
#include "shell/frame_seam.h"
#include "shell/game_random.h"
#include "shell/progress_lock.h"
#include "shell/quit_request.h"
#include "shell/screen_show.h"
#include "shell/sound_pump.h"
#include "shell/system.h"
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

SDL_Surface* screen = nullptr;
SDL_Joystick* joystick = nullptr;
Stopwatch frameStopwatch;
uint32_t frameCounter = 0;

[[noreturn]] static void failStart(const char* what)
{
    std::fprintf(stderr, "delvaron: %s: %s\n", what, SDL_GetError());
    std::exit(1);
}

// The audio library's own complaints about a missing sound card (a page of
// them, from ALSA) are not for the player: standard error is closed while it
// looks, and the game says what it means in one line.
static int silenceStderr()
{
    std::fflush(stderr);
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 2);
        close(null);
    }
    return saved;
}

static void restoreStderr(int saved)
{
    if (saved < 0)
        return;
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
}

// Every joystick: on a desktop each pad plugged in, on the console its own one.
static void openJoysticks()
{
    joystick = SDL_JoystickOpen(0);
    for (int i = 1; i < SDL_NumJoysticks(); ++i)
        SDL_JoystickOpen(i);
    joysticksArePads = padsInControllerLayout();
}

// SDL2 (beneath the compatibility library) recurses until the stack runs out
// when a thread's first error comes from a failed allocation: the thread's
// error buffer is itself allocated at that moment. Running out of memory while
// the art loads would then crash the audio thread instead of ending the game
// with its one line. So the audio thread meets its first error at its first
// mix, while memory is plentiful, and the game waits for that mix (briefly: a
// device that never asks for sound costs half a second at start).
static std::atomic<bool> audioThreadReady{false};

static void readyAudioThread(void*, Uint8*, int)
{
    SDL_ClearError(); // allocates this thread's error buffer
    audioThreadReady = true;
}

static void prepareAudioThreadForLowMemory()
{
    if (!onCompatibilityLibrary())
        return; // classic SDL 1.2 and the browser keep their error text without allocating
    Mix_SetPostMix(readyAudioThread, nullptr);
    for (int waited = 0; !audioThreadReady && waited < 500; ++waited)
        SDL_Delay(1);
    Mix_SetPostMix(nullptr, nullptr);
}

static void openAudio()
{
    const int saved = silenceStderr();
    const bool playing = SDL_WasInit(SDL_INIT_AUDIO) && Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128) == 0;
    restoreStderr(saved);
    if (playing)
        prepareAudioThreadForLowMemory();
    else
        std::fprintf(stderr, "no sound device: playing silently\n");
}

void initSystem()
{
    // A file size limit must not kill the game in the middle of a save: with
    // the signal ignored the write fails with EFBIG, and the save fails the
    // ordinary way, leaving the old file.
    std::signal(SIGXFSZ, SIG_IGN);
    prepareDesktopSettings();
    const Uint32 flags = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
    const int saved = silenceStderr();
    const bool started = SDL_Init(flags) == 0;
    restoreStderr(saved);
    if (!started) {
        // A machine without a sound card still plays, silently.
        SDL_Quit();
        if (SDL_Init(flags & ~SDL_INIT_AUDIO) < 0) {
            // Classic SDL 1.2 (the console build) fails here when it finds no
            // video device, where the compatibility library fails at the screen
            // below: the player reads the same line from both.
            char why[128];
            std::snprintf(why, sizeof why, "%s", SDL_GetError());
            SDL_Quit();
            if (SDL_Init(flags & ~(SDL_INIT_AUDIO | SDL_INIT_VIDEO)) < 0)
                failStart("cannot start SDL");
            SDL_SetError("no display (%s)", why);
            failStart("cannot open the 320x240 screen");
        }
    }
    chooseWindowScale();
    setWindowIcon();
    screen = openGameScreen();
    if (!screen)
        failStart("cannot open the 320x240 screen");
    // Without a display SDL quietly falls back to an invisible surface; a game
    // nobody can see would run forever, so that counts as no display at all.
    char driver[32] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "offscreen") == 0) {
        SDL_SetError("no display (set DISPLAY, or run on the console)");
        failStart("cannot open the 320x240 screen");
    }
    watchForLostDisplay();
    SDL_WM_SetCaption("DELVARON", "DELVARON");
    settleWindow();
    openJoysticks();
    TTF_Init();
    openAudio();
    watchForQuitRequests();
    seedGameRandom(static_cast<uint32_t>(std::time(nullptr)));
    frameStopwatch.start();
}

void endFrame()
{
    if (shellSeam.show)
        shellSeam.show();
    else
        showScreen(screen);
    // The sounds this frame started go to the device before the wait.
    pumpSound();
    if (!shellSeam.skipFrameWait) {
        while (frameStopwatch.elapsed() <= 32)
            clockDelay(1);
    }
    frameStopwatch.start();
    frameCounter += 1;
    if (shellSeam.atFrameEnd)
        shellSeam.atFrameEnd();
    pollButtons();
    // Between frames no save is ever half written; one that is due comes first.
    if (quitRequested() && (!shellSeam.keepBeforeQuitting || shellSeam.keepBeforeQuitting()))
        endGameNow();
}

void closeMediaLibraries(SdlAtClose sdl)
{
    Mix_CloseAudio();
    TTF_Quit();
    if (sdl == SdlAtClose::Quits)
        SDL_Quit();
}

void exitToSystemMenu()
{
    closeMediaLibraries(SdlAtClose::StaysUp);
    sync();
    releaseProgressLock(); // the menu program keeps this process's number
    if (chdir("/usr/gp2x") != 0) {
        // Not on the console: the menu program below is not there either.
    }
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
}
