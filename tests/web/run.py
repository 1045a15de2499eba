"""The browser tests, run by `make test-web`: python3 tests/web/run.py BUILD WEB_BUILD

1. Frame for frame: the browser's build of the replay runner plays the scripts
   of the desktop's end-to-end tests (with a screenshot after every command)
   and of `make screenshots`; every screenshot, and the puzzle file left
   behind, must be the desktop runner's exactly.
2. The real page, with real key and touch events: leave the loading screen,
   solve puzzle 1 by its proven path, see the medal; reload, see it still
   there with puzzle 2 selected; leave with X and start again; and a browser
   whose IndexedDB fails still plays and says that progress is not kept.
3. The puzzle designer (designer.py).
Both run in one headless Chromium against a server on 127.0.0.1.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser as cdp  # noqa: E402
import designer  # noqa: E402
import png  # noqa: E402
import site_tests  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run_desktop(build, script, puzzles, seed, work):
    """The desktop runner on a copy of `puzzles`: (stdout, {shot: png bytes}, puzzle file)."""
    game = os.path.join(work, "game")
    shots = os.path.join(work, "shots")
    os.makedirs(game)
    os.makedirs(shots)
    os.symlink(os.path.join(build, "game", "data"), os.path.join(game, "data"))
    if puzzles:
        shutil.copy(puzzles, os.path.join(game, "puzzles.dat"))
    with open(os.path.join(work, "script.txt"), "w") as f:
        f.write(script)
    run = subprocess.run([os.path.join(build, "tools", "replay", "delvaron-replay"), "-C", game, "-o", shots,
                          "-s", str(seed), os.path.join(work, "script.txt")],
                         capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        raise AssertionError("desktop runner failed: " + run.stderr)
    taken = {}
    for name in os.listdir(shots):
        with open(os.path.join(shots, name), "rb") as f:
            taken[name] = f.read()
    saved = os.path.join(game, "puzzles.dat")
    if not os.path.exists(saved):
        return run.stdout.strip(), taken, None
    with open(saved, "rb") as f:
        return run.stdout.strip(), taken, f.read()


def run_browser(page, server, served, name, script, puzzles, seed):
    """The browser's runner on the same: (stdout, {shot: png bytes}, puzzle file)."""
    job = os.path.join(served, "jobs", name)
    os.makedirs(job)
    with open(os.path.join(job, "script.txt"), "w") as f:
        f.write(script)
    spec = {"args": ["-C", "/game", "-o", "/shots", "-s", str(seed), "/work/script.txt"],
            "files": {"/work/script.txt": "../jobs/%s/script.txt" % name}}
    if puzzles:
        shutil.copy(puzzles, os.path.join(job, "puzzles.dat"))
        spec["files"]["/game/puzzles.dat"] = "../jobs/%s/puzzles.dat" % name
    with open(os.path.join(job, "job.json"), "w") as f:
        json.dump(spec, f)
    page.navigate(server.url + "replay/replay.html?job=../jobs/%s/job.json" % name)
    result = page.wait_for("window.replayResult", 300, "the browser's replay of " + name)
    if result["status"] != 0:
        raise AssertionError("browser runner ended with %s: %s" % (result["status"], "\n".join(result["output"])))
    files = {}
    for path in result["files"]:
        files[path] = base64.b64decode(page.evaluate("window.replayFile(%s)" % json.dumps(path)))
    shots = {p[len("/shots/"):]: data for p, data in files.items() if p.startswith("/shots/")}
    # The runner's own last word; the browser's runtime adds notes of its own.
    said = [line for line in result["output"] if line.startswith(("the game left", "the script ended"))]
    return "\n".join(said[-1:]), shots, files.get("/game/puzzles.dat")


KEEP = None  # where a failing test leaves the two pictures it compared
BUILD = None  # the desktop build tree
RELOAD_RGB = None  # the menu with puzzle 1 solved


def keep_picture(what, picture):
    if KEEP:
        os.makedirs(KEEP, exist_ok=True)
        png.write_rgb(os.path.join(KEEP, re.sub(r"[^A-Za-z0-9.]+", "-", what).strip("-") + ".png"), *picture)


