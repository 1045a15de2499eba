// The rules of the offered set on the shipped figures: the set keeps them,
// and each kind of edit that spoils it is named with the puzzle and the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "collection/puzzle_file.h"
#include "difficulty.h"
#include "puzzle_check.h"
#include "set_rules.h"

namespace {

// The figures are measured once, on the first call, and kept in a function-local static, because
// measuring every offered puzzle is costly next to the edits. Callers get a const reference and
// must copy it before changing anything.
const std::vector<PuzzleFigures>& shippedFigures()
{
    static const std::vector<PuzzleFigures> figures = [] {
        // readPuzzleFile writes through a bare pointer, so the vector needs its full recordCount
        // size beforehand.
        std::vector<PuzzleRecord> records(recordCount);
        const std::string path = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";
        // This check runs only in the first call, so a failure shows up in whichever test gets
        // here first.
        EXPECT_EQ(readPuzzleFile(path.c_str(), records.data()), recordCount);
        std::vector<PuzzleFigures> f;
        // Only the leading offeredPuzzleCount records are measured; index i holds puzzle i + 1.
        for (int i = 0; i < offeredPuzzleCount; ++i)
            f.push_back(measurePuzzle(records[i], 0));
        return f;
    }();
    return figures;
}

// Turns each problem into one line, "puzzle N message", with N counted from 1. The edit table
// below matches against the start of such lines.
std::vector<std::string> messages(const std::vector<PuzzleFigures>& figures)
{
    std::vector<std::string> out;
    for (const SetProblem& p : checkSetRules(figures))
        out.push_back("puzzle " + std::to_string(p.puzzle) + " " + p.message);
    return out;
}

TEST(SetRules, TheShippedSetKeepsEveryRule)
{
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // broken rules.
    EXPECT_EQ(messages(shippedFigures()), std::vector<std::string>());
}

// The first index (from 0) at or after `from` whose figures pass `test`.
int findFrom(int from, const std::function<bool(const PuzzleFigures&)>& test)
{
    // Looks at the shipped figures, not at the copy being edited. When nothing fits, the failure
    // is recorded and `from` is returned, so the caller still has an index to work with.
    for (int i = from; i < offeredPuzzleCount; ++i)
        if (test(shippedFigures()[i]))
            return i;
    ADD_FAILURE() << "no shipped puzzle fits the edit";
    return from;
}

// A board turned by hand: mirrored left-right, its colours swapped, or
// with a spare row or column.
std::vector<std::string> mirrored(std::vector<std::string> b)
{
    // The range form of assign builds a temporary string first, so a row can be replaced by its
    // own reverse.
    for (std::string& row : b)
        row.assign(row.rbegin(), row.rend());
    return b;
}

std::vector<std::string> swapped(std::vector<std::string> b)
{
    // Works on inner cells only: whatever is not 'X' becomes 'X', so a frame character would be
    // turned too.
    for (std::string& row : b)
        for (char& c : row)
            c = c == 'X' ? '.' : 'X';
    return b;
}

// The spare row is of one colour and as wide as the first row, so the board must not be empty.
std::vector<std::string> withSpareRow(std::vector<std::string> b)
{
    b.push_back(std::string(b[0].size(), 'X'));
    return b;
}

// The spare column goes in on the left, which shifts the original board by one cell.
std::vector<std::string> withSpareColumn(std::vector<std::string> b)
{
    for (std::string& row : b)
        row.insert(row.begin(), '.');
    return b;
}

// Swaps rows and columns, so w by h becomes h by w: "XX.", "..X" turns into "X.", "X.", ".X".
// Every row must be as long as the first.
std::vector<std::string> turned(const std::vector<std::string>& b)
{
    std::vector<std::string> t(b[0].size(), std::string(b.size(), ' '));
    for (size_t y = 0; y < b.size(); ++y)
        for (size_t x = 0; x < b[y].size(); ++x)
            t[x][y] = b[y][x];
    return t;
}

// One way to spoil the set. `apply` changes a private copy of the figures and returns an index
// from 0, while the messages count from 1, so the test adds one.
struct Edit {
    const char* name;
    std::function<int(std::vector<PuzzleFigures>&)> apply; // returns the index it breaks
    const char* rule;                                       // the start of the message after "puzzle N "
    // The default lets the table name this field only for the edit that must not be reported.
    bool breaks = true;                                     // false: the edit keeps every rule
};

// Each edit starts from the shipped figures, so their order does not matter. An edit may upset
// further rules as well; the test looks only for the line given here.
const Edit edits[] = {
    {"a copy of an earlier puzzle",
     [](std::vector<PuzzleFigures>& f) {
         // Every figure is copied, not just the board. Index 30 is puzzle 31, and the later puzzle
         // of the pair gets the blame.
         f[40] = f[30];
         return 40;
     },
     "is a near-duplicate of puzzle 31"},
    {"an earlier board mirrored",
     [](std::vector<PuzzleFigures>& f) {
         // Only the board changes here; puzzle 41 keeps its own difficulty and other figures.
         f[40].inner = mirrored(f[30].inner);
         return 40;
     },
     "repeats puzzle 31: the same board mirrored"},
    {"an earlier board colour-swapped and upside down",
     [](std::vector<PuzzleFigures>& f) {
         f[40].inner = swapped(f[20].inner);
         std::reverse(f[40].inner.begin(), f[40].inner.end());
         return 40;
     },
     "repeats puzzle 21"},
    {"an earlier board with a spare row",
     [](std::vector<PuzzleFigures>& f) {
         f[40].inner = withSpareRow(f[30].inner);
         return 40;
     },
     "repeats puzzle 31"},
    {"a later board that an earlier one holds with a spare column",
     [](std::vector<PuzzleFigures>& f) {
         // The earlier puzzle is the one edited and the larger of the two, yet the later one,
         // puzzle 51, is named.
         f[30].inner = withSpareColumn(f[50].inner);
         return 50;
     },
     "repeats puzzle 31"},
    {"an earlier board turned a quarter is another puzzle",
     [](std::vector<PuzzleFigures>& f) {
         f[40].inner = turned(f[30].inner);
         return 40;
     },
     "repeats puzzle 31", false},
    {"a gate hardly harder than the puzzle before it",
     [](std::vector<PuzzleFigures>& f) {
         // Ten per cent above the puzzle before is still too little for a gate.
         f[32].difficulty = f[31].difficulty * 1.1;
         return 32;
     },
     "is a gate of difficulty"},
    {"a puzzle after a gate that does not dip",
     [](std::vector<PuzzleFigures>& f) {
         // Equal difficulty is no dip: the puzzle after a gate has to be easier than it.
         f[33].difficulty = f[32].difficulty;
         return 33;
     },
     "follows gate 33"},
    {"a block of three no harder than the one before",
     [](std::vector<PuzzleFigures>& f) {
         // Indexes 36-38 take the values of 33-35, which the loop leaves alone, so both blocks are
         // equally hard, and equal is not enough.
         for (int i = 36; i < 39; ++i)
             f[i].difficulty = f[i - 3].difficulty;
         return 36;
     },
     "begins a block of three (37-39)"},
    {"a finale without every idea",
     [](std::vector<PuzzleFigures>& f) {
         f[69].ideas &= ~ideaWholeRow;
         return 69;
     },
     "is in the finale with ideas"},
    {"a finale easier than a puzzle before it",
     [](std::vector<PuzzleFigures>& f) {
         f[67].difficulty = f[60].difficulty;
         return 67;
     },
     "is in the finale at difficulty"},
    {"too many shortest solutions on a small board",
     [](std::vector<PuzzleFigures>& f) {
         // The search can use the shipped figures because `f` is still an unchanged copy of them.
         const int i = findFrom(10, [](const PuzzleFigures& g) { return innerArea(g) <= largeBoardArea; });
         f[i].solutions = maxSolutions + 1;
         return i;
     },
     "has 21 shortest solutions; at most 20"},
    {"too many shortest solutions on a large board",
     [](std::vector<PuzzleFigures>& f) {
         // The sizes are set directly, without touching `inner`: 10 by 7 gives 70 cells, which has
         // to count as large for the limit of 50 to apply.
         f[60].innerWidth = 10;
         f[60].innerHeight = 7;
         f[60].solutions = maxSolutionsLarge + 1;
         return 60;
     },
     "has 51 shortest solutions; at most 50"},
    {"a walk",
     [](std::vector<PuzzleFigures>& f) {
         // One forced step more than free ones is enough to make a walk.
         f[50].forcedSteps = f[50].freeSteps + 1;
         return 50;
     },
     "is a walk"},
    {"a second straight line",
     [](std::vector<PuzzleFigures>& f) {
         // Both puzzles are marked, so the outcome does not hang on the shipped ones; the second
         // is blamed and the first is named in its message.
         f[20].straight = f[25].straight = true;
         return 25;
     },
     "can be solved by a straight line, as puzzle 21 can"},
    {"a large board with one idea",
     [](std::vector<PuzzleFigures>& f) {
         // 13 by 10 gives the 130 cells of the message, and a single idea bit is left.
         f[60].innerWidth = 13;
         f[60].innerHeight = 10;
         f[60].ideas = ideaGap;
         return 60;
     },
     "fills 130 inner cells with 1 idea(s)"},
    {"a row no shortest solution flips",
     [](std::vector<PuzzleFigures>& f) {
         // The expected "0 column(s)" relies on shipped puzzle 46 having no padding columns of its
         // own.
         f[45].paddingRows = 1;
         return 45;
     },
     "has padding: 1 row(s) and 0 column(s)"},
    {"an idea missing from a block of ten",
     [](std::vector<PuzzleFigures>& f) {
         // The idea is cleared from all ten puzzles, 31 to 40, since one puzzle that kept it would
         // still show it in the block.
         for (int i = 30; i < 40; ++i)
             f[i].ideas &= ~ideaGap;
         return 30;
     },
     "begins a block of ten (31-40) without gap in a row"},
    {"two ideas first shown together",
     [](std::vector<PuzzleFigures>& f) {
         // Both ideas count as new only while puzzles 1 to 3 show neither of them.
         f[3].ideas = ideaLargerColour | ideaGap;
         return 3;
     },
     "brings 2 new ideas at once"},
    {"a new idea shown with an old one",
     [](std::vector<PuzzleFigures>& f) {
         // Finds the first puzzle with an idea, then the next one with an idea beyond those, and
         // adds the old bits to the latter: with 01 first and 10 later, the later puzzle becomes
         // 11.
         const int shown = findFrom(1, [](const PuzzleFigures& g) { return g.ideas != 0; });
         const unsigned first = f[shown].ideas;
         const int i = findFrom(shown + 1, [first](const PuzzleFigures& g) { return (g.ideas & ~first) != 0; });
         f[i].ideas |= first;
         return i;
     },
     "shows its new idea"},
    {"an idea left out of the first twenty",
     [](std::vector<PuzzleFigures>& f) {
         // The idea goes from the whole set, and the blame falls on puzzle 20, where the span for
         // showing it ends.
         for (PuzzleFigures& g : f)
             g.ideas &= ~ideaWholeRow;
         return 19;
     },
     "by puzzle 20 the set has not shown whole row"},
    {"a first puzzle with two solutions",
     [](std::vector<PuzzleFigures>& f) {
         f[0].solutions = 2;
         return 0;
     },
     "the first puzzle teaches the move alone"},
    {"a block of ten no harder than the one before",
     [](std::vector<PuzzleFigures>& f) {
         // With zeros throughout, puzzles 21-30 average 0, which cannot exceed the average of the
         // ten before.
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
        std::vector<PuzzleFigures> f = shippedFigures();
        const int broken = e.apply(f);
        const std::string expected = "puzzle " + std::to_string(broken + 1) + " " + e.rule;
        bool found = false;
        // Matches the start of a line only, so the measured numbers that follow in a message need
        // not be pinned here.
        for (const std::string& m : messages(f))
            found = found || m.compare(0, expected.size(), expected) == 0;
        // For an edit with `breaks` false the test turns round: no line may start with the
        // expected text.
        EXPECT_EQ(found, e.breaks) << (e.breaks ? "expected" : "did not expect") << " a line starting \"" << expected
                                   << "\"";
    }
}

} // namespace
