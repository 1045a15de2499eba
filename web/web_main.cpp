// The game in a browser page. Everything the browser does differently from a
// desktop is set up here, before and after the very same gameMain:
//  - the pictures and sounds are preloaded at /data;
//  - progress lives in /progress, a folder kept in IndexedDB (progress_store.js
//    reads it in before main starts); the game is started inside it, so it
//    reads and saves "puzzles.dat" by the same relative name and in the same
//    safe sequence as on a desktop, and every time that file changes the folder
//    is written back to IndexedDB;
//  - a frame's wait is one sleep for the rest of its 33 ms, which hands the
//    thread to the browser (ASYNCIFY): it shows the frame and delivers input;
//  - the touch pad holds console buttons through joystick events, as the
//    console's own buttons do;
//  - when the game ends, the page is told, and offers to start again.
#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "gfx/assets.h"
#include "shell/buttons.h"
#include "shell/frame_seam.h"
#include "shell/entry/game_main.h"
#include "shell/system.h"

namespace {

bool sleptThisFrame = false;

// Asked to wait while the frame is not over: waits once for all that is left,
// until the millisecond counter shows 33 since the frame began. A second, short
// wait would cost more than its millisecond: a browser delays a timer set from a
// timer (as every wait of a running game is) by at least 4 ms.
void browserDelay(uint32_t ms)
{
    // The browser's SDL counts whole milliseconds of Date.now() since SDL_Init.
    const double left = EM_ASM_DOUBLE({ return SDL.startTime + $0 + 33 - Date.now(); }, frameStopwatch.startTick);
    const double wait = left > ms ? left : ms;
    emscripten_sleep(static_cast<unsigned>(wait + 0.999));
    sleptThisFrame = true;
}

struct SavedFile {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    time_t mtime = 0;
    long mtimeNanos = 0;
};

SavedFile lastSeen;

SavedFile lookAtSave()
{
    SavedFile seen;
    struct stat st;
    if (stat("puzzles.dat", &st) == 0) {
        seen.exists = true;
        seen.inode = st.st_ino;
        seen.size = st.st_size;
        seen.mtime = st.st_mtim.tv_sec;
        seen.mtimeNanos = st.st_mtim.tv_nsec;
    }
    return seen;
}

bool sameFile(const SavedFile& a, const SavedFile& b)
{
    return a.exists == b.exists && a.inode == b.inode && a.size == b.size && a.mtime == b.mtime
        && a.mtimeNanos == b.mtimeNanos;
}

// A save replaces the file by a new one (a new inode): then the folder goes to IndexedDB.
void keepProgressIfSaved()
{
    const SavedFile now = lookAtSave();
    if (!sameFile(now, lastSeen)) {
        lastSeen = now;
        EM_ASM(Module.keepProgress(););
    }
}

void browserFrameEnd()
{
    // After a frame that took its whole time there was no wait: the browser
    // still gets its turn, or it would never show the frame.
    if (!sleptThisFrame)
        emscripten_sleep(0);
    sleptThisFrame = false;
    keepProgressIfSaved();
    // For the page's tests and make bench: the frame count, and each frame end's time.
    EM_ASM({
        Module.frame = $0;
        if ($0 == 1) Module.firstFrameAt = performance.now();
        if (Module.frameTimes) Module.frameTimes.push(performance.now());
    }, frameCounter);

}

} // namespace

// The touch pad: console button n (0 ... 18) held or let go, as a joystick event.
extern "C" EMSCRIPTEN_KEEPALIVE void webHoldButton(int n, int held)
{
    if (n < 0 || n >= buttonCount)
        return;
    pushConsoleButton(n, held != 0);
}

int main()
{
    // Blits into an off-screen surface then no longer copy it back from its canvas;
    // the one place that reads pixels (lockPixels) asks for them itself.
    EM_ASM(SDL.defaults.discardOnLock = true;);
    dataFolder = "/data";
    if (chdir("/progress") != 0)
        EM_ASM(Module.progressNotKept(););
    lastSeen = lookAtSave();
    shellSeam.delay = browserDelay;
    shellSeam.atFrameEnd = browserFrameEnd;

    gameMain();

    keepProgressIfSaved();
    EM_ASM(Module.gameEnded(););
    return 0;
}