def differences(a, b):
    """How many pixels differ between two RGB pictures, and the first one."""
    if a[:2] != b[:2]:
        return -1, None
    w = a[0]
    count, first = 0, None
    pa, pb = a[2], b[2]
    if pa == pb:
        return 0, None
    for i in range(0, len(pa), 3):
        if pa[i:i + 3] != pb[i:i + 3]:
            count += 1
            if first is None:
                first = ((i // 3) % w, (i // 3) // w, tuple(pa[i:i + 3]), tuple(pb[i:i + 3]))
    return count, first


def compare_runs(name, desktop, browser):
    out_d, shots_d, file_d = desktop
    out_b, shots_b, file_b = browser
    ok = True
    if out_d != out_b:
        fail("%s: the runners say different things:\n  desktop: %s\n  browser: %s" % (name, out_d, out_b))
        ok = False
    if sorted(shots_d) != sorted(shots_b):
        fail("%s: different screenshots taken: desktop %d, browser %d" % (name, len(shots_d), len(shots_b)))
        ok = False
    for shot in sorted(set(shots_d) & set(shots_b)):
        want, got = png.read_rgb(shots_d[shot]), png.read_rgb(shots_b[shot])
        count, first = differences(want, got)
        if count:
            keep_picture("%s %s (browser)" % (name, shot), got)
            keep_picture("%s %s (desktop)" % (name, shot), want)
            fail("%s: %s differs in %d pixels, first at %s" % (name, shot, count, first))
            ok = False
            break
    if file_d != file_b:
        fail("%s: the puzzle file left behind differs" % name)
        ok = False
    if ok:
        print("web replay %s: %d screenshots pixel-identical" % (name, len(shots_d)))


def replay_tests(build, page, server, served, work):
    jobs = []
    scripts = os.path.join(work, "e2e-scripts")
    os.makedirs(scripts)
    env = dict(os.environ, DELVARON_E2E_EXPORT=scripts)
    run = subprocess.run([os.path.join(build, "tests", "e2e", "e2e_tests"),
                          "--gtest_filter=GameEndToEnd.*:*/GameEnds.*"],
                         capture_output=True, text=True, env=env, cwd=build, timeout=600)
    if run.returncode != 0:
        fail("the desktop end-to-end tests failed:\n" + run.stdout[-2000:])
    # Each run played: its script with a picture after every command, its seed,
    # and the "puzzles.dat" it starts from (none when it starts without one).
    for name in sorted(os.listdir(scripts)):
        run_dir = os.path.join(scripts, name)
        with open(os.path.join(run_dir, "script.txt")) as f:
            script = f.read()
        with open(os.path.join(run_dir, "seed")) as f:
            seed = int(f.read())
        puzzles = os.path.join(run_dir, "puzzles.dat")
        jobs.append((name, script, puzzles if os.path.exists(puzzles) else None, seed))
    if not jobs:
        fail("the end-to-end tests wrote no scripts")
    shots_script = os.path.join(work, "screenshots.txt")
    subprocess.run(["sh", os.path.join(ROOT, "tools", "replay", "screenshots.sh"), build, "--script-only", shots_script], check=True)
    with open(shots_script) as f:
        jobs.append(("screenshots", f.read(), os.path.join(build, "content", "puzzles.dat"), 2))

    for i, (name, script, puzzles, seed) in enumerate(jobs):
        try:
            desktop = run_desktop(build, script, puzzles, seed, os.path.join(work, "desktop-%d" % i))
            browser = run_browser(page, server, served, str(i), script, puzzles, seed)
            compare_runs(name, desktop, browser)
        except AssertionError as e:
            fail("%s: %s" % (name, e))


# ---- the real page -----------------------------------------------------------

KEYS = {"START": ("Enter", "Enter", 13), "B": (" ", "Space", 32), "X": ("x", "KeyX", 88),
        "RIGHT": ("ArrowRight", "ArrowRight", 39), "DOWN": ("ArrowDown", "ArrowDown", 40),
        "LEFT": ("ArrowLeft", "ArrowLeft", 37), "UP": ("ArrowUp", "ArrowUp", 38)}
PAD = {"UP": 0, "LEFT": 2, "DOWN": 4, "RIGHT": 6, "START": 8, "B": 13, "X": 14, "Y": 15}


def frame(page):
    return page.evaluate("Module.frame || 0")


def wait_frames(page, n):
    """n frames more, or the game's end (after which no frame comes)."""
    start = frame(page)
    page.wait_for("(Module.frame || 0) >= %d || document.body.dataset.ended" % (start + n),
                  30, "%d frames" % n)


def press_key(page, button):
    key, code, vk = KEYS[button]
    common = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
    page.call("Input.dispatchKeyEvent", type="keyDown", **common)
    wait_frames(page, 3)
    page.call("Input.dispatchKeyEvent", type="keyUp", **common)
    wait_frames(page, 3)


def pad_centre(page, button):
    rect = page.evaluate("(() => { const r = document.querySelector('#pad [data-button=\"%d\"]')"
                         ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2, r.width]; })()"
                         % PAD[button])
    if not rect[2]:
        raise AssertionError("the touch pad's %s is not shown" % button)
    return rect[0], rect[1]


def touch(page, buttons):
    """Fingers down on these pad buttons at once, held three frames, then lifted."""
    points = [dict(zip(("x", "y"), pad_centre(page, b)), id=i) for i, b in enumerate(buttons)]
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=points)
    wait_frames(page, 3)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    wait_frames(page, 3)


def canvas_rgb(page):
    data = page.evaluate("(() => { const d = document.getElementById('canvas').getContext('2d')"
                         ".getImageData(0, 0, 320, 240).data; let s = '';"
                         "for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i+1], d[i+2]);"
                         "return btoa(s); })()")
    return 320, 240, base64.b64decode(data)


# The menu's marquee runs along the bottom bar (from row 226) with the frame
# count, which real time does not pin: the page's picture is compared above it.
STILL_ROWS = 226


def above_marquee(picture):
    w, _, rgb = picture
    return w, STILL_ROWS, rgb[:w * 3 * STILL_ROWS]


def wait_for_picture(page, want, timeout, what):
    end = time.monotonic() + timeout
    want = above_marquee(want)
    while True:
        got = above_marquee(canvas_rgb(page))
        count, first = differences(want, got)
        if count == 0:
            return
        if time.monotonic() > end:
            keep_picture(what + " (page)", got)
            keep_picture(what + " (desktop)", want)
            raise AssertionError("%s: the page's picture is not the desktop's (%d pixels differ, first %s)"
                                 % (what, count, first))
        time.sleep(0.2)


