// Reading "puzzles.dat" whatever state it is in, and writing it back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "collection/default_puzzles.h"
#include "puzzle_file_fixture.h"

namespace {

struct StartCase {
    const char* name;
    void (*prepare)(const std::string& path); // leaves at `path` what the game finds
    // Counted from the front of the file, since a record cut short counts as absent. It must not
    // exceed the whole records in the bytes that `prepare` leaves, because the test copies that
    // many out of them.
    int wholeRecords;                         // how many of them come from the file
};

// Resizing does both jobs: a smaller `size` cuts the noise short, and a larger one pads it with
// 0x5A, so bytes past the end of the noise are recognisable.
void writeNoise(const std::string& path, size_t size)
{
    Bytes bytes = noiseFile(3);
    bytes.resize(size, 0x5A);
    writeBytes(path, bytes);
}

// A record is 1084 bytes and a collection 200 of them, 216800 bytes. So 1084 * 5 + 100 = 5520
// bytes hold five whole records, and the 100 bytes left over must be ignored. One byte short
// spoils only the last record, leaving 199.
const StartCase startCases[] = {
    {"missing", [](const std::string&) {}, 0},
    {"empty", [](const std::string& p) { writeNoise(p, 0); }, 0},
    {"ends inside record 5", [](const std::string& p) { writeNoise(p, 1084 * 5 + 100); }, 5},
    {"one byte short", [](const std::string& p) { writeNoise(p, puzzleFileSize - 1); }, 199},
    {"whole", [](const std::string& p) { writeNoise(p, puzzleFileSize); }, 200},
    {"longer than a collection", [](const std::string& p) { writeNoise(p, puzzleFileSize + 500); }, 200},
    {"a directory", [](const std::string& p) { mkdir(p.c_str(), 0755); }, 0},
};

} // namespace

TEST(PuzzleFileStart, KeepsEveryWholeRecordTakesTheRestFromTheBuiltInSetAndWritesNothing)
{
    for (const StartCase& c : startCases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("puzzles.dat");
        c.prepare(path);
        // Both snapshots have to be taken before the load, or a write made by the load would go
        // unnoticed.
        const Bytes before = readBytes(path);
        const std::vector<std::string> entriesBefore = dir.entries();

        const auto loaded = loadCollection(path);

        Bytes expected(defaultPuzzleFile, defaultPuzzleFile + puzzleFileSize);
        // Lays the file's whole records over the built-in set. With 5 records the first 5420 bytes
        // come from the file and the rest stay built-in; with 0 nothing is copied, so `before` may
        // be empty.
        std::copy(before.begin(), before.begin() + c.wholeRecords * sizeof(PuzzleRecord), expected.begin());
        EXPECT_TRUE(bytesOf(loaded->collection) == expected);
        EXPECT_EQ(loaded->collection.state, Menu);
        EXPECT_TRUE(readBytes(path) == before);
        // Catches a start that creates "puzzles.dat" when it was missing, or leaves another file
        // beside it.
        EXPECT_EQ(dir.entries(), entriesBefore);
    }
}

TEST(PuzzleFileSave, ChangesOnlyWhatASolveChangedAndWritesTheWholeFile)
{
    ScratchDir dir;
    const std::string path = dir.file("puzzles.dat");
    const Bytes original = noiseFile(5);
    writeBytes(path, original);
    const auto loaded = loadCollection(path);

    // What the play screen writes when puzzle 7 is solved in 23 steps.
    Bytes expected = original;
    // The same three fields are set in the loaded record and, through `recordIn`, directly in the
    // expected bytes, so any other byte that the load or save alters shows up as a difference.
    for (PuzzleRecord* r : {&loaded->collection.records[7], &recordIn(expected, 7)}) {
        r->solved = 1;
        r->score = 23;
        r->record = 23;
    }
    saveCollection(loaded->collection);

    const Bytes saved = readBytes(path);
    EXPECT_EQ(saved.size(), puzzleFileSize);
    EXPECT_TRUE(saved == expected) << "filler, cells outside the boards and records 70 to 199 as read";
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"puzzles.dat"});
}

TEST(PuzzleFileSave, TheFirstSaveCreatesAMissingFile)
{
    ScratchDir dir;
    const std::string path = dir.file("puzzles.dat");
    const auto loaded = loadCollection(path);
    loaded->collection.records[0].solved = 1;
    saveCollection(loaded->collection);

    EXPECT_TRUE(readBytes(path) == bytesOf(loaded->collection));
    // The exact list also proves that no temporary file outlives the save.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"puzzles.dat"});
}

TEST(PuzzleFileSave, ALeftOverNewFileFromAnInterruptedSaveIsReplaced)
{
    ScratchDir dir;
    const std::string path = dir.file("puzzles.dat");
    writeBytes(path, noiseFile(8));
    // 3269 bytes, three records and a piece of a fourth, put there before the load so that the
    // test covers both the start and the save with the leftover present.
    writeBytes(path + ".new", Bytes(1084 * 3 + 17, 0xEE));
    const auto loaded = loadCollection(path);
    EXPECT_TRUE(bytesOf(loaded->collection) == noiseFile(8)) << "the start reads only puzzles.dat";

    loaded->collection.records[3].solved = 1;
    saveCollection(loaded->collection);
    EXPECT_TRUE(readBytes(path) == bytesOf(loaded->collection));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"puzzles.dat"});
}
