// The shipped puzzles.dat, as the build made it from content/puzzles.txt:
// valid, every par proven, the offered puzzles measured exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "collection/default_puzzles.h"
#include "collection/puzzle_file.h"
#include "difficulty.h"
#include "generator.h"
#include "puzzle_check.h"
#include "solver.h"

namespace {

const std::string shippedPath = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";

// Returned by value, so each test works on records of its own.
std::vector<PuzzleRecord> shippedRecords()
{
    std::vector<PuzzleRecord> records(recordCount);
    EXPECT_EQ(readPuzzleFile(shippedPath.c_str(), records.data()), recordCount);
    return records;
}

TEST(ShippedSet, PassesCheckAndIsTheEmbeddedDefault)
{
    std::ifstream in(shippedPath, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration; stream buffer
    // iterators also keep whitespace bytes.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Must be fatal: memcmp below reads puzzleFileSize bytes from the vector, however many were
    // read.
    ASSERT_EQ(bytes.size(), puzzleFileSize);
    EXPECT_EQ(std::memcmp(bytes.data(), defaultPuzzleFile, puzzleFileSize), 0);
    EXPECT_EQ(checkPuzzleFile(static_cast<long long>(bytes.size()), shippedRecords(), 0), std::vector<std::string>());
}

TEST(ShippedSet, EveryRecordHoldsItsProvenParAndNothingElse)
{
    const std::vector<PuzzleRecord> records = shippedRecords();
    for (int i = 0; i < recordCount; ++i) {
        const PuzzleRecord& r = records[i];
        SCOPED_TRACE("record " + std::to_string(i + 1));
        const SolveResult s = solvePuzzle(r);
        // Stops here if the par is not proven, as the steps and path compared below would then
        // mean nothing.
        ASSERT_TRUE(s.solved && s.proven);
        EXPECT_EQ(r.record, s.steps);
        EXPECT_TRUE(pathSolves(r, s.path));
        EXPECT_FALSE(allRowsUniform(r));
        EXPECT_EQ(r.score, 0);
        EXPECT_EQ(r.solved, 0);
        // The OR is zero only if all three fillers are.
        EXPECT_EQ(r.filler[0] | r.filler[1] | r.filler[2], 0);
        EXPECT_GE(r.width, 5);
        EXPECT_GE(r.height, 4);
        for (int x = 0; x < maxBoardWidth; ++x) {
            for (int y = 0; y < maxBoardHeight; ++y) {
                // Cells outside the board must be zero: on a 5 by 4 board, those from column 5 or
                // row 4 on. The fatal check keeps a dirty record to one message.
                if (x >= r.width || y >= r.height) {
                    ASSERT_EQ(recordCell(r, x, y), 0) << x << "," << y;
                }
            }
        }
    }
}

TEST(ShippedSet, OfferedPuzzlesStartSmallAndAreMeasuredWithinTheGeneratorsBound)
{
    const std::vector<PuzzleRecord> records = shippedRecords();
    // The first puzzle sits exactly on the lower limits that the test above sets for every record.
    EXPECT_EQ(records[0].width, 5);
    EXPECT_EQ(records[0].height, 4);
    // Every figure the set's rules read is exact within the bound the
    // generator measured with, so the build's check stays quick.
    const long long nodeBound = GenerateRequest().maxNodes;
    for (int i = 0; i < offeredPuzzleCount; ++i) {
        SCOPED_TRACE("puzzle " + std::to_string(i + 1));
        const PuzzleFigures f = measurePuzzle(records[i], nodeBound);
        // Both flags are needed: one stands for the proven par, the other for a complete count of
        // solutions.
        EXPECT_TRUE(f.proven && f.solutionsCounted);
    }
}

} // namespace
