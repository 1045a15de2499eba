/*
 * Reads the command line into windowOptions, settles where the game's data and progress lie, then
 * hands over to gameMain. With a data folder in the working directory nothing moves; otherwise the
 * process changes into the player's progress folder and dataFolder is pointed at the installed
 * share. Bad options or help end the run before any folder is looked for or made.
 */
#include "shell/entry/launcher.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/assets.h"
#include "shell/desktop_window.h"
#include "shell/entry/game_main.h"

#ifndef DELVARON_SHARE_FROM_BIN
// Relative to the folder of the executable, not the working directory: /usr/bin/delvaron leads to
// /usr/bin/../share/delvaron, which is /usr/share/delvaron. A build may define another path.
#define DELVARON_SHARE_FROM_BIN "../share/delvaron"
#endif

static const char usage[] =
    "usage: delvaron [--scale N] [--fullscreen | --window] [--help]\n"
    "  --scale N     show the 320x240 screen N times as large (default: the largest\n"
    "                whole scale that suits the desktop)\n"
    "  --fullscreen  start full screen\n"
    "  --window      start in a window (the default)\n"
    "  --help        show this and leave\n"
    "\n"
    "keys: arrows move; Space plays, draws and confirms (B); Backspace leaves the menu\n"
    "and takes a path back (Y); Escape or Return pauses and leaves the loading screen\n"
    "(START); X or Q quits; F11 or Alt+Return switches full screen.\n"
    "Run from a folder with data/ in it, the game uses that folder; installed, it\n"
    "keeps puzzles.dat in $XDG_DATA_HOME/delvaron (~/.local/share/delvaron).\n";

// Returns -1 to go on, or the exit status: 0 after the help, 2 with message filled. Options apply
// as they are read, so the later of --fullscreen and --window wins.
int readLaunchOptions(int argc, char** argv, std::string& message)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--fullscreen") {
            windowOptions.fullScreen = true;
        } else if (arg == "--window") {
            windowOptions.fullScreen = false;
        } else if (arg == "--scale") {
            const char* value = i + 1 < argc ? argv[++i] : "";
            char* end = nullptr;
            errno = 0;
            const long scale = std::strtol(value, &end, 10);
            // Refuses an empty value (also a --scale that comes last), trailing text as in "2x",
            // and numbers strtol cannot hold; the range check also keeps the cast to int exact.
            if (!*value || *end || errno || scale < 1 || scale > 16) {
                message = std::string("--scale needs a whole number from 1 to 16, not '") + value + "'";
                return 2;
            }
            windowOptions.scale = static_cast<int>(scale);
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
    // Without an absolute HOME the password database is asked, and the root folder is the last
    // resort.
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user && user->pw_dir ? user->pw_dir : "/";
    }
    return std::string(home) + "/.local/share/delvaron";
}

// mkdir -p, each new folder for the player alone.
static bool makeFolders(const std::string& path)
{
    // For /a/b this makes /a, then /a/b: the search starts past the leading slash, and when no
    // slash is left npos makes substr take the whole path.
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
    // Sets errno by hand because stat succeeded, and findGameFolders prints its text.
    return S_ISDIR(info.st_mode) || (errno = ENOTDIR, false);
}

// The installed share folder, found from where the executable itself lies, so
// an install under any prefix (or DESTDIR) finds its own data.
static std::string installedDataFolder(const std::string& executable)
{
    char resolved[PATH_MAX];
    // Follows symbolic links, so a link to the program elsewhere still leads to the share beside
    // the real file.
    if (!realpath(executable.c_str(), resolved))
        return "";
    std::string dir = resolved;
    dir = dir.substr(0, dir.rfind('/'));
    const std::string share = dir + "/" + DELVARON_SHARE_FROM_BIN;
    return realpath(share.c_str(), resolved) && isDirectory(resolved) ? std::string(resolved) : "";
}

bool findGameFolders(const std::string& executable)
{
    if (isDirectory("data"))
        return true;
    const std::string share = installedDataFolder(executable);
    if (share.empty())
        return true; // neither: the loading screen names the first missing file
    const std::string progress = progressFolder();
    if (!makeFolders(progress) || chdir(progress.c_str()) != 0) {
        std::fprintf(stderr, "delvaron: cannot make the progress folder %s: %s\n", progress.c_str(),
                     std::strerror(errno));
        return false;
    }
    // The share's path came from realpath and is absolute, so it still holds after the chdir.
    dataFolder = share;
    return true;
}

int launcherMain(int argc, char** argv)
{
    std::string message;
    const int status = readLaunchOptions(argc, argv, message);
    if (status >= 0) {
        // Help leaves the message empty, so nothing goes to standard error.
        if (!message.empty())
            std::fprintf(stderr, "delvaron: %s\n", message.c_str());
        return status;
    }
    if (!findGameFolders("/proc/self/exe"))
        return 1;
    return gameMain();
}
