/*
 * Converts between puzzle text and records in both directions. The parser trims all lines first,
 * then walks them with a single index: a header opens a block, and a blank line, the next header
 * or the end closes it. After a malformed header or board it goes on with the next block, so one
 * run can report problems from several blocks. The formatting functions write the same cell
 * characters back, and one of them lays a path's step numbers over the board.
 */
#include "puzzle_text.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Carriage returns are cut at the end only, which handles text with Windows line endings. A line
// holding just "\r" becomes empty and so still ends a block, and trailing blanks do not count
// towards a row's width.
std::string trimmed(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

// Tests the prefix only, on purpose looser than readHeader: "puzzle x" still closes the block
// before it and is then reported as a bad header, not as a bad row.
bool isHeader(const std::string& line) { return line.compare(0, 6, "puzzle") == 0; }

// The inverse of cellCharacter; change the two together, or printed boards will not read back. -1
// marks a character that is no cell.
int cellValue(char c)
{
    switch (c) {
    case '+': return 2;
    case 'X': return 0;
    case '.': return 1;
    default: return -1;
    }
}

// Reads "puzzle N par P"; false when the line has another form.
bool readHeader(const std::string& line, int& number, int& par)
{
    std::istringstream in(line);
    std::string word;
    std::string parWord;
    std::string rest;
    if (!(in >> word >> number >> parWord >> par) || word != "puzzle" || parWord != "par")
        return false;
    // Anything left after the par spoils the header, so "puzzle 5 par 12 steps" is refused. The
    // range of the numbers is not checked here.
    return !(in >> rest);
}

// Takes integers only, so a format must not contain %s; callers join strings on outside. Output
// beyond 199 characters is cut off.
std::string format(const char* fmt, int a, int b = 0, int c = 0)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

} // namespace

bool isPurposeLine(const std::string& line)
{
    for (const char* kind : {"teaches:", "varies:", "exam:", "finale:"})
        if (line.compare(0, std::strlen(kind), kind) == 0)
            return true;
    return false;
}

std::vector<TextPuzzle> parsePuzzleText(const std::string& text, std::vector<TextProblem>& problems)
{
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(trimmed(line));
    }

    std::vector<TextPuzzle> puzzles;
    size_t i = 0;
    while (i < lines.size()) {
        const std::string& line = lines[i];
        const int lineNumber = static_cast<int>(i) + 1;
        if (line.empty() || line[0] == '#') {
            ++i;
            continue;
        }
        TextPuzzle p;
        p.line = lineNumber;
        // Only the cells inside the board are written below, so this is what keeps the cells
        // beyond it, the score and the solved flag at 0.
        std::memset(&p.record, 0, sizeof p.record);
        if (!readHeader(line, p.number, p.par)) {
            problems.push_back({lineNumber, isHeader(line)
                                                ? "expected \"puzzle NUMBER par STEPS\", found \"" + line + "\""
                                                : "expected a \"puzzle NUMBER par STEPS\" line before the board, found \"" + line + "\""});
            // Skip to the end of this block so that its rows are not reported too.
            ++i;
            // Stopping at a header as well as at a blank line keeps a good block that follows
            // directly from being skipped.
            while (i < lines.size() && !lines[i].empty() && !isHeader(lines[i]))
                ++i;
            continue;
        }
        ++i;

        // The board: the rows up to a blank line, the next header or the end.
        std::vector<std::pair<int, std::string>> rows;
        while (i < lines.size() && !lines[i].empty() && !isHeader(lines[i])) {
            // A purpose line counts only before the first row; further down it is taken as a row
            // and fails the board checks. Comments may stand before it, as they add no row.
            if (rows.empty() && isPurposeLine(lines[i])) {
                if (!p.purpose.empty())
                    problems.push_back({static_cast<int>(i) + 1,
                                        format("puzzle %d has a second purpose line", p.number)});
                p.purpose = lines[i];
                p.purposeLine = static_cast<int>(i) + 1;
            } else if (lines[i][0] != '#') {
                rows.push_back({static_cast<int>(i) + 1, lines[i]});
            }
            ++i;
        }
        bool ok = true;
        if (rows.empty()) {
            problems.push_back({lineNumber, format("puzzle %d has no board below its header", p.number)});
            continue;
        }
        const int width = static_cast<int>(rows[0].second.size());
        const int height = static_cast<int>(rows.size());
        if (width > maxBoardWidth) {
            problems.push_back({rows[0].first, format("puzzle %d is %d cells wide; at most %d fit", p.number,
                                                      width, maxBoardWidth)});
            ok = false;
        }
        if (height > maxBoardHeight) {
            // The message points at the first row that no longer fits, an index that exists
            // because height is greater than maxBoardHeight.
            problems.push_back({rows[maxBoardHeight].first,
                                format("puzzle %d has %d rows; at most %d fit", p.number, height, maxBoardHeight)});
            ok = false;
        }
        // An oversized board skips this loop, so cells are written only within the largest board.
        // The first bad row or cell ends the check, giving one message instead of one for each
        // row.
        for (int y = 0; ok && y < height; ++y) {
            const std::string& row = rows[y].second;
            if (static_cast<int>(row.size()) != width) {
                problems.push_back({rows[y].first, format("puzzle %d: this row has %d cells, the first row %d",
                                                          p.number, static_cast<int>(row.size()), width)});
                ok = false;
                break;
            }
            for (int x = 0; x < width; ++x) {
                const int v = cellValue(row[x]);
                if (v < 0) {
                    problems.push_back({rows[y].first, format("puzzle %d: '", p.number) + row[x]
                                                           + format("' in column %d is not a cell ('+' frame, 'X' black, '.' white)",
                                                                    x + 1)});
                    ok = false;
                    break;
                }
                recordCell(p.record, x, y) = v;
            }
        }
        if (!ok)
            continue;
        p.record.width = width;
        p.record.height = height;
        // This is the par as the header claims it, not yet proven; buildPuzzleSet stores the
        // solver's step count instead.
        p.record.record = p.par;
        puzzles.push_back(p);
    }
    return puzzles;
}

