// The desktop's launcher: the options, the folders the game plays from, and
// where an installed game keeps the player's progress.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_report.h"
#include "play/puzzle_record.h"
#include "gfx/assets.h"
#include "shell/desktop_window.h"
#include "app/launcher.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string printed; // what the last readOptions printed

// Runs readLaunchOptions as if the words had been typed after the program's name. The words are
// taken by value because argv points into their own buffers, which have to stay put and writable
// during the call. windowOptions starts from its defaults each time, so no case inherits from the
// one before; launchSetFile is not reset here, and a test that sets it has to clear it.
int readOptions(std::vector<std::string> words, std::string& message)
{
    words.insert(words.begin(), "delvaron");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    windowOptions = WindowOptions{};
    testing::internal::CaptureStdout();
    const int status = readLaunchOptions(static_cast<int>(argv.size()), argv.data(), message);
    printed = testing::internal::GetCapturedStdout();
    return status;
}

// One row of the table: the words after the program's name and what must come of them. The scale
// and fullScreen values count only in rows where the game starts.
struct Options {
    std::vector<std::string> words;
    int status; // -1: the game starts
    int scale;
    bool fullScreen;
    const char* says = ""; // a part of the message
};

TEST(LaunchOptions, SetTheWindowOrRefuseWithAReason)
{
    // Where --fullscreen and --window both appear, the later one wins: the fourth row expects a
    // window, the fifth a full screen. 16 passes and 17 is refused, 1 being the lower end, so 0
    // and -2 fail too. The word after --scale is taken as its value even when it begins with a
    // dash, which is why the message quotes '-2'. The form with an equals sign does not reach for
    // the next word, so "--scale=" followed by "3" is refused.
    const Options cases[] = {
        {{}, -1, 0, false},
        {{"--scale", "4"}, -1, 4, false},
        {{"--fullscreen"}, -1, 0, true},
        {{"--fullscreen", "--window"}, -1, 0, false},
        {{"--window", "--fullscreen", "--scale", "2"}, -1, 2, true},
        {{"--scale=3"}, -1, 3, false},
        {{"--scale=16", "--fullscreen"}, -1, 16, true},
        {{"--help"}, 0, 0, false},
        {{"--version"}, 0, 0, false},
        {{"--scale"}, 2, 0, false, "--scale needs a number after it, a whole number from 1 to 16: --scale 3"},
        {{"--scale="}, 2, 0, false, "--scale needs a number after it"},
        {{"--scale", "0"}, 2, 0, false, "--scale needs a whole number from 1 to 16, not '0'"},
        {{"--scale", "3x"}, 2, 0, false, "not '3x'"},
        {{"--scale=17"}, 2, 0, false, "not '17'"},
        {{"--scale", "-2"}, 2, 0, false, "not '-2'"},
        {{"--scale", "99999999999999999999"}, 2, 0, false},
        {{"--scale=", "3"}, 2, 0, false},
        {{"--fulscreen"}, 2, 0, false, "unknown option --fulscreen (see delvaron --help)"},
        {{"puzzles.dat"}, 2, 0, false, "'puzzles.dat' is not an option: the game takes options only"},
        {{"--window", "extra"}, 2, 0, false, "'extra' is not an option"},
        {{"--set"}, 2, 0, false, "--set needs a puzzles.dat after it"},
        {{"--set="}, 2, 0, false, "--set needs a puzzles.dat after it"},
    };
    for (const Options& c : cases) {
        std::string message;
        const int status = readOptions(c.words, message);
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        EXPECT_EQ(status, c.status) << line;
        // A message has to come with status 2 and with no other: help and version end with 0 and
        // must leave it empty, as must a normal start.
        EXPECT_EQ(status == 2, !message.empty()) << line << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << line << ": " << message;
        if (status < 0) {
            EXPECT_EQ(windowOptions.scale, c.scale) << line;
            EXPECT_EQ(windowOptions.fullScreen, c.fullScreen) << line;
        }
    }
    windowOptions = WindowOptions{};
}

