/*
 * Carries the player's own boards between three forms: a single line of X and . cells, a puzzle
 * record, and a titled block of puzzle text. A line is parsed into a record, which can then be
 * proven, written back as a line or formatted as a block. Titles live only in the text, as a
 * comment line directly above a puzzle's header, so the writer and the reader of that line must
 * agree on its exact form.
 */
#include "own_set.h"

#include <cstring>
#include <sstream>

#include "board_rules.h"
#include "puzzle_build.h"
#include "puzzle_check.h"
#include "puzzle_text.h"
#include "solver.h"

bool parseBoardLine(const std::string& line, PuzzleRecord& record, std::string& why)
{
    // The record is cleared before any check, so a rejected line leaves it all zero rather than as
    // it was.
    std::memset(&record, 0, sizeof record);
    std::vector<std::string> rows(1);
    for (char c : line) {
        if (c == '/') {
            rows.emplace_back();
        } else if (c == 'X' || c == '.') {
            rows.back() += c;
        } else {
            // Going through unsigned char keeps bytes above 127 from turning negative where char
            // is signed; a tab is shown as "character 9".
            const unsigned char u = static_cast<unsigned char>(c);
            const std::string shown = u >= 32 && u < 127 ? std::string("'") + c + "'" : "character " + std::to_string(u);
            why = "the board holds " + shown + ": give rows of X (black) and . (white) joined by /";
            return false;
        }
        // Past this a line is no board the game can draw, however it goes on.
        if (rows.size() > maxInnerHeight + 1 || rows.back().size() > maxInnerWidth + 1)
            break;
    }
    const size_t width = rows.front().size();
    for (const std::string& row : rows) {
        if (row.empty()) {
            why = "the board has an empty row: give rows of X (black) and . (white) joined by /";
            return false;
        }
    }
    for (const std::string& row : rows) {
        if (row.size() != width) {
            why = "the board's rows differ in length: every row needs as many cells as the first";
            return false;
        }
    }
    if (static_cast<int>(width) > maxInnerWidth || static_cast<int>(rows.size()) > maxInnerHeight) {
        why = "the board is larger than the game's largest, " + std::to_string(maxInnerWidth) + " x " +
              std::to_string(maxInnerHeight) + " inside the frame";
        return false;
    }
    // The two extra columns and rows are the frame ring: 5 x 4 cells typed give a 7 x 6 record.
    // The frame test below comes first, so x - 1 and y - 1 index the typed rows only for inner
    // cells.
    record.width = static_cast<int32_t>(width) + 2;
    record.height = static_cast<int32_t>(rows.size()) + 2;
    for (int x = 0; x < record.width; ++x) {
        for (int y = 0; y < record.height; ++y) {
            recordCell(record, x, y) =
                onFrameRing(record.width, record.height, x, y) ? 2 : (rows[y - 1][x - 1] == 'X' ? 0 : 1);
        }
    }
    return true;
}

std::string boardLine(const PuzzleRecord& record)
{
    std::string line;
    for (int y = 1; y < recordHeight(record) - 1; ++y) {
        if (y > 1)
            line += '/';
        for (int x = 1; x < recordWidth(record) - 1; ++x)
            line += recordCell(record, x, y) == 0 ? 'X' : '.';
    }
    return line;
}

BoardProof proveBoard(const PuzzleRecord& record, long long maxNodes)
{
    BoardProof proof;
    const std::vector<std::string> shape = recordShapeProblems(record);
    if (!shape.empty()) {
        proof.problem = shape.front();
        return proof;
    }
    if (allRowsUniform(record)) {
        proof.problem = "every row is already of one colour: there is nothing to solve";
        return proof;
    }
    proof.figures = measurePuzzle(record, maxNodes);
    if (!proof.figures.proven) {
        // An unproven measure has two possible causes, so the board is solved again, only in this
        // case. A search that finished without a solution means unsolvable; otherwise the node
        // bound is blamed.
        const SolveResult r = solvePuzzle(record, maxNodes); // tells "none" from "not within the bound"
        proof.unsolvable = r.proven && !r.solved;
        proof.problem = proof.unsolvable ? "no path solves it"
                                         : "its shortest solution was not proven within " +
                                               std::to_string(maxNodes) + " search nodes";
    }
    return proof;
}

bool buildOwnSet(const std::string& textName, const std::string& text, const PuzzleRecord* base,
                 std::vector<PuzzleRecord>& records, std::vector<std::string>& messages, long long maxNodes)
{
    return buildPuzzleSet(textName, text, records, messages, maxNodes, base);
}

std::vector<std::string> blockTitles(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Trailing blanks and the \r of Windows line ends go, so they never become part of a
        // title.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        lines.push_back(line);
    }
    std::vector<TextProblem> problems;
    std::vector<std::string> titles;
    const std::string mark = "# title: ";
    // Every parsed puzzle adds one entry, empty when untitled, so titles match puzzles by index.
    // Parse problems are dropped here.
    for (const TextPuzzle& p : parsePuzzleText(text, problems)) {
        const int above = p.line - 2; // the header is lines[p.line - 1]
        const bool titled = above >= 0 && lines[above].compare(0, mark.size(), mark) == 0;
        titles.push_back(titled ? lines[above].substr(mark.size()) : "");
    }
    return titles;
}

std::string formatOwnPuzzle(const PuzzleRecord& record, int number, int par, const std::string& title)
{
    // A line break inside the title would push its remainder onto a line of its own, outside the
    // comment and between title and header.
    std::string clean;
    for (char c : title) // one line, whatever was typed
        clean += (c == '\n' || c == '\r') ? ' ' : c;
    return (clean.empty() ? "" : "# title: " + clean + "\n") + formatPuzzle(record, number, par);
}
