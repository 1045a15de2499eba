// Ending the game from outside: the window's close button, SIGTERM and SIGINT
// end it from every screen, the loading screen and the animations included,
// but never before a save that is due; X and Q quit as X does on the console;
// Escape is START. Real SDL events and real signals, through the replay runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game_folder.h"
#include "gfx/assets.h"
#include "key_events.h"
#include "play_script.h"
#include "replay.h"
#include "replay_play.h"
#include "screen_probe.h"
#include "shortest_path.h"

namespace {

enum class Way { Close, Term, Int, KeyX, KeyQ };

const char* wayName(Way way)
{
    switch (way) {
    case Way::Close: return "close";
    case Way::Term: return "SIGTERM";
    case Way::Int: return "SIGINT";
    case Way::KeyX: return "X";
    case Way::KeyQ: return "Q";
    }
    return "";
}

// As it reaches the game between two frames; a key is a tap within the frame.
void ask(Way way)
{
    SDL_Event event;
    switch (way) {
    case Way::Close:
        SDL_memset(&event, 0, sizeof event);
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        break;
    case Way::Term: std::raise(SIGTERM); break;
    case Way::Int: std::raise(SIGINT); break;
    case Way::KeyX: pushKey(SDLK_x, true); pushKey(SDLK_x, false); break;
    case Way::KeyQ: pushKey(SDLK_q, true); pushKey(SDLK_q, false); break;
    }
}

bool wellDoneShown()
{
    return textShown(font1, 160, 115, TextAlign::Centre, "WELL DONE!")
        && textShown(font1, 160, 125, TextAlign::Centre, "-SAVING-");
}

// Plays the script, asking to quit in the given way at the end of `frame`;
// `wellDone` tells whether "WELL DONE!" was ever on the screen.
ReplayResult playQuittingAt(const GameFolder& folder, const PlayScript& script, int frame, Way way, bool& wellDone)
{
    wellDone = false;
    return playReplay(folder, script, "quit", [&](uint32_t n) {
        wellDone = wellDone || wellDoneShown();
        if (static_cast<int>(n) == frame)
            ask(way);
    });
}

// A screen, and the frame at whose end the request arrives there.
struct Screen {
    const char* name;
    std::function<int(PlayScript&, const GameFolder&)> build;
    bool mainLoop; // X and Q are looked at only here, as on the console
};

const Screen screens[] = {
    {"loading", [](PlayScript& s, const GameFolder&) { s.release(40); return 4; }, false},
    {"press_start", [](PlayScript& s, const GameFolder&) { s.release(40); return 14; }, false},
    {"menu",
     [](PlayScript& s, const GameFolder&) {
         const int menu = s.leaveLoadingScreen();
         s.release(40);
         return menu + 3;
     },
     true},
    {"drawing", [](PlayScript& s, const GameFolder&) { const int f = startDrawing(s); s.release(40); return f; }, true},
    {"pause_dialog",
     [](PlayScript& s, const GameFolder&) {
         startDrawing(s);
         s.release();
         const int pause = s.hold("START");
         s.release(40);
         return pause + 2;
     },
     true},
    {"flip_animation",
     [](PlayScript& s, const GameFolder& folder) {
         // One cell does not solve puzzle 1: the verdict is a failure.
         return commitOnFirstPuzzle(s, {shortestPath(folder.record(0))[0]}) + 2; // inside the animation's own frames
     },
     false},
};

struct Case {
    const Screen* screen;
    Way way;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.screen->name << " " << wayName(c.way);
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const Screen& screen : screens)
        for (Way way : {Way::Close, Way::Term, Way::Int, Way::KeyX, Way::KeyQ})
            if (screen.mainLoop || (way != Way::KeyX && way != Way::KeyQ))
                cases.push_back({&screen, way});
    return cases;
}

class QuitOn : public ::testing::TestWithParam<Case> {};

TEST_P(QuitOn, EndsTheGameAtThatFrameWritingNothing)
{
    const Case& c = GetParam();
    GameFolder folder;
    const std::vector<unsigned char> before = folder.bytes();
    PlayScript script;
    const int frame = c.screen->build(script, folder);
    bool wellDone = false;
    const ReplayResult result = playQuittingAt(folder, script, frame, c.way, wellDone);
    EXPECT_TRUE(result.gameLeft);
    EXPECT_EQ(static_cast<int>(result.frames), frame);
    EXPECT_FALSE(wellDone);
    EXPECT_TRUE(folder.bytes() == before);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, QuitOn, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = std::string(info.param.screen->name) + "_" + wayName(info.param.way);
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

class QuitAsThePuzzleIsSolved : public ::testing::TestWithParam<Way> {};

// "-SAVING-" is on the display: the save it announces is made, then the game ends.
TEST_P(QuitAsThePuzzleIsSolved, EndsRightAfterTheSave)
{
    GameFolder folder;
    PlayScript script;
    const std::vector<GridPoint> path = shortestPath(folder.record(0));
    commitOnFirstPuzzle(script, path);
    int wellDoneFrame = 0;
    const ReplayResult result = playReplay(folder, script, "quit", [&](uint32_t n) {
        if (!wellDoneFrame && wellDoneShown()) {
            wellDoneFrame = static_cast<int>(n);
            ask(GetParam());
        }
    });
    ASSERT_GT(wellDoneFrame, 0);
    EXPECT_TRUE(result.gameLeft);
    EXPECT_EQ(static_cast<int>(result.frames), wellDoneFrame + 1);
    EXPECT_EQ(folder.record(0).solved, 1);
    EXPECT_EQ(folder.record(0).score, static_cast<int32_t>(path.size()));
}

INSTANTIATE_TEST_SUITE_P(CloseAndSignals, QuitAsThePuzzleIsSolved,
                         ::testing::Values(Way::Close, Way::Term, Way::Int),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param == Way::Close ? "close"
                                                : info.param == Way::Term ? "SIGTERM" : "SIGINT");
                         });

