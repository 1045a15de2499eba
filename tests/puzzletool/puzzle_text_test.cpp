// The puzzle text: what it writes reads back the same, and every mistake in
// it is reported on its line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generator.h"
#include "puzzle_build.h"
#include "puzzle_text.h"

namespace {

TEST(PuzzleText, FormattedBoardsReadBackByteForByte)
{
    // Generated boards of the smallest, a tall, a wide and the largest size.
    const int sizes[][2] = {{5, 4}, {6, 11}, {17, 5}, {19, 14}};
    // A comment ahead of the blocks must be skipped without upsetting the numbering or the boards.
    std::string text = "# a comment before the first block\n";
    std::vector<PuzzleRecord> written;
    for (const auto& size : sizes) {
        GenerateRequest request;
        request.width = size[0];
        request.height = size[1];
        // The fixed seed is meant to give the same boards on each run, and the same seed serves
        // all four sizes.
        request.seed = 11;
        const std::vector<Candidate> c = generatePuzzles(request);
        // This has to stop the test, since the next lines use c[0].
        ASSERT_EQ(c.size(), 1u);
        written.push_back(c[0].record);
        // The record is already in the vector, so its size is the block's number, counted from 1.
        // The generated record carries its own par, which goes into the header.
        text += formatPuzzle(c[0].record, static_cast<int>(written.size()), c[0].record.record) + "\n";
    }
    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> read = parsePuzzleText(text, problems);
    EXPECT_TRUE(problems.empty());
    // Stops before the loop indexes both lists with the same i.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(read[i].par, written[i].record);
        // The comparison covers the whole struct, not only the cells on the board, so bytes
        // outside a small board must come back the same too.
        EXPECT_EQ(std::memcmp(&read[i].record, &written[i], sizeof(PuzzleRecord)), 0) << formatBoard(written[i]);
    }
}

TEST(PuzzleText, APurposeLineStandsBetweenTheHeaderAndTheBoard)
{
    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> read = parsePuzzleText(
        "puzzle 1 par 2\nteaches: the move -- two tiles\n+++++\n+X..+\n+.XX+\n+++++\n\npuzzle 2 par 2\n+++++\n+X..+\n+.XX+\n+++++\n",
        problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].purpose, "teaches: the move -- two tiles");
    EXPECT_EQ(read[0].purposeLine, 2);
    // The purpose line is not taken for a row; the height is the four board rows, frame included.
    EXPECT_EQ(recordHeight(read[0].record), 4);
    EXPECT_EQ(read[1].purpose, "");
    // Formatting with the purpose gives the first block back exactly, ending after its last row
    // without the blank line that separates blocks.
    EXPECT_EQ(formatPuzzle(read[0].record, 1, 2, read[0].purpose),
              "puzzle 1 par 2\nteaches: the move -- two tiles\n+++++\n+X..+\n+.XX+\n+++++\n");
}

// One text with a single mistake, the line it must be reported on, and a part of the message.
struct BadText {
    const char* text;
    int line;
    const char* message;
    size_t goodBlocks = 0; // blocks read in spite of the mistake
};

const BadText badTexts[] = {
    {"# comment\npuzzle one par 3\n+++\n", 2, "expected \"puzzle NUMBER par STEPS\", found \"puzzle one par 3\""},
    {"puzzle 1 par 3 extra\n+++\n", 1, "expected \"puzzle NUMBER par STEPS\""},
    {"\n+++++\n", 2, "expected a \"puzzle NUMBER par STEPS\" line before the board"},
    {"puzzle 1 par 2\n+++\n+.+\n+++\n\n+++\n", 6, "expected a \"puzzle NUMBER par STEPS\" line before the board", 1},
    {"puzzle 4 par 2\npuzzle 5 par 2\n+++\n", 1, "puzzle 4 has no board below its header", 1},
    {"puzzle 1 par 2\n+++++\n+X.+\n+++++\n", 3, "puzzle 1: this row has 4 cells, the first row 5"},
    {"puzzle 1 par 2\n+++++\n+X#.+\n+++++\n", 3, "puzzle 1: '#' in column 3 is not a cell"},
    {"puzzle 2 par 2\n++++++++++++++++++++\n", 2, "puzzle 2 is 20 cells wide; at most 19 fit"},
    {"puzzle 3 par 2\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n+\n", 16, "puzzle 3 has 15 rows; at most 14 fit"},
    {"puzzle 1 par 2\nexam: the move\nvaries: the move\n+++++\n+X..+\n+.XX+\n+++++\n", 3, "puzzle 1 has a second purpose line", 1},
};

