#pragma once
// Runs the built puzzletool and captures what it prints.
#include <string>

struct ToolRun {
    int status;         // exit status
    std::string output; // standard output and standard error
};

ToolRun runPuzzletool(const std::string& arguments);

// A fresh path in the build tree for a fixture file.
std::string fixturePath(const std::string& name);
