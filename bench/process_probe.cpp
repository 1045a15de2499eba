// Figures that need the whole game process: the real gameMain in the game's
// folder, watched through the frame-end seam.
//
//   process_probe startup   process start to the first loading-screen frame,
//                           decoding and converting the assets, and the length
//                           of the paced loading screen (5 fresh processes)
//   process_probe pacing    300 main-loop (menu) frames with the real clock
//   process_probe sleep-control  the frame wait alone, 300 times: the control
//                           the pacing is judged against
//   process_probe memory    loading, menu, a puzzle started, a path committed,
//                           given up, back to the menu: peak resident size
//                           (run it under massif for the heap)
//
// Each prints "key value" lines for bench/run.sh.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "collection/collection.h"
#include "gfx/sound.h"
#include "gfx/sprite.h"
#include "scene.h"
#include "shell/buttons.h"
#include "shell/frame_seam.h"
#include "app/game_main.h"
#include "shell/system.h"
#include "test_screen.h"

extern char** environ;

// Decoding and converting: every call of the two loaders is timed.
static uint64_t loadNanoseconds = 0;
static int loadCalls = 0;

extern "C" SDL_Surface* __real__Z9loadImagePKc(const char* path);
extern "C" SDL_Surface* __wrap__Z9loadImagePKc(const char* path)
{
    const uint64_t start = nowNanoseconds();
    SDL_Surface* image = __real__Z9loadImagePKc(path);
    loadNanoseconds += nowNanoseconds() - start;
    loadCalls += 1;
    return image;
}

extern "C" Mix_Chunk* __real__Z9loadSoundPKc(const char* path);
extern "C" Mix_Chunk* __wrap__Z9loadSoundPKc(const char* path)
{
    const uint64_t start = nowNanoseconds();
    Mix_Chunk* sound = __real__Z9loadSoundPKc(path);
    loadNanoseconds += nowNanoseconds() - start;
    loadCalls += 1;
    return sound;
}

// The first reading of the frame clock is initSystem starting the frame
// stopwatch: the loading screen's first frame is counted from there.
static uint64_t clockStartedAt = 0;
static uint32_t watchedTicks()
{
    if (!clockStartedAt)
        clockStartedAt = nowNanoseconds();
    return SDL_GetTicks();
}

static std::vector<uint64_t> frameEnds;
static std::vector<uint64_t> stageLoads; // loader time within each frame
static uint64_t loadedBefore = 0;
static int frames = 0;

static std::string millisecondList(const std::vector<uint64_t>& values)
{
    std::string text;
    char one[32];
    for (uint64_t v : values) {
        std::snprintf(one, sizeof one, "%s%.1f", text.empty() ? "" : ",", static_cast<double>(v) / 1e6);
        text += one;
    }
    return text;
}

static void printLoadingFigures()
{
    std::printf("first_frame_at %llu\n", static_cast<unsigned long long>(flipLog.firstAt));
    std::printf("assets_loaded %d\n", loadCalls);
    std::printf("assets_ns %llu\n", static_cast<unsigned long long>(loadNanoseconds));
    std::printf("loading_frames %d\n", frames);
    std::printf("loading_ns %llu\n", static_cast<unsigned long long>(frameEnds.back() - clockStartedAt));
    uint64_t longest = frameEnds.front() - clockStartedAt;
    for (size_t i = 1; i < frameEnds.size(); ++i)
        longest = std::max(longest, frameEnds[i] - frameEnds[i - 1]);
    std::printf("loading_longest_frame_ns %llu\n", static_cast<unsigned long long>(longest));
    std::vector<uint64_t> periods{frameEnds.front() - clockStartedAt};
    for (size_t i = 1; i < frameEnds.size(); ++i)
        periods.push_back(frameEnds[i] - frameEnds[i - 1]);
    std::printf("loading_periods_ms %s\n", millisecondList(periods).c_str());
    std::printf("loading_stage_load_ms %s\n", millisecondList(stageLoads).c_str());
    const auto heaviest = std::max_element(stageLoads.begin(), stageLoads.end());
    std::printf("loading_heaviest_stage_ns %llu\n", static_cast<unsigned long long>(*heaviest));
    std::printf("loading_heaviest_stage %d\n", static_cast<int>(heaviest - stageLoads.begin()));
}