def solution(build, puzzles, n):
    """Puzzle n's proven path, as (x, y) cells in order, from puzzletool solve."""
    out = subprocess.run([os.path.join(build, "tools", "puzzletool", "puzzletool"), "solve", puzzles, str(n)],
                         capture_output=True, text=True, check=True).stdout.splitlines()[1:]
    cells = {}  # the board's cells count the frame ring too: the cursor starts on its corner
    for y, line in enumerate(out):
        for x, token in enumerate(line.split()):
            if token.isdigit():
                cells[int(token)] = (x, y)
    return [cells[i] for i in sorted(cells)]


def moves(path):
    """Cursor moves from (0, 0) to the path's start, B, the walk, B."""
    out = []
    cx, cy = 0, 0
    x0, y0 = path[0]
    out += ["RIGHT"] * max(0, x0 - cx) + ["LEFT"] * max(0, cx - x0)
    out += ["DOWN"] * max(0, y0 - cy) + ["UP"] * max(0, cy - y0)
    out.append("B")
    cx, cy = x0, y0
    for x, y in path[1:]:
        out.append("RIGHT" if x > cx else "LEFT" if x < cx else "DOWN" if y > cy else "UP")
        cx, cy = x, y
    out.append("B")
    return out


def page_tests(build, page, server, work):
    shipped = os.path.join(build, "content", "puzzles.dat")
    path = solution(build, shipped, 1)
    # The pictures the page must show, from the desktop runner: the first menu,
    # the menu after the solve, and the menu after a restart on the saved file.
    menu_script = "release 9\nhold START\nrelease 60\nshot menu.png\n"
    solve_script = "release 9\nhold START\nrelease 60\nhold B\nrelease 10\n"
    for m in moves(path):
        solve_script += "hold %s 3\nrelease 3\n" % m
    solve_script += "release 1500\nshot solved.png\n"
    _, first_menu, _ = run_desktop(build, menu_script, shipped, 1, os.path.join(work, "page-menu"))
    _, solved, saved = run_desktop(build, solve_script, shipped, 1, os.path.join(work, "page-solved"))
    saved_file = os.path.join(work, "saved.dat")
    with open(saved_file, "wb") as f:
        f.write(saved)
    _, after_reload, _ = run_desktop(build, menu_script, saved_file, 1, os.path.join(work, "page-reload"))
    menu_rgb = png.read_rgb(first_menu["menu.png"])
    solved_rgb = png.read_rgb(solved["solved.png"])
    reload_rgb = png.read_rgb(after_reload["menu.png"])

    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.call("Log.enable")
    since = len(page.events)
    page.navigate(server.url + "site/index.html")
    page.wait_for("(Module.frame || 0) >= 12", 60, "the loading screen's frames")
    press_key(page, "START")
    wait_for_picture(page, menu_rgb, 20, "the first menu")
    # The first touch shows the pad; the puzzle is played with keys and touches mixed.
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": 5, "y": 5, "id": 9}])
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    page.wait_for("document.body.classList.contains('touch')", 5, "the touch pad")
    press_key(page, "B")
    wait_frames(page, 10)
    for i, m in enumerate(moves(path)):
        if i % 2:
            press_key(page, m)
        else:
            touch(page, [m])
    wait_for_picture(page, solved_rgb, 90, "the menu after solving puzzle 1")
    page.wait_for("document.body.dataset.saved", 20, "the progress written to IndexedDB")
    print("web page: puzzle 1 solved with keys and touches, the medal shown, progress kept")
    said = console_problems(page, since)
    if said:
        fail("the console over a first visit and a solve: %s" % said[:5])
    else:
        print("web page: not one warning or error in the console from the first load to the saved solve")

    page.navigate(server.url + "site/index.html")
    page.wait_for("(Module.frame || 0) >= 12", 60, "the loading screen after a reload")
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": 5, "y": 5, "id": 9}])
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    page.wait_for("document.body.classList.contains('touch')", 5, "the touch pad")
    touch(page, ["START"])
    wait_for_picture(page, reload_rgb, 20, "the menu after a reload")
    print("web page: after a reload the medal is there and puzzle 2 selected")

    # Two fingers at once: X with B held leaves the game all the same.
    touch(page, ["B", "X"])
    page.wait_for("document.getElementById('status').textContent.includes('The game has ended.')"
                  " && !document.getElementById('again').hidden", 10, "the page saying the game has ended")
    page.evaluate("document.getElementById('again').click()")
    page.wait_for("(Module.frame || 0) >= 12", 60, "the game started again")
    print("web page: X ends the game, the page says so and starts it again")

    return path, menu_rgb, reload_rgb


# ---- the progress in the browser's storage ------------------------------------

READ_STORE = """new Promise(done => {
  const open = indexedDB.open('/progress');
  open.onerror = () => done('cannot open');
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/progress/puzzles.dat');
    get.onsuccess = () => {
      db.close();
      const r = get.result;
      if (!r) { done(null); return; }
      let s = '';
      for (let i = 0; i < r.contents.length; i++) s += String.fromCharCode(r.contents[i]);
      done(btoa(s));
    };
  };
})"""


