// The replay runner changes folder before its exit: the lock file it made in
// the game's folder is removed all the same. Flock fails in a folder that can
// be written but not read, so the lock file guards there. The runner's run
// and exit, in a process of its own: runReplay, then exit, as its main does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_folder.h"
#include "replay.h"
#include "run_game.h"

TEST(ReplayRunner, RemovesItsLockFileAtItsExitFromAnotherFolder)
{
    const GameFolder folder;
    const std::string& dir = folder.dir;
    const std::string err = dir + "-stderr";
    ASSERT_TRUE(geteuid() != 0 || chown(dir.c_str(), 65534, 65534) == 0);
    ASSERT_EQ(chmod(dir.c_str(), 0300), 0);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || chdir("/") != 0)
            _exit(120);
        dup2(fd, 2);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(121);
        ReplayScript script;
        std::string error;
        if (!parseScript("release 9\nhold START\nrelease 2\n", "menu", script, error))
            _exit(122);
        ReplayOptions options;
        options.workDir = dir;
        const ReplayResult result = runReplay(script, options);
        std::exit(result.status == 0 && !result.gameLeft ? 0 : 123);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << readWhole(err);
    EXPECT_EQ(readWhole(err), "");
    chmod(dir.c_str(), 0755);
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().rfind("puzzles.dat.lock", 0), 0u) << e.path() << " was left";
    std::remove(err.c_str());
}
