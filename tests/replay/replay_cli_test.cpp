// The replay runner as a program: its exit status, its messages and its pictures.
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "emulator.h"
#include "game_folder.h"

namespace {

// What one run of the replay program left behind. Each test writes a script into a fresh
// GameFolder, runs the program through runReplayProgram, and compares this exit status and text
// with exact expectations, then looks at the folder for files that should or should not be there.
// The status stays -1 when the pipe could not be opened or the command did not exit normally; no
// test expects that value, so such a run fails its status check.
struct Outcome {
    int status = -1;
    std::string output; // standard output and standard error together
};

// popen hands the command to a shell and `arguments` goes in unquoted, so the shell splits it at
// spaces and obeys redirections: "- < file" feeds a script to standard input.
Outcome runReplayProgram(const std::string& arguments)
{
    Outcome outcome;
    // Under a time limit: a runner that blocks on its script fails the test (status 124).
    const std::string command = "timeout 60 " + programCommand(DELVARON_REPLAY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char chunk[512];
    size_t n;
    // The pipe is drained to its end before pclose waits, otherwise a runner with much to say
    // could block on a full pipe. Appending by count keeps NUL bytes too.
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        outcome.output.append(chunk, n);
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

// The temporary stream is flushed and closed when the statement ends, so the file is complete
// before a runner starts. The string's full length is written, including any NUL in it.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// True when the path opens for reading. Links are followed, so a link to nothing counts as absent.
bool exists(const std::string& path)
{
    return std::ifstream(path).good();
}

} // namespace

TEST(ReplayProgram, BadScriptLineGivesOneMessageAndStatusTwoAndRunsNothing)
{
    GameFolder folder;
    const std::vector<unsigned char> before = folder.bytes();
    const std::string script = folder.dir + "/bad.txt";
    writeFile(script, "# leave the loading screen\nshot first.png\nrelease 9\nhold START JUMP 2\n");

    const Outcome outcome = runReplayProgram("-C " + folder.dir + " -o " + folder.dir + " " + script);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "delvaron-replay: " + script + ":4: unknown button 'JUMP' (buttons: UP DOWN"
              " LEFT RIGHT UPLEFT UPRIGHT DOWNLEFT DOWNRIGHT A B X Y L R START SELECT VOLUP VOLDOWN CLICK)\n");
    EXPECT_FALSE(exists(folder.dir + "/first.png")) << "nothing may run";
    EXPECT_TRUE(folder.bytes() == before);
    std::remove(script.c_str());
}

// The shots take no frames of their own: the same steps without them, in the tabs and CRLF test,
// also end after frame 13.
TEST(ReplayProgram, ScriptRunsToItsEndAndSavesTheFramesAsked)
{
    GameFolder folder;
    const std::string script = folder.dir + "/menu.txt";
    writeFile(script, "shot loading.png\nrelease 9\nhold START\nrelease 2\nshot menu.png\n");
    const std::string loading = folder.dir + "/loading.png";
    const std::string menu = folder.dir + "/menu.png";

    const Outcome outcome = runReplayProgram("-C " + folder.dir + " -o " + folder.dir + " " + script);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "the script ended after frame 13\n");
    for (const std::string& picture : {loading, menu}) {
        // Loading the picture proves it is a complete image, not just a file of that name.
        SDL_Surface* image = IMG_Load(picture.c_str());
        ASSERT_NE(image, nullptr) << picture;
        EXPECT_EQ(image->w, 320);
        EXPECT_EQ(image->h, 240);
        SDL_FreeSurface(image);
        std::remove(picture.c_str());
    }
    std::remove(script.c_str());
}

TEST(ReplayProgram, ReportsWhenTheGameLeavesBeforeTheScriptEnds)
{
    GameFolder folder;
    const std::string script = folder.dir + "/leave.txt";
    writeFile(script, "release 9\nhold Y\nrelease 50\n");
    const Outcome outcome = runReplayProgram("-C " + folder.dir + " - < " + script);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "the game left after frame 11, at script line 3\n");
    std::remove(script.c_str());
}

