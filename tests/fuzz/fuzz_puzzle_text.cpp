// Any text as content/puzzles.txt: the puzzle tool's parser, then `check` on
// the records it yields. Every problem names a line of the text; every puzzle
// it accepts has a shape the text can hold and reads back the same after
// formatting; the check's solver search is bounded, so no input can hang it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "puzzle_check.h"
#include "puzzle_text.h"

namespace {

// Enough to solve the smallest boards; a bounded search ends the same way on
// any board, so the rest of the check is still walked through.
constexpr long long searchNodes = 200;
// The solver's set-up grows with the board whatever the bound; the first few
// puzzles of a text go through check, the whole file is fuzz_puzzle_check's.
constexpr size_t checkedRecords = 6;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_puzzle_text: %s\n", what.c_str());
    std::abort();
}

int lineCount(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> puzzles = parsePuzzleText(text, problems);

    const int lines = lineCount(text);
    for (const TextProblem& p : problems)
        if (p.line < 1 || p.line > lines || p.message.empty())
            fail("a problem names line " + std::to_string(p.line) + " of a text of " + std::to_string(lines));

    std::vector<PuzzleRecord> records;
    for (const TextPuzzle& p : puzzles) {
        const PuzzleRecord& r = p.record;
        if (r.width < 1 || r.width > maxBoardWidth || r.height < 1 || r.height > maxBoardHeight)
            fail("accepted a board of " + std::to_string(r.width) + " x " + std::to_string(r.height));
        if (p.line < 1 || p.line > lines)
            fail("a puzzle's header is on line " + std::to_string(p.line));

        std::vector<TextProblem> again;
        const std::vector<TextPuzzle> back = parsePuzzleText(formatPuzzle(r, p.number, p.par), again);
        if (!again.empty() || back.size() != 1 || back[0].number != p.number || back[0].par != p.par
            || std::memcmp(&back[0].record, &r, sizeof r) != 0)
            fail("puzzle " + std::to_string(p.number) + " does not read back the same after formatting");
        if (records.size() < checkedRecords)
            records.push_back(r);
    }

    const long long fileSize = static_cast<long long>(records.size() * sizeof(PuzzleRecord));
    const std::vector<std::string> found = checkPuzzleFile(fileSize, records, searchNodes);
    if (found.empty())
        fail("check passed a file of " + std::to_string(records.size()) + " records");
    for (const std::string& p : found)
        if (p.empty())
            fail("check gave an empty problem line");
    return 0;
}
