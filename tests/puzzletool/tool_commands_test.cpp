// The puzzletool commands on small fixture files: check finds each kind of
// problem and names the record, show and solve print what they promise.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board_rules.h"
#include "collection/puzzle_file.h"
#include "puzzle_text.h"
#include "tool_runner.h"

namespace {

// Goes through the real text parser by putting a header for puzzle 1 above the rows. If nothing
// was parsed, at(0) throws, which gtest reports as a failure, where operator[] would be undefined.
PuzzleRecord parsed(const std::string& rows, int par)
{
    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> p = parsePuzzleText("puzzle 1 par " + std::to_string(par) + "\n" + rows, problems);
    EXPECT_TRUE(problems.empty());
    return p.at(0).record;
}

// Two cells of one column to flip: par 2.
const char* smallRows = "+++++\n+X..+\n+X..+\n+++++\n";
// No choice of flipped colours can be joined by one path.
const char* unsolvableRows = "++++++++\n+...X.X+\n+.XX..X+\n+.X.X.X+\n+..XX.X+\n++++++++\n";

// All records are the same board. The plain check accepts that, while the set's rules refuse it as
// near-duplicates, and the --set test relies on this.
std::vector<PuzzleRecord> smallSet()
{
    return std::vector<PuzzleRecord>(recordCount, parsed(smallRows, 2));
}

// writePuzzleFile gets only a pointer and no length, so the vector passed in must hold recordCount
// records. The path comes back so that it can go straight into a command line.
std::string writeFixture(const std::string& name, const std::vector<PuzzleRecord>& records)
{
    const std::string path = fixturePath(name);
    EXPECT_TRUE(writePuzzleFile(path.c_str(), records.data()));
    return path;
}

TEST(PuzzletoolCheck, ValidFilePasses)
{
    const std::string path = writeFixture("valid.dat", smallSet());
    const ToolRun run = runPuzzletool("check " + path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, path + ": 200 records, all valid; the 70 offered puzzles are solvable\n");
}

// Indices count from 0 and the messages from 1, so the damage to records[4] is reported as record
// 5. Each damaged record breaks one rule, which ties each expected line to one edit.
TEST(PuzzletoolCheck, EveryKindOfProblemGetsOneLineNamingItsRecord)
{
    std::vector<PuzzleRecord> records = smallSet();
    records[4].width = 20;
    records[5].height = 0;
    // Both cells lie on the ring of the 5x4 board, (4,3) being its last corner. They are counted
    // in one line that names only the first, hence "2 frame ring cells" and (0,2).
    recordCell(records[6], 0, 2) = 1;
    recordCell(records[6], 4, 3) = 0;
    recordCell(records[7], 2, 1) = 4;
    // Index 9 is an offered puzzle and must be solvable. The same board at index 70 is record 71,
    // the first one past the 70 offered, and no line is expected for it.
    records[9] = parsed(unsolvableRows, 0);
    records[70] = parsed(unsolvableRows, 0); // not offered: only its shape counts
    // The board needs 2 steps, so a record of 1 claims a path that cannot exist.
    records[11].record = 1;
    const std::string path = writeFixture("damaged.dat", records);
    const ToolRun run = runPuzzletool("check " + path);
    EXPECT_EQ(run.status, 1);
    const std::string p = path + ": ";
    // The whole output is compared, so an additional line, a missing one or another order than by
    // record number fails the test.
    EXPECT_EQ(run.output, p + "record 5: width 20 is outside 1..19\n" +
                              p + "record 6: height 0 is outside 1..14\n" +
                              p + "record 7: 2 frame ring cells are not 2 (frame), first at (0,2) holding 1\n" +
                              p + "record 8: 1 inner cell is neither 0 (black) nor 1 (white), first at (2,1) holding 4\n" +
                              p + "record 10: no path solves this puzzle\n" +
                              p + "record 12: its RECORD of 1 steps is below the shortest solution of 2 steps\n");
}

TEST(PuzzletoolCheck, WithSetAlsoHoldsTheOfferedPuzzlesToTheSetsRules)
{
    // The same records pass the plain check in ValidFilePasses, so a failure here comes from the
    // set's rules alone.
    const std::string copies = writeFixture("copies.dat", smallSet());
    const ToolRun run = runPuzzletool("check --set " + copies);
    EXPECT_EQ(run.status, 1);
    // A find result of 0 means that the output starts with this text. What follows the colon is
    // left open, so the wording of the reason may change.
    EXPECT_EQ(run.output.find(copies + ": puzzle 2 is a near-duplicate of puzzle 1: "), 0u) << run.output;

    const std::string shipped = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";
    const ToolRun good = runPuzzletool("check --set " + shipped);
    EXPECT_EQ(good.status, 0) << good.output;
    // Only the beginning is pinned down, up to the heading of the difficulty table. The figures
    // below it may change with the puzzles.
    EXPECT_EQ(good.output.find(shipped + ": 200 records, all valid; the 70 offered puzzles are solvable and keep "
                                         "the set's rules\ndifficulty by ten:"),
              0u)
        << good.output;
}

TEST(PuzzletoolReport, PrintsEveryOfferedPuzzleAndDrawsTheChart)
{
    const std::string shipped = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";
    const std::string chart = fixturePath("curve.png");
    // A chart left by an earlier run would satisfy the signature check below even if this run drew
    // nothing.
    std::filesystem::remove(chart);
    const ToolRun run = runPuzzletool("report " + shipped + " " + chart);
    EXPECT_EQ(run.status, 0) << run.output;
    // One line for each of the 70 offered puzzles and three others, 73 in all. A line added to the
    // report has to be counted here and in the --all case below.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1 + 70 + 1 + 1) << run.output;
    // Puzzle numbers are right-aligned in four columns: two spaces before 70 here, one before 200
    // further down.
    EXPECT_NE(run.output.find("\n  70 "), std::string::npos);
    EXPECT_NE(run.output.find("the offered puzzles keep every rule of the set\n"), std::string::npos);
    std::ifstream png(chart, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    // The buffer has no terminating zero, so both strings are built with an explicit length of 8.
    // If the chart is missing the buffer keeps its zeros and the comparison fails.
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    // --all: a line for every record; the rules are still the offered puzzles'.
    const ToolRun all = runPuzzletool("report --all " + shipped);
    EXPECT_EQ(all.status, 0) << all.output;
    // With --all the 70 puzzle lines become 200 and the three others stay, which makes 203.
    EXPECT_EQ(std::count(all.output.begin(), all.output.end(), '\n'), 1 + 200 + 1 + 1) << all.output;
    EXPECT_NE(all.output.find("\n 200 "), std::string::npos);
}

TEST(PuzzletoolCheck, WrongSizeIsReported)
{
    const std::vector<PuzzleRecord> records = smallSet();
    const std::string path = fixturePath("short.dat");
    // The stream is a temporary, destroyed at the end of the statement. That flushes and closes
    // the file before the tool opens it. Leaving out a single byte, 216799 of 216800, shows that
    // the size must match exactly.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(records.data()), puzzleFileSize - 1);
    const ToolRun run = runPuzzletool("check " + path);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, path + ": the file has 216799 bytes; a puzzle file has exactly 216800 (200 records of 1084)\n");
}

TEST(PuzzletoolShowAndSolve, PrintThePuzzleAndAShortestPath)
{
    std::vector<PuzzleRecord> records = smallSet();
    // Record 2 is made unsolvable for the failing solve at the end, while record 1 stays the
    // two-step board.
    records[1] = parsed(unsolvableRows, 0);
    const std::string path = writeFixture("show.dat", records);

    const ToolRun show = runPuzzletool("show " + path + " 1");
    EXPECT_EQ(show.status, 0);
    // Below the comment line, show prints the puzzle in the text format that parsed() reads, so
    // the rows come back exactly as they went in.
    EXPECT_EQ(show.output, std::string("# score 0, not solved\npuzzle 1 par 2\n") + smallRows);

    const ToolRun solve = runPuzzletool("solve " + path + " 1");
    EXPECT_EQ(solve.status, 0);
    // Only the first line is compared. It includes the node count, so a change to the search can
    // fail this test while the path and its length are still right.
    EXPECT_EQ(solve.output.substr(0, solve.output.find('\n') + 1),
              "puzzle 1: 2 steps, proven shortest (2 search nodes)\n");
    // The board follows, the path's cells numbered in drawing order.
    EXPECT_NE(solve.output.find("  +  1  .  .  +\n  +  2  .  .  +\n"), std::string::npos) << solve.output;

    // An unsolvable puzzle is answered with a message and a failing status, not with an empty
    // board.
    const ToolRun none = runPuzzletool("solve " + path + " 2");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.output.find("puzzle 2: no path solves it"), 0u) << none.output;

