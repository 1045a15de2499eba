/*
 * Checks raw bytes as a puzzle file and folds one set of progress into another. Both jobs leave
 * the question of what a sane record is to recordShapeProblems and answer with lines of text, so
 * an empty vector means success. The merge takes two passes, and the first one only reads, so a
 * refusal never leaves the records half merged.
 */
#include "collection/progress_merge.h"

#include <cstring>

#include "collection/record_shape.h"

namespace {

// The better of two step counts, where 0 is none yet.
int32_t better(int32_t a, int32_t b)
{
    // A plain minimum would let 0 win. Here better(0, 57) gives 57, better(57, 40) gives 40, and
    // two zeros stay 0.
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    return a < b ? a : b;
}

bool samePuzzle(const PuzzleRecord& a, const PuzzleRecord& b)
{
    // The whole cell array is compared, so a difference outside width x height also makes it
    // another puzzle.
    return a.width == b.width && a.height == b.height && std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

} // namespace

std::vector<std::string> progressFileProblems(const unsigned char* bytes, size_t size)
{
    std::vector<std::string> problems;
    if (size != puzzleFileSize) {
        problems.push_back("it has " + std::to_string(size) + " bytes; a puzzle file has exactly " +
                           std::to_string(puzzleFileSize) + " (" + std::to_string(recordCount) + " records of " +
                           std::to_string(sizeof(PuzzleRecord)) + ")");
        // The loop below reads all the records, which would run past the end of a shorter buffer.
        return problems;
    }
    for (int i = 0; i < recordCount; ++i) {
        PuzzleRecord record;
        std::memcpy(&record, bytes + static_cast<size_t>(i) * sizeof record, sizeof record);
        for (const std::string& p : recordShapeProblems(record))
            problems.push_back("record " + std::to_string(i + 1) + ": " + p);
    }
    return problems;
}

std::vector<std::string> mergeProgress(PuzzleRecord* mine, const PuzzleRecord* other)
{
    std::vector<std::string> problems;
    for (int i = 0; i < recordCount; ++i) {
        if (!recordShapeProblems(mine[i]).empty() || !recordShapeProblems(other[i]).empty())
            problems.push_back("record " + std::to_string(i + 1) + " is damaged");
        else if (!samePuzzle(mine[i], other[i]))
            problems.push_back("record " + std::to_string(i + 1) + " holds another puzzle");
    }
    if (!problems.empty())
        return problems;
    for (int i = 0; i < recordCount; ++i) {
        PuzzleRecord& a = mine[i];
        const PuzzleRecord& b = other[i];
        if (a.solved == 0)
            a.solved = b.solved;
        a.record = better(a.record, b.record);
        a.score = better(a.score, b.score);
    }
    return problems;
}
