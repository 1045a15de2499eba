/*
 * Turns puzzle text into a full array of recordCount records. Each parsed block passes a chain of
 * gates (shape, not solved at the start, exact proof, par equal to the proof), and a block that
 * fails one is reported while its slot keeps its prefilled record. Parse problems and these
 * findings share one list keyed by line, which becomes messages only after sorting. The array is
 * filled in even when the result is false, so use it only on true.
 */
#include "puzzle_build.h"

#include <algorithm>

#include "board_rules.h"
#include "puzzle_check.h"
#include "puzzle_text.h"
#include "solver.h"

bool buildPuzzleSet(const std::string& textName, const std::string& text, std::vector<PuzzleRecord>& records,
                    std::vector<std::string>& messages, long long maxNodes, const PuzzleRecord* base)
{
    std::vector<std::pair<int, std::string>> found; // by line
    auto report = [&](int line, const std::string& message) { found.push_back({line, message}); };

    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> puzzles = parsePuzzleText(text, problems);
    for (const TextProblem& p : problems)
        report(p.line, p.message);

    records.assign(recordCount, PuzzleRecord{});
    // base must point to at least recordCount records, because that many are copied without a
    // check.
    if (base)
        records.assign(base, base + recordCount);
    int expected = 1;
    for (const TextPuzzle& p : puzzles) {
        const std::string name = "puzzle " + std::to_string(p.number);
        // A block left out for a problem would shift every number after it.
        if (p.number != expected && problems.empty()) {
            report(p.line, name + " where puzzle " + std::to_string(expected) +
                               " was expected; puzzles are numbered 1, 2, 3, ... in order");
        }
        // The slot comes from the block's position, not its written number, and the count advances
        // even on a mismatch. Blocks numbered 1, 3, 3 give one message, for the second block; the
        // third sits at place 3 and matches.
        const int place = expected++;
        if (place > recordCount) {
            // With a base, only the first surplus block is reported, so a text of 250 blocks gives
            // one message here instead of 50. Without a base the count check at the end speaks for
            // them.
            if (base && place == recordCount + 1)
                report(p.line, name + " is one too many: a set holds at most " + std::to_string(recordCount));
            continue;
        }

        const std::vector<std::string> shape = recordShapeProblems(p.record);
        for (const std::string& s : shape)
            report(p.line, name + ": " + s);
        if (!shape.empty())
            continue;
        if (allRowsUniform(p.record)) {
            report(p.line, name + " is solved before a tile is flipped: every inner row is of one colour");
            continue;
        }
        const SolveResult r = solvePuzzle(p.record, maxNodes);
        // An unsolved board counts as unsolvable only when the search was exhaustive. The next
        // branch takes every unproven result, even one with a path, so the par is compared only
        // with a proven length.
        if (!r.solved && r.proven) {
            report(p.line, name + ": no path solves it");
        } else if (!r.proven) {
            report(p.line, name + ": its shortest solution was not proven within " + std::to_string(maxNodes) +
                               " search nodes");
        } else if (r.steps != p.par) {
            report(p.line, name + " says par " + std::to_string(p.par) + ", but its shortest solution takes " +
                               std::to_string(r.steps) + " steps");
        } else {
            PuzzleRecord& out = records[place - 1];
            // The whole struct is replaced, so nothing of a base record's progress survives in a
            // slot the text fills.
            out = p.record;
            out.record = r.steps;
            out.score = 0;
            out.solved = 0;
        }
    }
    // The sort must be stable: it compares lines only, and several shape findings of one block
    // share its header line and should keep their order.
    std::stable_sort(found.begin(), found.end(),
                     [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) {
                         return a.first < b.first;
                     });
    for (const auto& f : found)
        messages.push_back(textName + ":" + std::to_string(f.first) + ": " + f.second);
    // With a block left out for a problem the count says nothing new.
    const bool countWrong = problems.empty() && !base && static_cast<int>(puzzles.size()) != recordCount;
    // Without this, a text holding only comments would succeed and return the base unchanged.
    const bool none = base && puzzles.empty() && problems.empty();
    if (none)
        messages.push_back(textName + ": no puzzle in it; a set holds at least one");
    if (countWrong)
        messages.push_back(textName + ": " + std::to_string(puzzles.size()) + " puzzles; a set has exactly " +
                           std::to_string(recordCount));
    return found.empty() && !countWrong && !none;
}
