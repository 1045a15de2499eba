// The play soak: the real start-up, loading screen and main loop (the same
// calls as gameMain, in a copy of the game folder) driven for many frames by
// random button scripts, with a player's purpose mixed in: walk the carousel to
// each offered puzzle in turn, and now and then draw a shortest solving path
// found by the puzzle tool's solver, so that solves, saves and opened gates
// happen too. Checked all the way: the Board invariants after every frame, the
// progress file equal to the records in memory after every save, nothing
// solved ever forgotten, and the heap back to the same size in the menu.
//
// DELVARON_SOAK_FRAMES (default 60000) and DELVARON_SOAK_SEED (default 1)
// choose the run; the figures go to standard output.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board_invariants.h"
#include "emulator.h"
#include "collection/collection.h"
#include "collection/game_flow.h"
#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "play/board.h"
#include "play/play_screen.h"
#include "puzzle_check.h"
#include "seeded_random.h"
#include "shell/buttons.h"
#include "shell/game_random.h"
#include "shell/frame_seam.h"
#include "shell/system.h"
#include "solver.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
// The sanitizer runtime's count; gcc ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fs = std::filesystem;

#if !defined(SOAK_ASAN) && !defined(__GLIBC__)
namespace {
size_t newHeapBytes = 0;
}
void* operator new(size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    newHeapBytes += malloc_usable_size(p);
    return p;
}
void operator delete(void* p) noexcept
{
    if (p != nullptr)
        newHeapBytes -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
#endif

namespace {

long envNumber(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Bytes the program holds on the heap right now.
size_t heapInUse()
{
#ifdef SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    // musl (the console build) keeps no heap statistics: what operator new
    // hands out is counted (above), which is where the game's own objects live.
    return newHeapBytes;
#endif
}

size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

constexpr int upButton = 0, leftButton = 2, downButton = 4, rightButton = 6, startButton = 8,
              bButton = 13, xButton = 14, yButton = 15;

uint32_t bit(int n) { return 1u << n; }

struct Soak {
    PuzzleCollection* collection = nullptr;
    SeededRandom rng{1};
    // Held buttons for the coming frames: a ring, so the soak allocates nothing.
    uint32_t script[4096];
    size_t scriptBegin = 0, scriptEnd = 0;
    uint32_t frames = 0;
    int target = 0;              // the puzzle the carousel is walked to
    bool loaded = false;
    std::vector<std::vector<GridPoint>> solutions; // by offered record, empty: none found
    std::vector<bool> started;
    long solves = 0, saves = 0, leaves = 0, starts = 0, solverPlays = 0;
    size_t heapBaseline = 0, heapMax = 0, rssFirst = 0, rssMax = 0;
    long heapSamples = 0, heapFrom = 0;
    std::string failure;
};

Soak* soak = nullptr;

void fail(const std::string& what)
{
    if (soak->failure.empty())
        soak->failure = "frame " + std::to_string(soak->frames) + ": " + what;
}

void push(uint32_t held, int frames)
{
    for (int i = 0; i < frames; ++i)
        soak->script[soak->scriptEnd++ % 4096] = held;
}

// Random thumbs: a button or two held for a few frames, or none.
void randomGesture(bool inMenu)
{
    SeededRandom& r = soak->rng;
    static const int common[] = {upButton, downButton, leftButton, rightButton, bButton, bButton};
    uint32_t held = 0;
    switch (r.below(8)) {
    case 0: break;
    case 1: held = bit(yButton); break;
    case 2: held = bit(startButton); break;
    case 3:
        for (int n = 0; n < buttonCount; ++n)
            if (n != xButton && r.below(4) == 0)
                held |= bit(n);
        break;
    default:
        held = bit(common[r.below(6)]);
        if (r.below(4) == 0)
            held |= bit(common[r.below(6)]);
        break;
    }
    // In the menu Y leaves the game; it is let through now and then.
    if (inMenu && (held & bit(yButton)) && r.below(20) != 0)
        held &= ~bit(yButton);
    push(held, 1 + static_cast<int>(r.below(inMenu ? 4 : 10)));
    push(0, static_cast<int>(r.below(3)));
}

bool gateClosed(const PuzzleCollection& c, int index)
{
    return index % 3 == 2 && c.solvedCount < index + 1;
}

// The furthest puzzle the carousel can reach from the start now.
int lastReachable(const PuzzleCollection& c)
{
    int i = 0;
    while (i < c.puzzleCount - 1 && !gateClosed(c, i))
        ++i;
    return i;
}

// In the menu: towards the target, then B; else random.
void menuGesture()
{
    const PuzzleCollection& c = *soak->collection;
    if (c.scrollDir != 0) {
        push(0, 1); // let go: the carousel stops on the next puzzle
        return;
    }
    if (soak->rng.below(6) == 0) {
        randomGesture(true);
        return;
    }
    if (soak->target > lastReachable(c))
        soak->target = 0;
    if (c.selected < soak->target)
        push(bit(rightButton), 1);
    else if (c.selected > soak->target)
        push(bit(leftButton), 1);
    else {
        push(0, 1);
        push(bit(bButton), 1);
        push(0, 1);
    }
}

// Found before the run, so that the soak itself allocates nothing while the
// heap is watched.
void solveOfferedPuzzles(const PuzzleCollection& c)
{
    soak->solutions.assign(static_cast<size_t>(c.puzzleCount), {});
    soak->started.assign(static_cast<size_t>(c.puzzleCount), false);
    for (int i = 0; i < c.puzzleCount; ++i) {
        if (!recordShapeProblems(c.records[i]).empty())
            continue;
        const SolveResult r = solvePuzzle(c.records[i], 2000000);
        if (r.solved)
            soak->solutions[static_cast<size_t>(i)] = r.path;
    }
}

const std::vector<GridPoint>& solutionOf(int index)
{
    return soak->solutions[static_cast<size_t>(index)];
}

// One cell in a direction: held for one frame, then let go.
void step(int fromX, int fromY, int toX, int toY)
{
    const int button = toX > fromX ? rightButton : toX < fromX ? leftButton : toY > fromY ? downButton : upButton;
    push(bit(button), 1);
    push(0, 1);
}

// Draws the path as a player would: the cursor to its first cell, B, along
// the path, B on its last cell.
void playSolution(const Board& board, const std::vector<GridPoint>& path)
{
    int x = board.cursorX;
    int y = board.cursorY;
    push(0, 2);
    while (x != path[0].x || y != path[0].y) {
        const int nx = x != path[0].x ? x + (path[0].x > x ? 1 : -1) : x;
        const int ny = x != path[0].x ? y : y + (path[0].y > y ? 1 : -1);
        step(x, y, nx, ny);
        x = nx;
        y = ny;
    }
    push(bit(bButton), 1);
    push(0, 1);
    for (size_t i = 1; i < path.size(); ++i)
        step(path[i - 1].x, path[i - 1].y, path[i].x, path[i].y);
    push(bit(bButton), 1);
    push(0, 1);
}

void playGesture()
{
    const PuzzleCollection& c = *soak->collection;
    const Board* board = c.board;
    if (board && board->playState == Editing && !board->pathActive && board->steps == 0
        && soak->rng.below(2) == 0) {
        const std::vector<GridPoint>& path = solutionOf(c.selected);
        if (!path.empty()) {
            soak->solverPlays += 1;
            playSolution(*board, path);
            return;
        }
    }
    if (board && board->playState == FailedDialog && soak->rng.below(2) == 0) {
        push(bit(downButton), 1); // give up, and on to the next puzzle
        push(bit(downButton) | bit(bButton), 1);
        push(0, 1);
        return;
    }
    randomGesture(false);
}

void checkBoard()
{
    const Board* board = soak->collection ? soak->collection->board : nullptr;
    if (!board)
        return;
    const ::testing::AssertionResult held = boardInvariantsHold(board);
    if (!held)
        fail(held.message());
}

// Every frame end, in the main loop and inside the game's own animations.
void atFrameEnd()
{
    soak->frames += 1;
    checkBoard();
    if (!soak->loaded) {
        buttons = Buttons{};
        buttons.start = soak->frames >= 10; // "PRESS START" after the ten loading frames
        return;
    }
    if (soak->scriptBegin == soak->scriptEnd) {
        if (soak->collection->state == Menu)
            menuGesture();
        else
            playGesture();
    }
    const uint32_t held = soak->script[soak->scriptBegin++ % 4096];
    for (int n = 0; n < buttonCount; ++n)
        buttonFlag(buttons, n) = (held >> n & 1u) != 0;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The figures of one run, for docs/RELIABILITY.md.
void report(const Soak& s, double seconds)
{
    std::printf("soak: %u frames in %.0f s, seed %llu\n", s.frames, seconds,
                static_cast<unsigned long long>(envNumber("DELVARON_SOAK_SEED", 1)));
    std::printf("soak: %ld puzzles started (%zu different of 70 offered), %ld solver paths drawn, "
                "%ld solves, %ld saves checked, %ld times the player left and came back\n",
                s.starts, static_cast<size_t>(std::count(s.started.begin(), s.started.end(), true)), s.solverPlays, s.solves, s.saves, s.leaves);
    std::printf("soak: heap in the menu %zu bytes at first, at most %zu over %ld samples; "
                "resident %zu KiB at first, at most %zu KiB\n",
                s.heapBaseline, s.heapMax, s.heapSamples, s.rssFirst / 1024, s.rssMax / 1024);
}

TEST(PlaySoak, RandomPlayOverEveryOfferedPuzzleKeepsBoardsProgressAndMemoryWhole)
{
    const long frameBudget = envNumber("DELVARON_SOAK_FRAMES", 60000);
    const unsigned seed = static_cast<unsigned>(envNumber("DELVARON_SOAK_SEED", 1));

    // The game folder as `make run` lays it out, copied so the progress is ours.
    const fs::path game(DELVARON_GAME_DIR);
    ASSERT_TRUE(fs::exists(game / "data")) << "build the game data first (target game_data)";
    const fs::path root = fs::path(DELVARON_BINARY_DIR) / "tmp";
    fs::create_directories(root);
    std::string dir = (root / "soak-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    fs::copy(game / "data", fs::path(dir) / "data", fs::copy_options::recursive);
    if (fs::exists(game / "puzzles.dat"))
        fs::copy_file(game / "puzzles.dat", fs::path(dir) / "puzzles.dat");
    const fs::path startDir = fs::current_path();
    ASSERT_EQ(chdir(dir.c_str()), 0);

    static Soak state;
    soak = &state;
    state.rng.state = seed;
    shellSeam.skipFrameWait = true;
    shellSeam.atFrameEnd = atFrameEnd;
    const time_t began = time(nullptr);

    // gameMain's start-up, step by step.
    initSystem();
    seedGameRandom(seed);
    loadAssets();
    static PuzzleCollection collection;
    static char fileName[20];
    std::strncpy(fileName, "puzzles.dat", 12);
    initCollection(collection, fileName);
    blitCentered(backdropImages[0], canvas, 160, 120);
    state.collection = &collection;
    solveOfferedPuzzles(collection);
    state.loaded = true;

    // SDL keeps a blit map with every picture, made the first time the picture
    // is drawn (some only on a few boards): about 5 KB over the first round of
    // the puzzles, once. The heap is watched from the first menu after every
    // offered puzzle has been played, or after half the frames.
    auto warmedUp = [&] {
        return static_cast<long>(state.frames) >= frameBudget / 2
            || std::count(state.started.begin(), state.started.end(), true) == collection.puzzleCount;
    };
    size_t heapAtStart = 0;
    std::vector<uint8_t> everSolved(recordCount, 0);
    GameState before = collection.state;
    while (static_cast<long>(state.frames) < frameBudget && state.failure.empty()) {
        // gameMain's loop body; X is never held, so only Y in the menu leaves.
        drawCentered(canvas, 160, 120);
        const bool keepRunning = gameFlowStep(collection);
        endFrame();

        if (before == Menu && collection.state == StartPuzzle) {
            state.starts += 1;
            state.started[static_cast<size_t>(collection.selected)] = true;
            state.target = (collection.selected + 1) % collection.puzzleCount;
        }
        if (before == Solved) {
            // Saved this step: the file is exactly the records in memory.
            state.solves += 1;
            state.saves += 1;
            if (fileBytes(fileName) != std::string(reinterpret_cast<const char*>(collection.records), puzzleFileSize))
                fail("puzzles.dat differs from the records in memory after a save");
        }
        for (int i = 0; i < recordCount; ++i) {
            if (everSolved[i] && collection.records[i].solved == 0)
                fail("record " + std::to_string(i + 1) + " forgot it was solved");
            everSolved[i] = everSolved[i] || collection.records[i].solved != 0;
        }
        if (collection.state == Menu && !collection.board && heapAtStart == 0)
            heapAtStart = heapInUse();
        if (collection.state == Menu && !collection.board && warmedUp()) {
            // Back in the menu with no Board: the heap must come back to one size.
            const size_t heap = heapInUse();
            const size_t rss = residentBytes();
            if (state.heapSamples++ == 0) {
                state.heapFrom = state.frames;
                state.heapBaseline = state.heapMax = heap;
                state.rssFirst = state.rssMax = rss;
            }
            state.heapMax = std::max(state.heapMax, heap);
            state.rssMax = std::max(state.rssMax, rss);
        }
        if (!keepRunning) {
            // The player left; the next start reads what was saved.
            state.leaves += 1;
            static PuzzleRecord inMemory[recordCount];
            std::memcpy(inMemory, collection.records, puzzleFileSize);
            initCollection(collection, fileName);
            if (std::memcmp(inMemory, collection.records, puzzleFileSize) != 0)
                fail("the next start does not read back the progress of the last one");
            blitCentered(backdropImages[0], canvas, 160, 120);
        }
        before = collection.state;
    }
    shellSeam.atFrameEnd = nullptr;
    std::printf("soak: heap in the menu %zu bytes before the first puzzle; watched from frame %ld\n",
                heapAtStart, state.heapFrom);
    report(state, difftime(time(nullptr), began));
    ASSERT_EQ(chdir(startDir.c_str()), 0);
    fs::remove_all(dir);

    EXPECT_EQ(state.failure, "");
    EXPECT_GE(static_cast<long>(state.frames), frameBudget);
    EXPECT_GT(state.starts, 0);
    // A Board and its path nodes are the only things allocated in play; in the
    // menu they are all gone again.
    EXPECT_GT(state.heapSamples, 0);
    EXPECT_LE(state.heapMax - state.heapBaseline, 1024u) << "the heap grows in the menu";
#ifndef SOAK_ASAN
    // (AddressSanitizer holds freed blocks back in quarantine, up to 256 MB, so
    // there the resident size grows by design and only the heap count tells.
    // Under an emulator the resident size is mostly the emulator's own code
    // cache, which measures it and not the game: there too only the heap tells.)
    if (emulatorPrefix().empty()) {
        EXPECT_LE(state.rssMax - state.rssFirst, 16u * 1024 * 1024) << "the resident size grows";
    }
#endif
}

} // namespace
