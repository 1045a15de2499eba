#include "app/launcher.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/puzzle_record.h"
#include "gfx/assets.h"
#include "shell/desktop_window.h"
#include "app/game_main.h"

#ifndef DELVARON_SHARE_FROM_BIN
#define DELVARON_SHARE_FROM_BIN "../share/delvaron"
#endif

#ifndef DELVARON_VERSION
#define DELVARON_VERSION "unknown"
#endif

static const char usage[] =
    "usage: delvaron [--scale N] [--fullscreen | --window] [--set FILE] [--version] [--help]\n"
    "  --scale N     show the 320x240 screen N times as large, 1 to 16, as far as\n"
    "                the desktop has room (also --scale=N; default: the largest\n"
    "                whole scale that leaves room on the desktop)\n"
    "  --fullscreen  start full screen\n"
    "  --window      start in a window (the default)\n"
    "  --set FILE    play the puzzles.dat FILE, a set of one's own (made by\n"
    "                puzzletool set or the designer), its progress kept in FILE\n"
    "  --version     show the version and leave\n"
    "  --help        show this and leave\n"
    "\n"
    "keys: arrows move; Space plays, draws a path and confirms (B); Y takes the\n"
    "path back; Escape or Return pauses (START); F11 or Alt+Return switches full\n"
    "screen. Once loaded, the loading screen ends with Space, Y, Escape or Return.\n"
    "Leaving the game: X or Q on every screen after the loading screen (while\n"
    "tiles turn or rows sweep, if held until they end), Y in the puzzle menu, or\n"
    "closing the window. Progress is saved after every solve.\n"
    "Run from its own folder, beside a data/ folder, the game keeps puzzles.dat\n"
    "there; installed, in $XDG_DATA_HOME/delvaron (~/.local/share/delvaron).\n";

std::string launchSetFile;

// Relative to the folder the game is started from, which it leaves before playing.
static std::string absolutePath(const std::string& path)
{
    if (path[0] == '/')
        return path;
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

std::string setFileProblem(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return path + ": " + std::strerror(errno);
    if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(puzzleFileSize))
        return path + ": not a puzzles.dat of " + std::to_string(puzzleFileSize) +
               " bytes (make one with puzzletool set or the designer)";
    if (access(path.c_str(), R_OK | W_OK) != 0)
        return path + ": " + std::strerror(errno);
    return "";
}

static const char scaleRange[] = "a whole number from 1 to 16";

// --scale's value, into windowOptions; false with the reason in `message`.
static bool readScale(const char* value, std::string& message)
{
    char* end = nullptr;
    errno = 0;
    const long scale = std::strtol(value, &end, 10);
    if (!*value || *end || errno || scale < 1 || scale > 16) {
        message = std::string("--scale needs ") + scaleRange + ", not '" + value + "'";
        return false;
    }
    windowOptions.scale = static_cast<int>(scale);
    return true;
}

int readLaunchOptions(int argc, char** argv, std::string& message)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("DELVARON " DELVARON_VERSION);
            return 0;
        } else if (arg == "--fullscreen") {
            windowOptions.fullScreen = true;
        } else if (arg == "--window") {
            windowOptions.fullScreen = false;
        } else if (arg == "--scale" || arg == "--scale=") {
            if (arg == "--scale=" || i + 1 >= argc) {
                message = std::string("--scale needs a number after it, ") + scaleRange
                          + ": --scale 3 or --scale=3";
                return 2;
            }
            if (!readScale(argv[++i], message))
                return 2;
        } else if (arg == "--set" || arg.compare(0, 6, "--set=") == 0) {
            const std::string file = arg == "--set" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(6);
            if (file.empty()) {
                message = "--set needs a puzzles.dat after it: --set FILE or --set=FILE";
                return 2;
            }
            launchSetFile = absolutePath(file);
        } else if (arg.compare(0, 8, "--scale=") == 0) {
            if (!readScale(argv[i] + 8, message))
                return 2;
        } else if (arg.empty() || arg[0] != '-') {
            message = "'" + arg + "' is not an option: the game takes options only (see delvaron --help)";
            return 2;
        } else {
            message = "unknown option " + arg + " (see delvaron --help)";
            return 2;
        }
    }
    return -1;
}

static bool isDirectory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string progressFolder()
{
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/delvaron";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user && user->pw_dir ? user->pw_dir : "/";
    }
    return std::string(home) + "/.local/share/delvaron";
}

// mkdir -p, each new folder for the player alone.
static bool makeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // The reason stat gives stays the reason told (a link loop, a folder that
    // may not be entered); only what is there and no folder is "Not a directory".
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) || (errno = ENOTDIR, false);
}

// The folder the executable itself lies in, links resolved; "" when unknown.
static std::string executableFolder(const std::string& executable)
{
    char resolved[PATH_MAX];
    if (!realpath(executable.c_str(), resolved))
        return "";
    const std::string path = resolved;
    return path.substr(0, path.rfind('/'));
}

const char* shareFolderFromBin()
{
    return DELVARON_SHARE_FROM_BIN;
}

// The installed share folder, found from where the executable itself lies, so
// an install under any prefix (or DESTDIR) finds its own data.
static std::string installedDataFolder(const std::string& bin)
{
    char resolved[PATH_MAX];
    const std::string share = bin + "/" + shareFolderFromBin();
    return realpath(share.c_str(), resolved) && isDirectory(resolved) ? std::string(resolved) : "";
}

bool findGameFolders(const std::string& executable)
{
    // A game folder is the executable's own (the console's and `make run`'s
    // layout, a handheld's package); a data/ wherever the game happens to be
    // started from, such as a home folder, is someone else's.
    const std::string bin = executableFolder(executable);
    if (bin.empty())
        return true; // nothing to go by: the loading screen names the first missing file
    if (isDirectory(bin + "/data")) {
        if (chdir(bin.c_str()) == 0)
            return true;
        std::fprintf(stderr, "delvaron: cannot enter the game folder %s: %s\n", bin.c_str(), std::strerror(errno));
        return false;
    }
    const std::string share = installedDataFolder(bin);
    if (share.empty()) {
        dataFolder = bin + "/data"; // neither: the loading screen names what is missing, and where
        return true;
    }
    const std::string progress = progressFolder();
    if (!makeFolders(progress) || chdir(progress.c_str()) != 0) {
        std::fprintf(stderr, "delvaron: cannot make the progress folder %s: %s\n", progress.c_str(),
                     std::strerror(errno));
        return false;
    }
    dataFolder = share;
    return true;
}

// --version and --help must reach their reader: a full disk is an error to say.
static int checkedOutput(int status)
{
    // Where a line-buffered stream met the error at an earlier line, the
    // flush has nothing left to write, and the reason is the errno that write left.
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout))
        return status;
    std::fprintf(stderr, "delvaron: cannot write to standard output: %s\n", std::strerror(error ? error : EIO));
    return status == 0 ? 1 : status;
}

int launcherMain(int argc, char** argv)
{
    std::string message;
    const int status = readLaunchOptions(argc, argv, message);
    if (status >= 0) {
        if (!message.empty())
            std::fprintf(stderr, "delvaron: %s\n", message.c_str());
        return checkedOutput(status);
    }
    if (!launchSetFile.empty()) {
        const std::string problem = setFileProblem(launchSetFile);
        if (!problem.empty()) {
            std::fprintf(stderr, "delvaron: --set %s\n", problem.c_str());
            return 1;
        }
    }
    if (!findGameFolders("/proc/self/exe"))
        return 1;
    return gameMain(launchSetFile.empty() ? nullptr : launchSetFile.c_str());
}
