// The figures of a puzzle on boards whose answers are known by hand: the
// number of shortest solutions, the ideas every one of them uses, and when
// two puzzles are the same puzzle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "difficulty.h"
#include "set_rules.h"
#include "text_board.h"

namespace {

struct Case {
    const char* name;
    const char* rows;
    int par;
    long long solutions;
    unsigned ideas;
    bool straight;
};

// Why each answer holds:
const Case cases[] = {
    // Each row flips its one odd cell, and the two touch: nothing else is as short.
    {"the basic move", "+++++\n+X..+\n+.XX+\n+++++\n", 2, 1, 0, false},
    // The two black cells share no inner neighbour; the middle row is white
    // and cannot be crossed in part, so the only short way is down the frame.
    // Flipping the white row whole looks right by count and fails: a false plan.
    {"a forced frame detour", "+++++\n+X..+\n+...+\n+X..+\n+++++\n", 5, 1, ideaFrameDetour | ideaFalsePlan, false},
    // The lone black cells do not touch; either row may flip its two white
    // cells instead. Both solutions flip a larger colour, in different rows.
    {"a larger colour, either row", "+++++\n+..X+\n+X..+\n+++++\n", 3, 2, ideaLargerColour, false},
    // The bottom row's white cells sit on both sides of a black one; its
    // black cells are four, the top row's black cells do not join them.
    {"a gap in a row", "++++++++\n+X...XX+\n+X.X.XX+\n++++++++\n", 5, 1, ideaGap, false},
    // The middle row's three black cells lie side by side, but the path must
    // leave them for the white pair below and come back.
    {"a row crossed twice", "++++++++\n+XX.XXX+\n+XXX...+\n+X..XXX+\n++++++++\n", 6, 1, ideaRecross, false},
    // The white middle row is the only way from the top odd cell to the bottom
    // one; leaving it, which looks right, cannot be drawn in par.
    {"a whole row", "+++++\n+XXX+\n+XX.+\n+...+\n+.XX+\n+XXX+\n+++++\n", 5, 1, ideaWholeRow | ideaFalsePlan, false},
    // Four lone white cells down the left side, two finished rows between:
    // out over the frame past the first, in for the middle pair, out again.
    {"two trips", "+++++\n+.XX+\n+XXX+\n+.XX+\n+.XX+\n+XXX+\n+.XX+\n+++++\n", 10, 1,
     ideaFrameDetour | ideaTwoTrips | ideaFalsePlan, false},
    // The top row's lone white cell has black cells on both sides and the
    // finished white row below, so it leaves upwards onto the frame; the way
    // to the bottom row's lone white cell goes round the frame's corner.
    {"round the corner", "+++++++++\n+X.XXXXX+\n+.......+\n+.XXXXXX+\n+++++++++\n", 8, 1,
     ideaFrameDetour | ideaCorner, false},
    // One black cell per row, in one column.
    {"a straight line", "+++++\n+X..+\n+X..+\n+X..+\n+++++\n", 3, 1, 0, true},
};

TEST(Measures, HandKnownBoards)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PuzzleFigures f = measurePuzzle(board(c.rows), 0);
        ASSERT_TRUE(f.proven);
        EXPECT_EQ(f.par, c.par);
        EXPECT_TRUE(f.solutionsCounted);
        EXPECT_EQ(f.solutions, c.solutions);
        EXPECT_EQ(ideaList(f.ideas), ideaList(c.ideas));
        EXPECT_EQ(f.straight, c.straight);
    }
}

TEST(Measures, AnIdeaCountsOnlyWhenEveryShortestSolutionIsSeen)
{
    // Counting stops at the first of the two solutions: the count is a lower
    // bound and no idea is claimed, though both solutions share it.
    const PuzzleFigures f = measurePuzzle(board(cases[2].rows), 0, 1);
    EXPECT_FALSE(f.solutionsCounted);
    EXPECT_EQ(f.solutions, 1);
    EXPECT_EQ(f.ideas, 0u);
}

