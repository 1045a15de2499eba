// puzzletool: the puzzle set's build step and a workbench for puzzle files.
//
//   puzzletool check [--set] FILE   validate a puzzles.dat (--set: and the set's rules)
//   puzzletool show FILE N          print puzzle N (from 1) as text
//   puzzletool solve FILE N         print a shortest solving path of puzzle N
//   puzzletool moves FILE N         the replay-script lines that walk and commit that path
//   puzzletool screenshots FILE MAIN FAIL [SILVER...]
//                                   the replay script behind the pictures in docs/
//   puzzletool report [--all] FILE [PNG]  the figures of every offered puzzle (--all: of all
//                                   200), the rules, a chart
//   puzzletool build TEXT OUT       puzzle text to puzzles.dat, every par proven, the set's rules kept
//   puzzletool generate [options]   new candidate puzzles as text
//   puzzletool prove BOARD          a board of one's own ("XX../.X.X"): par, solutions, one of them
//   puzzletool set TEXT -o OUT [--base FILE]
//                                   a set of one's own to puzzles.dat, every par proven
//   puzzletool merge A B -o OUT     two players' progress files made one (solved in either
//                                   stays solved, the better RECORD and SCORE kept)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "collection/progress_merge.h"
#include "collection/puzzle_file.h"
#include "difficulty.h"
#include "own_set.h"
#include "generator.h"
#include "output.h"
#include "puzzle_build.h"
#include "puzzle_check.h"
#include "puzzle_text.h"
#include "screenshot_script.h"
#include "set_chart.h"
#include "set_plan.h"
#include "set_rules.h"
#include "solver.h"

