// Two games on one player's progress: the second, started while the first
// runs, says so in one line and ends with status 1 before it opens a window,
// whether it is started in the same folder or in one whose "puzzles.dat" is a
// link to the first one's. Once the first game is gone, however it went, a
// game starts again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "emulator.h"
#include "game_folder.h"
#include "run_game.h"

namespace fs = std::filesystem;

namespace {

// The real game, left on its loading screen until it is killed.
pid_t startGame(const std::string& dir)
{
    // Made before the fork: the child only sets up its files and executes.
    const std::vector<std::string> argv = emulatedArgv({DELVARON_GAME_DIR "/delvaron"});
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull < 0 || chdir(dir.c_str()) != 0)
            _exit(120);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execv(args[0], args.data());
        _exit(121);
    }
    return child;
}

// Whether some process holds the lock on the folder.
bool folderLocked(const std::string& dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return locked;
}

std::string realPath(const std::string& path)
{
    char full[PATH_MAX];
    return realpath(path.c_str(), full) ? full : path;
}

// Kills the game when the test ends early.
struct Running {
    pid_t pid;
    ~Running() { stop(); }
    void stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
    }
};

} // namespace

TEST(SecondGame, IsTurnedAwayInOneLineWhileTheFirstRunsAndStartsOnceItIsGone)
{
    const GameFolder firstFolder, otherFolder;
    const std::string& dir = firstFolder.dir;
    const std::string& other = otherFolder.dir;
    fs::remove(other + "/puzzles.dat");
    fs::create_symlink(dir + "/puzzles.dat", other + "/puzzles.dat");
    const std::string before = readWhole(dir + "/puzzles.dat");

    Running first{startGame(dir)};
    ASSERT_GT(first.pid, 0);
    const time_t deadline = time(nullptr) + 30;
    while (!folderLocked(dir) && time(nullptr) < deadline)
        usleep(10000);
    ASSERT_TRUE(folderLocked(dir)) << "the first game never took its lock";

    const std::string refusal =
        "delvaron: another game is already running on the progress in " + realPath(dir) + "\n";
    for (const std::string& where : {dir, other}) {
        SCOPED_TRACE(where == dir ? "the same folder" : "a folder linked to it");
        const GameRun second = runIn(where, {DELVARON_GAME_DIR "/delvaron"}, 30);
        EXPECT_TRUE(second.exited && second.status == 1) << describe(second);
        EXPECT_EQ(second.err, refusal) << describe(second);
        const GameRun replay = runIn(where, {DELVARON_REPLAY, "-"}, 30);
        EXPECT_TRUE(replay.exited && replay.status == 1) << describe(replay);
        EXPECT_EQ(replay.err, refusal) << describe(replay);
    }

    // Killed where it stands: the system lets go of its lock.
    first.stop();
    writeWhole(dir + "/menu.txt", "release 9\nhold START\nrelease 2\n");
    const GameRun again = runIn(dir, {DELVARON_REPLAY, "menu.txt"}, 60);
    EXPECT_TRUE(again.exited && again.status == 0) << describe(again);
    EXPECT_TRUE(again.err.empty()) << describe(again);
    EXPECT_EQ(readWhole(dir + "/puzzles.dat"), before);
}
