#include "shell/quit_request.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "shell/frame_seam.h"
#include "shell/system.h"

static volatile std::sig_atomic_t quitAsked = 0;

// A second signal before the game got to a frame end is someone who means it:
// it ends the process at once, as it would have without the game's handler.
// Saving writes a new file and renames it, so even that loses nothing written.
static void onQuitSignal(int signalNumber)
{
    if (quitAsked) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
    }
    quitAsked = 1;
}

void watchForQuitRequests()
{
    quitAsked = 0;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // a save being written carries on undisturbed
    sigaction(SIGTERM, &action, nullptr);
    // A SIGINT ignored from the start (a script's background job) is not meant
    // for this program: it stays ignored, as programs conventionally leave it.
    struct sigaction inherited {};
    if (sigaction(SIGINT, nullptr, &inherited) != 0 || inherited.sa_handler != SIG_IGN)
        sigaction(SIGINT, &action, nullptr);
}

void requestQuit()
{
    quitAsked = 1;
}

bool quitRequested()
{
    return quitAsked != 0;
}

void endGameNow()
{
    if (shellSeam.atGameEnd)
        shellSeam.atGameEnd();
    // SDL too: that gives a full-screen desktop its own mode back.
    closeMediaLibraries(SdlAtClose::Quits);
    sync();
    std::exit(0);
}