// The '?' is a character cellValue refuses, so a board printed from a damaged record cannot be
// read back as a valid one.
char cellCharacter(int32_t value)
{
    switch (value) {
    case 2: return '+';
    case 0: return 'X';
    case 1: return '.';
    default: return '?';
    }
}

std::string formatBoard(const PuzzleRecord& record)
{
    std::string out;
    for (int y = 0; y < recordHeight(record); ++y) {
        for (int x = 0; x < recordWidth(record); ++x)
            out += cellCharacter(recordCell(record, x, y));
        out += '\n';
    }
    return out;
}

std::string formatPuzzle(const PuzzleRecord& record, int number, int par, const std::string& purpose)
{
    return format("puzzle %d par %d\n", number, par) + (purpose.empty() ? "" : purpose + "\n") + formatBoard(record);
}

std::string formatPathOnBoard(const PuzzleRecord& record, const std::vector<GridPoint>& path)
{
    // Indexed column by column, as maxBoardHeight * x + y, both here and in the lookup below. 0
    // means the cell is off the path, which is why steps are stored from 1; if a path crossed a
    // cell twice, the later step would show.
    std::vector<int> step(maxBoardWidth * maxBoardHeight, 0);
    for (size_t i = 0; i < path.size(); ++i) {
        const GridPoint p = path[i];
        if (p.x >= 0 && p.y >= 0 && p.x < maxBoardWidth && p.y < maxBoardHeight)
            step[maxBoardHeight * p.x + p.y] = static_cast<int>(i) + 1;
    }
    std::string out;
    for (int y = 0; y < recordHeight(record); ++y) {
        for (int x = 0; x < recordWidth(record); ++x) {
            // Both branches give three characters, "  7" for step 7 and "  X" for a black cell off
            // the path, so the columns line up.
            const int n = step[maxBoardHeight * x + y];
            if (n > 0)
                out += format("%3d", n);
            else
                out += std::string("  ") + cellCharacter(recordCell(record, x, y));
        }
        out += '\n';
    }
    return out;
}
