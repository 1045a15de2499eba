// Two players' progress made one: solved stays solved, the better step counts
// are kept, nothing is lowered; a file that is not a sane puzzles.dat of the
// same puzzles changes nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "collection/default_puzzles.h"
#include "collection/progress_merge.h"
#include "puzzle_file_fixture.h"

namespace {

// Each call builds a new vector, so a test can alter its copy freely and still compare against an
// untouched one from another call.
Bytes shipped() { return Bytes(defaultPuzzleFile, defaultPuzzleFile + puzzleFileSize); }

// The pointer looks straight into the vector's bytes: writing through it changes the file, and it
// holds only as long as the vector keeps its storage.
PuzzleRecord* records(Bytes& file) { return reinterpret_cast<PuzzleRecord*>(file.data()); }

struct FieldCase {
    const char* name;
    int32_t mine[3];  // solved, record, score
    int32_t other[3];
    int32_t merged[3];
};

// A 0 means "no count yet", so a plain minimum would be wrong: {0, 9, 0} with {1, 9, 11} must give
// score 11, and a record of 0 beside 8 must give 8.
const FieldCase fieldCases[] = {
    {"solved in neither", {0, 9, 0}, {0, 9, 0}, {0, 9, 0}},
    {"solved only in the other", {0, 9, 0}, {1, 9, 11}, {1, 9, 11}},
    {"solved only in mine", {1, 9, 12}, {0, 9, 0}, {1, 9, 12}},
    {"the other's score better", {1, 9, 12}, {1, 9, 10}, {1, 9, 10}},
    {"my score better", {1, 9, 10}, {1, 9, 12}, {1, 9, 10}},
    {"the other's record lowered by a shorter solve", {1, 9, 9}, {1, 7, 7}, {1, 7, 7}},
    {"a record of 0 is none, never better", {0, 0, 0}, {1, 8, 8}, {1, 8, 8}},
    {"mine 0, the other none either", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

} // namespace

TEST(ProgressMerge, TakesSolvedFromEitherAndTheBetterStepCountsOfEachField)
{
    for (const FieldCase& c : fieldCases) {
        SCOPED_TRACE(c.name);
        Bytes mine = shipped(), other = shipped();
        // These references point into the two buffers, so after the merge, which writes into its
        // first argument, a reads the merged record.
        PuzzleRecord& a = records(mine)[4];
        PuzzleRecord& b = records(other)[4];
        a.solved = static_cast<uint8_t>(c.mine[0]), a.record = c.mine[1], a.score = c.mine[2];
        b.solved = static_cast<uint8_t>(c.other[0]), b.record = c.other[1], b.score = c.other[2];
        EXPECT_TRUE(mergeProgress(records(mine), records(other)).empty());
        EXPECT_EQ(a.solved, c.merged[0]);
        EXPECT_EQ(a.record, c.merged[1]);
        EXPECT_EQ(a.score, c.merged[2]);
        // Every other record, and every byte beside the three fields, as it was.
        Bytes expected = shipped();
        std::memcpy(&recordIn(expected, 4), &a, sizeof a);
        EXPECT_EQ(mine, expected);
    }
}

TEST(ProgressMerge, MergingTwiceOrEitherWayRoundGivesTheSame)
{
    Bytes a = shipped(), b = shipped();
    // Puzzle 1 is solved on both sides, 3 and 1 steps over its record, so the merged score must be
    // record + 1 in either direction; puzzle 8 is solved in b alone and must reach both results.
    records(a)[0].solved = 1, records(a)[0].score = records(a)[0].record + 3;
    records(b)[0].solved = 1, records(b)[0].score = records(b)[0].record + 1;
    records(b)[7].solved = 1, records(b)[7].score = records(b)[7].record;
    // The merge overwrites its first argument, so it works on copies and leaves a and b intact as
    // sources.
    Bytes ab = a, ba = b;
    ASSERT_TRUE(mergeProgress(records(ab), records(b)).empty());
    ASSERT_TRUE(mergeProgress(records(ba), records(a)).empty());
    EXPECT_EQ(ab, ba);
    Bytes again = ab;
    ASSERT_TRUE(mergeProgress(records(again), records(b)).empty());
    EXPECT_EQ(again, ab);
}

TEST(ProgressMerge, RefusesFilesOfOtherPuzzlesOrDamagedRecordsAndChangesNothing)
{
    struct Case {
        const char* name;
        void (*spoil)(Bytes&);
        const char* problem;
    };
    // Indexes count from 0 and messages from 1, so spoiling index 11 is reported as record 12.
    // Flipping the lowest bit guarantees a cell value that differs from the shipped one.
    const Case cases[] = {
        {"another board", [](Bytes& f) { recordCell(recordIn(f, 11), 1, 1) ^= 1; }, "record 12 holds another puzzle"},
        {"a damaged record", [](Bytes& f) { recordIn(f, 20).height = 99; }, "record 21 is damaged"},
        {"a negative score", [](Bytes& f) { recordIn(f, 0).score = -4; }, "record 1 is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes mine = shipped(), other = shipped();
        // A sound record with something to merge: if the good records were taken despite the bad
        // one, this solve would show up in mine.
        records(other)[2].solved = 1;
        c.spoil(other);
        const std::vector<std::string> problems = mergeProgress(records(mine), records(other));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], c.problem);
        EXPECT_EQ(mine, shipped());
    }
}

TEST(ProgressFileProblems, NamesTheSizeOrEveryInsaneRecord)
{
    Bytes file = shipped();
    EXPECT_TRUE(progressFileProblems(file.data(), file.size()).empty());
    EXPECT_EQ(progressFileProblems(file.data(), file.size() - 1),
              std::vector<std::string>{"it has 216799 bytes; a puzzle file has exactly 216800 (200 records of 1084)"});
    // Record 10 gets two faults and both must be listed, its negative RECORD ahead of the ring
    // cell, although the cell is spoiled first here.
    recordIn(file, 5).width = 0;
    recordCell(recordIn(file, 9), 0, 0) = 1;
    recordIn(file, 9).record = -1;
    EXPECT_EQ(progressFileProblems(file.data(), file.size()),
              (std::vector<std::string>{"record 6: width 0 is outside 1..19",
                                        "record 10: its RECORD is -1, below 0",
                                        "record 10: 1 frame ring cell is not 2 (frame), first at (0,0) holding 1"}));
    const Bytes noise = noiseFile(5);
    EXPECT_FALSE(progressFileProblems(noise.data(), noise.size()).empty());
}
