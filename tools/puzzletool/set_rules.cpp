#include "set_rules.h"

#include <cstdio>

namespace {

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

int spareColumns(const PuzzleFigures& f) { return f.innerWidth - f.spanWidth; }
int spareRows(const PuzzleFigures& f) { return f.innerHeight - f.spanHeight; }

bool sizeUsed(const PuzzleFigures& f)
{
    return innerArea(f) <= usedBoardArea ||
           (spareColumns(f) <= f.innerWidth / 4 && spareRows(f) <= f.innerHeight / 4);
}

std::vector<double> blockAverages(const std::vector<PuzzleFigures>& offered)
{
    std::vector<double> averages;
    for (size_t start = 0; start < offered.size(); start += 10) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = start; i < offered.size() && i < start + 10; ++i, ++n)
            sum += offered[i].difficulty;
        averages.push_back(sum / static_cast<double>(n));
    }
    return averages;
}

std::vector<SetProblem> checkSetRules(const std::vector<PuzzleFigures>& offered)
{
    std::vector<SetProblem> problems;
    auto report = [&](size_t i, const std::string& m) { problems.push_back({static_cast<int>(i) + 1, m}); };
    unsigned seen = 0;
    int straightAt = 0;
    for (size_t i = 0; i < offered.size(); ++i) {
        const PuzzleFigures& f = offered[i];
        const int n = static_cast<int>(i) + 1;
        if (!f.proven || !f.solutionsCounted) {
            report(i, "its shortest solutions could not all be counted, so its ideas are unknown");
            continue;
        }
        const int area = innerArea(f);
        if (i == 0 && (area > 6 || f.solutions != 1 || f.ideas != 0))
            report(i, "the first puzzle teaches the move alone: at most 6 inner cells, one shortest solution, "
                      "no idea (it has " + std::to_string(area) + " cells, " + std::to_string(f.solutions) +
                      " solutions, ideas: " + ideaList(f.ideas) + ")");
        const unsigned fresh = f.ideas & ~seen;
        if (fresh != 0) {
            if (ideaTotal(fresh) > 1)
                report(i, "brings " + std::to_string(ideaTotal(fresh)) + " new ideas at once (" + ideaList(fresh) +
                              "); ideas come one at a time");
            else if (f.ideas != fresh)
                report(i, "shows its new idea (" + ideaList(fresh) + ") together with " + ideaList(f.ideas & seen) +
                              "; a new idea is first shown alone");
            if (area > firstShownArea)
                report(i, "shows a new idea (" + ideaList(fresh) + ") on " + std::to_string(area) +
                              " inner cells; a new idea comes on a small board (at most " +
                              std::to_string(firstShownArea) + ")");
        }
        seen |= f.ideas;
        if (n == 20 && seen != (1u << ideaCount) - 1)
            report(i, "by puzzle 20 the set has not shown " + ideaList(((1u << ideaCount) - 1) & ~seen));
        for (size_t j = 0; j < i; ++j)
            if (nearDuplicates(f, offered[j]))
                report(i, "is a near-duplicate of puzzle " + std::to_string(j + 1) +
                              ": the same ideas on the same shape of flipped cells");
        if (f.straight) {
            if (straightAt > 0)
                report(i, "can be solved by a straight line, as puzzle " + std::to_string(straightAt) +
                              " can; the set has at most one such puzzle");
            else
                straightAt = n;
        }
        const long long allowed = area > largeBoardArea ? maxSolutionsLarge : maxSolutions;
        if (n > 10 && f.solutions > allowed)
            report(i, "has " + std::to_string(f.solutions) + " shortest solutions; at most " +
                          std::to_string(allowed) + " beyond puzzle 10, so that finding the par is a puzzle");
        if (area > comboBoardArea && ideaTotal(f.ideas) < 2)
            report(i, "fills " + std::to_string(area) + " inner cells with " + std::to_string(ideaTotal(f.ideas)) +
                          " idea(s); a board over 12x10 inner cells combines at least two");
        if (!sizeUsed(f))
            report(i, "leaves " + std::to_string(spareColumns(f)) + " of its " + std::to_string(f.innerWidth) +
                          " columns and " + std::to_string(spareRows(f)) + " of its " + std::to_string(f.innerHeight) +
                          " rows unflipped at the side; a board over " + std::to_string(usedBoardArea) +
                          " inner cells leaves at most a quarter of each aside");
        if (isWalk(f))
            report(i, "is a walk: par " + std::to_string(f.par) + " for " + std::to_string(ideaTotal(f.ideas)) +
                          " idea(s), more than 10 steps per idea");
        if (i % 3 == 2) {
            for (size_t j = i - 2; j < i; ++j)
                if (f.difficulty < offered[j].difficulty)
                    report(i, "is a gate of difficulty " + number(f.difficulty) + ", easier than puzzle " +
                                  std::to_string(j + 1) + " (" + number(offered[j].difficulty) +
                                  "); a gate is at least as hard as the two before it");
        }
    }
    const std::vector<double> averages = blockAverages(offered);
    for (size_t b = 1; b < averages.size(); ++b)
        if (averages[b] <= averages[b - 1])
            report(b * 10, "puzzles " + std::to_string(b * 10 + 1) + "-" + std::to_string(b * 10 + 10) +
                               " average difficulty " + number(averages[b]) + ", not above the " +
                               number(averages[b - 1]) + " of the ten before");
    return problems;
}