    // Records are numbered 1 to 200, so 201 is the first number past the end.
    EXPECT_EQ(runPuzzletool("show " + path + " 201").status, 1);
}

// The moves are played back here the way the game's path editor takes them:
// directions move the cursor from the corner, the first B starts the path on
// its cell, each later move adds a cell, the last B commits.
TEST(PuzzletoolMoves, WalkTheProvenPathFromTheCornerAndCommitIt)
{
    // The straight way from (1,1) to (1,3) takes 3 steps but flips (1,2) and spoils the middle
    // row, which is uniform already. Going round over the frame, (1,1), (0,1), (0,2), (0,3),
    // (1,3), takes 5 and flips only the two odd cells.
    const PuzzleRecord detour = parsed("+++++\n+X..+\n+...+\n+X..+\n+++++\n", 5);
    std::vector<PuzzleRecord> records = smallSet();
    records[2] = detour;
    const std::string path = writeFixture("moves.dat", records);
    const ToolRun run = runPuzzletool("moves " + path + " 3");
    ASSERT_EQ(run.status, 0) << run.output;

    std::istringstream lines(run.output);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "# puzzle 3: 5 steps, from the corner");
    GridPoint cursor{0, 0};
    std::vector<GridPoint> drawn;
    int presses = 0;
    bool committed = false;
    while (std::getline(lines, line)) {
        // The committing press must be the last line of the output; not even a release may follow
        // it.
        ASSERT_FALSE(committed) << "after the commit: " << line;
        std::istringstream words(line);
        std::string command, button;
        words >> command;
        // A release moves nothing in this playback, so only the holds are followed.
        if (command == "release")
            continue;
        ASSERT_EQ(command, "hold") << line;
        words >> button;
        EXPECT_EQ(line, "hold " + button + " 1"); // one frame, then a release
        ++presses;
        if (button == "B") {
            // This has to be read before the cell is added below. The first B finds nothing drawn,
            // so it starts the path and commits nothing; the next B finds cells and commits.
            committed = !drawn.empty();
            if (drawn.empty())
                drawn.push_back(cursor);
            continue;
        }
        // The cursor moves whether or not a path has been started. Moves before the first B only
        // bring it to the starting cell, and from then on each move also adds the cell it reaches.
        cursor.x += button == "RIGHT" ? 1 : button == "LEFT" ? -1 : 0;
        cursor.y += button == "DOWN" ? 1 : button == "UP" ? -1 : 0;
        if (!drawn.empty())
            drawn.push_back(cursor);
    }
    EXPECT_TRUE(committed);
    EXPECT_EQ(drawn.size(), 5u);
    // Any path that solves the board in 5 steps is accepted, so the test does not depend on which
    // one the solver picks.
    EXPECT_TRUE(pathSolves(detour, drawn));

    const std::string none = writeFixture("none.dat", std::vector<PuzzleRecord>(recordCount, parsed(unsolvableRows, 0)));
    EXPECT_EQ(runPuzzletool("moves " + none + " 1").status, 1);
}

