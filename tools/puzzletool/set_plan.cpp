#include "set_plan.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "board_rules.h"
#include "generator.h"
#include "puzzle_check.h"
#include "puzzle_text.h"
#include "set_rules.h"

namespace {

// Candidates whose proof or count needs more search nodes are left out: they
// would slow the build's proof of the set.
constexpr long long poolNodeBound = 200000;

// Small boards are tried whole: every colouring of these inner sizes (up to
// mirroring and swapping the colours). They give the first puzzles, where
// each idea is shown alone on a board a player takes in at a glance.
const int wholeSizes[][2] = {{3, 2}, {4, 2}, {3, 3}, {5, 2}, {6, 2}, {4, 3}, {3, 4}, {5, 3}, {3, 5}, {4, 4}, {6, 3}};
// Mid boards are sampled: random colourings, kept when they are puzzles.
const int sampledSizes[][2] = {{5, 4}, {4, 5}, {7, 3}, {6, 4}, {5, 5}, {7, 4}, {6, 5}};
constexpr int samplesPerSize = 60000;
// Larger boards come from the walk generator at every level.
const int walkSizes[][2] = {
    {6, 5}, {7, 5}, {5, 7}, {8, 5}, {6, 6}, {7, 6}, {8, 6}, {9, 5}, {7, 7}, {9, 6}, {6, 9}, {10, 6}, {8, 8},
    {10, 7}, {11, 7}, {9, 9}, {12, 7}, {11, 8}, {12, 9}, {10, 10}, {13, 8}, {13, 9}, {14, 9}, {13, 10}, {15, 10}, {14, 11},
    {16, 11}, {17, 12},
};
constexpr int walksPerEntry = 16;

// Ideas in the order the set shows them, and the puzzle (from 0) that
// shows each first, alone; never a gate.
const unsigned ideaOrder[ideaCount] = {ideaLargerColour, ideaGap,      ideaFalsePlan, ideaFrameDetour,
                                       ideaRecross,      ideaWholeRow, ideaCorner,    ideaTwoTrips};
const int ideaShownAt[ideaCount] = {3, 6, 9, 12, 15, 18, 33, 39};

// The difficulty each place aims at, given `top`, the hardest board of the
// pool that combines every idea. Each block of three starts at its base, a
// dip below the gate before; the gate is a clear peak above the block; the
// bases rise from the tutorial's first steps to about two thirds of the top.
// The finale then climbs above all of it: 68 opens it, 69 is the top, and 70
// closes it a little below.
double targetDifficulty(int index, double top)
{
    const int blocks = offeredPuzzleCount / 3; // the last whole block holds the finale's first two
    const int block = index / 3;
    const double lastGate = 0.7 * top;
    const double lastBase = (lastGate - 1.2) / 1.45;
    const double t = static_cast<double>(block) / (blocks - 2);
    const double base = 0.8 + (lastBase - 0.8) * std::pow(std::min(1.0, t), 1.3);
    if (index >= offeredPuzzleCount - finaleCount)
        return top * (index == offeredPuzzleCount - 2 ? 1.0 : index == offeredPuzzleCount - 1 ? 0.9 : 0.8);
    switch (index % 3) {
    case 0: return base;
    case 1: return 1.1 * base;
    default: return 1.45 * base + 1.2;
    }
}

// The inner area aimed at: from 6 cells to about 60, so that the later
// puzzles are dense boards that ask for decisions on most steps.
double targetArea(int index)
{
    const double t = static_cast<double>(index) / (offeredPuzzleCount - 1);
    return 6.0 * std::pow(60.0 / 6.0, std::pow(t, 0.7));
}

PuzzleRecord boardFromBits(int iw, int ih, uint32_t bits)
{
    PuzzleRecord r{};
    r.width = iw + 2;
    r.height = ih + 2;
    for (int x = 0; x < r.width; ++x)
        for (int y = 0; y < r.height; ++y)
            recordCell(r, x, y) = onFrameRing(r.width, r.height, x, y)
                                      ? 2
                                      : static_cast<int32_t>((bits >> ((y - 1) * iw + (x - 1))) & 1u);
    return r;
}

// Whether `bits` is the smallest of its mirror images and colour swaps, so
// that each board is measured once.
bool canonicalBits(int iw, int ih, uint32_t bits)
{
    const uint32_t all = (iw * ih >= 32) ? ~0u : ((1u << (iw * ih)) - 1);
    for (int v = 1; v < 8; ++v) {
        uint32_t m = 0;
        for (int y = 0; y < ih; ++y)
            for (int x = 0; x < iw; ++x) {
                const int sx = v & 1 ? iw - 1 - x : x;
                const int sy = v & 2 ? ih - 1 - y : y;
                if ((bits >> (sy * iw + sx)) & 1u)
                    m |= 1u << (y * iw + x);
            }
        if (v & 4)
            m = ~m & all;
        if (m < bits)
            return false;
    }
    return true;
}

// Worth keeping: proven, every shortest solution counted, few of them, no
// walk, no padding.
bool worthKeeping(const PuzzleFigures& f)
{
    if (!f.proven || !f.solutionsCounted || isWalk(f) || hasPadding(f))
        return false;
    return f.solutions <= (innerArea(f) > largeBoardArea ? maxSolutionsLarge : maxSolutions);
}

struct Pool {
    std::mutex lock;
    std::vector<Candidate> candidates;
    void add(const PuzzleRecord& r, const PuzzleFigures& f)
    {
        std::lock_guard<std::mutex> guard(lock);
        Candidate c;
        c.record = r;
        c.record.record = f.par;
        c.figures = f;
        candidates.push_back(c);
    }
};

void measureInto(Pool& pool, const PuzzleRecord& r)
{
    if (allRowsUniform(r))
        return;
    const PuzzleFigures f = measurePuzzle(r, poolNodeBound, maxSolutionsLarge + 1);
    if (worthKeeping(f))
        pool.add(r, f);
}

// Runs `work(k)` for k in 0..count-1 on `jobs` threads. The counter is 32 bits
// wide: lock-free everywhere, where a 64-bit one needs libatomic on armel.
template <typename Work>
void shareOut(int count, int jobs, const Work& work)
{
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < jobs; ++t)
        workers.emplace_back([&]() {
            for (int k = next++; k < count; k = next++)
                work(k);
        });
    for (std::thread& t : workers)
        t.join();
}

