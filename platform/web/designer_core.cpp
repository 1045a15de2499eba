// The designer's proofs in the browser: the puzzle tool's own solver, measures
// and set building (tools/puzzletool), compiled for the designer's worker
// (designer_worker.js). Each call answers with one JSON text, kept until the
// next call; the worker hands it to the page.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "collection/default_puzzles.h"
#include "difficulty.h"
#include "own_set.h"
#include "puzzle_text.h"
#include "solver.h"

namespace {

// As `puzzletool prove` bounds a proof: a board no one could have drawn to be
// played stops here rather than running for hours.
constexpr long long proofNodeLimit = 50000000;

std::string answer;
std::vector<PuzzleRecord> builtSet;

std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 32) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Every 65536 search nodes: the page's progress line.
bool tellProgress(long long nodes)
{
    EM_ASM({ postMessage({kind: 'progress', nodes: $0}); }, static_cast<double>(nodes));
    return true;
}

} // namespace

// A board line ("XX../.X.X"): {"ok":true, "par", "solutions", "counted", "path",
// "ideas", "difficulty", "nodes"} or {"ok":false, "problem", "unsolvable"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* designerProve(const char* line)
{
    solverProgress = tellProgress;
    PuzzleRecord record;
    std::string why;
    std::ostringstream out;
    if (!parseBoardLine(line, record, why)) {
        out << "{\"ok\":false,\"unsolvable\":false,\"problem\":" << quoted(why) << "}";
    } else {
        const BoardProof proof = proveBoard(record, proofNodeLimit);
        const PuzzleFigures& f = proof.figures;
        if (!proof.problem.empty()) {
            out << "{\"ok\":false,\"unsolvable\":" << (proof.unsolvable ? "true" : "false")
                << ",\"problem\":" << quoted(proof.problem) << "}";
        } else {
            out << "{\"ok\":true,\"par\":" << f.par << ",\"solutions\":" << f.solutions
                << ",\"counted\":" << (f.solutionsCounted ? "true" : "false") << ",\"path\":[";
            for (size_t i = 0; i < f.path.size(); ++i)
                out << (i ? "," : "") << "[" << f.path[i].x << "," << f.path[i].y << "]";
            char difficulty[32];
            std::snprintf(difficulty, sizeof difficulty, "%.1f", f.difficulty);
            out << "],\"ideas\":" << quoted(ideaList(f.ideas)) << ",\"difficulty\":" << difficulty
                << ",\"nodes\":" << f.nodes + f.countNodes << "}";
        }
    }
    answer = out.str();
    return answer.c_str();
}

// A set's text (puzzles.txt) built as `puzzletool set` builds it, over the
// built-in set: {"ok", "messages", "puzzles": [{"board", "par", "title"}]};
// with "ok" the records are at designerSetBytes().
extern "C" EMSCRIPTEN_KEEPALIVE const char* designerBuild(const char* text)
{
    solverProgress = tellProgress;
    const PuzzleRecord* base = reinterpret_cast<const PuzzleRecord*>(defaultPuzzleFile);
    std::vector<std::string> messages;
    const bool ok = buildOwnSet("puzzles.txt", text, base, builtSet, messages, proofNodeLimit);
    std::ostringstream out;
    out << "{\"ok\":" << (ok ? "true" : "false") << ",\"messages\":[";
    for (size_t i = 0; i < messages.size(); ++i)
        out << (i ? "," : "") << quoted(messages[i]);
    out << "],\"puzzles\":[";
    std::vector<TextProblem> problems;
    const std::vector<TextPuzzle> blocks = parsePuzzleText(text, problems);
    const std::vector<std::string> titles = blockTitles(text);
    for (size_t i = 0; i < blocks.size(); ++i)
        out << (i ? "," : "") << "{\"board\":" << quoted(boardLine(blocks[i].record)) << ",\"par\":" << blocks[i].par
            << ",\"title\":" << quoted(titles[i]) << "}";
    out << "]}";
    answer = out.str();
    return answer.c_str();
}

// The 216800 bytes of the last set designerBuild made.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char* designerSetBytes()
{
    return builtSet.size() == static_cast<size_t>(recordCount) ? reinterpret_cast<const unsigned char*>(builtSet.data())
                                                              : nullptr;
}

// The text of a set: one line a puzzle, "PAR<tab>BOARD<tab>TITLE", in order.
// {"ok", "text"} or {"ok":false, "problem"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* designerFormat(const char* list)
{
    std::istringstream in(list);
    std::string text = "# A set of one's own, made with DELVARON's puzzle designer.\n"
                       "# Play it with: puzzletool set puzzles.txt -o mine.dat && delvaron --set mine.dat\n\n";
    std::string problem;
    int number = 0;
    for (std::string line; std::getline(in, line) && problem.empty();) {
        const size_t a = line.find('\t');
        const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        PuzzleRecord record;
        std::string why;
        if (b == std::string::npos || !parseBoardLine(line.substr(a + 1, b - a - 1), record, why)) {
            problem = "puzzle " + std::to_string(number + 1) + ": " + (why.empty() ? "not PAR, board, title" : why);
            break;
        }
        text += formatOwnPuzzle(record, ++number, std::atoi(line.c_str()), line.substr(b + 1)) + "\n";
    }
    answer = problem.empty() ? "{\"ok\":true,\"text\":" + quoted(text) + "}"
                             : "{\"ok\":false,\"problem\":" + quoted(problem) + "}";
    return answer.c_str();
}
