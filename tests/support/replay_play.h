#pragma once
// A replay script played in a game folder by the replay runner, in this
// process, with the backdrops seeded the same every time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game_folder.h"
#include "play_script.h"
#include "replay.h"

constexpr unsigned testReplaySeed = 7;

// `name` names the script in a parse error; onFrame and progressFile are the
// runner's (see ReplayOptions; an empty progressFile plays the folder's own).
// Fails the current test when the script does not parse or the run does not
// end well.
ReplayResult playReplay(const GameFolder& folder, const PlayScript& script, const char* name,
                        const std::function<void(uint32_t)>& onFrame = {}, const std::string& progressFile = "");

// From the game's start: the loading screen left, puzzle 1 started, a path
// begun with B and RIGHT held for one frame, whose number it returns.
int startDrawing(PlayScript& s);

// From the game's start: the loading screen left, puzzle 1 started, `path`
// drawn from the top-left frame cell and committed, and 1500 frames for the
// tiles, the rows and the verdict; returns the frame of the commit.
int commitOnFirstPuzzle(PlayScript& s, const std::vector<GridPoint>& path);
