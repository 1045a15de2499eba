// The browser's frame bench (make bench): plays a replay script in the real game
// without frame waits and prints the time each frame took, "frame N MS", from
// one frame end to the next: the frame's own work, in the browser.
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "replay.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: delvaron-bench SCRIPT\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    ReplayScript script;
    std::string error;
    if (!parseScript(text.str(), argv[1], script, error)) {
        std::fprintf(stderr, "delvaron-bench: %s\n", error.c_str());
        return 2;
    }
    std::vector<double> at;
    ReplayOptions options;
    options.workDir = "/game";
    options.reseed = true;
    options.seed = 1;
    options.onFrame = [&at](uint32_t) { at.push_back(emscripten_get_now()); };
    const ReplayResult result = runReplay(script, options);
    for (size_t i = 1; i < at.size(); ++i)
        std::printf("frame %zu %.3f\n", i + 1, at[i] - at[i - 1]);
    return result.status;
}
