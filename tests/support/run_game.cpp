/*
 * Forks a child that redirects its streams to files in the game folder and then becomes the
 * program, while the parent polls until it ends or time runs out. Output goes through files
 * instead of pipes, so a talkative child cannot block on a full pipe while nobody reads. The
 * parent reads them after the child has been reaped.
 */
#include "run_game.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "emulator.h"

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeWhole(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

GameRun runIn(const std::string& dir, const std::vector<std::string>& argv, int seconds, long memoryLimit)
{
    const std::string outPath = dir + "/.stdout";
    const std::string errPath = dir + "/.stderr";
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        // No window, no sound card; a sanitizer report must not pass for the
        // game's own exit status 1.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ASAN_OPTIONS", "exitcode=97:detect_leaks=1", 1);
        setenv("UBSAN_OPTIONS", "exitcode=97:print_stacktrace=1", 1);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both files are opened before chdir, so a relative dir still means the same place.
        // Statuses 120 to 122 mark a failed setup, limit or exec.
        if (out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(120);
        dup2(out, 1);
        dup2(err, 2);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        // args points into these strings, so full must live until execv.
        const std::vector<std::string> full = emulatedArgv(argv);
        std::vector<char*> args;
        for (const std::string& a : full)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // Set just before execv, which keeps it, so the limit covers the started program,
        // including an emulator in front of it.
        const rlimit limit = {static_cast<rlim_t>(memoryLimit), static_cast<rlim_t>(memoryLimit)};
        if (memoryLimit > 0 && setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(122);
        execv(args[0], args.data());
        _exit(121);
    }

    GameRun run;
    int status = 0;
    // The clock ticks in whole seconds and the test below is "greater than", so a limit of 5 kills
    // after 5 to 6 seconds, never sooner by this clock.
    const time_t deadline = time(nullptr) + seconds;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (time(nullptr) > deadline) {
            kill(child, SIGKILL);
            // This wait blocks until the killed child is reaped, so no zombie remains.
            waitpid(child, &status, 0);
            run.hung = true;
            break;
        }
        usleep(2000);
    }
    // A hung run reports neither exit nor signal, since the SIGKILL was sent from here.
    if (!run.hung && WIFEXITED(status)) {
        run.exited = true;
        run.status = WEXITSTATUS(status);
    } else if (!run.hung && WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.out = readWhole(outPath);
    run.err = readWhole(errPath);
    return run;
}

std::string describe(const GameRun& run)
{
    std::string how = run.hung ? "hung and was killed"
                    : run.exited ? "exited with status " + std::to_string(run.status)
                                 : "was ended by signal " + std::to_string(run.signal);
    return how + "\n--- stdout:\n" + run.out + "--- stderr:\n" + run.err;
}
