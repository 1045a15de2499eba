// delvaron-replay: plays the real game headless from a script of held buttons.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output.h"
#include "replay.h"
#include "shell/interrupted_calls.h"

static int usage(const char* message)
{
    if (message)
        std::fprintf(stderr, "delvaron-replay: %s\n", message);
    std::fprintf(stderr,
                 "usage: delvaron-replay [-C GAME_DIR] [-o SHOT_DIR] [-s SEED] [-j] SCRIPT\n"
                 "  -C GAME_DIR  run the game there (its data/ and puzzles.dat); default: here\n"
                 "  -o SHOT_DIR  where the script's screenshots go; default: here\n"
                 "  -s SEED      seed the backdrop choice, so that runs repeat exactly\n"
                 "  -j           take the buttons from the joystick, not the script, whose\n"
                 "               hold and release lines then only count the frames\n"
                 "  SCRIPT       the script file, or - for standard input (see docs/replay.md)\n");
    return 2;
}

// A script is a page of text; anything longer is a mistake (or /dev/zero).
static const size_t maxScriptBytes = 1u << 20;

// Reads at most one byte more than a script may have; false on a read error.
static bool readBounded(int fd, std::string& text)
{
    text.assign(maxScriptBytes + 1, '\0');
    size_t got = 0;
    int interrupted = 0;
    while (got < text.size()) {
        const ssize_t n = read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR && ++interrupted < interruptedTries)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return true;
}

// Reads the script, from standard input or from a regular file (opened
// without blocking, so a FIFO cannot hold the runner); false after one message.
static bool readScript(const char* path, bool fromStdin, std::string& text)
{
    const char* why = nullptr;
    int fd = 0;
    if (!fromStdin) {
        fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st;
        if (fd < 0)
            why = std::strerror(errno);
        else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            why = "not a regular file";
    }
    if (!why && !readBounded(fd, text))
        why = std::strerror(errno);
    if (fd > 0)
        close(fd);
    const char* name = fromStdin ? "<stdin>" : path;
    if (why) {
        std::fprintf(stderr, "delvaron-replay: cannot read the script %s: %s\n", name, why);
        return false;
    }
    if (text.size() > maxScriptBytes) {
        std::fprintf(stderr, "delvaron-replay: the script %s is larger than 1 MB\n", name);
        return false;
    }
    return true;
}

static int run(int argc, char** argv)
{
    // Before anything else touches SDL: no window, no sound card, and joystick
    // events in the console's numbering whatever pads the machine has. SDL's
    // disk driver, when asked for, stays: it writes the sound to a file instead.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const char* audio = std::getenv("SDL_AUDIODRIVER");
    if (!audio || std::strcmp(audio, "disk") != 0)
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
    // The screen at its own size: a window scaled to the dummy display would
    // make every flip (and every instruction count taken here) several times dearer.
    setenv("SDL12COMPAT_WINDOW_SCALING", "1", 1);

    ReplayOptions options;
    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool takesValue = !std::strcmp(arg, "-C") || !std::strcmp(arg, "-o") || !std::strcmp(arg, "-s");
        if (takesValue) {
            if (i + 1 >= argc)
                return usage((std::string(arg) + " needs a value").c_str());
            const char* value = argv[++i];
            if (!std::strcmp(arg, "-C")) {
                options.workDir = value;
            } else if (!std::strcmp(arg, "-o")) {
                options.shotDir = value;
            } else {
                char* end = nullptr;
                const unsigned long seed = std::strtoul(value, &end, 10);
                if (!*value || *end || seed > 0xffffffffUL)
                    return usage((std::string("the seed '") + value + "' is not a whole number").c_str());
                options.reseed = true;
                options.seed = static_cast<unsigned>(seed);
            }
        } else if (!std::strcmp(arg, "-j")) {
            options.buttonsFromJoystick = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return usage((std::string("unknown option ") + arg).c_str());
        } else if (scriptPath) {
            return usage("only one script at a time");
        } else {
            scriptPath = arg;
        }
    }
    if (!scriptPath)
        return usage("no script given");

    std::string text;
    const bool fromStdin = !std::strcmp(scriptPath, "-");
    if (!readScript(scriptPath, fromStdin, text))
        return 2;

    ReplayScript script;
    std::string error;
    if (!parseScript(text, fromStdin ? "<stdin>" : scriptPath, script, error)) {
        std::fprintf(stderr, "delvaron-replay: %s\n", error.c_str());
        return 2;
    }

    const ReplayResult result = runReplay(script, options);
    if (result.status != 0) {
        std::fprintf(stderr, "delvaron-replay: %s\n", result.error.c_str());
        return result.status;
    }
    if (result.gameLeft && result.nextLine)
        std::printf("the game left after frame %u, at script line %d\n", result.frames, result.nextLine);
    else if (result.gameLeft)
        std::printf("the game left after frame %u, at the end of the script\n", result.frames);
    else
        std::printf("the script ended after frame %u\n", result.frames);
    return 0;
}

int main(int argc, char** argv)
{
    return checkedOutput("delvaron-replay", run(argc, argv));
}