namespace {

// A script the runner must refuse with one message and status 2, running nothing.
struct RefusedScript {
    const char* name;
    // Sets the script up in `dir`; returns the runner's script argument.
    std::string (*prepare)(const std::string& dir);
    // The message after "delvaron-replay: ", with SCRIPT for the argument.
    const char* message;
};

// Exactly as long as the part of an unknown word that the message quotes before "...".
const std::string wordOf40 = "JUMPJUMPJUMPJUMPJUMPJUMPJUMPJUMPJUMPJUMP";

// Where a case needs a file, folder or FIFO, it is named "s" in the test's folder. The oversized
// file is 1048577 newlines, one byte past the limit. The NUL case gives its length, since a string
// built from the bare literal would stop at the NUL.
const RefusedScript refusedScripts[] = {
    {"a folder", [](const std::string& d) { mkdir((d + "/s").c_str(), 0755); return d + "/s"; },
     "cannot read the script SCRIPT: not a regular file"},
    {"a device without end", [](const std::string&) { return std::string("/dev/zero"); },
     "cannot read the script SCRIPT: not a regular file"},
    {"a FIFO nobody writes to", [](const std::string& d) { mkfifo((d + "/s").c_str(), 0644); return d + "/s"; },
     "cannot read the script SCRIPT: not a regular file"},
    {"a file over 1 MB",
     [](const std::string& d) { writeFile(d + "/s", std::string((1 << 20) + 1, '\n')); return d + "/s"; },
     "the script SCRIPT is larger than 1 MB"},
    {"standard input without end", [](const std::string&) { return std::string("- < /dev/zero"); },
     "the script SCRIPT is larger than 1 MB"},
    {"a NUL inside a line",
     [](const std::string& d) { writeFile(d + "/s", std::string("release 9\nhold B\0 2\n", 19)); return d + "/s"; },
     "SCRIPT:2: a control byte (0x00) in the line; a script is plain text"},
    {"a control byte in a comment",
     [](const std::string& d) { writeFile(d + "/s", "release 9 # ring\a\nhold START\n"); return d + "/s"; },
     "SCRIPT:1: a control byte (0x07) in the line; a script is plain text"},
    {"a word of 100 000 characters",
     [](const std::string& d) {
         std::string word;
         // 2500 rounds of 40 characters give exactly 100000.
         while (word.size() < 100000)
             word += wordOf40;
         writeFile(d + "/s", "release 9\nhold START " + word + "\n");
         return d + "/s";
     },
     "SCRIPT:2: unknown button 'JUMPJUMPJUMPJUMPJUMPJUMPJUMPJUMPJUMPJUMP...' (buttons: UP DOWN LEFT RIGHT"
     " UPLEFT UPRIGHT DOWNLEFT DOWNRIGHT A B X Y L R START SELECT VOLUP VOLDOWN CLICK)"},
};

} // namespace

TEST(ReplayProgram, RefusesAScriptThatIsNoPageOfTextWithOneMessageAndStatusTwo)
{
    for (const RefusedScript& c : refusedScripts) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        const std::vector<unsigned char> before = folder.bytes();
        const std::string argument = c.prepare(folder.dir);
        // An argument starting with "-" carries a shell redirection, and the runner calls that
        // script "<stdin>" in its messages; otherwise it names the path it was given.
        const std::string script = argument.compare(0, 1, "-") == 0 ? "<stdin>" : argument;
        std::string message = c.message;
        // Only the first SCRIPT in capitals is replaced, so each message in the table must contain
        // it: without it, replace would throw.
        message.replace(message.find("SCRIPT"), 6, script);

        const Outcome outcome = runReplayProgram("-C " + folder.dir + " " + argument);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.output, "delvaron-replay: " + message + "\n");
        EXPECT_TRUE(folder.bytes() == before);
        // Results are ignored because "s" may be a file, a FIFO, a folder, or never made, as for
        // /dev/zero.
        std::remove((folder.dir + "/s").c_str());
        rmdir((folder.dir + "/s").c_str());
    }
}

