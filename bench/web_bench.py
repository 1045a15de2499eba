"""The browser's figures for `make bench`, in headless Chromium, as "key value"
lines for bench/run.sh: python3 bench/web_bench.py BUILD WEB_BUILD [idle]
(with `idle`, only the CPU at rest, in about a minute)

- the heaviest frame's own work in the game's browser build (the replay
  runner's game without frame waits, each frame timed): the menu over 19 x 14
  previews, editing a 200-node path on a 19 x 14 board, and the colour change
  and row sweep that follow its commit;
- the first frame of the real page after navigation, from a local server;
- the pacing of the real page's frames (300 menu frames);
- the whole transfer of the site, gzip-compressed;
- the CPU the browser spends on the idle menu and the pause dialog, beside a
  static page (see idle_cpu below).
"""
import gzip
import json
import os
import shutil
import statistics
import struct
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web"))
import browser as cdp  # noqa: E402

RECORD = 1084
W, H = 19, 14


def large_puzzles(shipped):
    """Every offered record 19 x 14, solved with a medal: inner rows all one colour,
    alternately, so that a path over all of them sweeps every row it completes."""
    data = bytearray(open(shipped, "rb").read())
    for n in range(70):
        at = n * RECORD
        cells = [0] * (19 * 14)
        for x in range(W):
            for y in range(H):
                ring = x in (0, W - 1) or y in (0, H - 1)
                cells[14 * x + y] = 2 if ring else y % 2
        data[at:at + 20] = struct.pack("<iiiiB3x", W, H, 40, 50, 1)
        data[at + 20:at + RECORD] = struct.pack("<%di" % (19 * 14), *cells)
    return bytes(data)


def script():
    """The script and the frame ranges of each kind (frame 1 is the first loading frame)."""
    lines = ["release 9", "hold START"]
    frame = 11
    lines.append("release 80")
    menu = (frame + 30, frame + 80)
    frame += 80
    lines += ["hold B", "release 2"]
    frame += 3
    cells = []
    for y in range(1, H - 1):
        xs = range(1, W - 1) if y % 2 else range(W - 2, 0, -1)
        cells += [(x, y) for x in xs]
    cells = cells[:200]
    steps = ["RIGHT", "DOWN", "B"]
    cx, cy = cells[0]
    for x, y in cells[1:]:
        steps.append("RIGHT" if x > cx else "LEFT" if x < cx else "DOWN" if y > cy else "UP")
        cx, cy = x, y
    for s in steps:
        lines += ["hold " + s, "release"]
        frame += 2
    editing = (frame - 40, frame)
    lines += ["hold B", "release 600"]
    after = (frame + 1, frame + 600)
    return "\n".join(lines) + "\n", {"menu": menu, "editing": editing, "flip_sweep": after}


