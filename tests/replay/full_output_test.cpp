// What the programs print must reach their reader: with standard output on a
// full device each says so in one line and ends with status 1, where it
// ended with 0 as though all had been written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "emulator.h"
#include "game_folder.h"
#include "run_game.h"

namespace {

struct Printed {
    int status = -1;
    std::string err;
};

// Runs `argv` in `dir` with standard output on /dev/full and the script on standard input.
Printed runOnFullDevice(const std::string& dir, const std::vector<std::string>& argv, const std::string& script)
{
    const std::string errPath = dir + "/stderr", inPath = dir + "/stdin";
    writeWhole(inPath, script);
    const std::vector<std::string> full = emulatedArgv(argv);
    std::vector<char*> args;
    for (const std::string& a : full)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        const int in = open(inPath.c_str(), O_RDONLY), out = open("/dev/full", O_WRONLY),
                  err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(120);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(args[0], args.data());
        _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Printed printed;
    printed.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    printed.err = readWhole(errPath);
    return printed;
}

} // namespace

TEST(FullOutput, EveryProgramThatPrintsSaysSoInOneLineAndEndsWith1)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    const GameFolder folder;
    struct Case {
        const char* program; // as it names itself
        std::vector<std::string> argv;
    };
    const Case cases[] = {
        {"delvaron", {DELVARON_GAME, "--version"}},
        {"delvaron", {DELVARON_GAME, "--help"}},
        {"puzzletool", {PUZZLETOOL, "show", folder.puzzleFile, "1"}},
        {"delvaron-replay", {DELVARON_REPLAY, "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv[0] + " " + c.argv[1]);
        const Printed printed = runOnFullDevice(folder.dir, c.argv, "release 2\n");
        EXPECT_EQ(printed.status, 1);
        EXPECT_EQ(printed.err, std::string(c.program) + ": cannot write to standard output: No space left on device\n");
    }
}
