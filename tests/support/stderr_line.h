#pragma once
// What a failing start leaves on standard error: one line, naming the culprit.
#include <gmock/gmock.h>

#include <string>

// Exactly one line, and it names the file.
MATCHER_P(IsOneLineNaming, name, std::string("one line on stderr naming ") + name)
{
    const std::string& text = arg;
    return !text.empty() && text.find('\n') == text.size() - 1 && text.find(name) != std::string::npos;
}

// What standard error holds besides the text: the game's own lines (those
// that start "delvaron: "), whether the last of them says `word`, and whether
// every other line comes from libpng.
struct StderrLines {
    int ours = 0;
    bool oursSaysWord = false;
    bool othersAreLibpng = true;
};

inline StderrLines readStderrLines(const std::string& text, const std::string& word)
{
    StderrLines lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (line.rfind("delvaron: ", 0) == 0) {
            lines.ours += 1;
            lines.oursSaysWord = line.find(word) != std::string::npos;
        } else if (line.rfind("libpng ", 0) != 0) {
            lines.othersAreLibpng = false;
        }
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return lines;
}

// One line of the game's own naming the file; a decoder that chats on stderr
// about a broken file (libpng does) may add its own lines.
MATCHER_P(HasOneLineOfOursNaming, name, std::string("one line of the game's on stderr naming ") + name)
{
    const StderrLines lines = readStderrLines(arg, name);
    return lines.ours == 1 && lines.oursSaysWord && lines.othersAreLibpng;
}

// One line of the game's own saying `word`; a media library probing for a
// display may add lines of its own.
MATCHER_P(HasOneLineOfOursSaying, word, std::string("one line of the game's on stderr saying ") + word)
{
    const StderrLines lines = readStderrLines(arg, word);
    return lines.ours == 1 && lines.oursSaysWord;
}