def stored(page):
    """The puzzle file as IndexedDB holds it now (None: nothing stored)."""
    data = page.evaluate(READ_STORE, await_promise=True)
    return base64.b64decode(data) if data and data != 'cannot open' else None


def solved_flags(data, n=3):
    return [data[i * 1084 + 16] if data else None for i in range(n)]


def saves(page):
    return int(page.evaluate("document.body.dataset.saved || 0"))


def notice(page):
    return page.evaluate("document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent")


def to_menu(page, url):
    """A fresh load of the page, to the menu."""
    page.navigate(url)
    page.wait_for("(Module.frame || 0) >= 12", 60, "the loading screen")
    press_key(page, "START")
    wait_frames(page, 40)


def answers_keys(page):
    """The game still takes keys: RIGHT in the menu moves the carousel, LEFT brings it back."""
    before = above_marquee(canvas_rgb(page))
    press_key(page, "RIGHT")
    wait_frames(page, 25)
    moved = above_marquee(canvas_rgb(page)) != before
    press_key(page, "LEFT")
    wait_frames(page, 25)
    return moved


def play_selected(page, path, press=press_key):
    """From the menu: the selected puzzle played along `path`."""
    press(page, "B")
    wait_frames(page, 10)
    for m in moves(path):
        press(page, m)


def solve_first(page, path, press=press_key):
    """From the menu with puzzle 2 selected (puzzle 1 solved): puzzle 1 again, solved."""
    press(page, "LEFT")
    wait_frames(page, 25)
    play_selected(page, path, press)


