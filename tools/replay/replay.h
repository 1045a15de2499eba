#pragma once
// Runs the real game (gameMain, with its loading screen, game flow and frame
// ends) headless and without frame waits, feeding it the buttons of a script
// through the shell's frame-end seam and saving screenshots where it says.
#include <cstdint>
#include <functional>
#include <string>

#include "script.h"

struct ReplayOptions {
    std::string workDir; // the game's working directory (data/, puzzles.dat); empty: the current one
    std::string progressFile; // the puzzle file played and saved, as `delvaron --set` names it; empty: puzzles.dat
    std::string shotDir; // where shot names are taken from; empty: the current directory
    bool reseed = false; // replace the game's time seed, so the backdrops repeat
    unsigned seed = 0;
    // The buttons come from SDL's joystick (on the console's SDL, its key device)
    // and not from the script, whose hold and release lines then only count frames.
    bool buttonsFromJoystick = false;
    // Called at the end of every frame, just after it was shown, with its number
    // (1 is the first loading-screen frame), before that frame's shots.
    std::function<void(uint32_t frame)> onFrame;
    // Called once a shot's file is open and checked, before its pixels are
    // written: the tests put a link in its place there.
    std::function<void(const std::string& path)> onShotOpened;
};

struct ReplayResult {
    int status = 0;        // 0 done; 1 a screenshot could not be written; 2 no such working directory
    std::string error;     // what went wrong, when status is not 0
    bool gameLeft = false; // the game ended on its own (Y in the menu, X) before the script did
    uint32_t frames = 0;   // frames shown
    int nextLine = 0;      // when the game left early: the script line being played, else 0
};

// Runs once; SDL's dummy drivers must already be chosen (see the runner's main).
ReplayResult runReplay(const ReplayScript& script, const ReplayOptions& options);
