/*
 * Checks an ordered list of measured puzzles against the rules of the whole set and returns what
 * breaks them as numbered messages. checkSetRules first takes the problems of checkPurposes, then
 * walks the puzzles once, comparing each with fixed limits, with its predecessor and with those
 * before it. Two passes over the whole list follow, for the return of ideas and for rising block
 * averages. The problems come out in the order of these passes, not sorted by puzzle, and one
 * puzzle may have several.
 */
#include "set_rules.h"

#include <algorithm>
#include <cstdio>

#include "set_purpose.h"

namespace {

// Rounds for messages alone. The rules compare the full values, so a message can show two equal
// figures for a pair that differs slightly.
std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

// The limit is on rows and columns together. A tiny board may have as many as it has cells, which
// in practice lifts the rule: 2x3 has five rows and columns against 6 allowed. Above that one is
// allowed up to paddedBoardArea, then none.
bool hasPadding(const PuzzleFigures& f)
{
    const int area = innerArea(f);
    const int allowed = area <= tinyBoardArea ? area : area <= paddedBoardArea ? 1 : 0;
    return f.paddingRows + f.paddingColumns > allowed;
}

// A short last block is divided by its own count: 7 puzzles in threes give averages over 3, 3 and
// 1. size must be above 0, or start would not advance. An empty list gives no averages.
std::vector<double> blockAverages(const std::vector<PuzzleFigures>& offered, size_t size)
{
    std::vector<double> averages;
    for (size_t start = 0; start < offered.size(); start += size) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = start; i < offered.size() && i < start + size; ++i, ++n)
            sum += offered[i].difficulty;
        averages.push_back(sum / static_cast<double>(n));
    }
    return averages;
}

