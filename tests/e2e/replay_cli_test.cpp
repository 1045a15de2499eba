// The replay runner as a program: its exit status, its messages and its pictures.
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "emulator.h"
#include "game_folder.h"

namespace {

struct Outcome {
    // Stays -1 when the pipe cannot be opened, and is -1 again when a signal ended the program;
    // neither can pass for an exit status, which is 0 to 255.
    int status = -1;
    std::string output; // standard output and standard error together
};

// The arguments go to a shell as they stand, so a caller can redirect standard input with "<", and
// a path holding a space would be split.
Outcome runReplayProgram(const std::string& arguments)
{
    Outcome outcome;
    const std::string command = programCommand(DELVARON_REPLAY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char chunk[512];
    size_t n;
    // Read to the end of the output before pclose, which closes this end of the pipe: a program
    // still writing would lose the rest.
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        outcome.output.append(chunk, n);
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

void writeFile(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the whole text is in the file
    // before the program is started.
    std::ofstream(path) << text;
}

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
    // The shot stands before the bad fourth line: a runner that played lines as it read them would
    // leave first.png behind.
    writeFile(script, "# leave the loading screen\nshot first.png\nrelease 9\nhold START JUMP 2\n");

    const Outcome outcome = runReplayProgram("-C " + folder.dir + " -o " + folder.dir + " " + script);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "delvaron-replay: " + script + ":4: unknown button 'JUMP' (buttons: UP DOWN"
              " LEFT RIGHT UPLEFT UPRIGHT DOWNLEFT DOWNRIGHT A B X Y L R START SELECT VOLUP VOLDOWN CLICK)\n");
    EXPECT_FALSE(exists(folder.dir + "/first.png")) << "nothing may run";
    EXPECT_TRUE(folder.bytes() == before);
    std::remove(script.c_str());
}

TEST(ReplayProgram, ScriptRunsToItsEndAndSavesTheFramesAsked)
{
    GameFolder folder;
    const std::string script = folder.dir + "/menu.txt";
    writeFile(script, "shot loading.png\nrelease 9\nhold START\nrelease 2\nshot menu.png\n");
    const std::string loading = folder.dir + "/loading.png";
    const std::string menu = folder.dir + "/menu.png";

    const Outcome outcome = runReplayProgram("-C " + folder.dir + " -o " + folder.dir + " " + script);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    // The shots take no frame: 9 + 1 + 2 = 12 frames, counted from frame 2, end with frame 13.
    EXPECT_EQ(outcome.output, "the script ended after frame 13\n");
    for (const std::string& picture : {loading, menu}) {
        SDL_Surface* image = IMG_Load(picture.c_str());
        // An assertion that stops the test, because the size is read through this pointer next.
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
    // The release takes frames 2 to 10 and Y frame 11; the line named is the third, whose frames
    // would start at 12.
    EXPECT_EQ(outcome.output, "the game left after frame 11, at script line 3\n");
    std::remove(script.c_str());
}
