/*
 * Runs the built puzzletool through a shell, gathers both its output streams into one string and
 * decodes its exit status; fixture paths are made under the build tree.
 */
#include "tool_runner.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "emulator.h"

ToolRun runPuzzletool(const std::string& arguments)
{
    const std::string command =
        programCommand(std::string(DELVARON_BINARY_DIR) + "/tools/puzzletool/puzzletool") + " " + arguments + " 2>&1";
    ToolRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        run.output.append(buf, n);
    const int status = pclose(pipe);
    // Gives -1 for an abnormal end, as for a failed popen, since real exit codes are 0 to 255.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string fixturePath(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(DELVARON_BINARY_DIR) / "test-fixtures" / "puzzletool";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
