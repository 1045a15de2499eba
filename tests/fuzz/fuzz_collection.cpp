// Any file as "puzzles.dat": the loader, the menu over what it yields, and on
// every record it yields a board that is set up, drawn, played by random held
// buttons frame by frame (animations included) and torn down. Beyond "no crash,
// no sanitizer report, no hang" it checks what must hold of every such file:
// the records are the file's whole records and the built-in set after them,
// every Board between frames passes the invariants, a solve changes nothing
// but that record's solved flag and step counts, and a save reads back whole.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board_invariants.h"
#include "collection/collection.h"
#include "collection/default_puzzles.h"
#include "collection/menu.h"
#include "collection/puzzle_file.h"
#include "fuzz_input.h"
#include "gfx/sprite.h"
#include "gfx/assets.h"
#include "play/board.h"
#include "play/board_draw.h"
#include "play/play_screen.h"
#include "seeded_random.h"
#include "shell/buttons.h"
#include "shell/frame_seam.h"
#include "shell/system.h"
#include "test_screen.h"

namespace {

// Frames of random play per record, and of the menu. A shown frame (the canvas
// put on the screen and flipped) costs a fifth of a millisecond on the dummy
// driver whatever the file holds, so the play frames between animations skip
// that part and only count the frame; the animations show all of theirs, and
// the play soak (tests/soak) runs the whole main loop.
// A commit sets off an animation of 16 frames or more, so once an input has
// shown shownBudget frames the rest of its records are played without B.
constexpr int playFrames = 64;
constexpr int menuFrames = 16;
constexpr int shownBudget = 150;

// Seeded from the input, so a failing input replays exactly.
SeededRandom rng{1};
int shownFrames = 0;
Board* playing = nullptr;
std::string filePath;
std::vector<char> fileNameBuffer;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_collection: %s\n", what.c_str());
    std::abort();
}

void checkBoard(const char* when)
{
    if (!playing)
        return;
    const ::testing::AssertionResult held = boardInvariantsHold(playing);
    if (!held)
        fail(std::string("board invariants broken ") + when + ": " + held.message());
}

// Held buttons as a player's thumbs give them: mostly kept from frame to frame,
// directions and B often, Y and START now and then, the rest rarely.
void randomButtons()
{
    if (rng.below(4) != 0)
        return;
    Buttons b;
    switch (rng.below(10)) {
    case 0: case 1: break; // nothing held: releases every latch
    case 2: b.up = true; break;
    case 3: b.down = true; break;
    case 4: b.left = true; break;
    case 5: b.right = true; break;
    case 6: case 7: b.b = true; break;
    case 8: b.y = rng.below(2) == 0; b.start = !b.y; break;
    default:
        for (int n = 0; n < buttonCount; ++n)
            if (n != 14 && rng.below(3) == 0) // never X: in the game it only ends the process
                buttonFlag(b, n) = true;
        break;
    }
    if (shownFrames > shownBudget)
        b.b = false;
    buttons = b;
}

// Inside the play screen's own animation loops: new buttons, and the board is
// checked at every frame end it reaches.
void atFrameEnd()
{
    shownFrames += 1;
    randomButtons();
    checkBoard("at a frame end inside an animation");
}

// The main loop's frame: the still picture first, then the step, then the frame end.
void showStillPicture()
{
    drawCentered(canvas, 160, 120);
}

// A play frame's end without the flip: the frame is counted (the cursor's
// cadence goes by it) and the buttons change as they would between frames.
void countFrame()
{
    frameCounter += 1;
    randomButtons();
    checkBoard("at a frame end");
}

int saveNoFlush(int) { return 0; }