// After a commit that clears every row the verdict is known: a request at any
// moment of the animations that would show it records and saves the solve,
// then ends the game at that frame, without "WELL DONE!".
enum class Moment { Commit, ColourChange, Sweep, AfterTheSweeps };

struct WinningCase {
    Moment moment;
    Way way;
};

const char* momentName(Moment m)
{
    switch (m) {
    case Moment::Commit: return "commit";
    case Moment::ColourChange: return "colour_change";
    case Moment::Sweep: return "sweep";
    case Moment::AfterTheSweeps: return "after_the_sweeps";
    }
    return "";
}

void PrintTo(const WinningCase& c, std::ostream* out)
{
    *out << momentName(c.moment) << " " << wayName(c.way);
}

std::vector<WinningCase> winningCases()
{
    std::vector<WinningCase> cases;
    for (Moment m : {Moment::Commit, Moment::ColourChange, Moment::Sweep, Moment::AfterTheSweeps})
        for (Way way : {Way::Close, Way::Term, Way::Int, Way::KeyX, Way::KeyQ})
            // X and Q count only at the end of a main-loop frame, as on the console.
            if ((m == Moment::Commit || m == Moment::AfterTheSweeps) || (way != Way::KeyX && way != Way::KeyQ))
                cases.push_back({m, way});
    return cases;
}

class QuitAfterAWinningCommit : public ::testing::TestWithParam<WinningCase> {};

TEST_P(QuitAfterAWinningCommit, SavesTheSolveThenEndsAtThatFrame)
{
    const WinningCase& c = GetParam();
    GameFolder folder;
    std::vector<unsigned char> expected = folder.bytes();
    const PuzzleRecord puzzle = folder.record(0);
    const std::vector<GridPoint> path = shortestPath(puzzle);
    PlayScript script;
    const int commit = commitOnFirstPuzzle(script, path);

    // After the commit's frame: the colour change, 15 frames when that frame's
    // count is even and 16 when odd (its steps go by even frames), a sweep of
    // 4 * (width - 1) frames per row, then the main loop's own frame end.
    const int flip = commit % 2 == 0 ? 15 : 16;
    const int sweeps = (recordHeight(puzzle) - 2) * 4 * (recordWidth(puzzle) - 1);
    const int frame = c.moment == Moment::Commit         ? commit
                    : c.moment == Moment::ColourChange ? commit + 3
                    : c.moment == Moment::Sweep        ? commit + flip + sweeps / 2
                                                       : commit + 1 + flip + sweeps;
    bool wellDone = false;
    const ReplayResult result = playQuittingAt(folder, script, frame, c.way, wellDone);
    EXPECT_TRUE(result.gameLeft);
    EXPECT_EQ(static_cast<int>(result.frames), frame);
    EXPECT_FALSE(wellDone) << "the game ended before its message";
    PuzzleRecord solved = puzzle;
    solved.solved = 1;
    solved.score = static_cast<int32_t>(path.size());
    solved.record = std::min(solved.record, solved.score);
    std::memcpy(expected.data(), &solved, sizeof solved);
    EXPECT_TRUE(folder.bytes() == expected) << "only solved and score of puzzle 1 change";
}

INSTANTIATE_TEST_SUITE_P(EveryMoment, QuitAfterAWinningCommit, ::testing::ValuesIn(winningCases()),
                         [](const ::testing::TestParamInfo<WinningCase>& info) {
                             std::string name = std::string(momentName(info.param.moment)) + "_" + wayName(info.param.way);
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

TEST(EscapeKey, LeavesTheLoadingScreenAndPausesAPuzzle)
{
    GameFolder folder;
    PlayScript script;
    script.release(12); // loaded: "PRESS START"
    script.release(20);
    int menuFrame = 0;
    bool paused = false;
    int tapAt = 12;
    const ReplayResult result = playReplay(folder, script, "quit", [&](uint32_t n) {
        const int frame = static_cast<int>(n);
        if (!menuFrame && textShown(font1, 150, 7, TextAlign::Centre, "DELVARON TROV-VERSION (ALPHA)"))
            menuFrame = frame;
        paused = paused || (textShown(font2, 160, 115, TextAlign::Centre, "CONTINUE PUZZLE")
                            && textShown(font1, 160, 125, TextAlign::Centre, "QUIT TO MENU"));
        if (frame == tapAt) {
            pushKey(SDLK_ESCAPE, true);
            pushKey(SDLK_ESCAPE, false);
        }
        if (menuFrame && frame == menuFrame + 2) {
            pushKey(SDLK_SPACE, true); // play puzzle 1
            pushKey(SDLK_SPACE, false);
            tapAt = frame + 6; // on the board
        }
    });
    EXPECT_FALSE(result.gameLeft);
    EXPECT_EQ(menuFrame, 13);
    EXPECT_TRUE(paused);
}

} // namespace
