// Any file given to `puzzletool check`: read as the game reads it, then every
// record's shape and every offered puzzle's solvability checked with a bounded
// search. A file of the wrong size is always reported; a record whose shape is
// wrong is always named.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "collection/puzzle_file.h"
#include "fuzz_input.h"
#include "puzzle_check.h"

namespace {

constexpr long long searchNodes = 200;
std::string filePath;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_puzzle_check: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* tmp = std::getenv("TMPDIR");
    filePath = std::string(tmp && *tmp ? tmp : "/tmp") + "/delvaron-fuzz-" + std::to_string(getpid())
        + "-check.dat";
    std::atexit([] { std::remove(filePath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Through a real file and the game's own reader, as the tool does.
    if (!writeFuzzInput(filePath, data, size))
        fail("cannot write " + filePath);
    std::vector<PuzzleRecord> records(recordCount);
    const int whole = readPuzzleFile(filePath.c_str(), records.data());
    if (whole < 0 || whole > recordCount || static_cast<size_t>(whole) != std::min<size_t>(size / sizeof(PuzzleRecord), recordCount))
        fail("the reader counted " + std::to_string(whole) + " whole records in " + std::to_string(size) + " bytes");
    records.resize(static_cast<size_t>(whole));

    const std::vector<std::string> problems = checkPuzzleFile(static_cast<long long>(size), records, searchNodes);
    if (size != puzzleFileSize && (problems.empty() || problems[0].find("bytes") == std::string::npos))
        fail("a file of " + std::to_string(size) + " bytes was not reported as the wrong size");
    for (size_t i = 0; i < records.size(); ++i) {
        if (recordShapeProblems(records[i]).empty())
            continue;
        const std::string name = "record " + std::to_string(i + 1) + ": ";
        bool named = false;
        for (const std::string& p : problems)
            named = named || p.compare(0, name.size(), name) == 0;
        if (!named)
            fail("record " + std::to_string(i + 1) + " has a bad shape that check does not name");
    }
    return 0;
}
