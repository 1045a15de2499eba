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
//  - the touch pad and standard-mapping pads hold console buttons through
//    joystick events, as the console's own buttons do (a pad by the positions
//    of its buttons, as on a desktop);
//  - a frame is handed to the canvas only where its pixels changed: a still
//    screen costs the page nothing to show (the game still runs every frame);
//  - when the game ends, the page is told, and offers to start again.
#include <SDL.h>
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/assets.h"
#include "collection/default_puzzles.h"
#include "collection/progress_merge.h"
#include "collection/puzzle_file.h"
#include "gfx/memory_blit.h"
#include "shell/buttons.h"
#include "shell/frame_seam.h"
#include "app/game_main.h"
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

// Every save ends in the rename of its new file over "puzzles.dat", the one
// file the game writes: one that succeeded means new progress to keep. Noted
// here, in memory, where looking at the file at every frame end would cost a
// path lookup in the file system's JavaScript each time.
bool savedSinceFrameEnd = false;

int renameNoted(const char* from, const char* to)
{
    const int r = std::rename(from, to);
    if (r == 0) {
        savedSinceFrameEnd = true;
        EM_ASM(Module.savePending = true;); // on its way to storage from here (a new build waits for it)
    }
    return r;
}

// A save goes to IndexedDB in the background (progress_store.js).
void keepProgressIfSaved()
{
    if (!savedSinceFrameEnd)
        return;
    savedSinceFrameEnd = false;
    EM_ASM(Module.keepProgress(););
}

// Every failure to keep the progress in the browser's storage comes here: told
// as a failed save (one line on standard error, the menu's notice), and the
// page shows its own notice beside the picture.
void progressNotStored(const char* why)
{
    const std::string reason = std::string("this browser's storage did not keep it (") + why + ")";
    reportProgressNotKept(reason.c_str());
}

// The outcome of a write to IndexedDB, collected at the first frame end after it is known.
void collectStoreOutcome()
{
    char why[160] = "";
    const int outcome = EM_ASM_INT({
        var o = Module.takeProgressOutcome();
        if (!o) return 0;
        if (o.ok) return 1;
        stringToUTF8(o.why, $0, $1);
        return 2;
    }, why, static_cast<int>(sizeof why));
    if (outcome == 2)
        progressNotStored(why);
}

// The pixels on the canvas, as last handed to it.
std::vector<Uint32> shown;
int framesShown = 0;

// Every pixel of the row, without stopping at the first that differs: a loop
// the compiler unrolls into wide words, where memcmp here goes byte by byte.
bool sameRow(const Uint32* pixels, int y, int w)
{
    const Uint32* now = &pixels[y * w];
    const Uint32* was = &shown[static_cast<size_t>(y) * w];
    Uint32 differ = 0;
    for (int x = 0; x < w; ++x)
        differ |= now[x] ^ was[x];
    return differ == 0;
}

// Hands the canvas the rows that changed since the last frame shown, or nothing.
void showChangedRows()
{
    const int w = screen->w;
    const int h = screen->h;
    const size_t count = static_cast<size_t>(w) * h;
    const Uint32* pixels = static_cast<const Uint32*>(screen->pixels);
    if (!pixels || screen->pitch != w * 4 || shown.size() != count) {
        showScreen(screen); // the first frame: the whole screen, by SDL
        pixels = static_cast<const Uint32*>(screen->pixels);
        if (pixels && screen->pitch == w * 4)
            shown.assign(pixels, pixels + count);
        ++framesShown;
        return;
    }
    int first = 0;
    while (first < h && sameRow(pixels, first, w))
        ++first;
    if (first == h)
        return;
    int last = h - 1;
    while (last > first && sameRow(pixels, last, w))
        --last;
    std::memcpy(&shown[static_cast<size_t>(first) * w], &pixels[first * w], static_cast<size_t>(last + 1 - first) * w * 4);
    EM_ASM({
        var s = SDL.surfaces[SDL.screen];
        var rows = new Uint32Array(s.image.data.buffer);
        var at = $1 * $3;
        var end = ($2 + 1) * $3;
        rows.set(HEAPU32.subarray(($0 >> 2) + at, ($0 >> 2) + end), at);
        for (var i = at; i < end; i++) rows[i] |= 0xff000000;
        s.ctx.putImageData(s.image, 0, 0, 0, $1, $3, $2 + 1 - $1);
        Module.rowsShown = (Module.rowsShown || 0) + ($2 + 1 - $1);
    }, pixels, first, last, w);
    ++framesShown;
}

// A standard-mapping pad (the browser's layout for the pads it knows) by the
// position of its buttons, as a desktop pad: the bottom face button is B, the
// right X, the left Y, the top A.
int buttonForStandardPad(int padButton)
{
    switch (padButton) {
    case 0: return buttonB;
    case 1: return buttonX;
    case 2: return buttonY;
    case 3: return buttonA;
    case 4: return buttonL;       // left shoulder
    case 5: return buttonR;       // right shoulder
    case 8: return buttonSelect;  // Back
    case 9: return buttonStart;   // Start
    case 12: return buttonUp;     // d-pad
    case 13: return buttonDown;
    case 14: return buttonLeft;
    case 15: return buttonRight;
    default: return -1;
    }
}

// The browser's axes, read in thousandths of the stick's travel.
constexpr StickHysteresis browserStick = {333, 250};

bool padHeld[buttonCount];
bool stickHeld[buttonCount];