// ---- startup ----

static void startupFrameEnd()
{
    frames += 1;
    frameEnds.push_back(nowNanoseconds());
    stageLoads.push_back(loadNanoseconds - loadedBefore);
    loadedBefore = loadNanoseconds;
    if (frames == 10) {
        // The tenth frame shows "PRESS START": the loading screen is over.
        printLoadingFigures();
        std::fflush(stdout);
        _exit(0);
    }
}

static int startupChild()
{
    shellSeam.ticks = watchedTicks;
    shellSeam.atFrameEnd = startupFrameEnd;
    return gameMain();
}

static std::string runChild(const char* self, const char* mode, uint64_t& startedAt)
{
    int out[2];
    if (pipe(out) != 0)
        return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    pid_t pid;
    startedAt = nowNanoseconds();
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    return text;
}

static uint64_t valueOf(const std::string& text, const char* key)
{
    const std::string needle = std::string(key) + " ";
    size_t at = text.find(needle);
    if (at == std::string::npos)
        return 0;
    return std::strtoull(text.c_str() + at + needle.size(), nullptr, 10);
}

static std::string listOf(const std::string& text, const char* key)
{
    const std::string needle = std::string(key) + " ";
    const size_t at = text.find(needle);
    if (at == std::string::npos)
        return "";
    const size_t from = at + needle.size();
    return text.substr(from, text.find('\n', from) - from);
}

