/*
 * Collects the problems of a puzzle file instead of stopping at the first. A wrong file size does
 * not end the check: the records that were read still get their shape tested, and the well-formed
 * ones among the offered puzzles go on to the solver.
 */
#include "puzzle_check.h"

#include "solver.h"

std::vector<std::string> checkPuzzleFile(long long fileSize, const std::vector<PuzzleRecord>& records,
                                         long long maxNodes)
{
    std::vector<std::string> problems;
    if (fileSize != static_cast<long long>(puzzleFileSize))
        problems.push_back("the file has " + std::to_string(fileSize) + " bytes; a puzzle file has exactly " +
                           std::to_string(puzzleFileSize) + " (" + std::to_string(recordCount) + " records of " +
                           std::to_string(sizeof(PuzzleRecord)) + ")");
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string name = "record " + std::to_string(i + 1) + ": ";
        const std::vector<std::string> shape = recordShapeProblems(records[i]);
        for (const std::string& p : shape)
            problems.push_back(name + p);
        if (!shape.empty() || static_cast<int>(i) >= offeredPuzzleCount)
            continue;
        const SolveResult r = solvePuzzle(records[i], maxNodes);
        // A path that was found but not proven shortest is enough to pass. The RECORD comparison
        // needs the proof, since an unproven length may be too long. With a proven 12, a RECORD of
        // 11 is reported, 12 passes, and 0 is skipped.
        if (!r.solved && r.proven)
            problems.push_back(name + "no path solves this puzzle");
        else if (!r.solved)
            problems.push_back(name + "no solving path found within " + std::to_string(maxNodes) + " search nodes");
        else if (r.proven && records[i].record != 0 && records[i].record < r.steps)
            problems.push_back(name + "its RECORD of " + std::to_string(records[i].record) +
                               " steps is below the shortest solution of " + std::to_string(r.steps) + " steps");
    }
    return problems;
}