// The pads at a frame end, read afresh (so a pad plugged in at any time plays),
// as far as the page looks for them at this frame (page.js): every console
// button that any standard pad holds, by d-pad or left stick; what changed
// goes to the game as button events.
void readPads()
{
    int axes[2] = {0, 0};
    const int pressed = EM_ASM_INT({
        var pads = Module.padsAt($1);
        var bits = 0;
        var x = 0;
        var y = 0;
        for (var i = 0; i < pads.length; i++) {
            var p = pads[i];
            if (!p || !p.connected || p.mapping !== "standard") continue;
            for (var b = 0; b < p.buttons.length && b < 16; b++)
                if (p.buttons[b].pressed) bits |= 1 << b;
            if (Math.abs(p.axes[0]) > Math.abs(x)) x = p.axes[0];
            if (Math.abs(p.axes[1]) > Math.abs(y)) y = p.axes[1];
        }
        HEAP32[$0 >> 2] = Math.round(x * 1000);
        HEAP32[($0 >> 2) + 1] = Math.round(y * 1000);
        return bits;
    }, axes, frameCounter);
    bool held[buttonCount] = {};
    for (int b = 0; b < 16; ++b) {
        const int n = buttonForStandardPad(b);
        if (n >= 0 && (pressed & (1 << b)))
            held[n] = true;
    }
    struct StickDirection { int button, axis, sign; };
    const StickDirection directions[] = {
        {buttonLeft, 0, -1}, {buttonRight, 0, 1}, {buttonUp, 1, -1}, {buttonDown, 1, 1}};
    for (const StickDirection& d : directions) {
        stickHeld[d.button] = stickHolds(stickHeld[d.button], axes[d.axis] * d.sign, browserStick);
        held[d.button] = held[d.button] || stickHeld[d.button];
    }
    for (int n = 0; n < buttonCount; ++n) {
        if (held[n] != padHeld[n]) {
            if (held[n]) // a pad is no key or touch: it wakes a sound already let in
                EM_ASM(if (Module.soundAllowed) Module.startSound(););
            padHeld[n] = held[n];
            pushConsoleButton(n, held[n]);
        }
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
    collectStoreOutcome();
    readPads();
    EM_ASM(Module.restSound(););
    // For the page's tests and make bench: the frame count, the frames shown,
    // and each frame end's time; for the page, whether the game is on its menu.
    EM_ASM({
        Module.frame = $0;
        Module.framesShown = $1;
        Module.onMenu = $2;
        if ($0 == 1) Module.firstFrameAt = performance.now();
        if (Module.frameTimes) Module.frameTimes.push(performance.now());
    }, frameCounter, framesShown, gameOnMenu());
}

} // namespace

// The touch pad: console button n (0 ... 18) held or let go, as a joystick event.
extern "C" EMSCRIPTEN_KEEPALIVE void webHoldButton(int n, int held)
{
    if (n < 0 || n >= buttonCount)
        return;
    pushConsoleButton(n, held != 0);
}

// "Load progress from a file": the player's file merged into this game's
// progress (`mine`, or the built-in set when it is empty) by the game's own
// merge, into `out` (a whole puzzle file). 1 when merged; 0 with the reason,
// for the page, in `why`, and `out` untouched.
extern "C" EMSCRIPTEN_KEEPALIVE int webMergeProgress(const unsigned char* mine, int mineSize,
                                                     const unsigned char* other, int otherSize,
                                                     unsigned char* out, char* why, int whySize)
{
    auto refuse = [&](const std::string& text) {
        std::snprintf(why, static_cast<size_t>(whySize), "%s", text.c_str());
        return 0;
    };
    const std::vector<std::string> bad = progressFileProblems(other, static_cast<size_t>(otherSize));
    if (!bad.empty())
        return refuse("it is no DELVARON progress file: " + bad[0] +
                      (bad.size() > 1 ? " (and " + std::to_string(bad.size() - 1) + " more problems)" : ""));
    std::vector<PuzzleRecord> merged(recordCount), theirs(recordCount);
    if (mineSize == 0)
        std::memcpy(merged.data(), defaultPuzzleFile, puzzleFileSize);
    else if (progressFileProblems(mine, static_cast<size_t>(mineSize)).empty())
        std::memcpy(merged.data(), mine, puzzleFileSize);
    else
        return refuse("the progress this game holds is damaged, and is left as it is");
    std::memcpy(theirs.data(), other, puzzleFileSize);
    const std::vector<std::string> problems = mergeProgress(merged.data(), theirs.data());
    if (!problems.empty())
        return refuse("it holds other puzzles than this game (" + problems[0] + ")");
    std::memcpy(out, merged.data(), puzzleFileSize);
    return 1;
}

// The built-in set, as a puzzle file, into `out`: the progress of a game that has saved nothing yet.
extern "C" EMSCRIPTEN_KEEPALIVE void webCopyBuiltInProgress(unsigned char* out)
{
    std::memcpy(out, defaultPuzzleFile, puzzleFileSize);
}

int main()
{
    // Blits into an off-screen surface then no longer copy it back from its canvas;
    // the one place that reads pixels (lockPixels) asks for them itself.
    EM_ASM(SDL.defaults.discardOnLock = true;);
    // Pads are read at each frame end by the positions of their buttons, not
    // delivered by SDL under the browser's button numbers.
    SDL_JoystickEventState(SDL_IGNORE);
    dataFolder = "/data";
    chdir("/progress");
    puzzleFileSeam.rename = renameNoted;
    shellSeam.delay = browserDelay;
    shellSeam.atFrameEnd = browserFrameEnd;
    shellSeam.show = showChangedRows;

    gameMain();

    keepProgressIfSaved();
    collectStoreOutcome();
    EM_ASM(Module.gameEnded(););
    return 0;
}