TEST(LaunchOptions, HelpNamesEveryOptionAndTheKeys)
{
    std::string message;
    EXPECT_EQ(readOptions({"--help"}, message), 0);
    const std::string help = printed;
    // Each piece is searched for on its own, so the help text may be reordered or laid out anew as
    // long as these words stay whole.
    for (const char* word : {"--scale N", "--scale=N", "--fullscreen", "--window", "--set FILE", "--version", "--help", "Escape",
                             "F11", "Leaving the game: X or Q on every screen after the loading screen"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    EXPECT_EQ(help.find("Backspace"), std::string::npos) << "Backspace is no key of the game's";
}

// A relative name is resolved while the options are read, because findGameFolders later changes
// the working directory and the name would then point elsewhere. Reading the options does not ask
// whether the file exists: both names are accepted though nothing here creates them. Judging the
// file is left to setFileProblem, tested in the second half.
TEST(LaunchOptions, SetNamesTheFilePlayedAsAnAbsolutePathAndOnlyAWholePuzzleFileIsTaken)
{
    std::string message;
    EXPECT_EQ(readOptions({"--set", "mine.dat"}, message), -1);
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(launchSetFile, std::string(here) + "/mine.dat");
    EXPECT_EQ(readOptions({"--set=/sets/a.dat", "--window"}, message), -1);
    EXPECT_EQ(launchSetFile, "/sets/a.dat");
    // readOptions does not reset this global, so it is cleared by hand before other tests run.
    launchSetFile.clear();

    const std::string folder = testing::TempDir() + "/delvaron-set-file";
    // The result is ignored on purpose of reuse: a folder left from an earlier run serves again,
    // and the streams below overwrite its files.
    mkdir(folder.c_str(), 0700);
    const std::string whole = folder + "/whole.dat";
    const std::string notes = folder + "/notes.txt";
    {
        // Each stream is a temporary that closes at the end of its statement, so the bytes are
        // written out before setFileProblem looks. The file holds nothing but zero bytes and still
        // passes below: its length counts here, not its puzzles.
        std::ofstream(whole, std::ios::binary) << std::string(puzzleFileSize, '\0');
        std::ofstream(notes) << "my notes\n";
    }
    EXPECT_EQ(setFileProblem(whole), "");
    EXPECT_NE(setFileProblem(notes).find("not a puzzles.dat of 216800 bytes"), std::string::npos);
    EXPECT_NE(setFileProblem(folder).find("not a puzzles.dat"), std::string::npos);
    EXPECT_NE(setFileProblem(folder + "/missing.dat").find("No such file"), std::string::npos);
    // Reads the refused file back to show that the check did not alter it.
    std::ifstream kept(notes);
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, "my notes");
}

TEST(LaunchOptions, VersionSaysTheGamesNameAndVersion)
{
    std::string message;
    EXPECT_EQ(readOptions({"--version"}, message), 0);
    // The macro is a string literal joined to its neighbours when compiled, so the expected line
    // follows the version being built.
    EXPECT_EQ(printed, "DELVARON " DELVARON_VERSION "\n");
}

TEST(ProgressFolder, IsUnderAnAbsoluteXdgDataHomeElseUnderHome)
{
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned. Afterwards the old pointers serve
    // only to tell a variable that was set from one that was not, so that the end of the test can
    // restore or unset it.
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

// Where the game plays from, by where its executable lies: a scratch tree with
// an installed layout, a game folder beside it, and a home folder that holds a
// data/ of its own, where a desktop's launcher starts the game.
struct Layout {
    const char* name;
    const char* executable;  // under the scratch tree
    const char* workingDir;  // expected afterwards, under the scratch tree
    // Null stands for the installed share folder, whose full path is known only once the scratch
    // tree exists.
    const char* dataFolder;  // expected; "data" relative to the working directory
};

TEST(GameFolders, AreTheExecutablesOwnElseTheInstalledOnesNeverTheStartingFolders)
{
    std::string pattern = tempFolderPattern("delvaron-folders");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The working directory is reported with links resolved, so the root must be too; otherwise
    // the comparison would fail wherever the temporary folder is reached through a link.
    const fs::path root = fs::canonical(pattern);
    const fs::path share = root / "usr/bin" / shareFolderFromBin();
    for (const fs::path& dir : {root / "usr/bin", share, root / "game/data", root / "home/data", root / "bare"})
        fs::create_directories(dir);
    for (const char* exe : {"usr/bin/delvaron", "game/delvaron", "bare/delvaron"})
        std::ofstream(root / exe) << "#!/bin/sh\n";
    fs::create_symlink(root / "game/delvaron", root / "home/delvaron-link");
    const std::string shared = fs::canonical(share).string();

    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    // Keeps the installed game's progress folder inside the scratch tree. home/xdg is not created
    // above, so findGameFolders has to make it as well as the delvaron folder in it.
    setenv("XDG_DATA_HOME", (root / "home/xdg").c_str(), 1);
    const fs::path startedIn = fs::current_path();

    const Layout layouts[] = {
        {"installed, started from a home folder holding data/", "usr/bin/delvaron", "home/xdg/delvaron", nullptr},
        {"a game folder, started from elsewhere", "game/delvaron", "game", "data"},
        {"a link to a game folder's executable", "home/delvaron-link", "game", "data"},
        {"neither: its own folder's data/ is named as missing", "bare/delvaron", "home", "bare/data"},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        // Each row starts in the folder with the tempting data/, since the row before may have
        // moved elsewhere. A search from the working directory would find that one and fail the
        // row.
        ASSERT_EQ(chdir((root / "home").c_str()), 0);
        dataFolder = "data";
        EXPECT_TRUE(findGameFolders((root / l.executable).string()));
        EXPECT_EQ(fs::current_path(), root / l.workingDir);
        // Three forms are expected: null means the shared folder's full path, "data" stays
        // relative to the new working directory, and "bare/data" gets the root put before it. In
        // that last row the call still returns true and the working directory stays at home,
        // although the data is missing.
        EXPECT_EQ(dataFolder, !l.dataFolder ? shared
                              : std::string(l.dataFolder) == "data" ? std::string("data")
                                                                    : (root / l.dataFolder).string());
    }

    dataFolder = "data";
    // Leaves the scratch tree before it is removed, so that later tests do not run in a deleted
    // folder.
    fs::current_path(startedIn);
    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
}

} // namespace

namespace {

// An installed game (an executable in bin/, its data in share/delvaron/) whose
// progress folder cannot be made: the one line names the real reason.
struct UnusableFolder {
    const char* name;
    // Puts the obstacle at the path where the progress folder would go.
    void (*prepare)(const std::string& root, const std::string& progress);
    bool asOrdinaryUser; // root enters every folder: staged as another user
    const char* reason; // the C library's words for the errno
};

// In all three rows the name is already taken, so a bare mkdir would report only that it exists.
// The expected words are instead the reason the path cannot be used as a folder: the link leads to
// itself, the way to its target is barred, or it is a plain file.
const UnusableFolder unusableFolders[] = {
    {"a link loop", [](const std::string&, const std::string& p) { EXPECT_EQ(symlink(p.c_str(), p.c_str()), 0); },
     false, std::strerror(ELOOP)},
    {"a link to a folder that may not be entered",
     [](const std::string& root, const std::string& p) {
         // Both folders are made while locked can still be entered; its mode is taken away last.
         mkdir((root + "/locked").c_str(), 0700);
         mkdir((root + "/locked/inside").c_str(), 0700);
         EXPECT_EQ(symlink((root + "/locked/inside").c_str(), p.c_str()), 0);
         // Mode 000: not even its owner may enter it (root may, and is made another user).
         chmod((root + "/locked").c_str(), 0);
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
        // mkdtemp gives the folder mode 0700, which would stop the ordinary user below at the root
        // instead of at the staged obstacle.
        chmod(root.c_str(), 0755);
        // The share folder where this build's layout puts it (the distribution's
        // /usr/games and /usr/share/games/delvaron as much as bin/ and share/delvaron/).
        for (const char* d : {"/bin", "/xdg", "/here"})
            mkdir((root + d).c_str(), 0755);
        std::filesystem::create_directories(root + "/bin/" + shareFolderFromBin());
        close(open((root + "/bin/delvaron").c_str(), O_CREAT | O_WRONLY, 0755));
        const std::string progress = root + "/xdg/delvaron";
        c.prepare(root, progress);

        // Done in a child because giving up root cannot be undone, and the redirected standard
        // error, the variable and the working directory would otherwise carry over into later
        // tests.
        const ChildReport child = reportFromChild([&](int fd) {
            dup2(fd, 2);
            // The group goes first: once the user is no longer root, changing it would be refused.
            // Status 3 marks a failure of the staging, apart from the 1 that a refused folder must
            // give.
            if (c.asOrdinaryUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return 3;
            setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
            if (chdir((root + "/here").c_str()) != 0)
                return 3;
            return findGameFolders(root + "/bin/delvaron") ? 0 : 1;
        });
        EXPECT_EQ(child.status, 1) << child.written;
        EXPECT_EQ(child.written, "delvaron: cannot make the progress folder " + progress + ": " + c.reason + "\n");
        // Opens the barred folder again so that remove_all can go into it; in the other cases
        // there is no such folder and the call just fails.
        chmod((root + "/locked").c_str(), 0700);
        std::filesystem::remove_all(root);
    }
}
