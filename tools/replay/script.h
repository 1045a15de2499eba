#pragma once
// A replay script: which buttons are held in each frame, and where to take
// screenshots. The format is described in docs/replay.md.
#include <cstdint>
#include <string>
#include <vector>

struct ScriptStep {
    enum Kind { Hold, Shot } kind;
    uint32_t held;     // Hold: bit n set = button number n held
    int frames;        // Hold: how many frames in a row
    std::string file;  // Shot: the PNG to write
    int line;          // where it stands in the script, from 1
};

struct ReplayScript {
    std::string name; // for messages: the file it came from
    std::vector<ScriptStep> steps;
};

// Parses a whole script. On the first fault returns false with one message of
// the form "NAME:LINE: what is wrong" in `error`, and leaves `script` unusable.
bool parseScript(const std::string& text, const std::string& name, ReplayScript& script,
                 std::string& error);
