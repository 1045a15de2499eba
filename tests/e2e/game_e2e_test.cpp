// The whole game, played through the replay runner on the real art and the
// shipped puzzles: from the loading screen through the menu, a puzzle and back,
// what lands in "puzzles.dat", and every way out of the game.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "collection/collection.h"
#include "game_folder.h"
#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "play_script.h"
#include "replay.h"
#include "replay_play.h"
#include "screen_probe.h"
#include "shortest_path.h"
#include "test_screen.h"

namespace {

const char* const menuTitle = "DELVARON TROV-VERSION (ALPHA)";

// With DELVARON_E2E_EXPORT naming a folder, every script played here is also
// written there, a picture taken after each of its commands, beside the
// "puzzles.dat" it starts from: another build's replay runner plays them again
// (platform/arm/same_pixels.sh). The test itself plays the script unchanged.
void exportScript(const GameFolder& folder, const PlayScript& script)
{
    const char* root = std::getenv("DELVARON_E2E_EXPORT");
    if (!root || !*root)
        return;
    static int played = 0;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" + std::to_string(++played);
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string dir = std::string(root) + "/" + name;
    ASSERT_TRUE(std::filesystem::create_directories(dir)) << dir;
    std::istringstream lines(script.text);
    std::ofstream out(dir + "/script.txt");
    int command = 0;
    for (std::string line; std::getline(lines, line);) {
        out << line << "\n";
        const std::string words = line.substr(0, line.find('#'));
        if (words.find_first_not_of(" \t") != std::string::npos && words.find("shot") == std::string::npos)
            out << "shot " << std::setw(5) << std::setfill('0') << ++command << ".png\n";
    }
    std::ofstream(dir + "/seed") << testReplaySeed << "\n";
    if (std::filesystem::exists(folder.puzzleFile))
        std::filesystem::copy_file(folder.puzzleFile, dir + "/puzzles.dat");
}

ReplayResult play(const GameFolder& folder, const PlayScript& script,
                  const std::function<void(uint32_t)>& onFrame = {})
{
    exportScript(folder, script);
    return playReplay(folder, script, "e2e", onFrame);
}

bool menuShown()
{
    return textShown(font1, 150, 7, TextAlign::Centre, menuTitle);
}

bool wellDoneShown()
{
    return textShown(font1, 160, 115, TextAlign::Centre, "WELL DONE!")
        && textShown(font1, 160, 125, TextAlign::Centre, "-SAVING-");
}

// Entry 0 of backdropImages is on the canvas, under the bottom bar the menu
// adds: drawing it there once more changes nothing above that bar.
bool canvasHoldsMenuBackdrop()
{
    SDL_Surface* copy = SDL_ConvertSurface(canvas, canvas->format, SDL_SWSURFACE);
    blitCentered(backdropImages[0], copy, 160, 120);
    const int rows = 233 - menuBar2Image->h / 2;
    bool same = true;
    SDL_LockSurface(canvas);
    for (int y = 0; y < rows && same; ++y) {
        const Uint8* a = static_cast<const Uint8*>(canvas->pixels) + y * canvas->pitch;
        const Uint8* b = static_cast<const Uint8*>(copy->pixels) + y * copy->pitch;
        same = std::memcmp(a, b, static_cast<size_t>(canvas->w) * canvas->format->BytesPerPixel) == 0;
    }
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(copy);
    return same;
}

// The standing carousel on index s: its neighbours' numbers s and s + 2 beside the middle.
bool selectedShown(int s)
{
    return textShown(font2, 120, 70, TextAlign::Centre, std::to_string(s).c_str())
        && textShown(font2, 200, 70, TextAlign::Centre, std::to_string(s + 2).c_str());
}

struct FrameView {
    bool menu = false;
    bool wellDone = false;
    bool medal = false; // the better medal beside the middle puzzle's preview
    bool notSaved = false; // the menu's banner after a failed save
    FileIdentity file;
};

// Looks at every frame of a run.
struct Watcher {
    const GameFolder& folder;
    std::map<uint32_t, FrameView> frames;
    std::function<void(uint32_t)> also;

