// The game under a memory limit (`ulimit -v`), from one the loader cannot even
// start under to one that plays: it plays, or ends with status 1 and one
// "delvaron: ..." line; it is never ended by an abort or a crash.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "emulator.h"
#include "game_folder.h"
#include "run_game.h"

namespace {

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(LowMemory, AtEveryLimitTheGamePlaysOrEndsWithOneLine)
{
    if (sanitized() || !emulatorPrefix().empty())
        GTEST_SKIP() << "the sanitizers and an emulator reserve address space of their own";
    const GameFolder folder;
    const std::string& dir = folder.dir;
    writeWhole(dir + "/leave.txt", "release 9\nhold START\nrelease 2\nhold Y\n");
    int told = 0, played = 0;
    for (long megabytes = 20; megabytes <= 160; megabytes += 4) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        const GameRun run = runIn(dir, {DELVARON_REPLAY, "leave.txt"}, 30, megabytes << 20);
        ASSERT_TRUE(run.exited) << describe(run);
        if (run.status == 127) {
            // The loader could not map a library: nothing of the game has run yet.
            EXPECT_NE(run.err.find("error while loading shared libraries"), std::string::npos) << describe(run);
            continue;
        }
        std::vector<std::string> said;
        for (const std::string& line : linesOf(run.err))
            if (line != "no sound device: playing silently") // the sound card's own refusal
                said.push_back(line);
        if (run.status == 0) {
            played += 1;
            EXPECT_TRUE(said.empty()) << describe(run);
            continue;
        }
        EXPECT_EQ(run.status, 1) << describe(run);
        ASSERT_EQ(said.size(), 1u) << describe(run);
        EXPECT_EQ(said[0].rfind("delvaron: ", 0), 0u) << describe(run);
        told += said[0] == "delvaron: not enough memory to run the game";
    }
    EXPECT_GT(told, 0) << "no limit ran the game out of memory";
    EXPECT_GT(played, 0) << "no limit let the game play";
}
