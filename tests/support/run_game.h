#pragma once
// Runs the real game or the replay runner as a child process in a game folder
// (game_folder.h), on SDL's dummy drivers, and tells how it ended.
#include <string>
#include <vector>

struct GameRun {
    bool exited = false;   // ended by exit (not by a signal, not stopped as hung)
    int status = -1;       // its exit status when it exited
    int signal = 0;        // the signal that ended it, if one did
    bool hung = false;     // still running after the time limit, and killed
    std::string out;       // standard output
    std::string err;       // standard error
};

// Runs `argv` with `dir` as working directory; stopped after `seconds`; with
// `memoryLimit` bytes of address space when it is not 0 (as `ulimit -v` sets).
GameRun runIn(const std::string& dir, const std::vector<std::string>& argv, int seconds, long memoryLimit = 0);

// How a run ended, for failure messages.
std::string describe(const GameRun& run);

std::string readWhole(const std::string& path);
void writeWhole(const std::string& path, const std::string& bytes);