    std::function<void(uint32_t)> observer()
    {
        return [this](uint32_t n) {
            FrameView& v = frames[n];
            v.menu = menuShown();
            v.wellDone = wellDoneShown();
            v.medal = v.menu && imageShown(menuMedal2Image, 200, 132);
            v.notSaved = textShown(font2, 160, 100, TextAlign::Centre, "PROGRESS NOT SAVED!");
            v.file = identityOf(folder.puzzleFile);
            if (also)
                also(n);
        };
    }
    std::vector<uint32_t> wellDoneFrames() const
    {
        std::vector<uint32_t> found;
        for (const auto& [n, v] : frames) {
            if (v.wellDone)
                found.push_back(n);
        }
        return found;
    }
};

} // namespace

TEST(GameEndToEnd, SolvingPuzzleOneSavesItsStepsAndTheMenuShowsTheMedal)
{
    GameFolder folder;
    const std::vector<unsigned char> before = folder.bytes();
    ASSERT_EQ(before.size(), puzzleFileSize);
    const FileIdentity original = identityOf(folder.puzzleFile);
    const PuzzleRecord puzzle = folder.record(0);
    ASSERT_EQ(puzzle.solved, 0);
    const std::vector<GridPoint> path = shortestPath(puzzle);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(static_cast<int>(path.size()), puzzle.record) << "the shipped record is the proven par";

    PlayScript script;
    const int firstMenu = script.leaveLoadingScreen();
    script.release();
    script.startPuzzle();
    GridPoint cursor{0, 0};
    const int commit = script.drawAndCommit(cursor, path);
    script.release(1500);

    Watcher watch{folder, {}, {}};
    bool pressStart9 = true, pressStart10 = false, firstMenuBackdrop = false;
    watch.also = [&](uint32_t n) {
        if (n == 9)
            pressStart9 = textShown(font2, 160, 225, TextAlign::Centre, "PRESS START");
        if (n == 10)
            pressStart10 = textShown(font2, 160, 225, TextAlign::Centre, "PRESS START");
        if (static_cast<int>(n) == firstMenu)
            firstMenuBackdrop = canvasHoldsMenuBackdrop();
    };
    const ReplayResult result = play(folder, script, watch.observer());
    EXPECT_FALSE(result.gameLeft);

    // The loading screen's ten frames, the last with "PRESS START", then the menu.
    EXPECT_FALSE(pressStart9);
    EXPECT_TRUE(pressStart10);
    EXPECT_FALSE(watch.frames[firstMenu - 1].menu);
    EXPECT_TRUE(watch.frames[firstMenu].menu);
    EXPECT_FALSE(watch.frames[firstMenu].medal);
    EXPECT_TRUE(firstMenuBackdrop) << "main puts the menu backdrop onto the canvas before the first frame";

    // The colour change (15 or 16 frames) and one sweep per inner row run as
    // frames of their own, then the frame the main loop ends, then "WELL DONE!".
    const std::vector<uint32_t> wellDone = watch.wellDoneFrames();
    ASSERT_EQ(wellDone.size(), 1u);
    const int w = static_cast<int>(wellDone[0]);
    const int sweeps = (recordHeight(puzzle) - 2) * 4 * (recordWidth(puzzle) - 1);
    const int flip = w - commit - 2 - sweeps;
    EXPECT_TRUE(flip == 15 || flip == 16) << "colour change of " << flip << " frames";

    // Saved in the frame after "WELL DONE!", the menu with the medal one frame later.
    EXPECT_EQ(watch.frames[w].file, original);
    EXPECT_NE(watch.frames[w + 1].file, original);
    EXPECT_FALSE(watch.frames[w + 1].menu);
    EXPECT_TRUE(watch.frames[w + 2].menu);
    EXPECT_TRUE(watch.frames[w + 2].medal);
    EXPECT_FALSE(watch.frames[w + 2].notSaved);

    std::vector<unsigned char> expected = before;
    PuzzleRecord solved = puzzle;
    solved.solved = 1;
    solved.score = static_cast<int32_t>(path.size());
    std::memcpy(expected.data(), &solved, sizeof solved);
    EXPECT_TRUE(folder.bytes() == expected) << "only solved and score of puzzle 1 change";
}

