// The rules of the offered set on the shipped figures: the set keeps them,
// and each kind of edit that spoils it is named with the puzzle and the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "collection/puzzle_file.h"
#include "difficulty.h"
#include "puzzle_check.h"
#include "puzzle_text.h"
#include "set_rules.h"

namespace {

const std::vector<PuzzleFigures>& shippedFigures()
{
    // Measured on the first call and kept for the rest of the run, since every edit below starts
    // from these figures. Callers get a const reference and must copy before changing anything.
    static const std::vector<PuzzleFigures> figures = [] {
        std::vector<PuzzleRecord> records(recordCount);
        const std::string path = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";
        EXPECT_EQ(readPuzzleFile(path.c_str(), records.data()), recordCount);
        std::vector<PuzzleFigures> f;
        // The file holds recordCount records, but the set's rules concern only the offered ones at
        // its start, so only those are measured.
        for (int i = 0; i < offeredPuzzleCount; ++i)
            f.push_back(measurePuzzle(records[i], 0));
        return f;
    }();
    return figures;
}

// The purpose lines of the offered puzzles, from the text the set is built from.
const std::vector<std::string>& shippedPurposes()
{
    // Kept like the figures, and in the same order, so index i is the same puzzle in both lists.
    static const std::vector<std::string> purposes = [] {
        std::ifstream in(std::string(DELVARON_SOURCE_DIR) + "/content/puzzles.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<TextProblem> problems;
        std::vector<std::string> p;
        // The whole text is parsed, so a mistake in any block shows up in problems, but only the
        // first offeredPuzzleCount purposes are kept.
        for (const TextPuzzle& t : parsePuzzleText(text.str(), problems))
            if (static_cast<int>(p.size()) < offeredPuzzleCount)
                p.push_back(t.purpose);
        EXPECT_TRUE(problems.empty());
        return p;
    }();
    return purposes;
}

// Turns each reported problem into "puzzle N message", the form the tests compare. The shipped
// purposes are the default for a caller that changes no purpose.
std::vector<std::string> messages(const std::vector<PuzzleFigures>& figures,
                                  const std::vector<std::string>& purposes = shippedPurposes())
{
    std::vector<std::string> out;
    for (const SetProblem& p : checkSetRules(figures, purposes))
        out.push_back("puzzle " + std::to_string(p.puzzle) + " " + p.message);
    return out;
}

TEST(SetRules, TheShippedSetKeepsEveryRule)
{
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print every
    // broken rule.
    EXPECT_EQ(messages(shippedFigures()), std::vector<std::string>());
    // The loop that gathers the purposes only caps their number, so a text with too few blocks
    // would show here.
    EXPECT_EQ(shippedPurposes().size(), static_cast<size_t>(offeredPuzzleCount));
}

// The first index (from 0) at or after `from` whose figures pass `test`.
int findFrom(int from, const std::function<bool(const PuzzleFigures&)>& test)
{
    // Searches the shipped figures, not the copy being edited, so the index does not depend on
    // what an edit has already changed.
    for (int i = from; i < offeredPuzzleCount; ++i)
        if (test(shippedFigures()[i]))
            return i;
    // The failure is recorded but the search still returns a usable index, so the edit can finish
    // without reading outside the list.
    ADD_FAILURE() << "no shipped puzzle fits the edit";
    return from;
}

// A board turned by hand: mirrored left-right, its colours swapped, or
// with a spare row or column.
std::vector<std::string> mirrored(std::vector<std::string> b)
{
    for (std::string& row : b)
        row.assign(row.rbegin(), row.rend());
    return b;
}

std::vector<std::string> swapped(std::vector<std::string> b)
{
    // Anything that is not X becomes X, so the rows may hold only X and dots, as inner rows
    // without the frame do.
    for (std::string& row : b)
        for (char& c : row)
            c = c == 'X' ? '.' : 'X';
    return b;
}

std::vector<std::string> withSpareRow(std::vector<std::string> b)
{
    // The new bottom row is all black and as wide as the first row, so it is finished from the
    // start. The board must have at least one row.
    b.push_back(std::string(b[0].size(), 'X'));
    return b;
}

std::vector<std::string> withSpareColumn(std::vector<std::string> b)
{
    // Puts a white cell in front of each row, which widens the board by one column on the left.
    for (std::string& row : b)
        row.insert(row.begin(), '.');
    return b;
}

std::vector<std::string> turned(const std::vector<std::string>& b)
{
    // Rows become columns: the cell at x, y goes to row x, place y. The two rows "XX." and "X.."
    // give the three rows "XX", "X." and "..". The rows must be equally long, as the first one
    // sets the size.
    std::vector<std::string> t(b[0].size(), std::string(b.size(), ' '));
    for (size_t y = 0; y < b.size(); ++y)
        for (size_t x = 0; x < b[y].size(); ++x)
            t[x][y] = b[y][x];
    return t;
}

using Purposes = std::vector<std::string>;

// One change to a copy of the shipped set, and the message it must cause, or must not cause when
// breaks is false.
struct Edit {
    const char* name;
    std::function<int(std::vector<PuzzleFigures>&, Purposes&)> apply; // returns the index it breaks
    const char* rule;                                       // the start of the message after "puzzle N "
    bool breaks = true;                                     // false: the edit keeps every rule
};

// Indices count from 0 and messages from 1: index 40 is puzzle 41, and f[30] is what a message
// calls puzzle 31. An edit may break other rules along the way; only the named one is looked for.
const Edit edits[] = {
    {"a copy of an earlier puzzle",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Copies all the figures, so the two puzzles agree in everything that was measured.
         f[40] = f[30];
         return 40;
     },
     "is a near-duplicate of puzzle 31"},
    {"an earlier board mirrored",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Only the cells are replaced. The other figures stay puzzle 41's own, so the match has
         // to come from comparing the boards.
         f[40].inner = mirrored(f[30].inner);
         return 40;
     },
     "repeats puzzle 31: the same board mirrored"},
    {"an earlier board colour-swapped and upside down",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[40].inner = swapped(f[20].inner);
         // Reversing the order of the rows turns the board upside down; together with the colour
         // swap this checks that the two changes are recognised in combination.
         std::reverse(f[40].inner.begin(), f[40].inner.end());
         return 40;
     },
     "repeats puzzle 21"},
    {"an earlier board with a spare row",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[40].inner = withSpareRow(f[30].inner);
         return 40;
     },
     "repeats puzzle 31"},
    {"a later board that an earlier one holds with a spare column",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Here the earlier puzzle is changed to the larger board, yet the later one, puzzle 51,
         // must be reported: the one that comes second is the repeat, whichever of the two has the
         // spare column.
         f[30].inner = withSpareColumn(f[50].inner);
         return 50;
     },
     "repeats puzzle 31"},
    {"an earlier board turned a quarter is another puzzle",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[40].inner = turned(f[30].inner);
         return 40;
     },
     "repeats puzzle 31", false},
    {"a gate hardly harder than the puzzle before it",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Five per cent above puzzle 32 is still harder, but not by enough for a gate.
         f[32].difficulty = f[31].difficulty * 1.05;
         return 32;
     },
     "is a gate of difficulty"},
    {"a puzzle after a gate that does not dip",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[33].difficulty = f[32].difficulty;
         return 33;
     },
     "follows gate 33"},
    {"a block of three no harder than the one before",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Puzzles 37 to 39 take the difficulties of 34 to 36, so the blocks are equal. Equal
         // already breaks the rule, and the message goes to the first puzzle of the block.
         for (int i = 36; i < 39; ++i)
             f[i].difficulty = f[i - 3].difficulty;
         return 36;
     },
     "begins a block of three (37-39)"},
    {"a finale of few ideas",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[67].ideas = ideaLargerColour | ideaFrameDetour | ideaGap | ideaTwoTrips;
         return 67;
     },
     "is in the finale with ideas"},
    {"a last puzzle that is not the hardest by the second measure",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // A tie is enough: the last puzzle must stand above every other by this measure, not
         // level with one.
         f[69].luckBits = f[68].luckBits;
         return 69;
     },
     "is the last puzzle, but puzzle 69 is as hard"},
    {"a finale easier than a puzzle before it",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[67].difficulty = f[60].difficulty;
         return 67;
     },
     "is in the finale at difficulty"},
    {"too many shortest solutions on a small board",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // The smaller limit holds up to largeBoardArea, so the edit looks for a shipped board
         // within it. One solution over the limit gives the 21 in the message.
         const int i = findFrom(10, [](const PuzzleFigures& g) { return innerArea(g) <= largeBoardArea; });
         f[i].solutions = maxSolutions + 1;
         return i;
     },
     "has 21 shortest solutions; at most 20"},
    {"too many shortest solutions on a large board",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // The size is set by hand to 10 x 7, 70 inner cells, so that the limit for large boards
         // applies whatever size the shipped puzzle has.
         f[60].innerWidth = 10;
         f[60].innerHeight = 7;
         f[60].solutions = maxSolutionsLarge + 1;
         return 60;
     },
     "has 51 shortest solutions; at most 50"},
    {"a walk",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // One forced step more than the free ones is enough to make a walk.
         f[50].forcedSteps = f[50].freeSteps + 1;
         return 50;
     },
     "is a walk"},
    {"a second straight line",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Both are marked, because a single straight line is allowed; the later of the two is the
         // one reported.
         f[20].straight = f[25].straight = true;
         return 25;
     },
     "can be solved by a straight line, as puzzle 21 can"},
    {"a large board with one idea",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[60].innerWidth = 13;
         f[60].innerHeight = 10;
         f[60].ideas = ideaGap;
         return 60;
     },
     "fills 130 inner cells with 1 idea(s)"},
    {"a row no shortest solution flips",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Looks for a board above paddedBoardArea, where a spare row counts against the puzzle.
         // Only the row count is set; the 0 columns in the message are the shipped puzzle's own
         // figure.
         const int i = findFrom(45, [](const PuzzleFigures& g) { return innerArea(g) > paddedBoardArea; });
         f[i].paddingRows = 1;
         return i;
     },
     "has padding: 1 row(s) and 0 column(s)"},
    {"an idea missing from a block of ten",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Clears the one idea from puzzles 31 to 40 and leaves the others. The message names the
         // block by its first puzzle.
         for (int i = 30; i < 40; ++i)
             f[i].ideas &= ~ideaGap;
         return 30;
     },
     "begins a block of ten (31-40) without gap in a row"},
    {"two ideas first shown together",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Neither idea has appeared in puzzles 1 to 3, so both are new at puzzle 4.
         f[3].ideas = ideaLargerColour | ideaGap;
         return 3;
     },
     "brings 2 new ideas at once"},
    {"a new idea shown with an old one",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Finds the first puzzle that needs an idea, then the next one that needs something
         // beyond it. Adding the first puzzle's ideas to the second mixes its new idea with a
         // known one. Searching for the two places keeps the edit valid if the early puzzles
         // change.
         const int shown = findFrom(1, [](const PuzzleFigures& g) { return g.ideas != 0; });
         const unsigned first = f[shown].ideas;
         const int i = findFrom(shown + 1, [first](const PuzzleFigures& g) { return (g.ideas & ~first) != 0; });
         f[i].ideas |= first;
         return i;
     },
     "shows its new idea"},
    {"an idea never shown",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // With the idea gone from the whole set, the problem falls on the last puzzle by which
         // everything must have been shown: allTaughtBy is 42 in the message, index 41 here.
         for (PuzzleFigures& g : f)
             g.ideas &= ~ideaCorner;
         return allTaughtBy - 1;
     },
     "by puzzle 42 the set has not shown round the corner"},
    {"a first puzzle with two solutions",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[0].solutions = 2;
         return 0;
     },
     "the first puzzle teaches the move alone"},
    {"another puzzle's solution on another board",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Puzzle 51's ideas and turns, mirrored, on 50's board: it plays like 51.
         f[49].ideas = f[50].ideas;
         f[49].frameTrips = f[50].frameTrips;
         f[49].turnings.clear();
         for (std::string t : f[50].turnings) {
             // Swaps left and right in both cases and leaves other letters alone: "SLSl" becomes
             // "SRSr", and with the added step "SRSrs". The loop variable is a copy, so puzzle
             // 51's own turnings stay as they are.
             for (char& c : t)
                 c = c == 'l' ? 'r' : c == 'r' ? 'l' : c == 'L' ? 'R' : c == 'R' ? 'L' : c;
             f[49].turnings.push_back(t + "s");
         }
         // Puzzle 50 was edited, but the later of two puzzles that play alike is the one reported,
         // so puzzle 51 is expected.
         return 50;
     },
     "plays like puzzle 50"},
    // Puzzle 34 teaches on a small board after gate 33: the climb out of the
    // dip is bounded from 34, though it stays below the gate.
    {"a wall in difficulty, climbing out of a dip",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Sits 0.1 above the largest rise allowed from puzzle 34. The check below it makes sure
         // the value is still under gate 33, so the rule has to measure from the puzzle just
         // before and not from the highest so far.
         f[34].difficulty = f[33].difficulty + riseAllowed(f[33].difficulty, difficultyStep) + 0.1;
         EXPECT_LT(f[34].difficulty, f[32].difficulty);
         return 34;
     },
     "is a wall: difficulty"},
    {"a wall in luck bits, climbing out of a dip",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[34].luckBits = f[33].luckBits + riseAllowed(f[33].luckBits, luckStep) + 0.1;
         EXPECT_LT(f[34].luckBits, f[32].luckBits);
         return 34;
     },
     "is a wall: "},
    {"a board that jumps in size",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[30].innerWidth = 12;
         f[30].innerHeight = 5;
         return 30;
     },
     "jumps in size"},
    {"a board that jumps in size from a small one before it",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // 7 x 4 is 28 inner cells; the 16 in the message is the size of puzzle 34, which the edit
         // leaves alone.
         f[34].innerWidth = 7;
         f[34].innerHeight = 4;
         return 34;
     },
     "jumps in size: 28 inner cells after 16"},
    {"a gate below the gate before it",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Gate 39 gets exactly the difficulty of gate 36: not rising already counts as below.
         f[38].difficulty = f[35].difficulty;
         return 38;
     },
     "is a gate below gate 36"},
    {"a gate below its block by the second measure",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Puzzle 36 is made level with puzzle 35 in luck bits only; its difficulty is untouched,
         // so the second measure must be checked separately.
         f[35].luckBits = f[34].luckBits;
         return 35;
     },
     "is a gate, by luck bits, not above puzzle 35"},
    {"two gates that need the same ideas",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[38].ideas = f[35].ideas;
         return 38;
     },
     "is a gate that needs the ideas of gate 36"},
    {"a gate that leaves out its block's idea",
     [](std::vector<PuzzleFigures>& f, Purposes& p) {
         f[35].ideas &= ~ideaCorner;
         // The purpose line is rewritten to fit the reduced ideas, so the line and the figures
         // agree and only the block's missing idea is wrong.
         p[35] = "exam: " + ideaList(f[35].ideas);
         return 35;
     },
     "is the gate of a block that teaches round the corner"},
    {"a gate of one idea",
     [](std::vector<PuzzleFigures>& f, Purposes& p) {
         f[32].ideas = ideaLargerColour;
         // Again the line is kept true to the figures, leaving the number of ideas as the thing at
         // fault.
         p[32] = "exam: larger colour";
         return 32;
     },
     "is a gate, but its shortest solutions need larger colour;"},
    {"a purpose that names an idea the puzzle does not need",
     [](std::vector<PuzzleFigures>& f, Purposes& p) {
         // The reverse case: the figures stay and the line claims one idea more than the solutions
         // need.
         p[36] = "varies: " + ideaList(f[36].ideas | ideaWholeRow);
         return 36;
     },
     "says varies: "},
    {"an exam line that leaves out an idea",
     [](std::vector<PuzzleFigures>& f, Purposes& p) {
         // An exam line must name all the ideas of its puzzle, so leaving out one is a mistake
         // even though the rest are right.
         p[44] = "exam: " + ideaList(f[44].ideas & ~ideaFalsePlan);
         return 44;
     },
     "says exam: "},
    {"an idea needed before it is taught",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[4].ideas |= ideaGap;
         return 4;
     },
     "needs gap in a row before it is taught"},
    {"a teaching puzzle with two shortest solutions",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         f[33].solutions = 2;
         return 33;
     },
     "teaches frame detour, round the corner, false plan, but"},
    {"a teaching puzzle that shows two new ideas",
     [](std::vector<PuzzleFigures>& f, Purposes& p) {
         // Both idea fields get the same three ideas and the purpose names them all, so nothing
         // disagrees except that two of them are new at once.
         f[33].ideas = f[33].anyIdeas = ideaFrameDetour | ideaCorner | ideaTwoTrips;
         p[33] = "teaches: " + ideaList(f[33].ideas);
         return 33;
     },
     "teaches frame detour, two trips, round the corner; a teaching puzzle shows one idea"},
    {"a block taught and examined but not varied",
     [](std::vector<PuzzleFigures>& f, Purposes& p) {
         // Puzzle 35 no longer names the idea it should vary. The message goes to puzzle 36, the
         // gate that closes the block, since only there is it certain that no variation came.
         p[34] = "varies: " + ideaList(f[34].ideas & ~ideaCorner);
         return 35;
     },
     "closes a block that teaches round the corner without a variation"},
    {"a gate that says it varies",
     [](std::vector<PuzzleFigures>& f, Purposes& p) {
         // The ideas named are the puzzle's own, so only the word "varies" is wrong for a gate.
         p[5] = "varies: " + ideaList(f[5].ideas);
         return 5;
     },
     "says varies, but a gate is an exam"},
    {"a place without a purpose",
     [](std::vector<PuzzleFigures>&, Purposes& p) {
         p[12] = "";
         return 12;
     },
     "has no purpose line"},
    {"a purpose that names no idea",
     [](std::vector<PuzzleFigures>&, Purposes& p) {
         p[12] = "teaches: the zigzag";
         return 12;
     },
     "has the purpose \"teaches: the zigzag\": \"zigzag\" is no idea"},
    {"a block of ten no harder than the one before",
     [](std::vector<PuzzleFigures>& f, Purposes&) {
         // Ten zeros bring the average of puzzles 21 to 30 to 0, which cannot be above that of the
         // ten before; puzzle 21, the first of them, is named.
         for (int i = 20; i < 30; ++i)
             f[i].difficulty = 0;
         return 20;
     },
     "puzzles 21-30 average difficulty"},
};

TEST(SetRules, EachBrokenRuleNamesThePuzzleAndTheRule)
{
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // Fresh copies for each edit, so changes neither add up nor reach the shared lists.
        std::vector<PuzzleFigures> f = shippedFigures();
        Purposes p = shippedPurposes();
        const int broken = e.apply(f, p);
        // The edit returns an index from 0, the message a number from 1: index 40 gives "puzzle 41
        // ". The space after the number keeps puzzle 4 from matching puzzle 41.
        const std::string expected = "puzzle " + std::to_string(broken + 1) + " " + e.rule;
        bool found = false;
        for (const std::string& m : messages(f, p))
            found = found || m.compare(0, expected.size(), expected) == 0;
        // Works both ways: a rule that should break must be named, and for a harmless edit the
        // message must be absent. Other messages the edit causes are ignored.
        EXPECT_EQ(found, e.breaks) << (e.breaks ? "expected" : "did not expect") << " a line starting \"" << expected
                                   << "\"";
    }
}

} // namespace
