// The shipped puzzles.dat, as the build made it from content/puzzles.txt:
// valid, every par proven, the offered puzzles measured exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "collection/default_puzzles.h"
#include "collection/puzzle_file.h"
#include "difficulty.h"
#include "generator.h"
#include "puzzle_check.h"
#include "puzzle_text.h"
#include "solver.h"

namespace {

const std::string shippedPath = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";

// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so cannot
// stand in a function that returns one. After a failed read the vector still has recordCount
// entries, so callers can index it.
std::vector<PuzzleRecord> shippedRecords()
{
    std::vector<PuzzleRecord> records(recordCount);
    EXPECT_EQ(readPuzzleFile(shippedPath.c_str(), records.data()), recordCount);
    return records;
}

TEST(ShippedSet, PassesCheckAndIsTheEmbeddedDefault)
{
    std::ifstream in(shippedPath, std::ios::binary);
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This must stop the test, since memcmp below reads puzzleFileSize bytes and would run past a
    // shorter buffer.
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
        // Without a proof the step count is no par to compare with, so the test ends here.
        ASSERT_TRUE(s.solved && s.proven);
        EXPECT_EQ(r.record, s.steps);
        EXPECT_TRUE(pathSolves(r, s.path));
        // The solver gives an already uniform board a path of one step, so the par comparison
        // alone would let such a board pass.
        EXPECT_FALSE(allRowsUniform(r));
        EXPECT_EQ(r.score, 0);
        EXPECT_EQ(r.solved, 0);
        EXPECT_EQ(r.filler[0] | r.filler[1] | r.filler[2], 0);
        EXPECT_GE(r.width, 5);
        EXPECT_GE(r.height, 4);
        for (int x = 0; x < maxBoardWidth; ++x) {
            for (int y = 0; y < maxBoardHeight; ++y) {
                // Storage beyond the board must be zero: on a 5x4 board (5,0) is checked here,
                // while (4,3) is its last own cell.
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
    EXPECT_EQ(records[0].width, 5);
    EXPECT_EQ(records[0].height, 4);
    // Every figure the set's rules read is exact within the bound the
    // generator measured with, so the build's check stays quick.
    const long long nodeBound = GenerateRequest().maxNodes;
    for (int i = 0; i < offeredPuzzleCount; ++i) {
        SCOPED_TRACE("puzzle " + std::to_string(i + 1));
        const PuzzleFigures f = measurePuzzle(records[i], nodeBound);
        EXPECT_TRUE(f.proven && f.solutionsCounted);
    }
}

// A file that cannot be opened gives an empty string, not an error, so the callers' own checks
// have to notice it.
std::string sourceFile(const std::string& name)
{
    std::ifstream in(std::string(DELVARON_SOURCE_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// docs/puzzles.md quotes each offered place's purpose line in its row of
// the table of the seventy, as content/puzzles.txt has it.
TEST(ShippedSet, TheDocsQuoteEveryPurposeLine)
{
    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> puzzles = parsePuzzleText(sourceFile("content/puzzles.txt"), problems);
    // The last loop indexes up to offeredPuzzleCount - 1, so a shorter list must end the test
    // here.
    ASSERT_GE(puzzles.size(), static_cast<size_t>(offeredPuzzleCount));
    std::istringstream docs(sourceFile("docs/puzzles.md"));
    // One slot more than there are puzzles, so that rows[n] belongs to puzzle n and slot 0 stays
    // empty.
    std::vector<std::string> rows(offeredPuzzleCount + 1);
    for (std::string line; std::getline(docs, line);) {
        int n = 0;
        const size_t quote = line.find(" | `");
        // The order matters: n is range-checked before it indexes rows, and quote is checked
        // before substr uses it. The marker is four characters long, so quote + 4 starts just
        // behind the backtick.
        if (std::sscanf(line.c_str(), "| %d", &n) == 1 && n >= 1 && n <= offeredPuzzleCount &&
            quote != std::string::npos && isPurposeLine(line.substr(quote + 4)))
            rows[n] = line;
    }
    for (int n = 1; n <= offeredPuzzleCount; ++n) {
        const std::string& purpose = puzzles[n - 1].purpose;
        SCOPED_TRACE("puzzle " + std::to_string(n));
        EXPECT_FALSE(purpose.empty());
        // A puzzle without a row leaves an empty string, where the find fails. The backticks on
        // both sides make the whole quotation match, not just a part of it.
        EXPECT_NE(rows[n].find("`" + purpose + "`"), std::string::npos) << rows[n];
    }
}

} // namespace
