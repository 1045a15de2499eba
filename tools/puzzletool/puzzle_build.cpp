#include "puzzle_build.h"

#include "board_rules.h"
#include "puzzle_check.h"
#include "puzzle_text.h"
#include "solver.h"

bool buildPuzzleSet(const std::string& textName, const std::string& text, std::vector<PuzzleRecord>& records,
                    std::vector<std::string>& messages, long long maxNodes)
{
    const size_t before = messages.size();
    auto report = [&](int line, const std::string& message) {
        messages.push_back(textName + ":" + std::to_string(line) + ": " + message);
    };

    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> puzzles = parsePuzzleText(text, problems);
    for (const TextProblem& p : problems)
        report(p.line, p.message);

    records.assign(recordCount, PuzzleRecord{});
    int expected = 1;
    for (const TextPuzzle& p : puzzles) {
        const std::string name = "puzzle " + std::to_string(p.number);
        if (p.number != expected) {
            report(p.line, name + " where puzzle " + std::to_string(expected) +
                               " was expected; puzzles are numbered 1, 2, 3, ... in order");
            expected = p.number;
        }
        ++expected;
        if (p.number < 1 || p.number > recordCount)
            continue;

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
        if (!r.solved && r.proven) {
            report(p.line, name + ": no path solves it");
        } else if (!r.proven) {
            report(p.line, name + ": its shortest solution was not proven within " + std::to_string(maxNodes) +
                               " search nodes");
        } else if (r.steps != p.par) {
            report(p.line, name + " says par " + std::to_string(p.par) + ", but its shortest solution takes " +
                               std::to_string(r.steps) + " steps");
        } else {
            PuzzleRecord& out = records[p.number - 1];
            out = p.record;
            out.record = r.steps;
            out.score = 0;
            out.solved = 0;
        }
    }
    // With a block left out for a problem the count says nothing new.
    if (problems.empty() && static_cast<int>(puzzles.size()) != recordCount)
        messages.push_back(textName + ": " + std::to_string(puzzles.size()) + " puzzles; a set has exactly " +
                           std::to_string(recordCount));
    return messages.size() == before;
}