// A set of one's own (delvaron --set FILE): its puzzle 1 is played and the
// solve saved into FILE, beside which nothing else is written; the game
// folder's own puzzles.dat stays as it was.
TEST(GameEndToEnd, ASetOfOnesOwnIsPlayedAndSavedInItsOwnFile)
{
    GameFolder folder;
    const std::vector<unsigned char> progress = folder.bytes();
    const FileIdentity original = identityOf(folder.puzzleFile);
    std::vector<unsigned char> set = progress;
    PuzzleRecord mine = folder.record(4); // another board as puzzle 1, its par the record
    std::memcpy(set.data(), &mine, sizeof mine);
    const std::string sets = folder.dir + "/sets";
    ASSERT_EQ(mkdir(sets.c_str(), 0700), 0);
    const std::string file = sets + "/mine.dat";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(set.data()),
                                                static_cast<std::streamsize>(set.size()));
    const std::vector<GridPoint> path = shortestPath(mine);
    ASSERT_EQ(static_cast<int>(path.size()), mine.record);

    PlayScript script;
    commitOnFirstPuzzle(script, path);
    const ReplayResult result = playReplay(folder, script, "set", {}, file);
    ASSERT_EQ(result.status, 0) << result.error;

    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mine.solved = 1;
    mine.score = mine.record;
    std::memcpy(set.data(), &mine, sizeof mine);
    EXPECT_TRUE(saved == set) << "only solved and score of the set's puzzle 1 change";
    EXPECT_TRUE(folder.bytes() == progress);
    EXPECT_EQ(identityOf(folder.puzzleFile), original) << "the game folder's own progress is not written";
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(sets))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"mine.dat"}) << "no leftover beside the set";
}

// The verdict is on the display: the solve is saved before the game ends.
TEST(GameEndToEnd, XHeldAsThePuzzleIsSolvedSavesItThenLeaves)
{
    GameFolder folder;
    std::vector<unsigned char> expected = folder.bytes();
    const FileIdentity original = identityOf(folder.puzzleFile);
    const PuzzleRecord puzzle = folder.record(0);
    const std::vector<GridPoint> path = shortestPath(puzzle);
    PlayScript script;
    commitOnFirstPuzzle(script, path);

    Watcher watch{folder, {}, {}};
    watch.also = [&](uint32_t n) {
        if (watch.frames[n].wellDone)
            pushButton(14, true); // X, held as that frame ends
    };
    const ReplayResult result = play(folder, script, watch.observer());
    const std::vector<uint32_t> wellDone = watch.wellDoneFrames();
    ASSERT_EQ(wellDone.size(), 1u);
    EXPECT_TRUE(result.gameLeft);
    EXPECT_EQ(result.frames, wellDone[0]);
    EXPECT_EQ(watch.frames[wellDone[0]].file, original) << "saved after that frame, as the game ends";
    PuzzleRecord solved = puzzle;
    solved.solved = 1;
    solved.score = static_cast<int32_t>(path.size());
    std::memcpy(expected.data(), &solved, sizeof solved);
    EXPECT_TRUE(folder.bytes() == expected);
}

TEST(GameEndToEnd, GivingUpFromTheFailureDialogWritesNothing)
{
    GameFolder folder;
    const std::vector<unsigned char> before = folder.bytes();
    const FileIdentity original = identityOf(folder.puzzleFile);
    ASSERT_GT(folder.record(0).record, 1) << "a one-cell path must not solve puzzle 1";

    PlayScript script;
    script.leaveLoadingScreen();
    script.release();
    script.startPuzzle();
    GridPoint cursor{0, 0};
    script.drawAndCommit(cursor, {{0, 0}}); // one frame cell: nothing changes colour
    const int waiting = script.release(1500);
    script.hold("DOWN");
    const int giveUp = script.hold("DOWN B");
    script.release(5);

    bool dialog = false;
    Watcher watch{folder, {}, {}};
    watch.also = [&](uint32_t n) {
        if (static_cast<int>(n) == giveUp - 2)
            dialog = textShown(font2, 160, 115, TextAlign::Centre, "RETRY")
                && textShown(font1, 160, 125, TextAlign::Centre, "GIVE UP");
    };
    const ReplayResult result = play(folder, script, watch.observer());
    EXPECT_FALSE(result.gameLeft);
    EXPECT_TRUE(dialog);
    EXPECT_FALSE(watch.frames[waiting + 1000].menu);
    EXPECT_FALSE(watch.frames[giveUp + 1].menu);
    EXPECT_TRUE(watch.frames[giveUp + 2].menu);
    EXPECT_FALSE(watch.frames[giveUp + 2].medal);
    EXPECT_TRUE(watch.wellDoneFrames().empty());
    EXPECT_EQ(identityOf(folder.puzzleFile), original);
    EXPECT_TRUE(folder.bytes() == before);
}