// A carriage return at the line end is accepted, unlike the control bytes refused above. The tab
// separates words as a space does.
TEST(ReplayProgram, TabsAndCrlfLineEndsAreOrdinaryText)
{
    GameFolder folder;
    const std::string script = folder.dir + "/crlf.txt";
    writeFile(script, "release\t9\r\nhold START\r\nrelease 2 # in the menu\r\n");
    const Outcome outcome = runReplayProgram("-C " + folder.dir + " " + script);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "the script ended after frame 13\n");
    std::remove(script.c_str());
}

namespace {

// Shot names that would land outside the shot folder, or write through what
// holds the name there: a script error with its line, status 2, nothing run.
struct ShotOutside {
    const char* name;
    // Also makes whatever the case needs on disk. `shots` is the folder given with -o, `outside` a
    // sibling of it.
    std::string (*shot)(const std::string& shots, const std::string& outside); // the name in the script
    // Only the start of the message after the line number, as the rest may hold paths that differ
    // from run to run.
    const char* says;
};

const ShotOutside shotsOutside[] = {
    {"up a folder", [](const std::string&, const std::string&) { return std::string("../x.png"); },
     "shot takes a plain file name, without a folder: '../x.png'"},
    {"an absolute name",
     [](const std::string&, const std::string& o) { return o + "/abs.png"; }, "shot takes a plain file name, without a folder"},
    {"into a folder", [](const std::string&, const std::string&) { return std::string("sub/x.png"); },
     "shot takes a plain file name, without a folder: 'sub/x.png'"},
    {"a link to a file elsewhere",
     [](const std::string& s, const std::string& o) {
         writeFile(o + "/kept.png", "the player's");
         // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
         // must return the name.
         EXPECT_EQ(symlink((o + "/kept.png").c_str(), (s + "/link.png").c_str()), 0);
         return std::string("link.png");
     },
     "the screenshot "},
    {"a link to nothing",
     [](const std::string& s, const std::string& o) {
         EXPECT_EQ(symlink((o + "/made.png").c_str(), (s + "/dangling.png").c_str()), 0);
         return std::string("dangling.png");
     },
     "the screenshot "},
};

} // namespace

TEST(ReplayProgram, AShotOutsideTheShotFolderIsAScriptErrorAndNothingRuns)
{
    for (const ShotOutside& c : shotsOutside) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        const std::string shots = folder.dir + "/shots";
        const std::string outside = folder.dir + "/outside";
        mkdir(shots.c_str(), 0755);
        mkdir(outside.c_str(), 0755);
        // The subfolder exists, so "sub/x.png" is refused for its form and not for a missing
        // folder.
        mkdir((shots + "/sub").c_str(), 0755);
        const std::string shot = c.shot(shots, outside);
        const std::string script = folder.dir + "/shots.txt";
        writeFile(script, "shot first.png\nrelease 9\nshot " + shot + "\n");

        const Outcome outcome = runReplayProgram("-C " + folder.dir + " -o " + shots + " " + script);
        EXPECT_EQ(outcome.status, 2) << outcome.output;
        EXPECT_EQ(outcome.output.rfind("delvaron-replay: " + script + ":3: " + c.says, 0), 0u) << outcome.output;
        // The prefix leaves the end of the output open, so counting newlines makes sure there was
        // just one message.
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
        EXPECT_FALSE(exists(shots + "/first.png")) << "nothing may run";
        // These are the places the refused names would reach: "../x.png" from the shot folder
        // lands in folder.dir, and the dangling link would create made.png.
        EXPECT_FALSE(exists(folder.dir + "/x.png"));
        EXPECT_FALSE(exists(outside + "/abs.png"));
        EXPECT_FALSE(exists(outside + "/made.png"));
        EXPECT_FALSE(exists(shots + "/sub/x.png"));
        // Only the case with a link to an existing file makes kept.png. Its text must be
        // unchanged, which shows nothing was written through the link.
        if (exists(outside + "/kept.png")) {
            std::ifstream kept(outside + "/kept.png");
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
                      "the player's");
        }
    }
}
