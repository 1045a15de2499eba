// Boards and sets of one's own: the one-line board of the designer and
// `puzzletool prove`, and `puzzletool set`, which builds a set as `build`
// does but holds it only to the file's rules.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board_rules.h"
#include "collection/puzzle_file.h"
#include "emulator.h"
#include "own_set.h"
#include "puzzle_text.h"
#include "solver.h"
#include "tool_runner.h"

namespace {

const char* knownBoard = "XX..X/X..XX/..XXX"; // puzzle 2 of the shipped set: par 6, one shortest solution
// No choice of flipped colours can be joined by one path.
const char* unsolvableBoard = "...X.X/.XX..X/.X.X.X/..XX.X";

// One line given to parseBoardLine, and what must come of it: a null says means the line is read,
// any other text must appear somewhere in the reason for refusing it.
struct LineCase {
    std::string line;
    const char* says; // nullptr: read; else a part of the reason
};

TEST(BoardLine, ReadsTheInnerRowsWithTheFrameOrSaysWhatIsWrong)
{
    // The widest row and the tallest board are built from the constants, so the accepting cases
    // sit exactly on the limits and the refused ones a single cell or row past them.
    const std::string widest(maxInnerWidth, 'X');
    std::string tallest = ".";
    // The count starts at 1 because the string already holds its first row; the result has exactly
    // maxInnerHeight rows of one cell.
    for (int i = 1; i < maxInnerHeight; ++i)
        tallest += "/X";
    const LineCase cases[] = {
        {knownBoard, nullptr},
        {"X.", nullptr},
        {widest + "/" + std::string(maxInnerWidth, '.'), nullptr},
        {tallest, nullptr},
        {widest + ".", "larger than the game's largest, 17 x 12"},
        {tallest + "/X", "larger than the game's largest"},
        {std::string(100000, 'X'), "larger than the game's largest"},
        {"", "an empty row"},
        {"X./", "an empty row"},
        {"X./.", "differ in length"},
        {"xX", "holds 'x'"},
        {"X.\n.X", "holds character 10"},
        {"+X+", "holds '+'"},
    };
    for (const LineCase& c : cases) {
        // A fresh record and reason for each line, so nothing left by one case can make the next
        // one pass.
        PuzzleRecord record;
        std::string why;
        const bool read = parseBoardLine(c.line, record, why);
        EXPECT_EQ(read, c.says == nullptr) << c.line << ": " << why;
        if (read) {
            // Writing the record back must give the same text, which checks size and cells
            // together without spelling out the expected grid.
            EXPECT_EQ(boardLine(record), c.line);
            // A bare line carries no par, so the record's par stays 0 until something sets it.
            EXPECT_EQ(record.record, 0);
            // Row 0 is the top of the frame that parsing adds around the given cells, so it must
            // hold 2 over the full width, corners included.
            for (int x = 0; x < record.width; ++x)
                EXPECT_EQ(recordCell(record, x, 0), 2);
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << c.line << ": " << why;
            // The reason is printed as one line by the tool, so a newline inside the board must
            // not be echoed into it; the case with a newline expects "character 10" instead.
            EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        }
    }
}

TEST(PuzzletoolProve, PrintsTheParTheCountAndOneShortestSolution)
{
    // The board stands in single quotes because the command goes through a shell.
    const ToolRun run = runPuzzletool(std::string("prove '") + knownBoard + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // rfind with position 0 can match only at the start of the output, so this is a prefix test;
    // the list of ideas after it is left open.
    EXPECT_EQ(run.output.rfind("par 6\nshortest solutions 1\nideas ", 0), 0u) << run.output;
    // The drawn path is a solution of par steps: its numbered cells, in order.
    PuzzleRecord record;
    std::string why;
    ASSERT_TRUE(parseBoardLine(knownBoard, record, why));
    // The drawing begins at its indented top frame line. If the output holds no such line, substr
    // throws and the test fails there.
    std::istringstream drawn(run.output.substr(run.output.find("  +")));
    // Every step starts at a point off the board, so a number missing from the drawing leaves a
    // step that is no cell of it.
    std::vector<GridPoint> path(6, GridPoint{-1, -1});
    std::string line;
    for (int y = 0; std::getline(drawn, line); ++y) {
        // Reading by words skips the indent and the padding between cells, so x counts cells.
        // Frame cells count too, which makes x and y the same coordinates the record uses: the
        // first inner cell is (1,1).
        std::istringstream cells(line);
        std::string cell;
        // Step 1 goes to index 0. A number outside 1 to 6 makes at() throw instead of writing past
        // the path, since 0 minus 1 wraps to a huge index.
        for (int x = 0; cells >> cell; ++x)
            if (std::isdigit(static_cast<unsigned char>(cell[0])))
                path.at(std::stoul(cell) - 1) = {x, y};
    }
    EXPECT_TRUE(pathSolves(record, path));
}

TEST(PuzzletoolProve, RefusesInOneLineABoardWithoutSolutionOrMalformed)
{
    const struct {
        std::string board;
        std::string line;
    } cases[] = {
        {unsolvableBoard, "prove: no path solves it\n"},
        {"XX/..", "prove: every row is already of one colour: there is nothing to solve\n"},
        {"XX/.", "prove: the board's rows differ in length: every row needs as many cells as the first\n"},
        {"X.Q", "prove: the board holds 'Q': give rows of X (black) and . (white) joined by /\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runPuzzletool("prove '" + c.board + "'");
        EXPECT_EQ(run.status, 1) << c.board;
        // The whole output is compared, so a second line or a partial drawing after the reason
        // would fail as well.
        EXPECT_EQ(run.output, c.line) << c.board;
    }
}

TEST(PuzzletoolProve, ThatCannotWriteItsOutputSaysSoAndFails)
{
    const std::string err = fixturePath("prove-full.err");
    // The command is put together by hand here because the two streams must go to different
    // places: standard output to /dev/full, where Linux fails writes as if the disk were full, and
    // the error text to a file that can be read back.
    const std::string command = programCommand(std::string(DELVARON_BINARY_DIR) + "/tools/puzzletool/puzzletool") +
                                " prove '" + knownBoard + "' >/dev/full 2>" + err;
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code itself; WEXITSTATUS takes the code out of
    // it.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err);
    std::stringstream said;
    said << in.rdbuf();
    EXPECT_EQ(said.str(), "puzzletool: cannot write to standard output: No space left on device\n");
}

std::vector<PuzzleRecord> shippedSet()
{
    // The vector has its full size from the start because readPuzzleFile fills it through a plain
    // pointer.
    std::vector<PuzzleRecord> records(recordCount);
    const std::string shipped = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";
    // EXPECT and not ASSERT, as gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(readPuzzleFile(shipped.c_str(), records.data()), recordCount);
    return records;
}

std::string ownText(const std::string& secondPar)
{
    // Three blocks: knownBoard twice with its true par of 6, then the two-row board, whose true
    // par is 2. The argument becomes the par of that third block, so "2" gives a valid text and
    // "3" a wrong one. It must be a number, or stoi throws.
    PuzzleRecord a;
    PuzzleRecord b;
    std::string why;
    EXPECT_TRUE(parseBoardLine(knownBoard, a, why));
    EXPECT_TRUE(parseBoardLine("X./.X", b, why));
    // The same board twice and a walk of two steps: the built-in set's rules
    // would refuse both; a set of one's own keeps only the file's rules.
    return "# my boards\n\n" + formatOwnPuzzle(a, 1, 6, "Three rows") + "\n" + formatOwnPuzzle(a, 2, 6, "") + "\n" +
           formatOwnPuzzle(b, 3, std::stoi(secondPar), "Two\nlines") + "\n";
}

TEST(PuzzletoolSet, BuildsTheBlocksIntoTheFirstRecordsAndKeepsTheBuiltInOnesAfterThem)
{
    const std::string text = fixturePath("own.txt");
    const std::string out = fixturePath("own.dat");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(text) << ownText("2");
    // A file left by an earlier run must not pass for this run's output.
    std::filesystem::remove(out);
    const ToolRun run = runPuzzletool("set " + text + " -o " + out);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    std::vector<PuzzleRecord> records(recordCount);
    ASSERT_EQ(readPuzzleFile(out.c_str(), records.data()), recordCount);
    const std::vector<PuzzleRecord> shipped = shippedSet();
    EXPECT_EQ(boardLine(records[0]), knownBoard);
    EXPECT_EQ(boardLine(records[1]), knownBoard);
    EXPECT_EQ(boardLine(records[2]), "X./.X");
    EXPECT_EQ(records[0].record, 6);
    EXPECT_EQ(records[2].record, 2);
    // The three blocks take records 0 to 2; everything after them must equal the shipped set in
    // every byte, par included.
    for (int i = 3; i < recordCount; ++i)
        EXPECT_EQ(std::memcmp(&records[i], &shipped[i], sizeof(PuzzleRecord)), 0) << "record " << i + 1;

    // Titles live in the text alone. The second block has none and gives an empty string, keeping
    // titles and puzzles in step, and the newline in the third title has become a space.
    std::ifstream in(text);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(blockTitles(read.str()), (std::vector<std::string>{"Three rows", "", "Two lines"}));
}

TEST(PuzzletoolSet, RefusesAWrongParOrAnUnsolvableBoardOnItsLineAndWritesNothing)
{
    const std::string text = fixturePath("own-wrong.txt");
    const std::string out = fixturePath("own-wrong.dat");
    // Removed once before all three runs; the check at the end then proves that none of them
    // created it.
    std::filesystem::remove(out);
    std::ofstream(text) << ownText("3");
    ToolRun run = runPuzzletool("set " + text + " -o " + out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, text + ":19: puzzle 3 says par 3, but its shortest solution takes 2 steps\n");

    PuzzleRecord none;
    std::string why;
    ASSERT_TRUE(parseBoardLine(unsolvableBoard, none, why));
    // The par of 9 is arbitrary: the board has no solution, so the message must say that and not
    // speak of a wrong par. Opening the stream empties the file first, so nothing of the previous
    // text remains.
    std::ofstream(text) << formatPuzzle(none, 1, 9);
    run = runPuzzletool("set " + text + " -o " + out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, text + ":1: puzzle 1: no path solves it\n");

    std::ofstream(text) << "# nothing yet\n";
    run = runPuzzletool("set " + text + " -o " + out);
    EXPECT_EQ(run.status, 1);
    // No line number here, because the complaint is about the file as a whole.
    EXPECT_EQ(run.output, text + ": no puzzle in it; a set holds at least one\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