def storage_tests(page, server, path, second, menu_rgb, reload_rgb):
    url = server.url + "site/index.html"
    origin = server.url.rstrip("/")
    to_menu(page, url)
    kept = stored(page)
    if solved_flags(kept) != [1, 0, 0]:
        fail("IndexedDB holds %s before the storage tests" % solved_flags(kept))

    def check(what, ok, detail=""):
        if ok:
            print("web storage: " + what)
        else:
            fail("web storage: not so: %s %s" % (what, detail))

    # A write refused for want of quota, at another address (an origin of its
    # own, with nothing stored yet): told, the game plays on, and the next save
    # that succeeds stores that solve too.
    other_url = url.replace("127.0.0.1", "localhost")
    other_origin = origin.replace("127.0.0.1", "localhost")
    page.call("Storage.overrideQuotaForOrigin", origin=other_origin, quotaSize=1000)
    since = len(page.events)
    try:
        page.navigate(other_url)
        page.wait_for("(Module.frame || 0) >= 12", 60, "the loading screen at another address")
        press_key(page, "START")
        wait_frames(page, 40)
        play_selected(page, path)
        page.wait_for("!document.getElementById('notice').hidden", 60, "the notice of a refused write")
        check("a write refused by the quota is told: %r" % notice(page),
              "refused" in notice(page) and saves(page) == 0)
        # The page shows its notice as soon as the write is refused; the game
        # collects that outcome, and tells it, at its next frame end.
        for _ in range(60):
            told = [line for line in console_problems(page, since) if "cannot save puzzles.dat" in line]
            if told:
                break
            wait_frames(page, 1)
        check("... and told as a failed save: %r" % told[:1],
              len(told) == 1 and "QuotaExceededError" in told[0])
        check("after a refused write the game answers keys", answers_keys(page))
    finally:
        page.call("Storage.overrideQuotaForOrigin", origin=other_origin)
    press_key(page, "RIGHT")
    wait_frames(page, 25)
    play_selected(page, second)
    page.wait_for("+(document.body.dataset.saved || 0) > 0", 30, "the next save, with room for it")
    check("the next save that succeeds stores the refused solve too",
          solved_flags(stored(page)) == [1, 1, 0] and not notice(page))

    # IndexedDB that stops answering in mid-game: the game never waits on it.
    to_menu(page, url)
    page.evaluate("window.realOpen = IDBFactory.prototype.open; IDBFactory.prototype.open = function () { return {}; }")
    solve_first(page, path)
    check("the game answers keys while IndexedDB hangs", answers_keys(page))
    page.wait_for("!document.getElementById('notice').hidden", 30, "the notice of a write that never ended")
    check("a hung write is told: %r" % notice(page), "did not answer" in notice(page))
    page.evaluate("IDBFactory.prototype.open = window.realOpen")
    check("a hung write leaves what was stored", stored(page) == kept)

    # The site's data cleared while the game runs: the next save makes the store anew.
    to_menu(page, url)
    page.call("Storage.clearDataForOrigin", origin=origin, storageTypes="indexeddb")
    check("clearing the site's data empties the store", stored(page) is None)
    before = saves(page)
    solve_first(page, path)
    page.wait_for("+(document.body.dataset.saved || 0) > %d" % before, 30, "the save after the store was cleared")
    check("after the site's data was cleared the next save stores every solve again",
          solved_flags(stored(page)) == [1, 0, 0] and not notice(page))
    kept = stored(page)

    # Two tabs: only one writes; the other asks, and takes over after re-reading.
    to_menu(page, url)
    other = cdp.Tab(page, url)
    try:
        other.wait_for("document.getElementById('status').textContent.includes('open in another tab')"
                       " && !document.getElementById('takeover').hidden", 30, "the second tab's question")
        check("a second tab does not start its game before it is asked to",
              not other.evaluate("Module.frame || 0"))
        before = saves(page)
        solve_first(page, path)
        page.wait_for("+(document.body.dataset.saved || 0) > %d" % before, 30, "the first tab's save")
        kept = stored(page)
        other.call("Page.bringToFront")  # keys go to the tab in front
        other.evaluate("document.getElementById('takeover').click()")
        other.wait_for("(Module.frame || 0) >= 12", 60, "the second tab's game")
        press_key(other, "START")
        wait_for_picture(other, reload_rgb, 20, "the second tab's menu, with the first tab's solves")
        page.wait_for("document.getElementById('notice').textContent.includes('no longer saves')"
                      " && !document.getElementById('takeover').hidden", 10,
                      "the first tab told that it was taken over and no longer saves")
        page.call("Page.bringToFront")
        before = saves(page)
        since = len(page.events)
        solve_first(page, path)
        for _ in range(300):
            told = [line for line in console_problems(page, since) if "cannot save puzzles.dat" in line]
            if told:
                break
            wait_frames(page, 1)
        check("the tab taken over writes no more, says so (%r) and answers keys" % notice(page),
              told and saves(page) == before and stored(page) == kept and answers_keys(page)
              and "no longer saves" in notice(page))
        other.close()
        other = None
        page.wait_for("document.getElementById('notice').textContent.includes('other tab has closed')", 10,
                      "the tab taken over told that the other tab has closed")
        check("once the other tab has closed, the tab taken over says so and offers to play here: %r" % notice(page),
              not page.evaluate("document.getElementById('takeover').hidden") and saves(page) == before)
        page.evaluate("window.sameDocument = true; document.getElementById('takeover').click()")
        page.wait_for("!window.sameDocument && (Module.frame || 0) >= 12", 60, "the game started again with Play here")
        press_key(page, "START")
        wait_for_picture(page, reload_rgb, 20, "the menu after Play here, with what the other tab saved")
        before = saves(page)
        solve_first(page, path)
        page.wait_for("+(document.body.dataset.saved || 0) > %d" % before, 30, "a save after Play here")
        check("after Play here the tab reads what is stored and keeps progress again", not notice(page))
        kept = stored(page)
    finally:
        if other:
            other.close()
        page.call("Page.bringToFront")

    # A tab waiting while another plays starts, without a reload, when that one closes.
    page.navigate("about:blank")
    holder = cdp.Tab(page, url)
    waiting = None
    try:
        holder.wait_for("(Module.frame || 0) >= 12", 60, "the holding tab's game")
        waiting = cdp.Tab(page, url)
        waiting.wait_for("!document.getElementById('takeover').hidden", 30, "the waiting tab's question")
        waiting.evaluate("window.sameDocument = true")
        holder.close()
        holder = None
        waiting.wait_for("(Module.frame || 0) >= 12", 60, "the waiting tab's game once the other closed")
        check("a waiting tab starts, without a reload, when the other closes, and says so: %r" % notice(waiting),
              waiting.evaluate("window.sameDocument === true && document.getElementById('takeover').hidden")
              and "other tab has closed" in notice(waiting))
    finally:
        for tab in (holder, waiting):
            if tab:
                tab.close()
        page.call("Page.bringToFront")

    # No storage at all: IndexedDB missing, refusing, or never answering at the start.
    for what, script in (
            ("without IndexedDB", "Object.defineProperty(window, 'indexedDB', { value: undefined });"),
            ("with an IndexedDB that refuses",
             "IDBFactory.prototype.open = function () { throw new DOMException('no storage here', 'SecurityError'); };"),
            ("with an IndexedDB that never answers", "IDBFactory.prototype.open = function () { return {}; };")):
        added = page.call("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"]
        try:
            page.navigate(url)
            page.wait_for("(Module.frame || 0) >= 12", 60, "the loading screen " + what)
            said = notice(page)
            press_key(page, "START")
            wait_for_picture(page, menu_rgb, 20, "the first menu " + what)
            check("%s the game plays, the page says %r" % (what, said),
                  "Progress is not kept" in said and answers_keys(page))
        finally:
            page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=added)
    page.navigate("about:blank")
    to_menu(page, url)
    check("and after them what was stored is still there", stored(page) == kept)


# ---- the page on screens and pads ---------------------------------------------

def console_problems(page, since):
    """Warnings and errors the page logged since event number `since`."""
    out = []
    for e in page.events[since:]:
        m, p = e.get("method"), e.get("params", {})
        if m == "Runtime.consoleAPICalled" and p.get("type") in ("warning", "error", "assert"):
            out.append(" ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", [])))
        elif m == "Runtime.exceptionThrown":
            out.append(json.dumps(p)[:300])
        elif m == "Log.entryAdded" and p["entry"]["level"] in ("warning", "error"):
            out.append(p["entry"]["text"])
    return out


