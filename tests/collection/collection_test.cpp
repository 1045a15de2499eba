// Building the collection from a file: the selection, the solved count and the
// starting state of the menu and the game flow.
#include <gtest/gtest.h>

#include <climits>

#include "puzzle_file_fixture.h"

namespace {

// A file of noise in which no record is solved; each case marks some.
Bytes unsolvedFile()
{
    // The noise also fills the solved bytes, so they are cleared in every record, including those
    // past the 70 offered ones. The other fields keep their noise.
    Bytes file = noiseFile(7);
    for (int i = 0; i < recordCount; ++i)
        recordIn(file, i).solved = 0;
    return file;
}

// Both ends are included. The value can be set because a solved byte may be anything but 0, not
// just 1.
void markRange(Bytes& file, int first, int last, uint8_t value = 1)
{
    for (int i = first; i <= last; ++i)
        recordIn(file, i).solved = value;
}

// Each case changes a file with nothing solved through mark, a plain function pointer, so the
// lambdas in the table must not capture anything.
struct SelectionCase {
    const char* name;
    void (*mark)(Bytes&);
    int32_t selected;
    int32_t solvedCount;
};

// The selection is the first unsolved record among 0 to 69, or 0 when there is none. In the gap
// case records 0 to 4 and 6 to 69 are solved: 5 + 64 = 69, and record 5 is selected. Solved
// records from 70 on change neither number.
const SelectionCase selectionCases[] = {
    {"nothing solved", [](Bytes&) {}, 0, 0},
    {"all 70 solved", [](Bytes& f) { markRange(f, 0, 69); }, 0, 70},
    {"records 0 and 1 solved", [](Bytes& f) { markRange(f, 0, 1); }, 2, 2},
    {"a gap in the middle", [](Bytes& f) { markRange(f, 0, 4); markRange(f, 6, 69); }, 5, 69},
    {"only the last offered one", [](Bytes& f) { markRange(f, 69, 69); }, 0, 1},
    {"only records past the offered ones", [](Bytes& f) { markRange(f, 70, 199); }, 0, 0},
    {"the offered ones and more", [](Bytes& f) { markRange(f, 0, 199, 255); }, 0, 70},
};

} // namespace

TEST(CollectionConstruction, SelectsTheFirstUnsolvedAndCountsTheSolvedOfTheFirst70)
{
    for (const SelectionCase& c : selectionCases) {
        SCOPED_TRACE(c.name);
        // A new folder and a new file for each case, so no marks carry over to the next.
        ScratchDir dir;
        Bytes file = unsolvedFile();
        c.mark(file);
        writeBytes(dir.file("puzzles.dat"), file);

        const auto loaded = loadCollection(dir.file("puzzles.dat"));
        EXPECT_EQ(loaded->collection.selected, c.selected);
        EXPECT_EQ(loaded->collection.solvedCount, c.solvedCount);
        // Counting again from the records must agree with the number stored at construction.
        EXPECT_EQ(countSolved(loaded->collection), c.solvedCount);
    }
}

TEST(CollectionConstruction, EverySolvedByteFrom1To255CountsAsSolved)
{
    ScratchDir dir;
    for (int value = 1; value <= 255; ++value) {
        SCOPED_TRACE(value);
        Bytes file = unsolvedFile();
        // Spreads the values over the offered records. 70, 140 and 210 fall on record 0, which
        // moves the selection to record 1; for the others record 0 is still unsolved and stays
        // selected.
        const int index = value % 70;
        recordIn(file, index).solved = static_cast<uint8_t>(value);
        writeBytes(dir.file("puzzles.dat"), file);

        const auto loaded = loadCollection(dir.file("puzzles.dat"));
        EXPECT_EQ(loaded->collection.solvedCount, 1);
        EXPECT_EQ(loaded->collection.selected, index == 0 ? 1 : 0);
    }
}