TEST(PuzzletoolScreenshots, TakesEveryPictureOnceAndRefusesAPlanThatCannotBePlayed)
{
    const std::string path = writeFixture("tour.dat", smallSet());
    const ToolRun run = runPuzzletool("screenshots " + path + " 4 2 3");
    ASSERT_EQ(run.status, 0) << run.output;
    // Position 0 ties the opening of the script down completely, waiting times included. The later
    // pictures are only looked for by name.
    EXPECT_EQ(run.output.find("release 5\nshot screenshot-loading.png\nrelease 4\nshot screenshot-ready.png\n"), 0u);
    for (const char* name : {"loading", "ready", "failed", "menu", "cursor", "pause", "path", "flip", "sweep", "welldone"}) {
        const std::string shot = std::string("shot screenshot-") + name + ".png\n";
        const size_t at = run.output.find(shot);
        EXPECT_NE(at, std::string::npos) << name;
        // The second search starts one character past the first hit. If there was no hit, at + 1
        // wraps round to 0 and this search finds nothing either, so a missing picture is reported
        // once, by the check above.
        EXPECT_EQ(run.output.find(shot, at + 1), std::string::npos) << name << " twice";
    }

    struct Refused {
        const char* numbers;
        const char* message;
    };
    // Each plan breaks a different condition. The first two have valid puzzle numbers that do not
    // fit together, the last has a number outside the range.
    const Refused refused[] = {
        {"4 4", "the failure is shown on a puzzle solved before puzzle 4"},
        {"4 2 2", "puzzle 2 shows the failure with the solver's own path, so it cannot be in silver"},
        {"4 0", "puzzle number \"0\": give 1..200"},
    };
    for (const Refused& r : refused) {
        const ToolRun bad = runPuzzletool("screenshots " + path + " " + r.numbers);
        // Any nonzero status will do; the message tells which refusal it was.
        EXPECT_NE(bad.status, 0) << r.numbers;
        EXPECT_NE(bad.output.find(r.message), std::string::npos) << r.numbers << ": " << bad.output;
    }
}

