/*
 * Plays a script in a game folder by parsing its text and handing the result to the replay runner,
 * and builds two common openings. The openings only extend a PlayScript, whose text playReplay
 * later parses.
 */
#include "replay_play.h"

#include <gtest/gtest.h>

#include <string>

#include "script.h"

ReplayResult playReplay(const GameFolder& folder, const PlayScript& script, const char* name,
                        const std::function<void(uint32_t)>& onFrame, const std::string& progressFile)
{
    ReplayScript parsed;
    std::string error;
    // The expectation records a parse failure without leaving the function, which still has to
    // return a ReplayResult, so the runner is called either way.
    EXPECT_TRUE(parseScript(script.text, name, parsed, error)) << error;
    ReplayOptions options;
    options.workDir = folder.dir;
    options.progressFile = progressFile;
    options.reseed = true;
    options.seed = testReplaySeed;
    options.onFrame = onFrame;
    const ReplayResult result = runReplay(parsed, options);
    EXPECT_EQ(result.status, 0) << result.error;
    return result;
}

int startDrawing(PlayScript& s)
{
    s.leaveLoadingScreen();
    s.release();
    s.startPuzzle();
    s.release();
    s.hold("B");
    s.release();
    return s.hold("RIGHT");
}

int commitOnFirstPuzzle(PlayScript& s, const std::vector<GridPoint>& path)
{
    s.leaveLoadingScreen();
    s.release();
    s.startPuzzle();
    GridPoint cursor{0, 0};
    const int commit = s.drawAndCommit(cursor, path);
    s.release(1500);
    return commit;
}