void fillPool(Pool& pool, uint64_t seed, int jobs)
{
    for (const auto& size : wholeSizes) {
        const int iw = size[0];
        const int ih = size[1];
        shareOut(1 << (iw * ih), jobs, [&](long long bits) {
            if (canonicalBits(iw, ih, static_cast<uint32_t>(bits)))
                measureInto(pool, boardFromBits(iw, ih, static_cast<uint32_t>(bits)));
        });
    }
    int entry = 0;
    for (const auto& size : sampledSizes) {
        const int iw = size[0];
        const int ih = size[1];
        const uint64_t base = seed * 1000003ull + static_cast<uint64_t>(++entry) * 7919ull;
        shareOut(samplesPerSize, jobs, [&](long long k) {
            Random random{base + static_cast<uint64_t>(k) * 104729ull};
            const uint32_t bits = nextRandom(random) & ((1u << (iw * ih)) - 1);
            measureInto(pool, boardFromBits(iw, ih, bits));
        });
    }
    std::vector<GenerateRequest> requests;
    for (const auto& size : walkSizes)
        for (int level = minDifficulty; level <= maxDifficulty; ++level)
            for (int k = 0; k < walksPerEntry; ++k) {
                GenerateRequest q;
                q.width = size[0] + 2;
                q.height = size[1] + 2;
                q.difficulty = level;
                q.maxNodes = poolNodeBound;
                q.seed = seed * 1000003ull + static_cast<uint64_t>(++entry) * 7919ull;
                q.maxAttempts = 300;
                // A path long enough for the level's ideas and no longer:
                // the rest of a large board is room for the ideas, not a walk.
                q.maxLength = 12 + 6 * level;
                q.anyLevel = true;
                q.countCap = maxSolutionsLarge + 1;
                requests.push_back(q);
            }
    shareOut(static_cast<int>(requests.size()), jobs, [&](long long k) {
        Random random{requests[k].seed};
        Candidate c;
        if (generateCandidate(requests[k], random, c) && worthKeeping(c.figures))
            pool.add(c.record, c.figures);
    });
}

// The pool kept as puzzle text, so that recomposing the set after a change
// of plan takes seconds: the boards are read back and measured again.
bool readPool(Pool& pool, const std::string& name, int jobs)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> boards = parsePuzzleText(text.str(), problems);
    shareOut(static_cast<int>(boards.size()), jobs, [&](long long k) { measureInto(pool, boards[k].record); });
    return problems.empty();
}

void writePool(const Pool& pool, const std::string& name)
{
    std::ofstream out(name, std::ios::binary);
    for (size_t i = 0; i < pool.candidates.size(); ++i)
        out << formatPuzzle(pool.candidates[i].record, static_cast<int>(i) + 1, pool.candidates[i].figures.par) << "\n";
}

