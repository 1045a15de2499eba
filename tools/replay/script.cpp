#include "script.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "button_names.h"

static const long maxFrames = 1000000;

static bool endsWithPng(const std::string& file)
{
    return file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".png") == 0;
}

// A frame count: a whole number from 1 to maxFrames, nothing else.
static bool parseFrames(const std::string& word, int& frames)
{
    if (word.empty() || word.size() > 7)
        return false;
    for (char ch : word) {
        if (ch < '0' || ch > '9')
            return false;
    }
    const long value = std::strtol(word.c_str(), nullptr, 10);
    if (value < 1 || value > maxFrames)
        return false;
    frames = static_cast<int>(value);
    return true;
}

// A word of the script as a message quotes it: at most 40 characters (cut on
// a character boundary), so that a runaway word is not echoed back whole.
static std::string quoted(const std::string& word)
{
    const size_t most = 40;
    if (word.size() <= most)
        return "'" + word + "'";
    size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
        cut -= 1;
    return "'" + word.substr(0, cut) + "...'";
}

// The first byte of a line that has no place in a text script: a control byte
// other than the tab and the carriage return of a CRLF line end. Returns -1
// when there is none.
static int controlByte(const std::string& line)
{
    for (char ch : line) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if ((b < 0x20 && b != '\t' && b != '\r') || b == 0x7F)
            return b;
    }
    return -1;
}

static bool isNumber(const std::string& word)
{
    return !word.empty() && (word[0] == '-' || word[0] == '+' || (word[0] >= '0' && word[0] <= '9'));
}

// One line without its comment; returns an empty message when it is fine.
static std::string parseLine(const std::vector<std::string>& words, int line, ReplayScript& script)
{
    const std::string& command = words[0];
    ScriptStep step{ScriptStep::Hold, 0, 1, "", line};

    if (strcasecmp(command.c_str(), "shot") == 0) {
        if (words.size() != 2 || !endsWithPng(words[1]))
            return "shot takes one file name ending in .png";
        // A shot lands in the shot folder and nowhere else.
        if (words[1].find('/') != std::string::npos)
            return "shot takes a plain file name, without a folder: " + quoted(words[1]);
        step.kind = ScriptStep::Shot;
        step.file = words[1];
        script.steps.push_back(step);
        return "";
    }

    const bool isHold = strcasecmp(command.c_str(), "hold") == 0;
    if (!isHold && strcasecmp(command.c_str(), "release") != 0)
        return "unknown command " + quoted(command) + " (expected hold, release or shot)";

    size_t buttonsEnd = words.size();
    if (words.size() > 1 && isNumber(words.back())) {
        if (!parseFrames(words.back(), step.frames))
            return "frame count " + quoted(words.back()) + " is not a whole number from 1 to "
                + std::to_string(maxFrames);
        buttonsEnd -= 1;
    }
    if (!isHold && buttonsEnd > 1)
        return "release takes only a frame count, not " + quoted(words[1]);
    if (isHold && buttonsEnd == 1)
        return "hold needs at least one button (release holds none)";
    for (size_t i = 1; i < buttonsEnd; ++i) {
        const int n = buttonByName(words[i].c_str());
        if (n < 0)
            return "unknown button " + quoted(words[i])
                + " (buttons: UP DOWN LEFT RIGHT UPLEFT UPRIGHT DOWNLEFT DOWNRIGHT"
                  " A B X Y L R START SELECT VOLUP VOLDOWN CLICK)";
        step.held |= 1u << n;
    }
    script.steps.push_back(step);
    return "";
}

bool parseScript(const std::string& text, const std::string& name, ReplayScript& script,
                 std::string& error)
{
    script.name = name;
    script.steps.clear();
    std::istringstream lines(text);
    std::string content;
    int line = 0;
    while (std::getline(lines, content)) {
        line += 1;
        const int control = controlByte(content);
        if (control >= 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", control);
            error = name + ":" + std::to_string(line) + ": a control byte (" + hex + ") in the line;"
                " a script is plain text";
            return false;
        }
        const size_t hash = content.find('#');
        if (hash != std::string::npos)
            content.erase(hash);
        std::istringstream in(content);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        const std::string message = parseLine(words, line, script);
        if (!message.empty()) {
            error = name + ":" + std::to_string(line) + ": " + message;
            return false;
        }
    }
    return true;
}
