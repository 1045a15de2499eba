// Writes the fuzzers' starting corpora from what ships, at build time:
//   fuzz_seeds records DIR          the built-in "puzzles.dat" whole, cut short,
//                                   overlong, and each offered record alone
//   fuzz_seeds text DIR [FILE]      the built-in puzzles in the puzzle text, one
//                                   seed each and all together, and FILE whole
//   fuzz_seeds fenced DIR FILE...   every fenced block of the Markdown FILEs
//   fuzz_seeds script DIR FILE...   the fenced blocks, and scripts that are no
//                                   plain text: control bytes, a runaway word,
//                                   tabs and CRLF line ends
// Identical seeds are written once.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>

#include "collection/default_puzzles.h"
#include "puzzle_text.h"

namespace {

std::set<std::string> written;
int count = 0;

void seed(const std::string& dir, const std::string& name, const std::string& bytes)
{
    if (!written.insert(bytes).second)
        return;
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + dir + "/" + name);
    count += 1;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

const PuzzleRecord& builtIn(int i)
{
    return reinterpret_cast<const PuzzleRecord*>(defaultPuzzleFile)[i];
}

void records(const std::string& dir)
{
    const std::string file(reinterpret_cast<const char*>(defaultPuzzleFile), puzzleFileSize);
    seed(dir, "shipped.dat", file);
    seed(dir, "shipped-short.dat", file.substr(0, puzzleFileSize - sizeof(PuzzleRecord) / 2));
    seed(dir, "shipped-long.dat", file + std::string(100, '\0'));
    seed(dir, "shipped-first-ten.dat", file.substr(0, 10 * sizeof(PuzzleRecord)));
    for (int i = 0; i < 70; ++i)
        seed(dir, "record-" + std::to_string(i + 1) + ".dat",
             file.substr(i * sizeof(PuzzleRecord), sizeof(PuzzleRecord)));
}

void text(const std::string& dir, const char* shipped)
{
    std::string all;
    for (int i = 0; i < 70; ++i) {
        const std::string block = formatPuzzle(builtIn(i), i + 1, builtIn(i).record);
        seed(dir, "builtin-" + std::to_string(i + 1) + ".txt", block);
        all += block + "\n";
    }
    seed(dir, "builtin-all.txt", all);
    if (shipped)
        seed(dir, "puzzles.txt", readFile(shipped));
}

void fenced(const std::string& dir, const std::string& path)
{
    std::istringstream in(readFile(path));
    std::string line;
    std::string block;
    bool inside = false;
    int n = 0;
    while (std::getline(in, line)) {
        if (line.compare(0, 3, "```") == 0) {
            if (inside)
                seed(dir, "block-" + std::to_string(++n) + ".txt", block);
            inside = !inside;
            block.clear();
        } else if (inside) {
            block += line + "\n";
        }
    }
}

// Scripts a runner must refuse, or take, for what their bytes are.
void hostileScripts(const std::string& dir)
{
    seed(dir, "nul-in-a-line.txt", std::string("release 9\nhold B\0 2\n", 19));
    seed(dir, "bell-in-a-comment.txt", "release 9 # ring\a\nhold START\n");
    seed(dir, "delete-byte.txt", "hold START\x7f\n");
    seed(dir, "runaway-word.txt", "release 9\nhold START " + std::string(5000, 'J') + "\n");
    seed(dir, "runaway-count.txt", "release " + std::string(3000, '9') + "\n");
    seed(dir, "long-utf8-word.txt", "hold " + std::string(60, 'A') + "\xC3\xA9\xC3\xA9 B\n");
    seed(dir, "tabs-and-crlf.txt", "release\t9\r\nhold START\r\nrelease 2\r\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_seeds records|text|fenced|script DIR [FILE...]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string dir = argv[2];
    try {
        if (mode == "records")
            records(dir);
        else if (mode == "text")
            text(dir, argc > 3 ? argv[3] : nullptr);
        else if (mode == "fenced" || mode == "script")
            for (int i = 3; i < argc; ++i)
                fenced(dir, argv[i]);
        else
            throw std::runtime_error("unknown mode " + mode);
        if (mode == "script")
            hostileScripts(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    std::printf("fuzz_seeds: %d %s seeds in %s\n", count, mode.c_str(), dir.c_str());
    return 0;
}