// The build keeps the offered set designed: the shipped text with puzzle
// 41's board replaced by puzzle 31's is refused, naming the block's line,
// the puzzle and the rule, and no file is written; so is one whose purpose
// line says what the puzzle does not teach.
TEST(PuzzletoolBuild, RefusesASetThatBreaksARuleOnThePuzzlesLine)
{
    std::ifstream in(std::string(DELVARON_SOURCE_DIR) + "/content/puzzles.txt");
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    // The newline in front and " par " behind make the number match whole, so a search for 4 does
    // not stop at 41. Adding 1 steps over the newline to the start of the header, which therefore
    // needs a line before it.
    auto blockAt = [&](int n) { return text.find("\npuzzle " + std::to_string(n) + " par ") + 1; };
    // Takes everything from below the header up to the blank line, the newline of the last row
    // included. A purpose line under the header comes along with the board.
    auto boardOf = [&](int n) {
        const size_t start = text.find('\n', blockAt(n)) + 1;
        return text.substr(start, text.find("\n\n", start) + 1 - start);
    };
    const size_t at41 = blockAt(41);
    const std::string header31 = text.substr(blockAt(31), text.find('\n', blockAt(31)) - blockAt(31));
    // The par is the last word of the header: "puzzle 31 par 12" would give "12". It has to move
    // with the board, or the build could complain about a wrong par as well.
    const std::string par31 = header31.substr(header31.rfind(' ') + 1);
    // This is the position of the blank line's own newline, so the text appended from here keeps
    // the blank line between the blocks.
    const size_t end41 = text.find("\n\n", at41) + 1;
    const std::string edited = text.substr(0, at41) + "puzzle 41 par " + par31 + "\n" + boardOf(31) + text.substr(end41);
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at41), '\n'));

    const std::string source = fixturePath("edited.txt");
    std::ofstream(source) << edited;
    const std::string out = fixturePath("edited.dat");
    // The check that no file was written means something only if none was there before.
    std::filesystem::remove(out);
    const ToolRun run = runPuzzletool("build " + source + " " + out);
    EXPECT_EQ(run.status, 1);
    const std::string expected = source + ":" + std::to_string(line) + ": puzzle 41 is a near-duplicate of puzzle 31";
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(out));

    // A purpose line that does not match its puzzle: puzzle 10 said to teach the gap.
    const size_t purpose10 = text.find('\n', blockAt(10)) + 1;
    // Starts again from the unedited text, so the copied board plays no part here. Only the line
    // below puzzle 10's header is replaced, and its newline is kept.
    const std::string wrongPurpose = text.substr(0, purpose10) + "teaches: gap in a row" +
                                     text.substr(text.find('\n', purpose10));
    std::ofstream(source) << wrongPurpose;
    const ToolRun purposeRun = runPuzzletool("build " + source + " " + out);
    EXPECT_EQ(purposeRun.status, 1);
    EXPECT_NE(purposeRun.output.find(": puzzle 10 teaches gap in a row; a teaching puzzle shows one idea not taught before"),
              std::string::npos)
        << purposeRun.output;
    // The output is still absent from the removal above, as neither refused build may create it.
    // This is why the successful build has to come last.
    EXPECT_FALSE(std::filesystem::exists(out));

    // The unedited text builds, which shows that the two refusals came from the edits and not from
    // the source or the command line.
    std::ofstream(source) << text;
    EXPECT_EQ(runPuzzletool("build " + source + " " + out).status, 0);
}

} // namespace