def crispness(page, dpr):
    """(device pixels per game pixel, True or how large the picture is when that
    is not that many times 320 x 240 device pixels, the first game row (row,
    sub-row) whose squares are uneven in a screenshot)."""
    page.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))", await_promise=True)
    game = canvas_rgb(page)
    shot = png.read_rgb(page.screenshot_png())
    rect = page.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                         " return [r.left, r.top, r.width, r.height]; })()")
    k = round(rect[2] * dpr / 320)
    x0, y0 = round(rect[0] * dpr), round(rect[1] * dpr)
    sw, _, srgb = shot
    bad = None
    for gy in range(STILL_ROWS):
        row = game[2][gy * 960:(gy + 1) * 960]
        want = b"".join(row[i:i + 3] * k for i in range(0, 960, 3))
        for r in range(k):
            y = y0 + gy * k + r
            if srgb[(y * sw + x0) * 3:(y * sw + x0 + 320 * k) * 3] != want:
                bad = (gy, r)
                break
        if bad:
            break
    exact = abs(rect[2] * dpr - 320 * k) < 0.01 and abs(rect[3] * dpr - 240 * k) < 0.01
    return k, exact or "%.2f x %.2f device pixels" % (rect[2] * dpr, rect[3] * dpr), bad


def crisp_tests(page, server):
    """At each pixel ratio, every game pixel is one uniform square of device pixels,
    as many as fit (the page is 1024 wide; under the picture the bar takes about
    50 px): the page loaded at the first, then zoomed and resized to the others
    as it runs. An emulated ratio lays the page out in 64ths of a CSS pixel and
    draws a canvas from whole CSS pixels: at 1.5 and 3 the fitting size is none,
    at 2 the centred place is not; a browser whose own ratio is 3 (as a phone's)
    lays out in device pixels."""
    page.call("Emulation.setTouchEmulationEnabled", enabled=False)

    def check(page, dpr, most, how):
        k, exact, bad = crispness(page, dpr)
        if bad or exact is not True or k != most:
            fail("crisp at DPR %g (%s): %d device pixels per game pixel (%d fit), %s, first uneven row %s"
                 % (dpr, how, k, most, exact, bad))
        else:
            print("web page: at DPR %g (%s) each game pixel is a uniform %d x %d square of device pixels"
                  % (dpr, how, k, k))
    for i, (dpr, height, most) in enumerate(((1, 768, 3), (1.25, 700, 3), (1.5, 768, 4), (2, 768, 6), (3, 640, 7))):
        page.call("Emulation.setDeviceMetricsOverride", width=1024, height=height, deviceScaleFactor=dpr, mobile=False)
        if i == 0:
            to_menu(page, server.url + "site/index.html")
        wait_frames(page, 5)
        check(page, dpr, most, "loaded" if i == 0 else "zoomed and resized while playing")
    page.call("Emulation.clearDeviceMetricsOverride")
    device = cdp.Browser(["--force-device-scale-factor=3"])
    try:
        device.call("Emulation.setDeviceMetricsOverride", width=1024, height=640, deviceScaleFactor=3, mobile=False)
        to_menu(device, server.url + "site/index.html")
        check(device, 3, 7, "the browser's own ratio, laid out in device pixels")
    finally:
        device.close()


LAYOUT = """(() => {
  const shown = el => el.offsetParent !== null || getComputedStyle(el).position === 'fixed';
  const box = el => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const controls = [...document.querySelectorAll('#pad button, #bar button')].filter(shown);
  const parts = [document.getElementById('canvas'), ...controls,
                 ...['says', 'rules', 'touchhelp'].map(id => document.getElementById(id)).filter(shown)];
  return { controls: controls.map(el => [el.textContent, box(el)]), parts: parts.map(el => [el.id || el.textContent, box(el)]),
           height: document.documentElement.scrollHeight, width: document.documentElement.scrollWidth,
           viewport: [innerWidth, innerHeight], help: shown(document.getElementById('help')) };
})()"""


def phone_tests(page, server, shots):
    # As many device pixels per game pixel as fit beside or under the pad:
    # sideways, 1280 x 960 device pixels (426.67 x 320 CSS px).
    for name, w, h, most in (("portrait", 390, 844, 3), ("landscape", 844, 390, 4)):
        page.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=3, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.navigate(server.url + "site/index.html")
        page.wait_for("(Module.frame || 0) >= 12 && document.body.classList.contains('touch')", 60, "the phone page")
        touch(page, ["START"])
        wait_frames(page, 40)
        problems = []
        k, exact, bad = crispness(page, 3)  # on the menu, which stands still above its help line
        if bad or exact is not True:
            problems.append("the picture is not crisp: %s, first uneven row %s" % (exact, bad))
        if k != most:
            problems.append("%d device pixels per game pixel where %d fit" % (k, most))
        touch(page, ["B"])
        wait_frames(page, 20)
        layout = page.evaluate(LAYOUT)
        for label, (l, t, r, b) in layout["controls"]:
            if r - l < 48 or b - t < 48:
                problems.append("%r is %.0f x %.0f" % (label, r - l, b - t))
        parts = layout["parts"]
        for i in range(len(parts)):
            for j in range(i + 1, len(parts)):
                a, b = parts[i][1], parts[j][1]
                if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:
                    problems.append("%r overlaps %r" % (parts[i][0], parts[j][0]))
        if layout["height"] > h or layout["width"] > w:
            problems.append("the page is %d x %d in a %d x %d screen" % (layout["width"], layout["height"], w, h))
        if layout["help"]:
            problems.append("the key table is shown")
        # Drags from everywhere that is not a button: the picture, the gaps, the edges.
        for x, y in ((w / 2, 5), (5, h / 2), (w - 5, h - 5), (w / 2, h - 5), (w / 2, h / 2), (w - 5, 5)):
            page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 7}])
            for step in range(1, 6):
                yy = max(1, min(h - 1, y - 60 * step if y > h / 2 else y + 60 * step))
                page.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": yy, "id": 7}])
            page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            moved = page.evaluate("[scrollX, scrollY, visualViewport.offsetTop, visualViewport.scale]")
            if moved[:3] != [0, 0, 0] or moved[3] != 1:
                problems.append("a drag from (%d, %d) moved the page: %s" % (x, y, moved))
        scale = page.evaluate("+document.body.dataset.scale")

        with open(os.path.join(shots, "screenshot-phone-%s.png" % name), "wb") as f:
            f.write(page.screenshot_png())
        if problems:
            fail("the phone page, %s: %s" % (name, "; ".join(problems)))
        else:
            print("web page: %s phone %d x %d: %d device pixels per game pixel, controls at least 48 px, "
                  "nothing overlaps, nothing scrolls" % (name, w, h, scale))
        press_key(page, "X")
    page.call("Emulation.clearDeviceMetricsOverride")
    page.call("Emulation.setTouchEmulationEnabled", enabled=False)


