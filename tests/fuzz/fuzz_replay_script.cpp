// Any text as a replay script. The parser either accepts it, and then every
// step is one the runner can play and the script reads back the same when
// written out again, or refuses it with one message "NAME:LINE: what" that
// quotes no more than 40 characters of a word. A control byte other than a
// tab or a carriage return is always refused.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "button_names.h"
#include "script.h"

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_replay_script: %s\n", what.c_str());
    std::abort();
}

// The script in its plainest form: one command per step, every count written.
std::string written(const ReplayScript& script)
{
    std::string out;
    for (const ScriptStep& step : script.steps) {
        if (step.kind == ScriptStep::Shot) {
            out += "shot " + step.file + "\n";
            continue;
        }
        out += step.held ? "hold" : "release";
        for (int n = 0; n < 19; ++n)
            if (step.held >> n & 1u)
                out += std::string(" ") + buttonName(n);
        out += " " + std::to_string(step.frames) + "\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReplayScript script;
    std::string error;
    if (!parseScript(text, "fuzz.txt", script, error)) {
        const std::string prefix = "fuzz.txt:";
        size_t digits = prefix.size();
        while (digits < error.size() && error[digits] >= '0' && error[digits] <= '9')
            ++digits;
        if (error.compare(0, prefix.size(), prefix) != 0 || digits == prefix.size()
            || error.compare(digits, 2, ": ") != 0 || error.size() <= digits + 2
            || error.find('\n') != std::string::npos)
            fail("a refusal without the form NAME:LINE: what: " + error);
        // The longest message, the unknown button, is under 200 characters
        // with its word cut to 40.
        if (error.size() > 256)
            fail("a refusal of " + std::to_string(error.size()) + " characters echoes too much");
        return 0;
    }
    for (char ch : text) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F)
            fail("a script with a control byte was accepted");
    }

    int lastLine = 0;
    for (const ScriptStep& step : script.steps) {
        if (step.line < lastLine || step.line < 1)
            fail("steps out of line order");
        lastLine = step.line;
        if (step.kind == ScriptStep::Hold) {
            if (step.frames < 1 || step.frames > 1000000 || step.held >> 19 != 0)
                fail("a hold of " + std::to_string(step.frames) + " frames or of no button there is");
        } else if (step.kind != ScriptStep::Shot || step.file.size() < 5
                   || strcasecmp(step.file.c_str() + step.file.size() - 4, ".png") != 0) {
            fail("a shot that is not a .png file: " + step.file);
        }
    }

    ReplayScript again;
    if (!parseScript(written(script), "again.txt", again, error))
        fail("the written-out script is refused: " + error);
    if (again.steps.size() != script.steps.size())
        fail("the written-out script has another number of steps");
    for (size_t i = 0; i < script.steps.size(); ++i) {
        const ScriptStep& a = script.steps[i];
        const ScriptStep& b = again.steps[i];
        if (a.kind != b.kind || a.held != b.held || a.frames != b.frames || a.file != b.file)
            fail("step " + std::to_string(i + 1) + " reads back differently");
    }
    return 0;
}
