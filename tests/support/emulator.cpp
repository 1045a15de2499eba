/*
 * Puts the emulator's words, if the build names one, in front of a program, either as quoted text
 * for a shell or as an argument list.
 */
#include "emulator.h"

namespace {

// Inside single quotes the shell expands nothing. A quote in the word closes the quoting, is
// escaped, and reopens it: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

const std::vector<std::string>& emulatorPrefix()
{
#ifdef DELVARON_TEST_EMULATOR
    // The build's words, as string literals separated by commas.
    static const std::vector<std::string> prefix{DELVARON_TEST_EMULATOR};
#else
    static const std::vector<std::string> prefix;
#endif
    return prefix;
}

std::string programCommand(const std::string& program)
{
    std::string command;
    for (const std::string& word : emulatorPrefix())
        command += shellQuoted(word) + " ";
    return command + shellQuoted(program);
}

std::vector<std::string> emulatedArgv(const std::vector<std::string>& argv)
{
    std::vector<std::string> all = emulatorPrefix();
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
}