namespace {

// No shipped puzzle comes near this (the generator rejects candidates that
// need more than a small fraction of it); it only keeps a damaged or
// hand-made file from running for hours.
constexpr long long proofNodeLimit = 50000000;

int usage()
{
    std::fprintf(stderr,
                 "usage: puzzletool check [--set] FILE\n"
                 "       puzzletool show FILE N\n"
                 "       puzzletool solve FILE N\n"
                 "       puzzletool moves FILE N\n"
                 "       puzzletool screenshots FILE MAIN FAIL [SILVER...]\n"
                 "       puzzletool report [--all] FILE [CHART.png]\n"
                 "       puzzletool build TEXT OUT\n"
                 "       puzzletool generate [--size WxH] [--difficulty 1-5] [--seed S] [--count N]\n"
                 "       puzzletool generate --set [--seed S] [--jobs N] [--pool FILE]\n"
                 "       puzzletool prove BOARD\n"
                 "       puzzletool set TEXT -o OUT [--base FILE]\n"
                 "       puzzletool merge A B -o OUT\n");
    return 2;
}

// A file of the wrong size is no failure here: `size` is handed back for checkPuzzleFile to judge,
// and `records` holds whatever whole records were read.
bool readRecords(const char* path, std::vector<PuzzleRecord>& records, long long& size)
{
    std::error_code ec;
    size = static_cast<long long>(std::filesystem::file_size(path, ec));
    if (ec) {
        std::fprintf(stderr, "%s: cannot read the file\n", path);
        return false;
    }
    // readPuzzleFile gets a bare pointer, so the room for a full set must exist before the call.
    records.assign(recordCount, PuzzleRecord{});
    std::string why;
    const int whole = readPuzzleFile(path, records.data(), &why);
    if (whole < 0) {
        std::fprintf(stderr, "%s: cannot read the file: %s\n", path, why.c_str());
        return false;
    }
    // Drops the entries that were not filled, so that a short file is not taken for one with empty
    // puzzles at its end.
    records.resize(static_cast<size_t>(whole));
    return true;
}

// A puzzle number, 1 .. recordCount; prints why not when it is none.
bool puzzleNumber(const char* number, int& n)
{
    char* end = nullptr;
    n = static_cast<int>(std::strtol(number, &end, 10));
    // strtol stops at the first character that is no digit, so "12x" leaves `end` on the x and is
    // refused. An empty argument gives 0 and fails the lower bound.
    if (*end != '\0' || n < 1 || n > recordCount) {
        std::fprintf(stderr, "puzzle number \"%s\": give 1..%d\n", number, recordCount);
        return false;
    }
    return true;
}

// Reads the record that N names; prints why not when it cannot.
bool recordArgument(const char* path, const char* number, PuzzleRecord& record, int& n)
{
    std::vector<PuzzleRecord> records;
    long long size = 0;
    if (!readRecords(path, records, size) || !puzzleNumber(number, n))
        return false;
    // puzzleNumber accepts anything up to recordCount, but a short file may hold fewer records;
    // without this test the index below would run past the end.
    if (n > static_cast<int>(records.size())) {
        std::fprintf(stderr, "%s: has %zu whole records; record %d is missing\n", path, records.size(), n);
        return false;
    }
    record = records[n - 1];
    return true;
}

// The figures of the first `count` puzzles (the offered ones by default), in play order.
std::vector<PuzzleFigures> measureOffered(const std::vector<PuzzleRecord>& records, int count = offeredPuzzleCount)
{
    std::vector<PuzzleFigures> figures;
    // A badly shaped record gets empty figures instead of being skipped, so that figures[i] always
    // belongs to puzzle i + 1.
    for (size_t i = 0; i < records.size() && static_cast<int>(i) < count; ++i)
        figures.push_back(recordShapeProblems(records[i]).empty() ? measurePuzzle(records[i], proofNodeLimit)
                                                                 : PuzzleFigures{});
    return figures;
}

void printBlocks(const std::vector<PuzzleFigures>& figures)
{
    const std::vector<double> averages = blockAverages(figures);
    std::printf("difficulty by ten:");
    for (double a : averages)
        std::printf(" %.1f", a);
    std::printf("\n");
}

// `rules`: also hold the offered puzzles to the rules of a designed set and
// show how the difficulty rises.
int commandCheck(const char* path, bool rules)
{
    std::vector<PuzzleRecord> records;
    long long size = 0;
    if (!readRecords(path, records, size))
        return 1;
    std::vector<std::string> problems = checkPuzzleFile(size, records, proofNodeLimit);
    std::vector<PuzzleFigures> figures;
    // The set's rules are measured only on a file that is valid so far, which also means that it
    // has its full size. Broken rules join the same list, so one loop prints everything and the
    // exit code covers both.
    if (rules && problems.empty()) {
        figures = measureOffered(records);
        for (const SetProblem& p : checkSetRules(figures))
            problems.push_back("puzzle " + std::to_string(p.puzzle) + " " + p.message);
    }
    for (const std::string& p : problems)
        std::printf("%s: %s\n", path, p.c_str());
    if (problems.empty()) {
        std::printf("%s: %d records, all valid; the %d offered puzzles are solvable%s\n", path, recordCount,
                    offeredPuzzleCount, rules ? " and keep the set's rules" : "");
        // `figures` is filled by now: no problems and `rules` set means that the block above has
        // run.
        if (rules)
            printBlocks(figures);
    }
    return problems.empty() ? 0 : 1;
}

int commandReport(const char* path, const char* chart, bool all)
{
    std::vector<PuzzleRecord> records;
    long long size = 0;
    if (!readRecords(path, records, size))
        return 1;
    const std::vector<std::string> problems = checkPuzzleFile(size, records, proofNodeLimit);
    if (!problems.empty()) {
        for (const std::string& p : problems)
            std::printf("%s: %s\n", path, p.c_str());
        return 1;
    }
    std::vector<PuzzleFigures> figures = measureOffered(records, all ? recordCount : offeredPuzzleCount);
    // "flips" is the span of the tiles the shortest solutions flip; "free" and
    // "forced" the steps of the easiest shortest solution, "bits" its decisions.
    std::printf("   # gate inner flips  par  solutions traps free forced  bits dead pad difficulty  luck  ideas\n");
    for (size_t i = 0; i < figures.size(); ++i) {
        const PuzzleFigures& f = figures[i];
        std::printf("%4zu %s %2dx%-2d %2dx%-2d %4d %s%-6lld %5d %4d %6d %5.1f %4d %3d %10.1f %5.1f  %s%s\n", i + 1,
                    i % 3 == 2 && static_cast<int>(i) < offeredPuzzleCount ? "gate" : "    ", f.innerWidth,
                    f.innerHeight, f.spanWidth, f.spanHeight, f.par, f.solutionsCounted ? "   " : ">= ", f.solutions,
                    f.traps, f.freeSteps, f.forcedSteps, f.decisionBits, f.deadEnds, f.paddingRows + f.paddingColumns,
                    f.difficulty, f.luckBits, ideaList(f.ideas).c_str(), f.straight ? " (a straight line)" : "");
    }
    figures.resize(std::min<size_t>(figures.size(), offeredPuzzleCount));
    printBlocks(figures);
    const std::vector<SetProblem> broken = checkSetRules(figures);
    for (const SetProblem& p : broken)
        std::printf("puzzle %d %s\n", p.puzzle, p.message.c_str());
    if (broken.empty())
        std::printf("the offered puzzles keep every rule of the set\n");
    if (chart && !writeSetChart(chart, figures)) {
        std::fprintf(stderr, "%s: cannot write the chart\n", chart);
        return 1;
    }
    return broken.empty() ? 0 : 1;
}

int commandShow(const char* path, const char* number)
{
    PuzzleRecord record;
    int n = 0;
    if (!recordArgument(path, number, record, n))
        return 1;
    // Problems are printed as '#' lines and do not stop the command, so a damaged record can still
    // be looked at. The parser skips such lines, which keeps the output in the form of puzzle
    // text.
    for (const std::string& p : recordShapeProblems(record))
        std::printf("# problem: %s\n", p.c_str());
    std::printf("# score %d, %s\n", record.score, record.solved ? "solved" : "not solved");
    // The par shown is the RECORD stored in the file, not a length computed here.
    std::printf("%s", formatPuzzle(record, n, record.record).c_str());
    return 0;
}

int commandSolve(const char* path, const char* number)
{
    PuzzleRecord record;
    int n = 0;
    if (!recordArgument(path, number, record, n))
        return 1;
    const std::vector<std::string> shape = recordShapeProblems(record);
    // Unlike show, this stops at a bad shape: the solver is run on well-formed boards only.
    if (!shape.empty()) {
        for (const std::string& p : shape)
            std::printf("%s: record %d: %s\n", path, n, p.c_str());
        return 1;
    }
    const SolveResult r = solvePuzzle(record, proofNodeLimit);
    // Both cases end with 1, but only a proven result says that the puzzle has no solution; the
    // other says that proofNodeLimit was too small to tell.
    if (!r.solved) {
        if (r.proven)
            std::printf("puzzle %d: no path solves it (%lld search nodes)\n", n, r.nodes);
        else
            std::printf("puzzle %d: no solving path found within %lld search nodes\n", n, r.nodes);
        return 1;
    }
    // A path that is not proven shortest still solves the puzzle, so it is printed and counts as
    // success.
    std::printf("puzzle %d: %d steps, %s (%lld search nodes)\n", n, r.steps,
                r.proven ? "proven shortest" : "not proven shortest: the search stopped", r.nodes);
    std::printf("%s", formatPathOnBoard(record, r.path).c_str());
    return 0;
}

// Prints a replay script, or why it could not be made.
int printScript(const char* path, const MadeScript& made)
{
    // An empty `error` means success. The script goes to stdout and the message to stderr, so a
    // redirected script never contains an error text.
    if (!made.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", path, made.error.c_str());
        return 1;
    }
    std::printf("%s", made.text.c_str());
    return 0;
}

int commandMoves(const char* path, const char* number)
{
    PuzzleRecord record;
    int n = 0;
    return recordArgument(path, number, record, n) ? printScript(path, shortestPathScript(record, n)) : 1;
}

// MAIN, FAIL and the SILVER puzzles, by number.
int commandScreenshots(const char* path, int argc, char** argv)
{
    std::vector<PuzzleRecord> records;
    long long size = 0;
    if (!readRecords(path, records, size))
        return 1;
    // `argc` and `argv` start at MAIN here. main lets this command through only with at least two
    // numbers, which is what makes numbers[0] and numbers[1] below valid.
    std::vector<int> numbers(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i)
        if (!puzzleNumber(argv[i], numbers[static_cast<size_t>(i)]))
            return 2;
    ScreenshotPlan plan;
    plan.main = numbers[0];
    plan.fail = numbers[1];
    // Whatever follows MAIN and FAIL is silver, possibly nothing. Whether the numbers fit together
    // and MAIN is in the file is judged by screenshotScript.
    plan.silver.assign(numbers.begin() + 2, numbers.end());
    return printScript(path, screenshotScript(records, plan));
}

// A puzzle text whole into `text`, or one line naming the file that cannot be read.
bool readPuzzleText(const char* textPath, std::string& text)
{
    std::ifstream in(textPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the file\n", textPath);
        return false;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return true;
}

int commandBuild(const char* textPath, const char* outPath)
{
    std::string text;
    if (!readPuzzleText(textPath, text))
        return 1;
    std::vector<PuzzleRecord> records;
    std::vector<std::string> messages;
    if (!buildPuzzleSet(textPath, text, records, messages, proofNodeLimit)) {
        for (const std::string& m : messages)
            std::fprintf(stderr, "%s\n", m.c_str());
        return 1;
    }
    // The offered puzzles must also make a designed set; a break names the
    // puzzle's block and the rule.
    std::vector<TextProblem> unused;
    const std::vector<TextPuzzle> blocks = parsePuzzleText(text, unused);
    bool kept = true;
    std::vector<std::string> purposes;
    for (size_t i = 0; i < blocks.size() && static_cast<int>(i) < offeredPuzzleCount; ++i)
        purposes.push_back(blocks[i].purpose);
    for (const SetProblem& p : checkSetRules(measureOffered(records), purposes)) {
        const int line = p.puzzle <= static_cast<int>(blocks.size()) ? blocks[p.puzzle - 1].line : 0;
        std::fprintf(stderr, "%s:%d: puzzle %d %s\n", textPath, line, p.puzzle, p.message.c_str());
        kept = false;
    }
    if (!kept)
        return 1;
    if (!writePuzzleFile(outPath, records.data())) {
        std::fprintf(stderr, "%s: cannot write the file\n", outPath);
        return 1;
    }
    return 0;
}

// The whole string must be a number: "12x" fails because `end` stops at the x. The empty string
// needs its own test, as strtoll leaves `end` at its terminator, which looks like a full read.
// `out` is written even on failure.
bool readInt(const char* s, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return *s != '\0' && *end == '\0';
}

int commandGenerate(int argc, char** argv)
{
    GenerateRequest request;
    bool wholeSet = false;
    int jobs = 4;
    std::string poolFile;
    for (int i = 0; i < argc; ++i) {
        const std::string opt = argv[i];
        // The next argument, or null at the end. A branch that uses it must step `i` once more, or
        // the value would be read as an option. A missing or out-of-range value makes the branch's
        // condition false, so "--count 0" ends in the last branch and is reported there together
        // with its value.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long v = 0;
        if (opt == "--set") {
            wholeSet = true;
        } else if (opt == "--pool" && value) {
            poolFile = value;
            ++i;
        } else if (opt == "--size" && value) {
            // Both numbers must be read, so "10x8" gives width 10 and height 8 while "10" is
            // refused. This branch has its own message because the limits depend on the board's
            // size.
            if (std::sscanf(value, "%dx%d", &request.width, &request.height) != 2 || request.width < 4 ||
                request.width > maxBoardWidth || request.height < 3 || request.height > maxBoardHeight) {
                std::fprintf(stderr, "--size %s: give the board as WxH, 4..%d x 3..%d, frame included\n", value,
                             maxBoardWidth, maxBoardHeight);
                return 2;
            }
            ++i;
        } else if (opt == "--difficulty" && value && readInt(value, v) && v >= minDifficulty && v <= maxDifficulty) {
            request.difficulty = static_cast<int>(v);
            ++i;
        } else if (opt == "--jobs" && value && readInt(value, v) && v >= 1 && v <= 256) {
            jobs = static_cast<int>(v);
            ++i;
        } else if (opt == "--seed" && value && readInt(value, v)) {
            // A negative seed is allowed and wraps around: -1 becomes 18446744073709551615.
            request.seed = static_cast<uint64_t>(v);
            ++i;
        } else if (opt == "--count" && value && readInt(value, v) && v >= 1 && v <= 1000) {
            request.count = static_cast<int>(v);
            ++i;
        } else {
            std::fprintf(stderr, "generate: option \"%s\"%s is not understood\n", opt.c_str(),
                         value ? (" " + std::string(value)).c_str() : "");
            return usage();
        }
    }
    // A whole set uses the seed, the jobs and the pool only; size, difficulty and count play no
    // part in it. Likewise jobs and pool have no effect without --set.
    if (wholeSet) {
        std::printf("%s", composePuzzleSetText(request.seed, jobs, poolFile).c_str());
        return 0;
    }
    const std::vector<Candidate> found = generatePuzzles(request);
    // Everything besides the puzzles is printed as '#' lines, and a blank line ends each block, so
    // the output can be parsed as puzzle text. The candidates are numbered from 1.
    std::printf("# candidates: board %dx%d, difficulty %d, seed %llu\n\n", request.width, request.height,
                request.difficulty, static_cast<unsigned long long>(request.seed));
    for (size_t i = 0; i < found.size(); ++i) {
        std::printf("# %s\n%s\n", describeFigures(found[i].figures).c_str(),
                    formatPuzzle(found[i].record, static_cast<int>(i) + 1, found[i].figures.par).c_str());
    }
    // Too few candidates is a failure, but those that were found have already been printed.
    if (static_cast<int>(found.size()) < request.count) {
        std::fprintf(stderr, "generate: found %zu of %d candidates within %d attempts each\n", found.size(),
                     request.count, request.maxAttempts);
        return 1;
    }
    return 0;
}


int commandProve(const char* line)
{
    PuzzleRecord record;
    std::string why;
    if (!parseBoardLine(line, record, why)) {
        std::fprintf(stderr, "prove: %s\n", why.c_str());
        return 1;
    }
    const BoardProof proof = proveBoard(record, proofNodeLimit);
    if (!proof.problem.empty()) {
        std::fprintf(stderr, "prove: %s\n", proof.problem.c_str());
        return 1;
    }
    const PuzzleFigures& f = proof.figures;
    std::printf("par %d\n", f.par);
    std::printf("shortest solutions %s%lld\n", f.solutionsCounted ? "" : ">= ", f.solutions);
    std::printf("ideas %s\n", ideaList(f.ideas).c_str());
    std::printf("difficulty %.1f\n", f.difficulty);
    std::printf("%s", formatPathOnBoard(record, f.path).c_str());
    return 0; // main checks that standard output was written
}

int commandSet(int argc, char** argv)
{
    const char* textPath = nullptr;
    const char* outPath = nullptr;
    const char* basePath = DELVARON_BUILT_IN_SET;
    for (int i = 0; i < argc; ++i) {
        const std::string opt = argv[i];
        if ((opt == "-o" || opt == "--base") && i + 1 < argc)
            (opt == "-o" ? outPath : basePath) = argv[++i];
        else if (!textPath && opt[0] != '-')
            textPath = argv[i];
        else
            return usage();
    }
    if (!textPath || !outPath)
        return usage();
    std::vector<PuzzleRecord> base;
    long long baseSize = 0;
    if (!readRecords(basePath, base, baseSize))
        return 1;
    if (base.size() != static_cast<size_t>(recordCount)) {
        std::fprintf(stderr, "%s: has %zu whole records, not a whole set\n", basePath, base.size());
        return 1;
    }
    std::string text;
    if (!readPuzzleText(textPath, text))
        return 1;
    std::vector<PuzzleRecord> records;
    std::vector<std::string> messages;
    if (!buildOwnSet(textPath, text, base.data(), records, messages, proofNodeLimit)) {
        for (const std::string& m : messages)
            std::fprintf(stderr, "%s\n", m.c_str());
        return 1;
    }
    std::string why;
    if (!writePuzzleFile(outPath, records.data(), &why)) {
        std::fprintf(stderr, "%s: cannot write the file: %s\n", outPath, why.c_str());
        return 1;
    }
    return 0;
}

// A whole progress file into `records`, or one line on standard error naming
// the file and every reason it is not a sane puzzle file.
bool readProgress(const char* path, std::vector<PuzzleRecord>& records)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "puzzletool: %s: cannot read the file\n", path);
        return false;
    }
    const std::vector<std::string> problems = progressFileProblems(bytes.data(), bytes.size());
    if (!problems.empty()) {
        std::string all;
        for (const std::string& p : problems)
            all += (all.empty() ? "" : "; ") + p;
        std::fprintf(stderr, "puzzletool: %s is no puzzle file: %s\n", path, all.c_str());
        return false;
    }
    records.resize(recordCount);
    std::memcpy(records.data(), bytes.data(), puzzleFileSize);
    return true;
}