void checkSaveReadsBack(const PuzzleCollection& collection, const uint8_t* data, size_t size)
{
    if (size > puzzleFileSize) {
        // Bytes past the records are never cut off: such a file is refused and left as it is.
        if (writePuzzleFile(filePath.c_str(), collection.records))
            fail("a save cut a file longer than the records");
        std::FILE* file = std::fopen(filePath.c_str(), "rb");
        std::vector<uint8_t> left(size + 1);
        const size_t got = file ? std::fread(left.data(), 1, left.size(), file) : 0;
        if (file)
            std::fclose(file);
        if (got != size || std::memcmp(left.data(), data, size) != 0)
            fail("a refused save changed the file");
        return;
    }
    if (!writePuzzleFile(filePath.c_str(), collection.records))
        fail("the save of a played collection failed");
    static PuzzleRecord back[recordCount];
    if (readPuzzleFile(filePath.c_str(), back) != recordCount
        || std::memcmp(back, collection.records, puzzleFileSize) != 0)
        fail("the saved file does not read back as the records that were saved");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    installFixtureAssets();
    shellSeam.skipFrameWait = true;
    shellSeam.atFrameEnd = atFrameEnd;
    // The data lands in the page cache; flushing it to the disk proves nothing here.
    puzzleFileSeam.fsync = saveNoFlush;
    const char* tmp = std::getenv("TMPDIR");
    filePath = std::string(tmp && *tmp ? tmp : "/tmp") + "/delvaron-fuzz-" + std::to_string(getpid())
        + "-puzzles.dat";
    fileNameBuffer.assign(filePath.begin(), filePath.end());
    fileNameBuffer.push_back('\0');
    std::atexit([] { std::remove(filePath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PuzzleCollection collection;
    static PuzzleRecord expected[recordCount];

    if (!writeFuzzInput(filePath, data, size))
        fail("cannot write " + filePath);

    uint64_t seed = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
        seed = (seed ^ data[i]) * 1099511628211ull;
    rng.state = seed;
    buttons = Buttons{};
    shownFrames = 0;

    // The loader: the file's whole records, then the built-in set.
    initCollection(collection, fileNameBuffer.data());
    const size_t whole = size / sizeof(PuzzleRecord) < recordCount ? size / sizeof(PuzzleRecord) : recordCount;
    std::memcpy(expected, defaultPuzzleFile, puzzleFileSize);
    std::memcpy(expected, data, whole * sizeof(PuzzleRecord));
    if (std::memcmp(collection.records, expected, puzzleFileSize) != 0)
        fail("the records are not the file's whole records followed by the built-in set");
    if (collection.state != Menu || collection.board || collection.selected < 0
        || collection.selected >= collection.puzzleCount || collection.solvedCount != countSolved(collection))
        fail("the collection does not start in the menu with a valid selection and count");

    // The menu: a burst of frames from the start, then every offered slot drawn
    // standing and moving.
    for (int f = 0; f < menuFrames && collection.state == Menu; ++f) {
        showStillPicture();
        randomButtons();
        menuStep(collection);
        if (collection.selected < 0 || collection.selected >= collection.puzzleCount)
            fail("the menu selected a puzzle that is not offered");
        endFrame();
    }
    for (int32_t s = 0; s < collection.puzzleCount; s += 5) {
        collection.selected = s;
        collection.scrollDir = static_cast<int32_t>(rng.below(3)) - 1;
        collection.scrollOffset = static_cast<int32_t>(rng.below(319)) - 159;
        drawMenu(collection);
    }
    collection.state = Menu;
    collection.scrollDir = 0;
    collection.scrollOffset = 0;

    // Every record the file yields, as the game sets it up, draws and plays it.
    bool saved = false;
    const size_t played = whole > 0 ? whole : 1;
    for (size_t i = 0; i < played; ++i) {
        PuzzleRecord& record = collection.records[i];
        backdropIndex = randomRange(1, 7);
        playing = createBoard(&record);
        checkBoard("after createBoard");
        drawBoard(playing);
        for (int f = 0; f < playFrames; ++f) {
            const int32_t oldScore = record.score;
            const int32_t oldRecord = record.record;
            const int32_t steps = playing->steps;
            const PlayOutcome result = playStep(playing);
            checkBoard("after playStep");
            if (result == PlayOutcome::Solved) {
                // A solve: what the game keeps of it, and nothing else changes.
                const int32_t score = oldScore == 0 || oldScore > steps ? steps : oldScore;
                const int32_t best = oldRecord == 0 || oldRecord > steps ? steps : oldRecord;
                if (record.solved != 1 || record.score != score || record.record != best)
                    fail("a solve did not keep the solved flag and the best step counts");
                expected[i].solved = 1;
                expected[i].score = score;
                expected[i].record = best;
                saved = true;
            }
            countFrame();
            if (result != PlayOutcome::GoOn)
                break;
        }
        destroyBoard(playing);
        playing = nullptr;
    }
    if (std::memcmp(collection.records, expected, puzzleFileSize) != 0)
        fail("playing changed a record in more than its solved flag and step counts");
    if (saved)
        checkSaveReadsBack(collection, data, size);
    return 0;
}