TEST(PuzzletoolMerge, WritesSolvedFromEitherWithTheBetterScoresAndRefusesABadFileWritingNothing)
{
    std::vector<PuzzleRecord> a = smallSet(), b = smallSet();
    // Record 1 is solved in both files with scores 4 and 3, and the merge must keep 3, since the
    // lower score is the better one. Record 6 is solved only in the second file and has to bring
    // its score of 2 along.
    a[0].solved = 1, a[0].score = 4;
    b[0].solved = 1, b[0].score = 3;
    b[5].solved = 1, b[5].score = 2;
    const std::string pathA = writeFixture("merge-a.dat", a), pathB = writeFixture("merge-b.dat", b);
    const std::string out = fixturePath("merged.dat");
    ToolRun run = runPuzzletool("merge " + pathA + " " + pathB + " -o " + out);
    EXPECT_EQ(run.status, 0);
    // A successful merge prints nothing at all.
    EXPECT_EQ(run.output, "");
    std::vector<PuzzleRecord> merged(recordCount);
    ASSERT_EQ(readPuzzleFile(out.c_str(), merged.data()), recordCount);
    EXPECT_EQ(merged[0].score, 3);
    EXPECT_EQ(merged[5].solved, 1);
    EXPECT_EQ(merged[5].score, 2);
    // A record solved in neither file must stay unsolved.
    EXPECT_EQ(merged[1].solved, 0);

    // A file of the wrong size, and one of other puzzles: one line, nothing written.
    const std::string shortFile = fixturePath("merge-short.dat");
    std::ofstream(shortFile, std::ios::binary) << "not a puzzle file";
    std::vector<PuzzleRecord> other = smallSet();
    // Flips one inner cell between 0 and 1. The file keeps its size and valid cell values, so only
    // the comparison of the boards can tell that it holds other puzzles.
    recordCell(other[2], 1, 1) ^= 1;
    const std::string otherFile = writeFixture("merge-other.dat", other);
    const std::string untouched = fixturePath("merge-untouched.dat");
    // Removed first, so that the check in the loop can tell that neither refused merge wrote to
    // it.
    std::filesystem::remove(untouched);
    for (const std::string& bad : {shortFile, otherFile}) {
        run = runPuzzletool("merge " + pathA + " " + bad + " -o " + untouched);
        EXPECT_EQ(run.status, 1);
        // Counting newlines checks that the tool gives exactly one line, without fixing its
        // wording.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_FALSE(std::filesystem::exists(untouched));
    }
    // An output that cannot be written: one line, a failing status.
    run = runPuzzletool("merge " + pathA + " " + pathB + " -o " + fixturePath("no-such-folder") + "/out.dat");
    // Both inputs are valid here and were merged above, so the failure can only come from the
    // output path.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}