// Without purposes the purpose check is skipped altogether, rather than reporting each place as
// missing its line.
std::vector<SetProblem> checkSetRules(const std::vector<PuzzleFigures>& offered, const std::vector<std::string>& purposes)
{
    std::vector<SetProblem> problems = purposes.empty() ? std::vector<SetProblem>() : checkPurposes(offered, purposes);
    // Takes the index and stores the number, so i = 0 is reported as puzzle 1.
    auto report = [&](size_t i, const std::string& m) { problems.push_back({static_cast<int>(i) + 1, m}); };
    // The ideas needed by the counted puzzles so far. Unlike taught in checkPurposes, it comes
    // from the measured figures and not from the written lines.
    unsigned seen = 0;
    int straightAt = 0;
    for (size_t i = 0; i < offered.size(); ++i) {
        const PuzzleFigures& f = offered[i];
        const int n = static_cast<int>(i) + 1;
        // The checks below rest on the full set of shortest solutions, so such a puzzle skips the
        // rest of this loop and adds nothing to seen. Later puzzles are still compared with it.
        if (!f.proven || !f.solutionsCounted) {
            report(i, "its shortest solutions could not all be counted, so its ideas are unknown");
            continue;
        }
        const int area = innerArea(f);
        if (i == 0 && (area > 6 || f.solutions != 1 || f.ideas != 0))
            report(i, "the first puzzle teaches the move alone: at most 6 inner cells, one shortest solution, "
                      "no idea (it has " + std::to_string(area) + " cells, " + std::to_string(f.solutions) +
                      " solutions, ideas: " + ideaList(f.ideas) + ")");
        // Ideas needed here and by no earlier counted puzzle. With seen 0011 and ideas 0110, fresh
        // is 0100; the old idea 0010 may stand beside it only as its companion.
        const unsigned fresh = f.ideas & ~seen;
        if (fresh != 0) {
            if (ideaTotal(fresh) > 1)
                report(i, "brings " + std::to_string(ideaTotal(fresh)) + " new ideas at once (" + ideaList(fresh) +
                              "); ideas come one at a time");
            else if ((f.ideas & ~(fresh | companionIdeas(fresh))) != 0)
                report(i, "shows its new idea (" + ideaList(fresh) + ") together with " +
                              ideaList(f.ideas & ~(fresh | companionIdeas(fresh))) + "; a new idea is first shown alone");
            if (area > firstShownArea)
                report(i, "shows a new idea (" + ideaList(fresh) + ") on " + std::to_string(area) +
                              " inner cells; a new idea comes on a small board (at most " +
                              std::to_string(firstShownArea) + ")");
        }
        // Comes after the tests on fresh, which would otherwise be 0, and before the test below,
        // so puzzle allTaughtBy itself may bring the last idea.
        seen |= f.ideas;
        if (n == allTaughtBy && seen != allIdeas)
            report(i, "by puzzle " + std::to_string(allTaughtBy) + " the set has not shown " + ideaList(allIdeas & ~seen));
        // Looks backwards only, so a pair is reported once, at the later puzzle. A near-duplicate
        // is not also reported as a repeat by solution.
        for (size_t j = 0; j < i; ++j)
            if (nearDuplicates(f, offered[j]))
                report(i, "is a near-duplicate of puzzle " + std::to_string(j + 1) +
                              ": the same ideas on the same shape of flipped cells");
            else if (solutionsRepeat(f, offered[j]))
                report(i, "plays like puzzle " + std::to_string(j + 1) +
                              ": the same ideas, the same trips over the frame and nearly the same turns "
                              "(mirrored or reversed); a repeat by solution");
        // No walls: a bounded step from the puzzle before.
        if (i > 0) {
            // Only rises are bounded; a drop in difficulty, luck or size passes here. The
            // neighbour is the puzzle directly before, even if its solutions were not all counted.
            const PuzzleFigures& before = offered[i - 1];
            const double rise = riseAllowed(before.difficulty, difficultyStep);
            const double luckRise = riseAllowed(before.luckBits, luckStep);
            if (f.difficulty > before.difficulty + rise)
                report(i, "is a wall: difficulty " + number(f.difficulty) + " after " + number(before.difficulty) +
                              "; a puzzle rises at most " + number(difficultyStep) + " and a tenth of the one before (" +
                              number(rise) + " here)");
            if (f.luckBits > before.luckBits + luckRise)
                report(i, "is a wall: " + number(f.luckBits) + " luck bits after " + number(before.luckBits) +
                              "; a puzzle rises at most " + number(luckStep) + " bits and a tenth of the one before (" +
                              number(luckRise) + " here)");
            if (area > innerArea(before) + areaStep)
                report(i, "jumps in size: " + std::to_string(area) + " inner cells after " +
                              std::to_string(innerArea(before)) + "; a board grows by at most " +
                              std::to_string(areaStep) + " from the one before");
        }
        // straightAt keeps the number of the first such puzzle, 0 meaning none yet. Later ones are
        // all reported against that first one.
        if (f.straight) {
            if (straightAt > 0)
                report(i, "can be solved by a straight line, as puzzle " + std::to_string(straightAt) +
                              " can; the set has at most one such puzzle");
            else
                straightAt = n;
        }
        // Large boards have their own limit. The first ten puzzles are exempt from both.
        const long long allowed = area > largeBoardArea ? maxSolutionsLarge : maxSolutions;
        if (n > 10 && f.solutions > allowed)
            report(i, "has " + std::to_string(f.solutions) + " shortest solutions; at most " +
                          std::to_string(allowed) + " beyond puzzle 10, so that finding the par is a puzzle");
        if (area > comboBoardArea && ideaTotal(f.ideas) < 2)
            report(i, "fills " + std::to_string(area) + " inner cells with " + std::to_string(ideaTotal(f.ideas)) +
                          " idea(s); a board over 12x10 inner cells combines at least two");
        // Compares the boards themselves, apart from the ideas and solutions compared above, so a
        // pair can be reported by both loops.
        for (size_t j = 0; j < i; ++j)
            if (boardsRepeat(f.inner, offered[j].inner))
                report(i, "repeats puzzle " + std::to_string(j + 1) +
                              ": the same board mirrored, colour-swapped or with one spare row or column");
        if (hasPadding(f))
            report(i, "has padding: " + std::to_string(f.paddingRows) + " row(s) and " +
                          std::to_string(f.paddingColumns) +
                          " column(s) with no tile any shortest solution flips; every row and column is in play "
                          "(one may stand aside on a board of at most " + std::to_string(paddedBoardArea) + " cells)");
        if (isWalk(f))
            report(i, "is a walk: " + std::to_string(f.forcedSteps) + " of its " +
                          std::to_string(f.forcedSteps + f.freeSteps) +
                          " steps are forced; most steps ask for a decision");
        // The same places as in checkPurposes, written with the index: of 30 puzzles with a
        // finaleCount of 3, index 27 gives 3 <= 3 and is the first of the finale.
        const bool finale = static_cast<int>(offered.size()) - static_cast<int>(i) <= finaleCount;
        // Index 2, 5, 8 and so on are the gates, so i - 2 cannot go below 0.
        if (i % 3 == 2) {
            // The gate must pass both the factor and the margin. With the tenth and the point of
            // the message, a puzzle of 4 asks for 5, where the margin decides, and one of 20 asks
            // for 22, where the factor does.
            for (size_t j = i - 2; j < i; ++j)
                if (f.difficulty < gateFactor * offered[j].difficulty ||
                    f.difficulty < offered[j].difficulty + gateMargin)
                    report(i, "is a gate of difficulty " + number(f.difficulty) + ", not clearly harder than puzzle " +
                                  std::to_string(j + 1) + " (" + number(offered[j].difficulty) +
                                  "); a gate is the peak of its block, a tenth and a point above the two before it");
            // The gate before is at index i - 3, so its number is i - 2. The first gate, at index
            // 2, has none.
            if (i >= 5 && f.difficulty <= offered[i - 3].difficulty)
                report(i, "is a gate below gate " + std::to_string(i - 2) + ": difficulty " + number(f.difficulty) +
                              " against " + number(offered[i - 3].difficulty) + "; each gate is harder than the one before");
            // From the second gate on the range starts one place earlier and takes in the previous
            // gate too. Equal luck bits already count as a problem.
            for (size_t j = i >= 5 ? i - 3 : i - 2; j < i; ++j)
                if (f.luckBits <= offered[j].luckBits)
                    report(i, "is a gate, by luck bits, not above puzzle " + std::to_string(j + 1) + " (" +
                                  number(f.luckBits) + " against " + number(offered[j].luckBits) +
                                  "); by the second measure too a gate is above its block and the gate before");
            // Steps over the earlier gates alone. The masks must match exactly, so a gate needing
            // one idea more than another is a different combination.
            for (size_t j = 2; j < i; j += 3)
                if (offered[j].ideas == f.ideas)
                    report(i, "is a gate that needs the ideas of gate " + std::to_string(j + 1) + " (" +
                                  ideaList(f.ideas) + "); no two gates examine the same combination");
        } else if (i % 3 == 0 && i > 0 && !finale && f.difficulty > dipFactor * offered[i - 1].difficulty) {
            // The finale is exempt because its puzzles must be harder than all those before the
            // finale, which a dip after the gate would contradict.
            report(i, "follows gate " + std::to_string(i) + " at difficulty " + number(f.difficulty) + " against its " +
                          number(offered[i - 1].difficulty) + "; the puzzle after a gate dips below it");
        }
        if (finale) {
            if (ideaTotal(f.ideas) < finaleIdeas)
                report(i, "is in the finale with ideas " + ideaList(f.ideas) + "; the finale combines at least " +
                              std::to_string(finaleIdeas));
            // The last puzzle must be strictly above all others in difficulty and luck bits, the
            // rest of the finale included, but may tie in the number of ideas.
            if (i + 1 == offered.size())
                for (size_t j = 0; j < i; ++j)
                    if (f.difficulty <= offered[j].difficulty || f.luckBits <= offered[j].luckBits ||
                        ideaTotal(f.ideas) < ideaTotal(offered[j].ideas)) {
                        report(i, "is the last puzzle, but puzzle " + std::to_string(j + 1) + " is as hard (" +
                                      number(offered[j].difficulty) + " against " + number(f.difficulty) + ", " +
                                      number(offered[j].luckBits) + " luck bits against " + number(f.luckBits) +
                                      ", " + std::to_string(ideaTotal(offered[j].ideas)) + " ideas against " +
                                      std::to_string(ideaTotal(f.ideas)) + "); the finale ends on the hardest");
                        // One offender is enough; without the break the last puzzle could be
                        // reported once for each of the others.
                        break;
                    }
            // Covers the puzzles before the finale. Adding to j instead of subtracting from the
            // size avoids an unsigned wrap when the list is shorter than the finale; the loop is
            // then empty.
            for (size_t j = 0; j + finaleCount < offered.size(); ++j)
                if (f.difficulty <= offered[j].difficulty) {
                    report(i, "is in the finale at difficulty " + number(f.difficulty) + ", not above puzzle " +
                                  std::to_string(j + 1) + " (" + number(offered[j].difficulty) +
                                  "); the finale is the hardest of the set");
                    break;
                }
        }
    }
    // Every idea returns in each block of ten after the one that shows it first.
    for (int d = 0; d < ideaCount; ++d) {
        const unsigned idea = 1u << d;
        // The size stands for "not found" and also keeps the search going. If no puzzle needs the
        // idea, start below lies past the end and nothing is reported here.
        size_t first = offered.size();
        for (size_t i = 0; i < offered.size() && first == offered.size(); ++i)
            if (offered[i].ideas & idea)
                first = i;
        // Begins with the ten after the one that shows the idea: first shown at index 7 gives
        // start 10, at index 10 gives 20. A short last block must hold the idea as well.
        for (size_t start = (first / 10 + 1) * 10; start < offered.size(); start += 10) {
            bool back = false;
            for (size_t i = start; i < offered.size() && i < start + 10; ++i)
                back = back || (offered[i].ideas & idea) != 0;
            // The problem is put on the first puzzle of the block, though any puzzle in it could
            // bring the idea back.
            if (!back)
                report(start, "begins a block of ten (" + std::to_string(start + 1) + "-" +
                                  std::to_string(std::min(offered.size(), start + 10)) + ") without " +
                                  ideaName(idea) + "; every idea returns in each block of ten after it is shown");
        }
    }
    // These averages take in all offered puzzles, also those the main loop left early.
    const std::vector<double> threes = blockAverages(offered, 3);
    // Block b starts at index b * 3, so block 1 is puzzles 4-6. An equal average is reported too,
    // and a short last block is held to the same rule.
    for (size_t b = 1; b < threes.size(); ++b)
        if (threes[b] <= threes[b - 1])
            report(b * 3, "begins a block of three (" + std::to_string(b * 3 + 1) + "-" +
                              std::to_string(std::min(offered.size(), b * 3 + 3)) + ") of average difficulty " +
                              number(threes[b]) + ", not above the " + number(threes[b - 1]) +
                              " of the block before; the blocks rise");
    // Uses the default block size; the b * 10 in the report below relies on it being ten.
    const std::vector<double> averages = blockAverages(offered);
    for (size_t b = 1; b < averages.size(); ++b)
        if (averages[b] <= averages[b - 1])
            report(b * 10, "puzzles " + std::to_string(b * 10 + 1) + "-" + std::to_string(b * 10 + 10) +
                               " average difficulty " + number(averages[b]) + ", not above the " +
                               number(averages[b - 1]) + " of the ten before");
    return problems;
}