FAKE_PAD = """(() => {
  const pad = { id: 'test pad (standard)', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  window.testPad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
  const e = new Event('gamepadconnected');
  e.gamepad = pad;
  window.dispatchEvent(e);
})()"""
STANDARD = {"B": 0, "X": 1, "Y": 2, "START": 9, "UP": 12, "DOWN": 13, "LEFT": 14, "RIGHT": 15}


def pad_press(page, button, stick=False):
    """A button of the injected pad held three frames, then let go; the stick for directions when asked."""
    axis = {"LEFT": (0, -0.9), "RIGHT": (0, 0.9), "UP": (1, -0.9), "DOWN": (1, 0.9)}.get(button)
    if stick and axis:
        page.evaluate("testPad.axes[%d] = %g" % axis)
        wait_frames(page, 3)
        page.evaluate("testPad.axes[%d] = 0" % axis[0])
    else:
        page.evaluate("testPad.buttons[%d].pressed = true" % STANDARD[button])
        wait_frames(page, 3)
        page.evaluate("testPad.buttons[%d].pressed = false" % STANDARD[button])
    wait_frames(page, 3)


def pad_and_rest_tests(page, server, path, reload_rgb):
    url = server.url + "site/index.html"
    page.navigate(url)
    page.wait_for("(Module.frame || 0) >= 12", 60, "the loading screen")
    page.evaluate(FAKE_PAD)  # plugged in after the game started
    pad_press(page, "START")
    wait_for_picture(page, reload_rgb, 20, "the menu reached with the pad")
    before = saves(page)
    turn = [0]

    def by_pad(p, button):
        turn[0] += 1
        pad_press(p, button, stick=turn[0] % 2 == 0)
    solve_first(page, path, by_pad)
    page.wait_for("+(document.body.dataset.saved || 0) > %d" % before, 60, "the save of a solve by pad")
    print("web page: a standard pad, plugged in while the game runs, solves puzzle 1 (d-pad and stick)")

    # At rest: the menu shows only its moving help line, the pause dialog nothing.
    wait_frames(page, 30)
    first = page.evaluate("[Module.frame, Module.framesShown, Module.rowsShown]")
    time.sleep(5)
    last = page.evaluate("[Module.frame, Module.framesShown, Module.rowsShown]")
    frames, rows = last[0] - first[0], last[2] - first[2]
    if frames < 100 or rows > frames * 12:
        fail("the idle menu: %d frames run, %d rows shown" % (frames, rows))
    else:
        print("web page: idle menu, 5 s: %d frames run, %.1f of 240 rows shown a frame (its help line)"
              % (frames, rows / frames))
    press_key(page, "B")
    wait_frames(page, 10)
    press_key(page, "START")
    wait_frames(page, 30)
    first = page.evaluate("[Module.frame, Module.framesShown]")
    time.sleep(5)
    last = page.evaluate("[Module.frame, Module.framesShown]")
    if last[0] - first[0] < 100 or last[1] - first[1] > 1:
        fail("the pause dialog: %d frames run, %d shown" % (last[0] - first[0], last[1] - first[1]))
    else:
        print("web page: pause dialog, 5 s: %d frames run, %d shown" % (last[0] - first[0], last[1] - first[1]))


# Counts, from now on, the page's asks for pads and the starts and stops of its
# listening for them (the browser polls pads while a page listens).
COUNT_LOOKS = """(() => {
  const looks = window.padLooks = { asked: 0, starts: 0, stops: 0 };
  const ask = navigator.getGamepads.bind(navigator);
  navigator.getGamepads = () => { looks.asked++; return ask(); };
  const add = window.addEventListener, remove = window.removeEventListener;
  window.addEventListener = function (type) { if (type === 'gamepadconnected') looks.starts++; return add.apply(this, arguments); };
  window.removeEventListener = function (type) { if (type === 'gamepadconnected') looks.stops++; return remove.apply(this, arguments); };
})()"""


