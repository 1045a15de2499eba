#pragma once
// Programs a test starts itself (the tools, the game, gtest's death-test children).
// In a cross build they are foreign executables: the build hands the emulator it runs
// the tests under to the test support as DELVARON_TEST_EMULATOR, and every such call
// puts it in front, so the suite never depends on the kernel knowing the emulator.
// On a native build the prefix is empty.
#include <string>
#include <vector>

// The emulator and its arguments, to go before a program's own argv.
const std::vector<std::string>& emulatorPrefix();

// `program`, quoted and with the emulator in front, as the start of a shell
// command for system() and popen().
std::string programCommand(const std::string& program);

// `argv` with the emulator in front, for execv().
std::vector<std::string> emulatedArgv(const std::vector<std::string>& argv);