TEST(CollectionConstruction, StartsInTheMenuWithTheHelpLineAndTheCarouselStanding)
{
    ScratchDir dir;
    writeBytes(dir.file("puzzles.dat"), unsolvedFile());
    const auto loaded = loadCollection(dir.file("puzzles.dat"));
    const PuzzleCollection& c = loaded->collection;

    const char help[] = "- PICK A PUZZLE WITH B - BACK TO MENU WITH X - PICK A PUZZLE WITH B - BACK TO MENU WITH X";
    // The array has one byte more than the text, for the terminating zero that the comparison
    // below includes.
    static_assert(sizeof help == 90, "the help line is 89 characters");
    EXPECT_EQ(std::memcmp(c.marqueeText, help, sizeof help), 0) << "with its terminating zero";
    EXPECT_EQ(c.marqueeX, -10);
    EXPECT_EQ(c.scrollSpeed, 6.0f);
    EXPECT_EQ(c.scrollFactor, 1.1f);
    EXPECT_EQ(c.scrollDir, 0);
    EXPECT_EQ(c.scrollOffset, 0);
    EXPECT_EQ(c.puzzleCount, 70);
    EXPECT_EQ(c.state, Menu);
    EXPECT_TRUE(c.waitForBRelease);
    EXPECT_EQ(c.board, nullptr);
    // Because the address itself is kept, the buffer must live at least as long as the collection.
    EXPECT_EQ(c.fileName, loaded->fileName) << "the collection keeps main's buffer, not a copy";
}

// The noise is left as it is, solved bytes included, so loading must not tidy up a value it finds
// odd.
TEST(CollectionConstruction, RecordsAreTheFileByteForByte)
{
    ScratchDir dir;
    const Bytes file = noiseFile(11);
    writeBytes(dir.file("puzzles.dat"), file);
    const auto loaded = loadCollection(dir.file("puzzles.dat"));
    EXPECT_TRUE(bytesOf(loaded->collection) == file);
}

TEST(CollectionConstruction, DimensionsOutOfRangeLoadAsReadAndAreClampedWhereUsed)
{
    // Width and height go into the file as they are; the used pair is what recordWidth and
    // recordHeight must return, held to 1 to 19 and 1 to 14.
    struct Damage {
        int record;
        int32_t width, height;
        int32_t usedWidth, usedHeight;
    };
    // Covers far outside, zero, one past the limit (20 x 15), the extremes of the integer type,
    // and the limits themselves (19 x 14), which must come through unchanged.
    const Damage damages[] = {
        {0, 1000, -5, 19, 1},
        {1, 0, 0, 1, 1},
        {2, 20, 15, 19, 14},
        {69, INT_MIN, INT_MAX, 1, 14},
        {198, 19, 14, 19, 14},
        {199, INT_MAX, 1000, 19, 14}, // the last record: reading past it leaves the block
    };
    ScratchDir dir;
    Bytes file = unsolvedFile();
    for (const Damage& d : damages) {
        recordIn(file, d.record).width = d.width;
        recordIn(file, d.record).height = d.height;
        recordIn(file, d.record).solved = 1;
    }
    writeBytes(dir.file("puzzles.dat"), file);

    const auto loaded = loadCollection(dir.file("puzzles.dat"));
    // The odd sizes are still in memory after loading. Code that reads width or height directly
    // gets them unclamped and has to go through recordWidth and recordHeight before indexing
    // cells.
    EXPECT_TRUE(bytesOf(loaded->collection) == file);
    // Six records are marked solved, but 198 and 199 lie past the first 70, which leaves 0, 1, 2
    // and 69. The first unsolved one is therefore record 3.
    EXPECT_EQ(loaded->collection.solvedCount, 4);
    EXPECT_EQ(loaded->collection.selected, 3);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.record);
        const PuzzleRecord& r = loaded->collection.records[d.record];
        EXPECT_EQ(recordWidth(r), d.usedWidth);
        EXPECT_EQ(recordHeight(r), d.usedHeight);
    }
    // Walking every record's board as the play code does stays inside its
    // cells; under the sanitizer build a step past the last record would stop.
    int64_t sum = 0;
    // Clamping limits each record to 19 x 14 = 266 cells. With the stored INT_MAX as a bound,
    // record 199 would be read far beyond its end.
    for (const PuzzleRecord& r : loaded->collection.records) {
        for (int x = 0; x < recordWidth(r); ++x) {
            for (int y = 0; y < recordHeight(r); ++y)
                sum += recordCell(r, x, y);
        }
    }
    (void)sum;
}