TEST(Measures, TrapsAreColouringsThatLookRightButCannotBeDrawnInPar)
{
    // Flipping the white middle row whole joins the two black cells in 3
    // cells by count, but the middle cell would need three path neighbours.
    const PuzzleFigures detour = measurePuzzle(board(cases[1].rows), 0);
    EXPECT_EQ(detour.traps, 1);
    EXPECT_EQ(measurePuzzle(board(cases[0].rows), 0).traps, 0);
}

TEST(Measures, NearDuplicatesAreMirroredOrPaddedCopies)
{
    const PuzzleFigures recross = measurePuzzle(board(cases[4].rows), 0);
    // Mirrored left to right.
    const PuzzleFigures mirrored = measurePuzzle(board("++++++++\n+XXX.XX+\n+...XXX+\n+XXX..X+\n++++++++\n"), 0);
    // A spare column on the right and a spare row below, each of the colour the path leaves alone.
    const PuzzleFigures padded =
        measurePuzzle(board("+++++++++\n+XX.XXXX+\n+XXX....+\n+X..XXXX+\n+XXXXXXX+\n+++++++++\n"), 0);
    EXPECT_TRUE(nearDuplicates(recross, mirrored));
    EXPECT_TRUE(nearDuplicates(recross, padded));
    // The flipped tiles span 3x3 of both boards: the padded one leaves one more column and row aside.
    EXPECT_EQ(recross.spanWidth, 3);
    EXPECT_EQ(recross.spanHeight, 3);
    EXPECT_EQ(padded.spanWidth, 3);
    EXPECT_EQ(padded.spanHeight, 3);
    EXPECT_EQ(padded.innerWidth - padded.spanWidth, 4);
    EXPECT_EQ(padded.innerHeight - padded.spanHeight, 1);
    EXPECT_FALSE(nearDuplicates(recross, measurePuzzle(board(cases[3].rows), 0)));
    // The same cells flipped for another reason are another puzzle.
    PuzzleFigures otherIdeas = recross;
    otherIdeas.ideas = ideaGap;
    EXPECT_FALSE(nearDuplicates(recross, otherIdeas));
}

TEST(Measures, DecisionsAreTheMovesThatLookRightAlongTheEasiestSolution)
{
    // The basic move: from either odd cell the other is the only move that
    // keeps its row of one colour and fits in par. One forced step.
    const PuzzleFigures basic = measurePuzzle(board(cases[0].rows), 0);
    EXPECT_EQ(basic.freeSteps, 0);
    EXPECT_EQ(basic.forcedSteps, 1);
    EXPECT_DOUBLE_EQ(basic.decisionBits, 0.0);
    EXPECT_EQ(basic.deadEnds, 0);
    // The frame detour, drawn from the top black cell: out onto the frame to
    // the left (right), up onto the frame, or down into the white row (which
    // fits par by count: three cells of it and the lone cell below), three
    // moves; then, at the left frame, on down (right) or into the corner; the
    // last two steps are forced. The dead ends: the frame above, the corner,
    // the white row.
    const PuzzleFigures detour = measurePuzzle(board(cases[1].rows), 0);
    EXPECT_EQ(detour.freeSteps, 2);
    EXPECT_EQ(detour.forcedSteps, 2);
    EXPECT_DOUBLE_EQ(detour.decisionBits, std::log2(3.0) + 1.0);
    EXPECT_EQ(detour.deadEnds, 3);
}

TEST(Measures, LuckIsTheChanceOfAPlayerPickingAmongMovesThatLookRight)
{
    // The basic move: two tiles look right as a start, each begins the one
    // solution, and the next step is forced. No luck needed.
    EXPECT_DOUBLE_EQ(measurePuzzle(board(cases[0].rows), 0).luckBits, 0.0);
    // The frame detour: nine tiles look right as a start (the three of each
    // row fit par by count), two begin the solution; from there one of three
    // moves is right, then one of two, then the rest is forced: 2/9 x 1/6.
    EXPECT_NEAR(measurePuzzle(board(cases[1].rows), 0).luckBits, std::log2(27.0), 1e-9);
}

