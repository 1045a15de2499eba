#include "replay.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "png_write.h"
#include "shell/buttons.h"
#include "shell/game_random.h"
#include "shell/frame_seam.h"
#include "app/game_main.h"
#include "shell/system.h"

namespace {

struct ScriptFinished {};
struct GameEnded {};
struct ShotFailed {
    std::string message;
    int status; // 2: the script names what is no shot of ours; 1: the writing failed
};

struct Run {
    const ReplayScript* script;
    const ReplayOptions* options;
    std::string shotPrefix; // absolute, ends in '/'
    size_t next = 0;        // the step being played
    int framesUsed = 0;     // frames of that step already played
    uint32_t frames = 0;
};

Run* current = nullptr;

std::string currentDirectory()
{
    char path[PATH_MAX];
    return getcwd(path, sizeof path) ? std::string(path) : std::string(".");
}

std::string withSlash(const std::string& dir)
{
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// The held set for the next frame, as real joystick events for pollButtons.
void holdFromNextFrame(uint32_t held)
{
    for (int n = 0; n < buttonCount; ++n) {
        const bool down = (held >> n) & 1u;
        if (buttonFlag(buttons, n) == down)
            continue;
        pushConsoleButton(n, down);
    }
}

// What already holds a shot's name must be a file the shot may replace: a
// link, a folder or a FIFO there is refused with the script's line.
std::string refusedShot(const ScriptStep& step, const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return "";
    return step.kind == ScriptStep::Shot
               ? std::string(S_ISLNK(st.st_mode) ? " is a link; a shot is written only as a file" : " is not a file")
               : "";
}

void saveShot(const ScriptStep& step)
{
    // The name is a plain file name (the script allows no other); what already
    // holds it is written only when it is a file, never through a link, and
    // through the very descriptor that was checked: a name looked up twice can
    // lead elsewhere the second time.
    const std::string path = current->shotPrefix + step.file;
    const std::string where = current->script->name + ":" + std::to_string(step.line) + ": ";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        const std::string refused = refusedShot(step, path);
        if (!refused.empty())
            throw ShotFailed{where + "the screenshot " + path + refused, 2};
        throw ShotFailed{where + "cannot write the screenshot " + path, 1};
    }
    if (current->options->onShotOpened)
        current->options->onShotOpened(path);
    if (ftruncate(fd, 0) != 0) {
        close(fd);
        throw ShotFailed{where + "cannot write the screenshot " + path, 1};
    }
    if (!saveSurfacePngTo(screen, fd))
        throw ShotFailed{where + "cannot write the screenshot " + path, 1};
}

// The seam: called at every frame end, in the loading screen, the main loop
// and the animations alike, right before the buttons are polled.
void atFrameEnd()
{
    Run& run = *current;
    run.frames += 1;
    if (run.frames == 1 && run.options->reseed)
        seedGameRandom(run.options->seed); // before the first backdrop is drawn by lot
    if (run.options->onFrame)
        run.options->onFrame(run.frames);

    const std::vector<ScriptStep>& steps = run.script->steps;
    while (run.next < steps.size() && steps[run.next].kind == ScriptStep::Shot) {
        saveShot(steps[run.next]);
        run.next += 1;
    }
    if (run.next == steps.size())
        throw ScriptFinished{};

    const ScriptStep& step = steps[run.next];
    if (!run.options->buttonsFromJoystick)
        holdFromNextFrame(step.held);
    run.framesUsed += 1;
    if (run.framesUsed == step.frames) {
        run.next += 1;
        run.framesUsed = 0;
    }
}

// A close or a quit signal ends the game: leave gameMain as it would have left.
void atGameEnd()
{
    throw GameEnded{};
}

} // namespace

ReplayResult runReplay(const ReplayScript& script, const ReplayOptions& options)
{
    ReplayResult result;
    const std::string startDir = currentDirectory();
    Run run;
    run.script = &script;
    run.options = &options;
    run.shotPrefix = withSlash(options.shotDir.empty() ? startDir
                               : options.shotDir[0] == '/' ? options.shotDir
                                                           : withSlash(startDir) + options.shotDir);
    for (const ScriptStep& step : script.steps) {
        const std::string refused = refusedShot(step, run.shotPrefix + step.file);
        if (!refused.empty()) {
            result.status = 2; // nothing is run
            result.error = script.name + ":" + std::to_string(step.line) + ": the screenshot " + run.shotPrefix
                + step.file + refused;
            return result;
        }
    }
    if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) {
        result.status = 2;
        result.error = "cannot enter the game folder " + options.workDir + ": " + std::strerror(errno);
        return result;
    }

    // As at the start of a process: no button held, no frame counted yet.
    if (SDL_WasInit(SDL_INIT_EVERYTHING))
        SDL_Quit();
    buttons = Buttons{};
    frameCounter = 0;
    const ShellSeam savedSeam = shellSeam;
    shellSeam.skipFrameWait = true;
    shellSeam.atFrameEnd = atFrameEnd;
    shellSeam.atGameEnd = atGameEnd;
    current = &run;

    try {
        gameMain(options.progressFile.empty() ? nullptr : options.progressFile.c_str());
        result.gameLeft = true;
        result.nextLine = run.next < script.steps.size() ? script.steps[run.next].line : 0;
    } catch (const GameEnded&) {
        result.gameLeft = true;
        result.nextLine = run.next < script.steps.size() ? script.steps[run.next].line : 0;
        closeMediaLibraries(SdlAtClose::StaysUp);
    } catch (const ScriptFinished&) {
        // The game is stopped where it stands; what it wrote so far stays written.
        closeMediaLibraries(SdlAtClose::StaysUp);
    } catch (const ShotFailed& failure) {
        result.status = failure.status;
        result.error = failure.message;
        closeMediaLibraries(SdlAtClose::StaysUp);
    }

    current = nullptr;
    shellSeam = savedSeam;
    result.frames = run.frames;
    // Leaving the game moves to the console's menu folder; come back from there.
    if (chdir(startDir.c_str()) != 0) {
        result.status = result.status ? result.status : 1;
        result.error = "cannot return to " + startDir;
    }
    return result;
}
