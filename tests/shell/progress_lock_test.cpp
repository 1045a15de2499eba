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

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "emulator.h"
#include "game_folder.h"
#include "shell/progress_lock.h"
#include "run_game.h"

namespace fs = std::filesystem;

namespace {

// The real game, left on its loading screen until it is killed.
pid_t startGame(const std::string& dir)
{
    // Made before the fork: the child only sets up its files and executes.
    const std::vector<std::string> argv = emulatedArgv({dir + "/delvaron"});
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
    firstFolder.game(); // each runs its own game, which plays its own folder
    otherFolder.game();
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
        const GameRun second = runIn(where, {where + "/delvaron"}, 30);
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

namespace {

// Where flock is not to be had, the lock file guards: as an ordinary user in a
// folder that can be written but not read (mode 0300), and where the file
// system refuses flock itself (ENOLCK, through the seam).
struct NoFlockCase {
    const char* name;
    bool writeOnlyFolder;
    bool flockRefused;
};

const NoFlockCase noFlockCases[] = {
    {"a folder that can be written but not listed", true, false},
    {"a file system without flock", false, true},
};

int refusedFlock(int, int)
{
    errno = ENOLCK;
    return -1;
}

// One game's start in a child: the lock, then "ready" on `ready`, then it
// waits until killed, or ends at once (`stay` false). Its standard error goes
// to `errPath`.
pid_t lockInChild(const NoFlockCase& c, const std::string& dir, const std::string& errPath, int ready, bool stay)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    alarm(30);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (err < 0)
        _exit(120);
    dup2(err, 2);
    if (c.writeOnlyFolder && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(121);
    if (c.flockRefused)
        progressFlock = refusedFlock;
    lockProgressFolder(dir.c_str());
    (void)!write(ready, "r", 1);
    if (stay)
        pause();
    _exit(0); // through _exit: the lock file stays, as after a crash
}

int waitFor(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST(SecondGame, WithoutFlockALockFileTurnsTheSecondAwayAndIsTakenOverOnceTheFirstIsGone)
{
    for (const NoFlockCase& c : noFlockCases) {
        SCOPED_TRACE(c.name);
        const GameFolder folder;
        const std::string& dir = folder.dir;
        const std::string err = dir + "-stderr";
        if (c.writeOnlyFolder) {
            // Root reads any folder: the game runs as an ordinary user.
            ASSERT_TRUE(geteuid() != 0 || chown(dir.c_str(), 65534, 65534) == 0);
            ASSERT_EQ(chmod(dir.c_str(), 0300), 0);
        }
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        char r;

        Running first{lockInChild(c, dir, err + "1", ready[1], true)};
        ASSERT_EQ(read(ready[0], &r, 1), 1);
        EXPECT_EQ(readWhole(err + "1"), "");
        EXPECT_EQ(readWhole(dir + "/puzzles.dat.lock"), std::to_string(first.pid) + "\n");

        const pid_t second = lockInChild(c, dir, err + "2", ready[1], false);
        EXPECT_EQ(waitFor(second), 1);
        EXPECT_EQ(readWhole(err + "2"),
                  "delvaron: another game is already running on the progress in " + realPath(dir) + "\n");

        // Killed: its number names no process now, and the next game takes over.
        first.stop();
        const pid_t third = lockInChild(c, dir, err + "3", ready[1], false);
        EXPECT_EQ(waitFor(third), 0);
        EXPECT_EQ(readWhole(err + "3"), "");
        EXPECT_EQ(readWhole(dir + "/puzzles.dat.lock"), std::to_string(third) + "\n");

        close(ready[0]);
        close(ready[1]);
        chmod(dir.c_str(), 0755);
        for (const char* n : {"1", "2", "3"})
            std::remove((err + n).c_str());
    }
}

// Neither guard: one line, and the game plays on.
TEST(SecondGame, WhenNeitherGuardCanBeHadOneLineSaysSoAndTheGameGoesOn)
{
    const GameFolder folder;
    const std::string& dir = folder.dir;
    const std::string err = dir + "-stderr";
    ASSERT_TRUE(geteuid() != 0 || chown(dir.c_str(), 65534, 65534) == 0);
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0); // read-only for its owner: no lock file either
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const NoFlockCase readOnlyWithoutFlock = {"a read-only folder without flock", true, true};
    const pid_t game = lockInChild(readOnlyWithoutFlock, dir, err, ready[1], false);
    EXPECT_EQ(waitFor(game), 0);
    EXPECT_EQ(readWhole(err), "delvaron: cannot keep a second game off the progress in " + realPath(dir)
                                  + " (No locks available; the lock file: Permission denied); playing unguarded\n");
    close(ready[0]);
    close(ready[1]);
    chmod(dir.c_str(), 0755);
    std::remove(err.c_str());
}