def main():
    build, web_build = (os.path.abspath(a) for a in sys.argv[1:3])
    if sys.argv[3:] == ["idle"]:
        server = cdp.Server(web_build)
        page = cdp.Browser()
        try:
            idle_cpu(page, server)
        finally:
            page.close()
            server.stop()
        return
    work = tempfile.mkdtemp(prefix="delvaron-web-bench-")
    served = os.path.join(work, "served")
    os.makedirs(os.path.join(served, "job"))
    os.symlink(os.path.join(web_build, "site"), os.path.join(served, "site"))
    os.symlink(os.path.join(web_build, "replay"), os.path.join(served, "replay"))
    text, kinds = script()
    with open(os.path.join(served, "job", "script.txt"), "w") as f:
        f.write(text)
    with open(os.path.join(served, "job", "puzzles.dat"), "wb") as f:
        f.write(large_puzzles(os.path.join(build, "content", "puzzles.dat")))
    with open(os.path.join(served, "job", "job.json"), "w") as f:
        json.dump({"args": ["/work/script.txt"],
                   "files": {"/work/script.txt": "../job/script.txt", "/game/puzzles.dat": "../job/puzzles.dat"}}, f)
    server = cdp.Server(served)
    page = None
    try:
        page = cdp.Browser()
        # Frame work, five runs: the heaviest frame of each kind, as the median of the runs.
        heaviest = {k: [] for k in kinds}
        mean = {k: [] for k in kinds}
        for _ in range(5):
            page.navigate(server.url + "replay/replay.html?program=delvaron-bench&job=../job/job.json")
            result = page.wait_for("window.replayResult", 300, "the frame bench")
            times = {}
            for line in result["output"]:
                parts = line.split()
                if len(parts) == 3 and parts[0] == "frame":
                    times[int(parts[1])] = float(parts[2])
            for k, (first, last) in kinds.items():
                span = [times[f] for f in range(first, last + 1) if f in times]
                heaviest[k].append(max(span))
                mean[k].append(statistics.mean(span))
        for k in kinds:
            print("web_%s_max_ms %.2f" % (k, statistics.median(heaviest[k])))
            print("web_%s_mean_ms %.2f" % (k, statistics.median(mean[k])))

        # The first frame of the real page, five fresh loads (the cache is off).
        page.call("Network.enable")
        page.call("Network.setCacheDisabled", cacheDisabled=True)
        firsts = []
        for _ in range(5):
            page.navigate(server.url + "site/index.html")
            firsts.append(page.wait_for("Module.firstFrameAt", 30, "the first frame"))
        print("web_first_frame_ms %.0f" % statistics.median(firsts))

        # Pacing: 300 frames of the menu on the page's own clock.
        page.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter", windowsVirtualKeyCode=13)
        page.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter", windowsVirtualKeyCode=13)
        page.wait_for("Module.frame > 40", 30, "the menu")
        page.evaluate("Module.frameTimes = []")
        times = page.wait_for("Module.frameTimes.length > 300 && Module.frameTimes", 60, "300 frames")
        periods = sorted(b - a for a, b in zip(times, times[1:]))
        print("web_pacing_frames %d" % len(periods))
        print("web_pacing_mean_ms %.2f" % statistics.mean(periods))
        print("web_pacing_p99_ms %.2f" % periods[int(len(periods) * 0.99) - 1])
        print("web_pacing_max_ms %.2f" % periods[-1])
        idle_cpu(page, server)
    finally:
        if page:
            page.close()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)

    # What a visitor downloads: every file of the site, gzip-compressed (as a server sends it).
    site = os.path.join(web_build, "site")
    total = raw = 0
    names = sorted(os.path.join(d, n) for d, _, files in os.walk(site) for n in files)
    for name in names:
        with open(name, "rb") as f:
            body = f.read()
        raw += len(body)
        total += len(gzip.compress(body, 9))
    print("web_transfer_gzip_bytes %d" % total)
    print("web_transfer_bytes %d" % raw)


# ---- idle CPU: the browser's processes at rest -------------------------------

def process_tree_cpu(root):
    """CPU seconds (user + system) so far of a process and all its descendants."""
    ticks = os.sysconf("SC_CLK_TCK")
    children = {}
    stats = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        stats[int(pid)] = int(fields[11]) + int(fields[12])
        children.setdefault(int(fields[1]), []).append(int(pid))
    total, todo = 0, [root]
    while todo:
        pid = todo.pop()
        total += stats.get(pid, 0)
        todo += children.get(pid, [])
    return total / ticks


def cpu_percent(page, seconds=10):
    start = process_tree_cpu(page.proc.pid)
    time.sleep(seconds)
    return 100 * (process_tree_cpu(page.proc.pid) - start) / seconds


# Seconds in a scene before its CPU is measured: in its first seconds the browser
# still compiles the scene's code to its optimized tier in the background.
SETTLE = 10


def idle_cpu(page, server):
    """A core's percent the whole browser spends over 10 s: on a static page, on
    the idle menu (only its help line moves) and in the pause dialog (nothing
    moves), each once it has settled."""
    page.call("Network.setCacheDisabled", cacheDisabled=False)
    page.navigate("data:text/html,<p>A static page.</p>")
    time.sleep(2)
    print("web_idle_static_page_cpu_percent %.1f" % cpu_percent(page))
    page.navigate(server.url + "site/index.html")
    page.wait_for("(Module.frame || 0) > 12", 60, "the loading screen")
    for key, code, vk in (("Enter", "Enter", 13),):
        page.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, windowsVirtualKeyCode=vk)
        page.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk)
    page.wait_for("Module.frame > 60", 30, "the menu")
    time.sleep(SETTLE)
    print("web_idle_menu_cpu_percent %.1f" % cpu_percent(page))
    for key, code, vk in ((" ", "Space", 32), ("Enter", "Enter", 13)):
        page.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, windowsVirtualKeyCode=vk)
        time.sleep(0.2)
        page.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk)
        time.sleep(0.5)
    time.sleep(SETTLE)
    print("web_idle_pause_cpu_percent %.1f" % cpu_percent(page))


if __name__ == "__main__":
    main()