TEST(GameEndToEnd, QuittingFromThePauseDialogWritesNothing)
{
    GameFolder folder;
    const std::vector<unsigned char> before = folder.bytes();
    const FileIdentity original = identityOf(folder.puzzleFile);

    PlayScript script;
    script.leaveLoadingScreen();
    script.release();
    script.startPuzzle();
    script.release();
    script.hold("RIGHT"); // a path of two cells under way
    script.release();
    script.hold("B");
    script.release();
    script.hold("DOWN");
    script.release();
    const int pause = script.hold("START");
    script.release();
    script.hold("DOWN");
    const int quit = script.hold("DOWN B");
    script.release(5);

    bool dialog = false;
    Watcher watch{folder, {}, {}};
    watch.also = [&](uint32_t n) {
        if (static_cast<int>(n) == pause + 1)
            dialog = textShown(font2, 160, 115, TextAlign::Centre, "CONTINUE PUZZLE")
                && textShown(font1, 160, 125, TextAlign::Centre, "QUIT TO MENU");
    };
    const ReplayResult result = play(folder, script, watch.observer());
    EXPECT_FALSE(result.gameLeft);
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(watch.frames[quit + 2].menu);
    EXPECT_EQ(identityOf(folder.puzzleFile), original);
    EXPECT_TRUE(folder.bytes() == before);
}

TEST(GameEndToEnd, RepeatedSolveKeepsTheCountAndANewSolveRaisesIt)
{
    GameFolder folder;
    std::vector<std::vector<GridPoint>> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(shortestPath(folder.record(i)));

    PlayScript script;
    script.leaveLoadingScreen();
    script.release();
    auto solve = [&](int i) {
        script.startPuzzle();
        GridPoint cursor{0, 0};
        script.drawAndCommit(cursor, paths[i]);
        script.release(1500);
    };
    auto pressRight = [&] {
        script.hold("RIGHT");
        return script.release(60) + 59; // the carousel has come to rest by then
    };
    solve(0);
    solve(0);      // already solved: the count stays 1
    pressRight();  // to puzzle 2
    solve(1);      // the count is 2
    const int atGate = pressRight();     // to puzzle 3, a gate that needs 3 solved
    const int gateClosed = pressRight(); // still there
    solve(2);
    const int gateOpen = pressRight();   // the count is 3: on to puzzle 4

    std::map<int, bool> shows;
    Watcher watch{folder, {}, {}};
    watch.also = [&](uint32_t n) {
        const int f = static_cast<int>(n);
        if (f == atGate || f == gateClosed)
            shows[f] = selectedShown(2);
        if (f == gateOpen)
            shows[f] = selectedShown(3);
    };
    const ReplayResult result = play(folder, script, watch.observer());
    EXPECT_FALSE(result.gameLeft);
    EXPECT_EQ(watch.wellDoneFrames().size(), 4u);
    EXPECT_TRUE(shows[atGate]);
    EXPECT_TRUE(shows[gateClosed]) << "a repeated solve must not count again";
    EXPECT_TRUE(shows[gateOpen]) << "the third puzzle solved opens the gate";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(folder.record(i).solved, 1) << "puzzle " << i + 1;
        EXPECT_EQ(folder.record(i).score, static_cast<int32_t>(paths[i].size())) << "puzzle " << i + 1;
    }
}

// Every way the player can end the game, and the frame after which it ends.
struct Ending {
    const char* what;
    std::function<int(PlayScript&)> build; // returns the last frame that is shown
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.what;
}