std::string block(const Candidate& c, int number, const char* note)
{
    return std::string("# ") + note + describeFigures(c.figures) + "\n" + formatPuzzle(c.record, number, c.figures.par) +
           "\n";
}

const char* header =
    "# DELVARON puzzle set: the only source of the shipped puzzles.dat.\n"
    "#\n"
    "# Each puzzle is a block: a line \"puzzle NUMBER par STEPS\", then the\n"
    "# board's rows, one character per cell: '+' frame, 'X' black, '.' white.\n"
    "# The outer ring is frame; the inside is black and white. A blank line\n"
    "# ends a block; lines starting with '#' are comments. The par is the\n"
    "# proven shortest solution: `puzzletool build` proves it again, checks\n"
    "# the rules of the offered set (docs/puzzles.md) and stops with the line\n"
    "# of any block that breaks one.\n"
    "#\n"
    "# Puzzles 1 to 70 are offered in the game; 3, 6, 9, ... are the gates.\n"
    "# 71 to 200 are further puzzles. The comment above each block gives its\n"
    "# figures; generated by `puzzletool generate --set --seed %llu`.\n\n";

// Whether candidate `k` may take place `i` after the puzzles in `chosen`.
bool fits(const Candidate& k, int i, const std::vector<const Candidate*>& chosen, unsigned seen, unsigned fresh)
{
    const PuzzleFigures& f = k.figures;
    const int area = innerArea(f);
    if (i == 0)
        return area <= 6 && f.par >= 2 && f.solutions == 1 && f.ideas == 0 && !f.straight;
    if (f.straight || f.par < 3)
        return false;
    if (fresh != 0) {
        if (!(f.ideas & fresh) || (f.ideas & ~(fresh | (companionIdeas(fresh) & seen))) != 0 || area > firstShownArea)
            return false;
    } else if ((f.ideas & ~seen) != 0) {
        return false;
    }
    if (i < 10 && (area > 16 || f.solutions > 6))
        return false;
    if (i >= 10 && f.solutions > (area > largeBoardArea ? maxSolutionsLarge : maxSolutions))
        return false;
    if (i >= 15 && f.ideas == 0)
        return false;
    if (area > comboBoardArea && ideaTotal(f.ideas) < 2)
        return false;
    const int n = static_cast<int>(chosen.size());
    const bool finale = offeredPuzzleCount - i <= finaleCount;
    if (i % 3 == 2) {
        for (int j = n - 2; j < n; ++j)
            if (f.difficulty < gateFactor * chosen[j]->figures.difficulty ||
                f.difficulty < chosen[j]->figures.difficulty + gateMargin)
                return false;
    } else if (i % 3 == 0 && i > 0 && !finale && f.difficulty > dipFactor * chosen[n - 1]->figures.difficulty) {
        return false;
    }
    if (finale) {
        if (ideaTotal(f.ideas) < finaleIdeas)
            return false;
        for (int j = 0; j < offeredPuzzleCount - finaleCount && j < n; ++j)
            if (f.difficulty <= chosen[j]->figures.difficulty)
                return false;
    }
    // The block of three rises above the one before: its gate at least.
    if (i % 3 == 2 && i >= 5) {
        const double before = chosen[n - 3]->figures.difficulty + chosen[n - 4]->figures.difficulty +
                              chosen[n - 5]->figures.difficulty;
        if (f.difficulty + chosen[n - 1]->figures.difficulty + chosen[n - 2]->figures.difficulty <= before)
            return false;
    }
    for (const Candidate* c : chosen)
        if (nearDuplicates(f, c->figures) || boardsRepeat(f.inner, c->figures.inner))
            return false;
    return true;
}

// Ideas the block of ten holding place `i` still owes (shown before it and
// not yet back in it), given the places of the block already chosen.
unsigned owedIdeas(int i, const std::vector<const Candidate*>& chosen)
{
    unsigned shownBefore = 0;
    const int start = i / 10 * 10;
    for (int j = 0; j < start; ++j)
        shownBefore |= chosen[j]->figures.ideas;
    for (int j = start; j < i; ++j)
        shownBefore &= ~chosen[j]->figures.ideas;
    return shownBefore;
}

} // namespace

