// The desktop's launcher and window: the scale chosen for a desktop, the options,
// and where an installed game keeps the player's progress.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_report.h"
#include "shell/desktop_window.h"
#include "shell/entry/launcher.h"

namespace {

// Tests the parts of starting the game that need no window: the scale picked for a desktop, the
// command line, and the folder for progress. The option table goes through readOptions, which
// builds an argv, resets the global windowOptions and keeps printed text out of the test log. The
// last test stages an installed game on disk for each kind of unusable folder and does the lookup
// in a child process, because it changes the user, environment and working directory. The tests
// that alter windowOptions or the environment in this process put them back.
struct Desktop {
    int width, height, scale;
};

TEST(WindowScale, IsTheLargestWholeScaleThatLeavesRoomOnTheDesktop)
{
    // Room is left even where a larger scale would fit: 1366 by 768 expects 2, though 3 times 320
    // by 240 is only 960 by 720. Desktops too small for one picture still give 1.
    const Desktop desktops[] = {
        {1920, 1080, 3}, {1920, 1040, 3}, {3840, 2160, 6}, {3840, 2100, 6}, {2560, 1440, 4},
        {5120, 2880, 9}, {1366, 768, 2},  {1280, 1024, 3}, {1280, 720, 2},  {1024, 768, 2},
        {800, 600, 1},   {640, 480, 1},   {320, 240, 1},   {100, 100, 1},   {0, 0, 1},
        {1920, 200, 1},  {430, 2160, 1},  {427, 2160, 1},
    };
    for (const Desktop& d : desktops)
        EXPECT_EQ(windowScaleFor(d.width, d.height), d.scale) << d.width << "x" << d.height;
}

int readOptions(std::vector<std::string> words, std::string& message)
{
    words.insert(words.begin(), "delvaron");
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so they are taken after the insert, which may
    // move the strings, and stay good only until this function returns.
    for (std::string& w : words)
        argv.push_back(&w[0]);
    windowOptions = WindowOptions{};
    testing::internal::CaptureStdout();
    const int status = readLaunchOptions(static_cast<int>(argv.size()), argv.data(), message);
    testing::internal::GetCapturedStdout();
    return status;
}

// One command line and its outcome. Status 0 ends after the help and 2 is a refusal; scale and
// fullScreen are compared only when the status is -1.
struct Options {
    std::vector<std::string> words;
    int status; // -1: the game starts
    int scale;
    bool fullScreen;
};

TEST(LaunchOptions, SetTheWindowOrRefuseWithAReason)
{
    // The later of --window and --fullscreen wins. A scale must be a whole positive number with
    // nothing after it, and the twenty-digit one is too large even for 64 bits.
    const Options cases[] = {
        {{}, -1, 0, false},
        {{"--scale", "4"}, -1, 4, false},
        {{"--fullscreen"}, -1, 0, true},
        {{"--fullscreen", "--window"}, -1, 0, false},
        {{"--window", "--fullscreen", "--scale", "2"}, -1, 2, true},
        {{"--help"}, 0, 0, false},
        {{"--scale"}, 2, 0, false},
        {{"--scale", "0"}, 2, 0, false},
        {{"--scale", "3x"}, 2, 0, false},
        {{"--scale", "-2"}, 2, 0, false},
        {{"--scale", "99999999999999999999"}, 2, 0, false},
        {{"--fulscreen"}, 2, 0, false},
        {{"puzzles.dat"}, 2, 0, false},
    };
    for (const Options& c : cases) {
        std::string message;
        const int status = readOptions(c.words, message);
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        EXPECT_EQ(status, c.status) << line;
        // Holds both ways: a refusal must give a reason, and a start or a help request must leave
        // the message empty.
        EXPECT_EQ(status == 2, !message.empty()) << line << ": " << message;
        if (status < 0) {
            EXPECT_EQ(windowOptions.scale, c.scale) << line;
            EXPECT_EQ(windowOptions.fullScreen, c.fullScreen) << line;
        }
    }
    windowOptions = WindowOptions{};
}

TEST(LaunchOptions, HelpNamesEveryOptionAndTheKeys)
{
    std::vector<std::string> words = {"delvaron", "--help"};
    std::vector<char*> argv = {&words[0][0], &words[1][0]};
    std::string message;
    testing::internal::CaptureStdout();
    EXPECT_EQ(readLaunchOptions(2, argv.data(), message), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    for (const char* word : {"--scale N", "--fullscreen", "--window", "--help", "Escape", "F11", "Q"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(ProgressFolder, IsUnderAnAbsoluteXdgDataHomeElseUnderHome)
{
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. Afterwards the
    // saved pointers only tell whether the variable was set, so an unset one is unset again rather
    // than left empty.
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/player", 1);
    EXPECT_EQ(progressFolder(), "/data/player/delvaron");
    setenv("XDG_DATA_HOME", "relative/share", 1); // ignored, as a relative one must be
    EXPECT_EQ(progressFolder(), "/home/player/.local/share/delvaron");
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(progressFolder(), "/home/player/.local/share/delvaron");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(progressFolder(), "/home/player/.local/share/delvaron");

    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

} // namespace

namespace {

// An installed game (an executable in bin/, its data in share/delvaron/) whose
// progress folder cannot be made: the one line names the real reason.
struct UnusableFolder {
    const char* name;
    void (*prepare)(const std::string& root, const std::string& progress);
    bool asOrdinaryUser; // root enters every folder: staged as another user
    const char* reason; // the C library's words for the errno
};

const UnusableFolder unusableFolders[] = {
    {"a link loop", [](const std::string&, const std::string& p) { symlink(p.c_str(), p.c_str()); }, false,
     std::strerror(ELOOP)},
    {"a link to a folder that may not be entered",
     [](const std::string& root, const std::string& p) {
         // Mode 0700 shuts out everyone but the maker, so a child that has switched to another
         // user cannot follow the link through here.
         mkdir((root + "/locked").c_str(), 0700);
         mkdir((root + "/locked/inside").c_str(), 0700);
         symlink((root + "/locked/inside").c_str(), p.c_str());
     },
     true, std::strerror(EACCES)},
    {"a file", [](const std::string&, const std::string& p) { close(open(p.c_str(), O_CREAT | O_WRONLY, 0644)); },
     false, std::strerror(ENOTDIR)},
};

} // namespace

TEST(ProgressFolder, ThatCannotBeMadeIsNamedWithTheRealReason)
{
    for (const UnusableFolder& c : unusableFolders) {
        SCOPED_TRACE(c.name);
        std::string root = "/tmp/delvaron-launch-XXXXXX";
        ASSERT_NE(mkdtemp(&root[0]), nullptr);
        // mkdtemp makes the folder with mode 0700; without this the child running as user 65534
        // could not reach anything below it.
        chmod(root.c_str(), 0755);
        // Parents come before their children, since mkdir makes one level at a time. The delvaron
        // folder under /xdg is left out for prepare to spoil.
        for (const char* d : {"/bin", "/share", "/share/delvaron", "/xdg", "/here"})
            mkdir((root + d).c_str(), 0755);
        close(open((root + "/bin/delvaron").c_str(), O_CREAT | O_WRONLY, 0755));
        const std::string progress = root + "/xdg/delvaron";
        c.prepare(root, progress);

        const ChildReport child = reportFromChild([&](int fd) {
            dup2(fd, 2);
            // The group goes first: once the user is no longer root, setgid would be refused.
            // Status 3 keeps a failed staging apart from the 1 that stands for a failed lookup.
            if (c.asOrdinaryUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return 3;
            setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
            if (chdir((root + "/here").c_str()) != 0)
                return 3;
            return findGameFolders(root + "/bin/delvaron") ? 0 : 1;
        });
        EXPECT_EQ(child.status, 1) << child.written;
        EXPECT_EQ(child.written, "delvaron: cannot make the progress folder " + progress + ": " + c.reason + "\n");
        // Removes the links themselves and does not follow them, so the loop does no harm here.
        std::filesystem::remove_all(root);
    }
}