class GameEnds : public ::testing::TestWithParam<Ending> {};

TEST_P(GameEnds, AfterTheExpectedFrameWithoutWriting)
{
    GameFolder folder;
    const std::vector<unsigned char> before = folder.bytes();
    const FileIdentity original = identityOf(folder.puzzleFile);
    PlayScript script;
    const int lastFrame = GetParam().build(script);
    script.release(); // a frame more, to see the game go

    const ReplayResult result = play(folder, script);
    EXPECT_TRUE(result.gameLeft);
    EXPECT_EQ(static_cast<int>(result.frames), lastFrame);
    EXPECT_EQ(identityOf(folder.puzzleFile), original);
    EXPECT_TRUE(folder.bytes() == before);
}

static int xWhileDrawing(PlayScript& s)
{
    startDrawing(s);
    return s.hold("RIGHT X") - 1; // X acts at the frame end it arrives at
}

static int xInTheFailureDialog(PlayScript& s)
{
    commitOnFirstPuzzle(s, {{0, 0}});
    return s.hold("X") - 1;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GameEnds,
    ::testing::Values(
        Ending{"XWhileLeavingTheLoadingScreen",
               [](PlayScript& s) {
                   s.release(9);
                   s.hold("START X");
                   return 10; // not one frame of the main loop
               }},
        Ending{"YLeavingTheLoadingScreen",
               [](PlayScript& s) {
                   s.release(9);
                   return s.hold("Y"); // B is not held, so Y acts in the first menu frame
               }},
        Ending{"YInTheMenuOnlyOnceBWasReleased",
               [](PlayScript& s) {
                   s.release(9);
                   s.hold("B", 3); // leaves the loading screen; B stays held
                   s.hold("B Y", 3);
                   return s.hold("Y");
               }},
        Ending{"XInTheMenu",
               [](PlayScript& s) {
                   s.leaveLoadingScreen();
                   s.release(3);
                   return s.hold("X") - 1;
               }},
        Ending{"XWhileDrawingAPath", xWhileDrawing},
        Ending{"XInTheFailureDialog", xInTheFailureDialog}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.what); });

TEST(GameEndToEnd, ASaveStoppedByAFileSizeLimitLeavesTheOldFileAndTheMenuFollows)
{
    GameFolder folder;
    const std::vector<unsigned char> before = folder.bytes();
    PlayScript script;
    commitOnFirstPuzzle(script, shortestPath(folder.record(0)));

    // In a child, so that the limit stays there; what the limit's signal does
    // is the game's own start-up to decide. Its verdict is its exit status.
    char said[] = "/tmp/delvaron-said-XXXXXX";
    const int saidFd = mkstemp(said);
    ASSERT_GE(saidFd, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        dup2(saidFd, 2);
        // A replay elsewhere would run without the limit: this one is not exported.
        unsetenv("DELVARON_E2E_EXPORT");
        const rlimit limit = {100000, 100000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(3);
        Watcher watch{folder, {}, {}};
        const ReplayResult result = play(folder, script, watch.observer());
        const std::vector<uint32_t> wellDone = watch.wellDoneFrames();
        const bool menuFollows = wellDone.size() == 1 && watch.frames[wellDone[0] + 2].menu;
        // The menu says the progress is not saved, from its first frame on.
        const bool told = menuFollows && watch.frames[wellDone[0] + 2].notSaved
                       && watch.frames.rbegin()->second.notSaved && !watch.frames[wellDone[0] - 1].notSaved;
        _exit(result.status == 0 && !result.gameLeft && menuFollows ? (told ? 0 : 5) : 4);
    }
    close(saidFd);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the game was ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "3: no limit could be set; 4: the game did not go on to the menu; 5: the menu did not tell";
    std::ifstream saidFile(said);
    const std::string line((std::istreambuf_iterator<char>(saidFile)), std::istreambuf_iterator<char>());
    std::remove(said);
    EXPECT_EQ(line, "delvaron: cannot save puzzles.dat: File too large\n");
    EXPECT_TRUE(folder.bytes() == before);
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(folder.dir))
        entries.push_back(e.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"data", "puzzles.dat"})) << "the cut-off new file is removed";
}