static uint64_t median(std::vector<uint64_t> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

static int startupParent(const char* self)
{
    const int runs = 5;
    std::vector<uint64_t> toFirstFrame, assets, loading, longest;
    uint64_t frameCount = 0, assetCount = 0, heaviestStage = 0, heaviestStageNumber = 0;
    std::string worstRun;
    uint64_t worstFrame = 0;
    for (int i = 0; i < runs; ++i) {
        uint64_t startedAt = 0;
        const std::string text = runChild(self, "startup-child", startedAt);
        const uint64_t firstFrame = valueOf(text, "first_frame_at");
        if (!firstFrame) {
            std::fprintf(stderr, "process_probe: the game did not reach its first frame:\n%s", text.c_str());
            return 1;
        }
        toFirstFrame.push_back(firstFrame - startedAt);
        assets.push_back(valueOf(text, "assets_ns"));
        loading.push_back(valueOf(text, "loading_ns"));
        longest.push_back(valueOf(text, "loading_longest_frame_ns"));
        if (longest.back() >= worstFrame) {
            worstFrame = longest.back();
            worstRun = text;
        }
        frameCount = valueOf(text, "loading_frames");
        assetCount = valueOf(text, "assets_loaded");
        if (valueOf(text, "loading_heaviest_stage_ns") > heaviestStage) {
            heaviestStage = valueOf(text, "loading_heaviest_stage_ns");
            heaviestStageNumber = valueOf(text, "loading_heaviest_stage");
        }
    }
    std::printf("runs %d\n", runs);
    std::printf("start_to_first_frame_ns %llu\n", static_cast<unsigned long long>(median(toFirstFrame)));
    std::printf("assets_loaded %llu\n", static_cast<unsigned long long>(assetCount));
    std::printf("assets_ns %llu\n", static_cast<unsigned long long>(median(assets)));
    std::printf("loading_frames %llu\n", static_cast<unsigned long long>(frameCount));
    std::printf("loading_ns %llu\n", static_cast<unsigned long long>(median(loading)));
    std::printf("loading_longest_frame_ns %llu\n",
                static_cast<unsigned long long>(*std::max_element(longest.begin(), longest.end())));
    std::printf("loading_heaviest_stage_ns %llu\n", static_cast<unsigned long long>(heaviestStage));
    std::printf("loading_heaviest_stage %llu\n", static_cast<unsigned long long>(heaviestStageNumber));
    // The frame by frame figures of the run with the longest frame.
    std::printf("worst_periods_ms %s\n", listOf(worstRun, "loading_periods_ms").c_str());
    std::printf("worst_stage_load_ms %s\n", listOf(worstRun, "loading_stage_load_ms").c_str());
    return 0;
}

// ---- pacing ----

constexpr int pacedFrames = 300;
static std::vector<uint32_t> tickEnds;

static void printPeriods();

static void pacingFrameEnd()
{
    frames += 1;
    if (frames == 10) {
        // Off the loading screen and into the menu, on the real clock from here.
        pushButton(8, true);
        shellSeam.skipFrameWait = false;
    }
    if (frames >= 10) {
        frameEnds.push_back(nowNanoseconds());
        tickEnds.push_back(frameStopwatch.startTick);
    }
    if (frameEnds.size() == pacedFrames + 1) {
        printPeriods();
        _exit(0);
    }
}

static void printPeriods()
{
    {
        uint32_t fewestTicks = UINT32_MAX, mostTicks = 0;
        for (size_t i = 1; i < tickEnds.size(); ++i) {
            fewestTicks = std::min(fewestTicks, tickEnds[i] - tickEnds[i - 1]);
            mostTicks = std::max(mostTicks, tickEnds[i] - tickEnds[i - 1]);
        }
        std::vector<uint64_t> periods;
        for (size_t i = 1; i < frameEnds.size(); ++i)
            periods.push_back(frameEnds[i] - frameEnds[i - 1]);
        uint64_t total = 0;
        for (uint64_t p : periods)
            total += p;
        std::sort(periods.begin(), periods.end());
        const size_t p99 = (periods.size() * 99 + 99) / 100 - 1;
        std::printf("frames %zu\n", periods.size());
        std::printf("mean_ns %llu\n", static_cast<unsigned long long>(total / periods.size()));
        std::printf("min_ns %llu\n", static_cast<unsigned long long>(periods.front()));
        std::printf("p99_ns %llu\n", static_cast<unsigned long long>(periods[p99]));
        std::printf("max_ns %llu\n", static_cast<unsigned long long>(periods.back()));
        // By the frame clock itself: the stopwatch was restarted just before this call.
        std::printf("ticks_min_ms %u\n", fewestTicks);
        std::printf("ticks_max_ms %u\n", mostTicks);
        std::fflush(stdout);
    }
}

// The control: the same wait, with no game around it (no drawing, no flip,
// no input), over as many frames. What this shows of late wake-ups is the
// machine's, and the game's pacing is judged against it.
static int sleepControl()
{
    SDL_Init(SDL_INIT_TIMER);
    uint32_t start = SDL_GetTicks();
    while (frameEnds.size() < pacedFrames + 1) {
        while (SDL_GetTicks() - start <= 32)
            SDL_Delay(1);
        start = SDL_GetTicks();
        frameEnds.push_back(nowNanoseconds());
        tickEnds.push_back(start);
    }
    printPeriods();
    return 0;
}

static int pacing()
{
    shellSeam.skipFrameWait = true; // the loading screen is not what is measured
    shellSeam.atFrameEnd = pacingFrameEnd;
    return gameMain();
}

// ---- memory ----

// Button presses by frame number; the nested frames of the colour change and
// the sweeps count too, so the steps after the commit leave room for them.
struct ScriptStep {
    int frame;
    int button;
    bool down;
};
static const ScriptStep memoryScript[] = {
    {10, 8, true},     // START leaves the loading screen
    {12, 8, false},
    {16, 13, true},    // B in the menu: the selected puzzle starts
    {18, 13, false},
    {22, 13, true},    // B: the path starts
    {24, 13, false},
    {26, 4, true},     // down, then right along the inner field
    {30, 4, false},
    {31, 6, true},
    {60, 6, false},
    {64, 13, true},    // B: the path is committed; colour change and row test follow
    {66, 13, false},
    {1500, 4, true},   // in the failure dialog: GIVE UP
    {1502, 13, true},
    {1504, 13, false},
    {1505, 4, false},
    {1530, 14, true},  // X in the menu: the game ends
};

static void readStatus(const char* key, long& value)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return;
    char line[256];
    const size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, length) == 0)
            value = std::strtol(line + length, nullptr, 10);
    }
    std::fclose(status);
}