TEST(Measures, PuzzlesPlayAlikeWhenTheirSolutionsTakeNearlyTheSameTurns)
{
    const PuzzleFigures detour = measurePuzzle(board(cases[1].rows), 0);
    // The same detour past two finished rows: one more step on the frame,
    // another board of the same play.
    const PuzzleFigures longer = measurePuzzle(board("+++++\n+X..+\n+...+\n+...+\n+X..+\n+++++\n"), 0);
    // Mirrored and colour-swapped: the same turns, left for right.
    const PuzzleFigures mirrored = measurePuzzle(board("+++++\n+XX.+\n+XXX+\n+XX.+\n+++++\n"), 0);
    EXPECT_EQ(detour.turnings, std::vector<std::string>({"SLSl", "SRSr"}));
    EXPECT_TRUE(solutionsRepeat(detour, longer));
    EXPECT_TRUE(solutionsRepeat(detour, mirrored));
    // The corner's detour goes out twice as far and turns twice on the frame.
    EXPECT_FALSE(solutionsRepeat(detour, measurePuzzle(board(cases[7].rows), 0)));
    // The same turns needing other ideas are another puzzle.
    PuzzleFigures otherIdeas = longer;
    otherIdeas.ideas = ideaFrameDetour;
    EXPECT_FALSE(solutionsRepeat(detour, otherIdeas));
}

TEST(Measures, PaddingIsARowOrColumnNoShortestSolutionFlips)
{
    // The padded copy of the row crossed twice: a black row below and four
    // columns the path never enters.
    const PuzzleFigures padded =
        measurePuzzle(board("+++++++++\n+XX.XXXX+\n+XXX....+\n+X..XXXX+\n+XXXXXXX+\n+++++++++\n"), 0);
    EXPECT_EQ(padded.paddingRows, 1);
    EXPECT_EQ(padded.paddingColumns, 4);
    EXPECT_FALSE(padded.crossesFinishedRow);
    // The frame detour's white middle row is its point, and every column
    // holds a tile of it the path must keep off: no padding.
    const PuzzleFigures detour = measurePuzzle(board(cases[1].rows), 0);
    EXPECT_TRUE(detour.crossesFinishedRow);
    EXPECT_EQ(detour.paddingRows + detour.paddingColumns, 0);
    // The row crossed twice flips tiles of three of its six columns only.
    const PuzzleFigures recross = measurePuzzle(board(cases[4].rows), 0);
    EXPECT_EQ(recross.paddingRows, 0);
    EXPECT_EQ(recross.paddingColumns, 3);
    EXPECT_TRUE(hasPadding(recross));
    EXPECT_FALSE(hasPadding(detour));
}

TEST(Measures, ARepeatIsTheSameBoardMirroredSwappedOrWithASpareLine)
{
    const std::vector<std::string> a = {"XX.XXX", "XXX...", "X..XXX"};
    struct Repeat {
        const char* name;
        std::vector<std::string> b;
        bool repeats;
    };
    const Repeat repeats[] = {
        {"itself", a, true},
        {"mirrored left-right", {"XXX.XX", "...XXX", "XXX..X"}, true},
        {"mirrored top-bottom", {"X..XXX", "XXX...", "XX.XXX"}, true},
        {"colours swapped", {"..X...", "...XXX", ".XX..."}, true},
        {"mirrored and swapped", {"...X..", "XXX...", "...XX."}, true},
        {"a spare row below", {"XX.XXX", "XXX...", "X..XXX", "XXXXXX"}, true},
        {"a spare row between", {"XX.XXX", "X.X.X.", "XXX...", "X..XXX"}, true},
        {"a spare column, mirrored", {"XXX.XX.", "...XXXX", "XXX..X."}, true},
        {"two spare columns", {"XX.XXXXX", "XXX...XX", "X..XXXXX"}, false},
        {"a spare row and a spare column", {"XX.XXXX", "XXX...X", "X..XXXX", "XXXXXXX"}, false},
        {"one cell changed", {"XX.XXX", "XXX...", "X..XX."}, false},
        // Turned a quarter, rows become columns: another puzzle.
        {"turned a quarter", {"XXX", "XX.", ".X.", "X.X", "X.X", "X.X"}, false},
    };
    for (const Repeat& r : repeats) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(boardsRepeat(a, r.b), r.repeats);
        EXPECT_EQ(boardsRepeat(r.b, a), r.repeats);
    }
}

} // namespace
