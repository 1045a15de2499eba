// The rules of the offered set on the shipped figures: the set keeps them,
// and each kind of edit that spoils it is named with the puzzle and the rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collection/puzzle_file.h"
#include "difficulty.h"
#include "puzzle_check.h"
#include "set_rules.h"

namespace {

const std::vector<PuzzleFigures>& shippedFigures()
{
    static const std::vector<PuzzleFigures> figures = [] {
        std::vector<PuzzleRecord> records(recordCount);
        const std::string path = std::string(DELVARON_BINARY_DIR) + "/content/puzzles.dat";
        EXPECT_EQ(readPuzzleFile(path.c_str(), records.data()), recordCount);
        std::vector<PuzzleFigures> f;
        for (int i = 0; i < offeredPuzzleCount; ++i)
            f.push_back(measurePuzzle(records[i], 0));
        return f;
    }();
    return figures;
}

std::vector<std::string> messages(const std::vector<PuzzleFigures>& figures)
{
    std::vector<std::string> out;
    for (const SetProblem& p : checkSetRules(figures))
        out.push_back("puzzle " + std::to_string(p.puzzle) + " " + p.message);
    return out;
}

TEST(SetRules, TheShippedSetKeepsEveryRule)
{
    EXPECT_EQ(messages(shippedFigures()), std::vector<std::string>());
}

// The first index (from 0) at or after `from` whose figures pass `test`.
int findFrom(int from, const std::function<bool(const PuzzleFigures&)>& test)
{
    for (int i = from; i < offeredPuzzleCount; ++i)
        if (test(shippedFigures()[i]))
            return i;
    ADD_FAILURE() << "no shipped puzzle fits the edit";
    return from;
}

struct Edit {
    const char* name;
    std::function<int(std::vector<PuzzleFigures>&)> apply; // returns the index it breaks
    const char* rule;                                       // the start of the message after "puzzle N "
};

const Edit edits[] = {
    {"a copy of an earlier puzzle",
     [](std::vector<PuzzleFigures>& f) {
         f[40] = f[30];
         return 40;
     },
     "is a near-duplicate of puzzle 31"},
    {"a gate easier than the puzzle before it",
     [](std::vector<PuzzleFigures>& f) {
         f[32].difficulty = f[31].difficulty - 0.5;
         return 32;
     },
     "is a gate of difficulty"},
    {"too many shortest solutions on a small board",
     [](std::vector<PuzzleFigures>& f) {
         const int i = findFrom(10, [](const PuzzleFigures& g) { return innerArea(g) <= largeBoardArea; });
         f[i].solutions = maxSolutions + 1;
         return i;
     },
     "has 21 shortest solutions; at most 20"},
    {"too many shortest solutions on a large board",
     [](std::vector<PuzzleFigures>& f) {
         const int i = findFrom(10, [](const PuzzleFigures& g) { return innerArea(g) > largeBoardArea; });
         f[i].solutions = maxSolutionsLarge + 1;
         return i;
     },
     "has 51 shortest solutions; at most 50"},
    {"a walk",
     [](std::vector<PuzzleFigures>& f) {
         f[50].stepsPerIdea = 10.5;
         return 50;
     },
     "is a walk"},
    {"a second straight line",
     [](std::vector<PuzzleFigures>& f) {
         f[20].straight = f[25].straight = true;
         return 25;
     },
     "can be solved by a straight line, as puzzle 21 can"},
    {"a large board with one idea",
     [](std::vector<PuzzleFigures>& f) {
         f[60].innerWidth = 13;
         f[60].innerHeight = 10;
         f[60].ideas = ideaGap;
         return 60;
     },
     "fills 130 inner cells with 1 idea(s)"},
    {"a large board used in one corner",
     [](std::vector<PuzzleFigures>& f) {
         const int i = findFrom(30, [](const PuzzleFigures& g) { return g.innerWidth >= 8; });
         f[i].spanWidth = f[i].innerWidth / 2;
         return i;
     },
     "leaves"},
    {"two ideas first shown together",
     [](std::vector<PuzzleFigures>& f) {
         f[3].ideas = ideaLargerColour | ideaGap;
         return 3;
     },
     "brings 2 new ideas at once"},
    {"a new idea shown with an old one",
     [](std::vector<PuzzleFigures>& f) {
         const unsigned first = f[3].ideas;
         const int i = findFrom(4, [first](const PuzzleFigures& g) { return (g.ideas & ~first) != 0; });
         f[i].ideas |= first;
         return i;
     },
     "shows its new idea"},
    {"an idea left out of the first twenty",
     [](std::vector<PuzzleFigures>& f) {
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
        for (const std::string& m : messages(f))
            found = found || m.compare(0, expected.size(), expected) == 0;
        EXPECT_TRUE(found) << "expected a line starting \"" << expected << "\"";
    }
}

} // namespace