static void memoryFrameEnd()
{
    frames += 1;
    for (const ScriptStep& step : memoryScript) {
        if (step.frame == frames)
            pushButton(step.button, step.down);
    }
    if (frames == 1529) {
        long peak = 0, resident = 0;
        readStatus("VmHWM:", peak);
        readStatus("VmRSS:", resident);
        std::printf("frames %d\n", frames);
        std::printf("peak_rss_kb %ld\n", peak);
        std::printf("rss_kb %ld\n", resident);
        std::fflush(stdout);
    }
}

static int memory()
{
    shellSeam.skipFrameWait = true;
    shellSeam.atFrameEnd = memoryFrameEnd;
    gameMain();
    // As the console would: no exit handlers after the hand-over.
    std::fflush(stdout);
    _exit(0);
}

// The frame the game blocks on after a solve: the whole file written, then
// sync(). Ten saves of the collection into the folder given (the memory
// probe's copy, never the build's own puzzles.dat), each timed alone.
static int save()
{
    static char fileName[20] = "puzzles.dat";
    PuzzleCollection& collection = *new PuzzleCollection();
    initCollection(collection, fileName);
    std::vector<uint64_t> times;
    for (int i = 0; i < 10; ++i) {
        const uint64_t start = nowNanoseconds();
        saveCollection(collection);
        times.push_back(nowNanoseconds() - start);
    }
    std::printf("saves %zu\n", times.size());
    std::printf("median_ns %llu\n", static_cast<unsigned long long>(median(times)));
    std::printf("max_ns %llu\n", static_cast<unsigned long long>(*std::max_element(times.begin(), times.end())));
    std::printf("failed %d\n", collection.lastSaveFailed ? 1 : 0);
    return collection.lastSaveFailed ? 1 : 0;
}

// Every probe ends within its time: one that hangs (waiting for input that
// never comes, say) says so and fails, instead of holding `make bench`.
constexpr unsigned probeSeconds = 120;

static void outOfTime(int)
{
    static const char message[] = "process_probe: out of time (120 s): the probe hangs\n";
    ssize_t ignored = write(2, message, sizeof message - 1);
    (void)ignored;
    _exit(124);
}

int main(int argc, char** argv)
{
    signal(SIGALRM, outOfTime);
    alarm(probeSeconds);
    benchSettings();
    const char* mode = argc > 1 ? argv[1] : "";
    // The game folder: the build's, or the one given after the mode.
    const char* folder = argc > 2 ? argv[2] : DELVARON_GAME_DIR;
    if (std::strcmp(mode, "startup-child") != 0 && chdir(folder) != 0) {
        std::fprintf(stderr, "process_probe: no game folder %s\n", folder);
        return 1;
    }
    if (access("data/splash.png", R_OK) != 0) {
        std::fprintf(stderr, "process_probe: %s/data has no art yet (build the game_data target)\n",
                     folder);
        return 3;
    }
    if (std::strcmp(mode, "startup") == 0)
        return startupParent("/proc/self/exe");
    if (std::strcmp(mode, "startup-child") == 0)
        return startupChild();
    if (std::strcmp(mode, "pacing") == 0)
        return pacing();
    if (std::strcmp(mode, "sleep-control") == 0)
        return sleepControl();
    if (std::strcmp(mode, "memory") == 0)
        return memory();
    if (std::strcmp(mode, "save") == 0)
        return save();
    std::fprintf(stderr, "usage: process_probe startup|pacing|sleep-control|memory|save [GAME_FOLDER]\n");
    return 2;
}
