// Two games on one player's progress: the second, started while the first
// runs, says so in one line and ends with status 1 before it opens a window,
// whether it is started in the same folder or in one whose "puzzles.dat" is a
// link to the first one's. Once the first game is gone, however it went, a
// game starts again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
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

std::string firstLine(const std::string& path)
{
    const std::string text = readWhole(path);
    return text.substr(0, text.find('\n'));
}

// A process's start, in clock ticks after the boot: field 22 of its stat line.
std::string startOf(pid_t pid)
{
    const std::string stat = firstLine("/proc/./" + std::to_string(pid) + "/stat"); // as the game reads it
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22)
            return field;
    return "";
}

std::string bootId()
{
    return firstLine("/proc/sys/kernel/random/boot_id");
}

// What the lock file of the game in process `pid` holds.
std::string identityOf(pid_t pid)
{
    return std::to_string(pid) + " " + startOf(pid) + " " + bootId() + "\n";
}

std::string takeOverLine(const std::string& dir, pid_t gone)
{
    return "delvaron: taking over the lock file " + realPath(dir) + "/puzzles.dat.lock: the game that made it (process "
        + std::to_string(gone) + ") is no longer running\n";
}

// The entries named after the lock file: the lock, claims, new files.
std::vector<std::string> lockFilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("puzzles.dat.lock", 0) == 0)
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether a lock file names the game in process `pid` (gone by now, so its start is not read).
bool namesGame(const std::string& lock, pid_t pid)
{
    const std::string head = std::to_string(pid) + " ", tail = " " + bootId() + "\n";
    return lock.size() > head.size() + tail.size() && lock.compare(0, head.size(), head) == 0
        && lock.compare(lock.size() - tail.size(), tail.size(), tail) == 0;
}

// A process that is no game, kept alive until the test ends: a number in use.
struct Sleeper {
    pid_t pid = fork();
    Sleeper()
    {
        if (pid == 0) {
            alarm(60);
            pause();
            _exit(0);
        }
    }
    ~Sleeper()
    {
        kill(pid, SIGKILL);
        waitFor(pid);
    }
};

// A number that no process has any more.
pid_t deadNumber()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitFor(child);
    return child;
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
        EXPECT_EQ(readWhole(dir + "/puzzles.dat.lock"), identityOf(first.pid));

        const pid_t second = lockInChild(c, dir, err + "2", ready[1], false);
        EXPECT_EQ(waitFor(second), 1);
        EXPECT_EQ(readWhole(err + "2"),
                  "delvaron: another game is already running on the progress in " + realPath(dir) + "\n");

        // Killed: its number names no process now, and the next game takes over, saying so.
        const pid_t killed = first.pid;
        first.stop();
        const pid_t third = lockInChild(c, dir, err + "3", ready[1], false);
        EXPECT_EQ(waitFor(third), 0);
        EXPECT_EQ(readWhole(err + "3"), takeOverLine(dir, killed));
        // Readable again for the listing: the tester may be that ordinary user.
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        EXPECT_EQ(lockFilesIn(dir), std::vector<std::string>{"puzzles.dat.lock"}) << "only the lock: no claim, no new file";

        close(ready[0]);
        close(ready[1]);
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

namespace {

const NoFlockCase enolck = {"a file system without flock", false, true};

} // namespace

