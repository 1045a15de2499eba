// Any bytes as a board of one's own, as a designer's link or `puzzletool
// prove` hands it over: the board line is refused with one line that says why,
// or read into a record the game can draw that writes back as the same line.
// The same bytes as a set's text: one title for every block the parser reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board_rules.h"
#include "own_set.h"
#include "puzzle_text.h"

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_board_line: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PuzzleRecord record;
    std::string why;
    if (!parseBoardLine(bytes, record, why)) {
        if (why.empty() || why.find('\n') != std::string::npos)
            fail("a refusal that is not one line: \"" + why + "\"");
    } else {
        if (record.width < 3 || record.width > maxBoardWidth || record.height < 3 || record.height > maxBoardHeight)
            fail("accepted a board of " + std::to_string(record.width) + " x " + std::to_string(record.height));
        for (int x = 0; x < record.width; ++x)
            for (int y = 0; y < record.height; ++y) {
                const int32_t c = recordCell(record, x, y);
                if (onFrameRing(record.width, record.height, x, y) ? c != 2 : (c != 0 && c != 1))
                    fail("cell " + std::to_string(x) + "," + std::to_string(y) + " holds " + std::to_string(c));
            }
        if (boardLine(record) != bytes)
            fail("the board writes back as \"" + boardLine(record) + "\"");
        std::vector<TextProblem> problems;
        const std::vector<TextPuzzle> back = parsePuzzleText(formatOwnPuzzle(record, 1, 1, bytes), problems);
        if (!problems.empty() || back.size() != 1 || boardLine(back[0].record) != bytes)
            fail("the board's block does not read back");
    }
    std::vector<TextProblem> problems;
    if (blockTitles(bytes).size() != parsePuzzleText(bytes, problems).size())
        fail("not one title for every block");
    return 0;
}