// Merges B into A and writes the result to OUT (safely: OUT is, at every
// moment, its old contents or the new ones). Nothing is written unless both
// are sane files of the same puzzles.
int commandMerge(const char* a, const char* b, const char* out)
{
    std::vector<PuzzleRecord> mine, other;
    if (!readProgress(a, mine) || !readProgress(b, other))
        return 1;
    const std::vector<std::string> problems = mergeProgress(mine.data(), other.data());
    if (!problems.empty()) {
        std::fprintf(stderr, "puzzletool: %s and %s do not hold the same puzzles: %s%s\n", a, b,
                     problems[0].c_str(), problems.size() > 1 ? " (and more)" : "");
        return 1;
    }
    std::string why;
    if (!writePuzzleFile(out, mine.data(), &why)) {
        std::fprintf(stderr, "puzzletool: cannot write %s: %s\n", out, why.c_str());
        return 1;
    }
    return 0;
}

} // namespace

static int run(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    if (command == "check" && argc == 3)
        return commandCheck(argv[2], false);
    if (command == "check" && argc == 4 && std::string(argv[2]) == "--set")
        return commandCheck(argv[3], true);
    if (command == "show" && argc == 4)
        return commandShow(argv[2], argv[3]);
    if (command == "solve" && argc == 4)
        return commandSolve(argv[2], argv[3]);
    if (command == "moves" && argc == 4)
        return commandMoves(argv[2], argv[3]);
    if (command == "screenshots" && argc >= 5)
        return commandScreenshots(argv[2], argc - 3, argv + 3);
    if (command == "report" && argc >= 4 && std::string(argv[2]) == "--all" && argc <= 5)
        return commandReport(argv[3], argc == 5 ? argv[4] : nullptr, true);
    if (command == "report" && (argc == 3 || argc == 4))
        return commandReport(argv[2], argc == 4 ? argv[3] : nullptr, false);
    if (command == "build" && argc == 4)
        return commandBuild(argv[2], argv[3]);
    if (command == "prove" && argc == 3)
        return commandProve(argv[2]);
    if (command == "set")
        return commandSet(argc - 2, argv + 2);
    if (command == "generate")
        return commandGenerate(argc - 2, argv + 2);
    if (command == "merge" && argc == 6 && std::string(argv[4]) == "-o")
        return commandMerge(argv[2], argv[3], argv[5]);
    return usage();
}

int main(int argc, char** argv)
{
    return checkedOutput("puzzletool", run(argc, argv));
}
