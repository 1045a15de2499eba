// A screenshot is written through the descriptor its name was checked by: a
// link put in the name's place between the check and the write leads nowhere
// the shot goes, so nothing outside the shot folder is written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "game_folder.h"
#include "replay.h"
#include "run_game.h"

TEST(ReplayShots, ALinkSwappedInAfterTheCheckIsNotWrittenThrough)
{
    const GameFolder game, shots;
    const std::string victim = game.dir + "/victim.txt"; // outside the shot folder
    writeWhole(victim, "the player's own file\n");
    const std::string name = shots.dir + "/x.png";
    writeWhole(name, "an earlier shot");

    ReplayScript script;
    std::string error;
    ASSERT_TRUE(parseScript("release 2\nshot x.png\n", "swap", script, error)) << error;
    ReplayOptions options;
    options.workDir = game.dir;
    options.shotDir = shots.dir;
    bool swapped = false;
    options.onShotOpened = [&](const std::string& path) {
        const std::string link = path + ".link";
        swapped = symlink(victim.c_str(), link.c_str()) == 0 && std::rename(link.c_str(), path.c_str()) == 0;
    };
    const ReplayResult result = runReplay(script, options);
    ASSERT_TRUE(swapped) << "the test could not put the link in place";
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_TRUE(readWhole(victim) == "the player's own file\n") << "the shot was written through the link";
    struct stat st;
    ASSERT_EQ(lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays as it was put";
}
