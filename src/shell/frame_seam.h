#pragma once
// The one seam between the frame loop and the world outside it. The game runs
// with the defaults: SDL's clock, a real-time wait, nothing called at frame end.
// Tests and the replay runner switch off the wait (or bring their own clock)
// and get a call at every frame end, just before the buttons are polled, where
// they can push input events and look at the frame that was just shown.
#include <cstdint>

struct ShellSeam {
    bool skipFrameWait = false;
    void (*atFrameEnd)() = nullptr;
    uint32_t (*ticks)() = nullptr;      // null: SDL_GetTicks
    void (*delay)(uint32_t ms) = nullptr; // null: SDL_Delay
    // Called when a close or a quit signal ends the game, before it closes down;
    // the replay runner unwinds the game from here instead of ending the process.
    void (*atGameEnd)() = nullptr;
    // Asked at a frame end when a close or a quit signal is waiting: the game
    // answers false while a save is due (its next step writes it, and the game
    // ends a frame later), or keeps what it must (a solve whose verdict is
    // known, which the animations would otherwise have ended first) and
    // answers true. Null: nothing to keep, the game ends at once.
    bool (*keepBeforeQuitting)() = nullptr;
    // Called when the game must end inside a frame (its display went away):
    // keeps at once what a quit would keep, a due save included. Null: nothing.
    void (*keepNow)() = nullptr;
    // Shows the finished frame; null: showScreen(screen). The browser's page
    // hands the canvas only the pixels that changed.
    void (*show)() = nullptr;
};

extern ShellSeam shellSeam;

// The clock every frame is paced by.
uint32_t clockTicks();
void clockDelay(uint32_t ms);