TEST(PuzzleText, MistakesAreReportedOnTheirLine)
{
    for (const BadText& b : badTexts) {
        std::vector<TextProblem> problems;
        const std::vector<TextPuzzle> read = parsePuzzleText(b.text, problems);
        // Exactly one problem: a mistake must not set off further messages about the rest of its
        // block. The check also guards problems[0] below.
        ASSERT_EQ(problems.size(), 1u) << b.text;
        EXPECT_EQ(problems[0].line, b.line) << b.text;
        EXPECT_NE(problems[0].message.find(b.message), std::string::npos) << problems[0].message;
        EXPECT_EQ(read.size(), b.goodBlocks) << b.text;
    }
}

// A board block for the build tests: the given rows under a header.
std::string block(int number, int par, const char* rows)
{
    // The rows end in a newline of their own, so the last newline adds the blank line that ends
    // the block. With four rows a block is 6 lines: header, rows, blank. The line numbers expected
    // below rest on that.
    return "puzzle " + std::to_string(number) + " par " + std::to_string(par) + "\n" + rows + "\n";
}

// A whole set with one thing wrong, and the start of the only message it may give.
struct BadSet {
    const char* name;
    std::string text;
    const char* message; // the one message, with the file and line
};

TEST(PuzzleBuild, ProblemsOfASetNameTheFileAndLine)
{
    // The two black cells touch, one in each inner row, so a path over both turns the rows white
    // in 2 steps.
    const char* good = "+++++\n+X..+\n+X..+\n+++++\n"; // par 2
    std::string twoHundred;
    for (int i = 1; i <= 200; ++i)
        twoHundred += block(i, 2, good);
    auto withBlock3 = [&](const std::string& replacement) {
        std::string t;
        for (int i = 1; i <= 200; ++i)
            t += i == 3 ? replacement : block(i, 2, good);
        return t;
    };
    // Block 3 starts on line 1 + 2 * 6 = 13.
    const BadSet sets[] = {
        {"wrong par", withBlock3(block(3, 5, good)),
         "set.txt:13: puzzle 3 says par 5, but its shortest solution takes 2 steps"},
        {"already solved", withBlock3(block(3, 1, "+++++\n+XXX+\n+...+\n+++++\n")),
         "set.txt:13: puzzle 3 is solved before a tile is flipped"},
        {"broken frame", withBlock3(block(3, 2, "+++++\n+X..+\nX..X+\n+++++\n")),
         "set.txt:13: puzzle 3: 1 frame ring cell is not 2 (frame), first at (0,2) holding 0"},
        {"frame inside", withBlock3(block(3, 2, "+++++\n+X+.+\n+..X+\n+++++\n")),
         "set.txt:13: puzzle 3: 1 inner cell is neither 0 (black) nor 1 (white), first at (2,1) holding 2"},
        {"numbering", withBlock3(block(4, 2, good)), "set.txt:13: puzzle 4 where puzzle 3 was expected"},
        {"a bad row leaves the numbers after it alone", withBlock3(block(3, 2, "+++++\n+X.+\n+X..+\n+++++\n")),
         "set.txt:15: puzzle 3: this row has 4 cells, the first row 5"},
        {"too few", twoHundred.substr(0, twoHundred.size() - block(200, 2, good).size()),
         "set.txt: 199 puzzles; a set has exactly 200"},
    };
    for (const BadSet& s : sets) {
        std::vector<PuzzleRecord> records;
        std::vector<std::string> messages;
        EXPECT_FALSE(buildPuzzleSet("set.txt", s.text, records, messages, 0)) << s.name;
        // One message per set also shows that the good blocks after the bad one are not reported
        // as misnumbered.
        ASSERT_EQ(messages.size(), 1u) << s.name;
        EXPECT_EQ(messages[0].rfind(s.message, 0), 0u) << s.name << ": " << messages[0];
    }

    // The unedited text must build; otherwise the failures above could have come from the common
    // blocks and not from the edits.
    std::vector<PuzzleRecord> records;
    std::vector<std::string> messages;
    ASSERT_TRUE(buildPuzzleSet("set.txt", twoHundred, records, messages, 0));
    // Index 199 is puzzle 200, so this shows the last block was read. The width of 5 counts the
    // frame around three inner cells.
    EXPECT_EQ(records[199].record, 2);
    EXPECT_EQ(records[199].width, 5);
}

} // namespace
