#include "shell/system.h"

#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "gfx/memory_blit.h"
#include "shell/buttons.h"
#include "shell/game_random.h"
#include "shell/headless.h"

SDL_Surface* screen = nullptr;
SDL_Joystick* joystick = nullptr;
Stopwatch frameStopwatch;
uint32_t frameCounter = 0;

[[noreturn]] static void failStart(const char* what)
{
    std::fprintf(stderr, "delvaron: %s: %s\n", what, SDL_GetError());
    std::exit(1);
}

void initSystem()
{
    const Uint32 flags = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
    if (SDL_Init(flags) < 0) {
        // A machine without a sound card still plays, silently.
        SDL_Quit();
        if (SDL_Init(flags & ~SDL_INIT_AUDIO) < 0)
            failStart("cannot start SDL");
    }
    screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen)
        failStart("cannot open the 320x240 screen");
    // Without a display SDL quietly falls back to an invisible surface; a game
    // nobody can see would run forever, so that counts as no display at all.
    char driver[32] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "offscreen") == 0) {
        SDL_SetError("no display (set DISPLAY, or run on the console)");
        failStart("cannot open the 320x240 screen");
    }
    SDL_WM_SetCaption("DELVARON", "DELVARON");
    SDL_ShowCursor(SDL_DISABLE);
    joystick = SDL_JoystickOpen(0);
    TTF_Init();
    Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128);
    seedGameRandom(static_cast<uint32_t>(std::time(nullptr)));
    frameStopwatch.start();
}

void endFrame()
{
    showScreen(screen);
    if (!shellSeam.skipFrameWait) {
        while (frameStopwatch.elapsed() <= 32)
            clockDelay(1);
    }
    frameStopwatch.start();
    frameCounter += 1;
    if (shellSeam.atFrameEnd)
        shellSeam.atFrameEnd();
    pollButtons();
}

void exitToSystemMenu()
{
    Mix_CloseAudio();
    TTF_Quit();
    sync();
    if (chdir("/usr/gp2x") != 0) {
        // Not on the console: the menu program below is not there either.
    }
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(nullptr));
}