TEST(SecondGame, ALockFileKeepsTheNextGameOutOnlyWhileTheProcessThatMadeItRuns)
{
    if (startOf(getpid()).empty() || bootId().empty())
        GTEST_SKIP() << "no /proc here to tell one process from a later one of the same number";
    const Sleeper other; // alive, and not the game that made the lock
    const std::string otherStart = startOf(other.pid);
    const pid_t gone = deadNumber();
    struct Case {
        const char* name;
        std::string text;
        pid_t named;
        bool held;
        std::string claim = "", claimText = ""; // a claim file beside it: its name after "puzzles.dat.lock", its text
    };
    const Case cases[] = {
        {"its game, still running", identityOf(other.pid), other.pid, true},
        {"its number now given to another process", std::to_string(other.pid) + " 1 " + bootId() + "\n", other.pid,
         false},
        {"its game started before the last boot", std::to_string(other.pid) + " " + otherStart
                                                      + " 00000000-0000-0000-0000-000000000000\n",
         other.pid, false},
        {"its number given to no process", std::to_string(gone) + " " + otherStart + " " + bootId() + "\n", gone,
         false},
        // A game that died while taking over left its claim on the stale holder.
        {"its number given to no process, and the claim on it left by a game that died",
         std::to_string(gone) + " 1 " + bootId() + "\n", gone, false, "-" + std::to_string(gone) + "-1",
         std::to_string(gone) + " 2 " + bootId() + "\n"},
        {"its number given to no process, and a running game taking it over", std::to_string(gone) + " 1 " + bootId() + "\n",
         gone, true, "-" + std::to_string(gone) + "-1", identityOf(other.pid)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameFolder folder;
        const std::string& dir = folder.dir;
        const std::string err = dir + "-stderr";
        writeWhole(dir + "/puzzles.dat.lock", c.text);
        if (!c.claim.empty())
            writeWhole(dir + "/puzzles.dat.lock" + c.claim, c.claimText);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t game = lockInChild(enolck, dir, err, ready[1], false);
        EXPECT_EQ(waitFor(game), c.held ? 1 : 0);
        EXPECT_EQ(readWhole(err),
                  c.held ? "delvaron: another game is already running on the progress in " + realPath(dir) + "\n"
                         : takeOverLine(dir, c.named));
        // Taken over: the lock names the new game (ended by _exit, it stays).
        const std::string lock = readWhole(dir + "/puzzles.dat.lock");
        if (c.held)
            EXPECT_EQ(lock, c.text);
        else
            EXPECT_TRUE(namesGame(lock, game)) << lock;
        std::vector<std::string> left = {"puzzles.dat.lock"};
        if (c.held && !c.claim.empty())
            left.push_back("puzzles.dat.lock" + c.claim);
        EXPECT_EQ(lockFilesIn(dir), left);
        close(ready[0]);
        close(ready[1]);
        std::remove(err.c_str());
    }
}

namespace {

// The lock file's calls, one kind slowed by 300 ms in each game, so that the
// games meet between any two steps of a take-over.
enum Step { OpenStep, LinkStep, RenameStep, UnlinkStep };
Step slowedStep;

void slowIf(Step step)
{
    if (step == slowedStep)
        usleep(300000);
}
int slowOpen(const char* path, int flags, mode_t mode)
{
    slowIf(OpenStep);
    return open(path, flags, mode);
}
int slowLink(const char* from, const char* to)
{
    slowIf(LinkStep);
    return link(from, to);
}
int slowRename(const char* from, const char* to)
{
    slowIf(RenameStep);
    return std::rename(from, to);
}
int slowUnlink(const char* path)
{
    slowIf(UnlinkStep);
    return unlink(path);
}

// A game where flock fails, started `lateMs` after `go` closes; "t" on `ready`
// once it holds the lock, and then it stays, as a running game does.
pid_t raceInChild(const std::string& dir, const std::string& errPath, const int go[2], int ready, int lateMs)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    alarm(30);
    close(go[1]);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (err < 0)
        _exit(120);
    dup2(err, 2);
    progressFlock = refusedFlock;
    progressLockSeam = {slowOpen, slowLink, slowRename, slowUnlink};
    char c;
    (void)!read(go[0], &c, 1);
    usleep(static_cast<useconds_t>(lateMs) * 1000);
    lockProgressFolder(dir.c_str());
    (void)!write(ready, "t", 1);
    pause();
    _exit(0);
}

} // namespace

TEST(SecondGame, GamesThatFindTheSameStaleLockNeverBothGoOnWhicheverStepIsSlow)
{
    struct Slowed {
        const char* name;
        Step step;
    };
    const Slowed steps[] = {
        {"reading the lock", OpenStep},
        {"linking a new file into place", LinkStep},
        {"renaming over the stale lock", RenameStep},
        {"removing a file", UnlinkStep},
    };
    const pid_t gone = deadNumber();
    for (const Slowed& s : steps) {
        SCOPED_TRACE(s.name);
        slowedStep = s.step;
        const GameFolder folder;
        const std::string& dir = folder.dir;
        writeWhole(dir + "/puzzles.dat.lock", std::to_string(gone) + " 1 -\n");
        int go[2], ready[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(ready), 0);
        std::vector<pid_t> games;
        for (int n = 0; n < 3; ++n)
            games.push_back(raceInChild(dir, dir + "-stderr" + std::to_string(n), go, ready[1], n * 120));
        close(go[1]); // each a little after the one before, inside its slowed step
        // One takes the lock and stays; the other two are turned away and end.
        pollfd taken = {ready[0], POLLIN, 0};
        char t;
        ASSERT_EQ(poll(&taken, 1, 20000), 1) << "no game took the lock";
        ASSERT_EQ(read(ready[0], &t, 1), 1);
        int turnedAway = 0;
        for (int waited = 0; waited < 1500 && turnedAway < 2; ++waited) {
            for (pid_t& game : games) {
                int status = 0;
                if (game > 0 && waitpid(game, &status, WNOHANG) == game) {
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
                    turnedAway += 1;
                    game = -game; // gone
                }
            }
            usleep(10000);
        }
        EXPECT_EQ(turnedAway, 2) << "two games took the lock";
        pid_t holder = 0;
        for (pid_t game : games)
            if (game > 0)
                holder = game;
        EXPECT_NE(holder, 0) << "no game took the lock";
        EXPECT_TRUE(namesGame(readWhole(dir + "/puzzles.dat.lock"), holder));
        EXPECT_EQ(lockFilesIn(dir), std::vector<std::string>{"puzzles.dat.lock"});
        for (int n = 0; n < 3; ++n) {
            const std::string err = readWhole(dir + "-stderr" + std::to_string(n));
            EXPECT_TRUE(games[n] == holder ? err == takeOverLine(dir, gone)
                                           : err == "delvaron: another game is already running on the progress in "
                                                        + realPath(dir) + "\n")
                << err;
            std::remove((dir + "-stderr" + std::to_string(n)).c_str());
        }
        if (holder)
            Running{holder}.stop();
        close(go[0]);
        close(ready[0]);
        close(ready[1]);
    }
}