std::string composePuzzleSetText(uint64_t seed, int jobs, const std::string& poolFile)
{
    char head[1200];
    std::snprintf(head, sizeof head, header, static_cast<unsigned long long>(seed));
    std::string text = head;

    Pool pool;
    if (!poolFile.empty() && readPool(pool, poolFile, std::max(1, jobs))) {
        std::fprintf(stderr, "generate --set: the pool from %s\n", poolFile.c_str());
    } else {
        fillPool(pool, seed, std::max(1, jobs));
        if (!poolFile.empty())
            writePool(pool, poolFile);
    }
    // The threads add in any order; sorting makes the set the same every time.
    std::vector<Candidate>& candidates = pool.candidates;
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::memcmp(&a.record, &b.record, sizeof a.record) < 0;
    });
    // Random colourings and generated walks can meet the same board twice.
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Candidate& a, const Candidate& b) {
                                     return std::memcmp(&a.record, &b.record, sizeof a.record) == 0;
                                 }),
                     candidates.end());
    std::vector<bool> used(candidates.size(), false);
    std::fprintf(stderr, "generate --set: %zu candidates\n", candidates.size());

    double top = 1;
    for (const Candidate& c : candidates)
        if (c.figures.ideas == allIdeas)
            top = std::max(top, c.figures.difficulty);

    std::vector<const Candidate*> chosen;
    unsigned seen = 0;
    for (int i = 0; i < offeredPuzzleCount; ++i) {
        unsigned fresh = 0;
        for (int d = 0; d < ideaCount; ++d)
            if (ideaShownAt[d] == i)
                fresh = ideaOrder[d];
        const double target = targetDifficulty(i, top);
        // Owed ideas come back while there are places left for them.
        const unsigned owed = owedIdeas(i, chosen);
        const int placesLeft = 10 - i % 10;
        int pick = -1;
        double best = 0;
        for (size_t c = 0; c < candidates.size(); ++c) {
            if (used[c] || !fits(candidates[c], i, chosen, seen, fresh))
                continue;
            const PuzzleFigures& f = candidates[c].figures;
            const int paid = ideaTotal(f.ideas & owed);
            if (ideaTotal(owed) - paid > (placesLeft - 1) * 2)
                continue;
            // Nearest to the target difficulty, on a board near the planned
            // size, paying owed ideas early.
            double score = std::fabs(std::log(std::max(0.1, f.difficulty) / target)) +
                           0.3 * std::fabs(std::log(innerArea(f) / targetArea(i))) - 0.1 * paid;
            if (pick < 0 || score < best) {
                pick = static_cast<int>(c);
                best = score;
            }
        }
        if (pick < 0) {
            // A draft with a hole is no help: take the nearest candidate that
            // brings no idea not shown yet, and let the report below say
            // which rules the place breaks.
            for (size_t c = 0; c < candidates.size(); ++c) {
                const PuzzleFigures& f = candidates[c].figures;
                if (used[c] || f.straight || (f.ideas & ~(seen | fresh)) != 0)
                    continue;
                const double score = std::fabs(std::log(std::max(0.1, f.difficulty) / target));
                if (pick < 0 || score < best) {
                    pick = static_cast<int>(c);
                    best = score;
                }
            }
            std::fprintf(stderr, "generate --set: nothing in the pool keeps the rules at puzzle %d\n", i + 1);
            if (pick < 0)
                return "";
        }
        used[pick] = true;
        chosen.push_back(&candidates[pick]);
        seen |= candidates[pick].figures.ideas;
        text += block(candidates[pick], i + 1, i % 3 == 2 ? "gate, " : "");
    }
    std::vector<PuzzleFigures> figures;
    for (const Candidate* c : chosen)
        figures.push_back(c->figures);
    for (const SetProblem& p : checkSetRules(figures))
        std::fprintf(stderr, "generate --set: puzzle %d %s\n", p.puzzle, p.message.c_str());

    // The further records: unused candidates spread evenly over the range of
    // difficulty, in rising order, so that they hold boards of every size.
    std::vector<const Candidate*> rest;
    for (size_t c = 0; c < candidates.size(); ++c)
        if (!used[c])
            rest.push_back(&candidates[c]);
    std::stable_sort(rest.begin(), rest.end(), [](const Candidate* a, const Candidate* b) {
        return a->figures.difficulty < b->figures.difficulty;
    });
    const int wanted = recordCount - offeredPuzzleCount;
    if (static_cast<int>(rest.size()) < wanted) {
        std::fprintf(stderr, "generate --set: the pool holds only %zu further puzzles\n", rest.size());
        return "";
    }
    const double low = rest.front()->figures.difficulty;
    const double high = rest.back()->figures.difficulty;
    size_t at = 0;
    for (int j = 0; j < wanted; ++j) {
        // The first unused one at or above the even step, leaving enough for the rest.
        const double goal = low + (high - low) * j / (wanted - 1);
        while (at < rest.size() - static_cast<size_t>(wanted - j) && rest[at]->figures.difficulty < goal)
            ++at;
        text += block(*rest[at], offeredPuzzleCount + 1 + j, "");
        ++at;
    }
    return text;
}
