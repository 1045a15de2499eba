// What a par proof costs: the exact solver's proof of each puzzle of a
// puzzle text, one line per puzzle with its par, search nodes and time.
//   proof_cost FILE...
//       every puzzle of each file; under
//       valgrind --tool=callgrind --collect-atstart=no
//       each proof ends in a dump named after its file and number, holding
//       that proof's instructions alone.
//   proof_cost --find WIDTH HEIGHT WHITE SEED COUNT MAXNODES
//       random colourings of a WIDTHxHEIGHT board (frame included), each
//       inner cell white with WHITE percent odds, as
//       puzzle text with the par and the nodes of each that is proven within
//       MAXNODES: how the larger boards of bench/proof_boards.txt were found.
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "board_rules.h"
#include "generator.h"
#include "puzzle_text.h"
#include "solver.h"

namespace {

int proveFile(const char* name)
{
    std::ifstream in(name);
    if (!in) {
        std::fprintf(stderr, "proof_cost: cannot read %s\n", name);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> puzzles = parsePuzzleText(text.str(), problems);
    for (const TextProblem& p : problems)
        std::fprintf(stderr, "%s:%d: %s\n", name, p.line, p.message.c_str());
    if (!problems.empty())
        return 1;
    std::string base = name;
    base = base.substr(base.find_last_of('/') + 1);
    int failed = 0;
    for (const TextPuzzle& p : puzzles) {
        const auto start = std::chrono::steady_clock::now();
        CALLGRIND_TOGGLE_COLLECT;
        const SolveResult r = solvePuzzle(p.record);
        CALLGRIND_TOGGLE_COLLECT;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string dump = "proof " + base + " " + std::to_string(p.number);
        CALLGRIND_DUMP_STATS_AT(dump.c_str());
        std::printf("proof %s %d %dx%d par %d nodes %lld seconds %.4f%s\n", base.c_str(), p.number,
                    recordWidth(p.record) - 2, recordHeight(p.record) - 2, r.steps, r.nodes, seconds,
                    r.proven && r.steps == p.par ? "" : " WRONG");
        if (!r.proven || r.steps != p.par)
            failed = 1;
        std::fflush(stdout);
    }
    return failed;
}

int find(int width, int height, int white, uint64_t seed, int count, long long maxNodes)
{
    Random random{seed};
    for (int i = 0; i < count; ++i) {
        PuzzleRecord r{};
        r.width = width;
        r.height = height;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                recordCell(r, x, y) = onFrameRing(width, height, x, y) ? 2 : (randomBelow(random, 100) < white ? 1 : 0);
        if (allRowsUniform(r))
            continue;
        const auto start = std::chrono::steady_clock::now();
        const SolveResult s = solvePuzzle(r, maxNodes);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!s.proven || !s.solved)
            continue;
        std::printf("# colouring %d of seed %llu: nodes %lld, %.2f s\n%s\n", i,
                    static_cast<unsigned long long>(seed), s.nodes, seconds,
                    formatPuzzle(r, i + 1, s.steps).c_str());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 8 && std::string(argv[1]) == "--find")
        return find(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::strtoull(argv[5], nullptr, 10),
                    std::atoi(argv[6]), std::atoll(argv[7]));
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: proof_cost FILE...\n       proof_cost --find WIDTH HEIGHT WHITE SEED COUNT MAXNODES\n");
        return 2;
    }
    int failed = 0;
    for (int i = 1; i < argc; ++i)
        failed |= proveFile(argv[i]);
    return failed;
}
