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

// One line of the game's own naming the file; a decoder that chats on stderr
// about a broken file (libpng does) may add its own lines.
MATCHER_P(HasOneLineOfOursNaming, name, std::string("one line of the game's on stderr naming ") + name)
{
    int ours = 0;
    bool named = false;
    size_t from = 0;
    while (from < arg.size()) {
        const size_t end = arg.find('\n', from);
        const std::string line = arg.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (line.rfind("delvaron: ", 0) == 0) {
            ours += 1;
            named = line.find(name) != std::string::npos;
        } else if (line.rfind("libpng ", 0) != 0) {
            return false;
        }
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return ours == 1 && named;
}
