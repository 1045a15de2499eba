"""The browser tests, run by `make test-web`: python3 tests/web/run.py BUILD WEB_BUILD

1. Frame for frame: the browser's build of the replay runner plays the scripts
   of the desktop's end-to-end tests (with a screenshot after every command)
   and of `make screenshots`; every screenshot, and the puzzle file left
   behind, must be the desktop runner's exactly.
2. The real page, with real key and touch events: leave the loading screen,
   solve puzzle 1 by its proven path, see the medal; reload, see it still
   there with puzzle 2 selected; leave with X and start again; and a browser
   whose IndexedDB fails still plays and says that progress is not kept.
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
import png  # noqa: E402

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
    page.wait_for("(Module.frame || 0) >= %d || !document.getElementById('again').hidden" % (start + n),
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

    # A browser whose IndexedDB fails: the game plays, the page says so once.
    page.call("Page.addScriptToEvaluateOnNewDocument", source=(
        "IDBFactory.prototype.open = function () { throw new DOMException('no storage here', 'SecurityError'); };"))
    page.navigate(server.url + "site/index.html")
    page.wait_for("(Module.frame || 0) >= 12", 60, "the loading screen without IndexedDB")
    status = page.evaluate("document.getElementById('status').textContent")
    if "Progress is not kept" not in status:
        fail("without IndexedDB the page says: %r" % status)
    press_key(page, "START")
    wait_for_picture(page, menu_rgb, 20, "the first menu without IndexedDB")
    print("web page: without IndexedDB the game plays and the page says progress is not kept")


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
        replay_tests(build, page, server, served, work)
        try:
            page_tests(build, page, server, work)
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