def looks_over(page, n):
    """Over n frames: [frames, asks for pads, starts, stops of listening]."""
    page.evaluate(COUNT_LOOKS)
    start = frame(page)
    wait_frames(page, n)
    return [frame(page) - start] + page.evaluate("[padLooks.asked, padLooks.starts, padLooks.stops]")


def pad_spell_tests(page, server):
    """Keys used and no pad seen: the page looks for pads in spells only; a pad
    plugged in then is found while a button is held, and is read at every frame from then on."""
    to_menu(page, server.url + "site/index.html")
    frames, asked, starts, stops = looks_over(page, 240)
    if not (0 < asked <= frames / 2 and starts and stops):
        fail("no pad seen: over %d frames the page asked for pads %d times, began listening %d times "
             "and stopped %d times" % (frames, asked, starts, stops))
    else:
        print("web page: no pad seen, keys used: pads looked for at %d of %d frames, in %d spells"
              % (asked, frames, starts))
    before = above_marquee(canvas_rgb(page))
    page.evaluate(FAKE_PAD)
    page.evaluate("testPad.buttons[%d].pressed = true" % STANDARD["RIGHT"])
    end = time.monotonic() + 5
    while above_marquee(canvas_rgb(page)) == before:
        if time.monotonic() > end:
            fail("a pad plugged in while the page looked in spells: held RIGHT for 5 s, the carousel did not move")
            return
        time.sleep(0.1)
    page.evaluate("testPad.buttons[%d].pressed = false" % STANDARD["RIGHT"])
    frames, asked, starts, stops = looks_over(page, 60)
    if asked < frames or stops:
        fail("a pad seen: over %d frames the page asked for pads %d times and stopped listening %d times"
             % (frames, asked, stops))
    else:
        print("web page: a pad plugged in later moved the carousel, then read at every frame")


def offline_tests(page, server, reload_rgb):
    url = server.url + "site/index.html"
    page.navigate(url)
    page.wait_for("navigator.serviceWorker.controller && (Module.frame || 0) >= 12", 60,
                  "the page under its service worker")
    page.call("Network.enable")
    page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    asked = server.requests()
    try:
        page.navigate(url)
        page.wait_for("(Module.frame || 0) >= 12", 60, "the loading screen offline")
        press_key(page, "START")
        wait_for_picture(page, reload_rgb, 20, "the menu offline, with the progress kept")
        if server.requests() != asked:
            fail("offline, the page still asked the server for %d files" % (server.requests() - asked))
        else:
            print("web page: offline after one visit, the reload plays from the cache with the progress kept")
    finally:
        page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: run.py BUILD WEB_BUILD")
    build, web_build = (os.path.abspath(a) for a in sys.argv[1:])
    global KEEP
    KEEP = os.path.join(web_build, "test-failures")
    shutil.rmtree(KEEP, ignore_errors=True)
    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="delvaron-web-test-")
    served = os.path.join(work, "served")
    os.makedirs(os.path.join(served, "jobs"))
    os.symlink(os.path.join(web_build, "site"), os.path.join(served, "site"))
    os.symlink(os.path.join(web_build, "replay"), os.path.join(served, "replay"))
    server = cdp.Server(served)
    page = None
    try:
        page = cdp.Browser()
        if os.environ.get("DELVARON_WEB_TESTS", "all") == "all":
            replay_tests(build, page, server, served, work)
        shots = os.path.join(web_build, "screens")
        os.makedirs(shots, exist_ok=True)
        # DELVARON_WEB_TESTS=designer: only the puzzle designer's tests.
        only_designer = os.environ.get("DELVARON_WEB_TESTS") == "designer"
        if only_designer:
            try:
                designer.designer_tests(sys.modules[__name__], build, page, server, work, shots)
            except AssertionError as e:
                fail("the designer: %s" % e)
        else:
            try:
                path, menu_rgb, reload_rgb = page_tests(build, page, server, work)
                global BUILD, RELOAD_RGB
                BUILD, RELOAD_RGB = build, reload_rgb
                t = sys.modules[__name__]
                site = os.path.join(web_build, "site")
                for test in (lambda: site_tests.first_visit_tests(t, site),
                             lambda: site_tests.slow_link_tests(t, server),
                             lambda: site_tests.manifest_tests(t, page, server),
                             lambda: site_tests.sound_tests(t, server),
                             lambda: site_tests.keyboard_tests(t, page, server),
                             lambda: site_tests.carry_tests(t, page, server),
                             lambda: site_tests.update_tests(t, page, server, served, path),
                             lambda: storage_tests(page, server, path, solution(build, os.path.join(build, 'content', 'puzzles.dat'), 2), menu_rgb, reload_rgb),
                             lambda: crisp_tests(page, server),
                             lambda: phone_tests(page, server, shots),
                             lambda: pad_and_rest_tests(page, server, path, reload_rgb),
                             lambda: pad_spell_tests(page, server),
                             lambda: offline_tests(page, server, reload_rgb),
                             lambda: designer.designer_tests(t, build, page, server, work, shots)):
                    try:
                        test()
                    except AssertionError as e:
                        fail("the page: %s" % e)
            except AssertionError as e:
                fail("the page: %s" % e)
    finally:
        if page:
            page.close()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    print("browser tests: %s in %.0f s" % ("FAILED" if failures else "passed", time.monotonic() - started))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
