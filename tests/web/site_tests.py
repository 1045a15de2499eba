"""The browser build as a web app, for run.py: what a first visit downloads,
the loading bar and the first frame on a slow link, a new build deployed under
an open tab, the manifest's icons, sound from the first tap, the keyboard on
the page's own controls, and progress carried out and back in by file.

Each test takes `t`, the run module (its helpers and its fail())."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import browser as cdp

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def site_files(site):
    """Every file of the built site, by its path in it, with its size."""
    out = {}
    for base, _, names in os.walk(site):
        for name in names:
            full = os.path.join(base, name)
            out[os.path.relpath(full, site)] = os.path.getsize(full)
    return out


def worker_files(site):
    """The cache a site's worker fills, and how many files it keeps."""
    with open(os.path.join(site, "sw.js")) as f:
        text = f.read()
    return re.search(r"'(delvaron-[0-9a-f]+)@'", text).group(1), len(re.findall(r"\['[^']+', '[0-9a-f]{64}'\]", text))


def cache_filled(page, site):
    """The cache's name once the worker of the site in this folder controls the
    page and its cache holds every file it lists (and the page itself as ./)."""
    name, count = worker_files(site)
    return page.evaluate("""(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      if (!navigator.serviceWorker.controller || !r || !r.active) return false;
      const name = %s + '@' + r.scope;
      if (!(await caches.keys()).includes(name)) return false;
      return (await (await caches.open(name)).keys()).length > %d ? name : false;
    })()""" % (json.dumps(name), count), await_promise=True)


def wait_for_cache(page, site, what):
    end = time.monotonic() + 30
    while True:
        name = cache_filled(page, site)
        if name:
            return name
        if time.monotonic() > end:
            raise AssertionError("%s: the worker did not keep the site within 30 s" % what)
        time.sleep(0.2)


def first_visit_tests(t, site):
    """A fresh profile's first visit: until the worker has kept the whole site,
    the server sends each file of it at most once (requests and bytes within
    the site's own plus 5 %), and the console stays clean. A server of its
    own: no other browser's requests are counted."""
    files = site_files(site)
    server = cdp.Server(os.path.dirname(site))
    fresh = cdp.Browser()
    try:
        fresh.call("Log.enable")
        start = len(server.log)
        fresh.navigate(server.url + "site/index.html")
        fresh.wait_for("(Module.frame || 0) >= 12", 60, "the first visit's frames")
        wait_for_cache(fresh, site, "the first visit")
        time.sleep(1)
        got = [(p, n) for p, n in server.log[start:] if p.startswith("/site/")]
        sent = sum(n for _, n in got)
        twice = sorted({p for p, _ in got if [q for q, _ in got].count(p) > 1})
        said = t.console_problems(fresh, 0)
        if len(got) > len(files) * 1.05 or sent > sum(files.values()) * 1.05 or twice or said:
            t.fail("a first visit: %d requests and %d bytes for a site of %d files and %d bytes; sent twice: %s; "
                   "the console: %s" % (len(got), sent, len(files), sum(files.values()), twice, said[:3]))
        else:
            print("web site: a first visit, the offline copy included: %d requests and %d bytes for a site of "
                  "%d files and %d bytes, no file twice" % (len(got), sent, len(files), sum(files.values())))
    finally:
        fresh.close()
        server.stop()


# Notes, from the page's very start, every change of what the page says and of its bar.
WATCH_BAR = """(() => {
  const log = window.barLog = [];
  let last = '';
  const look = () => {
    const s = document.getElementById('status'), bar = document.getElementById('loading');
    if (!s || !bar) return;
    const now = s.textContent + '|' + (bar.hidden ? 'hidden' : bar.hasAttribute('value') ? bar.value : 'moving');
    if (now !== last) { last = now; log.push([performance.now(), s.textContent, bar.hidden ? null : bar.value]); }
  };
  setInterval(look, 20);
})()"""


def slow_first_visit(server, worker):
    """A fresh profile's first visit at 100 KB/s: (first frame in ms from the
    start of the navigation, the bar's log)."""
    fresh = cdp.Browser()
    try:
        if not worker:
            fresh.call("Page.addScriptToEvaluateOnNewDocument",
                       source="Object.defineProperty(navigator, 'serviceWorker', { value: undefined });")
        fresh.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH_BAR)
        fresh.call("Network.enable")
        fresh.call("Network.emulateNetworkConditions", offline=False, latency=20,
                   downloadThroughput=100 * 1024, uploadThroughput=100 * 1024)
        fresh.navigate(server.url + "site/index.html")
        fresh.wait_for("Module.firstFrameAt", 60, "the first frame at 100 KB/s")
        first = fresh.evaluate("Module.firstFrameAt")
        if worker:
            fresh.wait_for("navigator.serviceWorker.controller !== null", 30, "the worker at 100 KB/s")
        return first, fresh.evaluate("barLog")
    finally:
        fresh.close()


def slow_link_tests(t, server):
    """At 100 KB/s: the first frame with the worker no later than without it
    (within 5 %), and a bar that rises from the first byte to the end of the
    download, then says "Starting…", never sitting at 100 %."""
    with_worker, bar = slow_first_visit(server, True)
    without, _ = slow_first_visit(server, False)
    if with_worker > without * 1.05:
        t.fail("at 100 KB/s the first frame came at %.0f ms with the worker, %.0f ms without" % (with_worker, without))
    else:
        print("web site: at 100 KB/s the first frame at %.0f ms with the worker, %.0f ms without"
              % (with_worker, without))
    shown = [(at, int(m.group(1))) for at, text, _ in bar for m in [re.search(r"(\d+) %", text)] if m]
    starting = [at for at, text, _ in bar if text.startswith("Starting")]
    problems = []
    if not shown:
        problems.append("no percentage shown")
    else:
        values = [v for _, v in shown]
        gaps = [b[0] - a[0] for a, b in zip(shown, shown[1:])]
        if values != sorted(values):
            problems.append("the percentage went down")
        if values[0] > 10 or shown[0][0] > 1500:
            problems.append("the first percentage was %d %% at %.0f ms" % (values[0], shown[0][0]))
        if values[-1] < 95 or 100 in values:
            problems.append("the last percentage was %d %%" % values[-1])
        if len(set(values)) < 50 or max(gaps) > 1000:
            problems.append("%d steps, the longest wait %.0f ms" % (len(set(values)), max(gaps)))
        if not starting or starting[0] < shown[-1][0] or starting[0] - shown[-1][0] > 500:
            problems.append("no \"Starting\" right after the download: %s" % bar[-4:])
        if with_worker - shown[-1][0] > 2000:
            problems.append("the first frame %.0f ms after the download" % (with_worker - shown[-1][0]))
    if problems:
        t.fail("the loading bar at 100 KB/s: " + "; ".join(problems))
    else:
        print("web site: the loading bar at 100 KB/s: %d %% at %.0f ms, %d steps, up to %d %% at %.0f ms, "
              "then \"Starting\", the first frame %.0f ms later"
              % (shown[0][1], shown[0][0], len(set(v for _, v in shown)), shown[-1][1], shown[-1][0],
                 with_worker - shown[-1][0]))


def deploy_build(deploy, marker):
    """A new build of the site in `deploy`: its page.css changed, its worker made anew."""
    with open(os.path.join(deploy, "page.css"), "a") as f:
        f.write("\n:root { --build: '%s'; }\n" % marker)
    with open(os.path.join(deploy, "sw.js")) as f:
        names = re.findall(r"\['([^']+)', '[0-9a-f]{64}'\]", f.read())
    subprocess.run(["cmake", "-DSITE=" + deploy, "-DSOURCE=" + os.path.join(ROOT, "platform", "web"),
                    "-DFILES=" + ";".join(names), "-P", os.path.join(ROOT, "platform", "web", "site_version.cmake")],
                   check=True, capture_output=True)


def update_tests(t, page, server, served, path):
    """A new build deployed under an open tab: the tab finds it, says so, and
    runs the old build until asked; asked in mid-puzzle, it switches once the
    game is back on its menu, reloading once, into the new build's files only;
    the progress stays."""
    site = os.path.realpath(os.path.join(served, "site"))
    deploy = os.path.join(served, "deploy")
    shutil.copytree(site, deploy)
    url = server.url + "deploy/index.html"
    loads = page.call("Page.addScriptToEvaluateOnNewDocument",
                      source="sessionStorage.loads = (+sessionStorage.loads || 0) + 1;")["identifier"]
    try:
        t.to_menu(page, url)
        old_cache = wait_for_cache(page, deploy, "the deployed site")
        kept = t.stored(page)
        deploy_build(deploy, "B")
        page.evaluate("window.sameDocument = true; Module.lookForUpdate()")
        page.wait_for("!document.getElementById('update').hidden && !document.getElementById('switch').hidden",
                      30, "the page saying a new version is ready")
        still_old = page.evaluate("getComputedStyle(document.documentElement).getPropertyValue('--build')") == ""
        loaded = int(page.evaluate("sessionStorage.loads"))
        t.press_key(page, "B")  # into the selected puzzle
        t.wait_frames(page, 10)
        page.evaluate("document.getElementById('switch').click()")
        time.sleep(2)
        waited = page.evaluate("window.sameDocument === true")
        t.press_key(page, "START")  # pause, QUIT TO MENU
        t.wait_frames(page, 10)
        t.press_key(page, "DOWN")
        t.press_key(page, "B")
        page.wait_for("!window.sameDocument && (Module.frame || 0) >= 12", 30, "the new build after the switch")
        time.sleep(2)
        now = page.evaluate("""(async () => [getComputedStyle(document.documentElement).getPropertyValue('--build'),
          +sessionStorage.loads, await caches.keys()])()""", await_promise=True)
        new_cache = wait_for_cache(page, deploy, "the new build")
        problems = []
        if not still_old:
            problems.append("the new build's page.css was in use before the switch")
        if not waited:
            problems.append("it switched in mid-puzzle")
        if now[0].strip() != "'B'":
            problems.append("after the switch the page.css in use is not the new build's (%r)" % now[0])
        if now[1] != loaded + 1:
            problems.append("%d reloads" % (now[1] - loaded))
        if not new_cache or new_cache == old_cache or old_cache in now[2]:
            problems.append("the caches are %s (old %s, new %s)" % (now[2], old_cache, new_cache))
        if t.stored(page) != kept:
            problems.append("the stored progress changed")
        if problems:
            t.fail("a build deployed under an open tab: " + "; ".join(problems))
        else:
            print("web site: a build deployed under an open tab is offered, switched to on the menu after a "
                  "puzzle (one reload, only its own cache left), the progress kept")
    finally:
        page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=loads)
        page.navigate("about:blank")


ICONS = """(async () => {
  const manifest = await (await fetch('manifest.webmanifest')).json();
  const icons = [];
  for (const icon of manifest.icons) {
    const img = new Image();
    img.src = icon.src;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.naturalWidth; c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    // The colour of a corner, and how many pixels lie outside the middle 40 % radius
    // that are not that colour (a maskable icon's crop may take them).
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const corner = [d[0], d[1], d[2], d[3]];
    let outside = 0;
    const r = 0.4 * c.width, m = c.width / 2;
    for (let y = 0; y < c.height; y++)
      for (let x = 0; x < c.width; x++) {
        if ((x + 0.5 - m) ** 2 + (y + 0.5 - m) ** 2 <= r * r) continue;
        const i = (y * c.width + x) * 4;
        if (d[i] !== corner[0] || d[i + 1] !== corner[1] || d[i + 2] !== corner[2] || d[i + 3] !== corner[3]) outside++;
      }
    icons.push({ sizes: icon.sizes, purpose: icon.purpose || 'any', width: img.naturalWidth,
                 height: img.naturalHeight, corner, outside });
  }
  return { id: manifest.id, background: manifest.background_color, icons };
})()"""


def manifest_tests(t, page, server):
    """The manifest has an id; icons at 192 and 512 for any use; a maskable icon,
    opaque, whose crop zone holds nothing but the splash's colour; every icon
    the size it says."""
    page.navigate(server.url + "site/index.html")
    page.wait_for("document.readyState === 'complete'", 30, "the page")
    m = page.evaluate(ICONS, await_promise=True)
    problems = []
    if not m["id"]:
        problems.append("no id")
    for icon in m["icons"]:
        if icon["sizes"] != "%dx%d" % (icon["width"], icon["height"]):
            problems.append("an icon said %s is %d x %d" % (icon["sizes"], icon["width"], icon["height"]))
    anys = {i["sizes"] for i in m["icons"] if "any" in i["purpose"].split()}
    if not {"192x192", "512x512"} <= anys:
        problems.append("icons for any use: %s" % sorted(anys))
    maskable = [i for i in m["icons"] if "maskable" in i["purpose"].split()]
    background = [int(m["background"][i:i + 2], 16) for i in (1, 3, 5)] + [255]
    if not maskable:
        problems.append("no maskable icon")
    for i in maskable:
        if i["corner"] != background or i["outside"] or i["width"] < 512:
            problems.append("the maskable icon (%s): corner %s where the splash is %s, %d pixels of the board "
                            "outside its safe zone" % (i["sizes"], i["corner"], m["background"], i["outside"]))
    if problems:
        t.fail("the manifest: " + "; ".join(problems))
    else:
        print("web site: the manifest has an id, icons at %s, a maskable %s on the splash's colour with the "
              "board inside its safe zone" % (", ".join(sorted(anys)), maskable[0]["sizes"]))


# The page's audio context, kept where the test can see it.
KEEP_CONTEXT = """(() => {
  const Real = window.AudioContext;
  window.AudioContext = function (options) { const c = new Real(options); window.audio = c; return c; };
  window.AudioContext.prototype = Real.prototype;
})()"""


def sound_tests(t, server):
    """On a phone and on a desktop, under both autoplay policies: a tap on the
    pad, or a click on the picture, starts the sound on its release, never on
    its press, and the console stays clean through the menu and its sounds."""
    for device in ("phone", "desktop"):
        for policy in ("document-user-activation-required", "no-user-gesture-required"):
            fresh = cdp.Browser(["--autoplay-policy=" + policy])
            try:
                fresh.call("Log.enable")
                if device == "phone":
                    fresh.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3,
                               mobile=True)
                    fresh.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
                fresh.call("Page.addScriptToEvaluateOnNewDocument", source=KEEP_CONTEXT)
                fresh.navigate(server.url + "site/index.html")
                fresh.wait_for("(Module.frame || 0) >= 12 && !!window.audio", 60, "the page's sound")
                if device == "phone":
                    x, y = t.pad_centre(fresh, "START")
                    fresh.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
                    t.wait_frames(fresh, 3)
                    pressed = fresh.evaluate("audio.state")
                    fresh.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
                else:
                    x, y = fresh.evaluate("(() => { const r = document.getElementById('canvas')"
                                          ".getBoundingClientRect();"
                                          " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                    mouse = {"x": x, "y": y, "button": "left", "clickCount": 1}
                    fresh.call("Input.dispatchMouseEvent", type="mousePressed", **mouse)
                    t.wait_frames(fresh, 3)
                    pressed = fresh.evaluate("audio.state")
                    fresh.call("Input.dispatchMouseEvent", type="mouseReleased", **mouse)
                    t.press_key(fresh, "START")
                fresh.wait_for("audio.state === 'running'", 5, "the sound after the release")
                t.wait_frames(fresh, 40)  # the menu, with its sounds
                t.press_key(fresh, "RIGHT")
                t.wait_frames(fresh, 10)
                said = t.console_problems(fresh, 0)
                if said or (policy != "no-user-gesture-required" and pressed == "running"):
                    t.fail("sound on a %s (%s): with the press held the audio was %s; the console: %s"
                           % (device, policy, pressed, said[:3]))
                else:
                    print("web site: sound on a %s (%s): %s while pressed, running from the release, "
                          "the console clean" % (device, policy, pressed))
            finally:
                fresh.close()


def keyboard_tests(t, page, server):
    """Tab reaches the page's controls from the picture; Space on "Full screen"
    presses it and not the game's B; in full screen the way back is shown and
    works from the keyboard; the game then takes its keys again."""
    page.call("Emulation.setTouchEmulationEnabled", enabled=False)
    t.to_menu(page, server.url + "site/index.html")
    before = t.above_marquee(t.canvas_rgb(page))
    tab = {"key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9, "nativeVirtualKeyCode": 9}
    space = {"key": " ", "code": "Space", "windowsVirtualKeyCode": 32, "nativeVirtualKeyCode": 32}

    def key(k):
        page.call("Input.dispatchKeyEvent", type="keyDown", **k)
        if k is space:
            page.call("Input.dispatchKeyEvent", type="char", text=" ")
        page.call("Input.dispatchKeyEvent", type="keyUp", **k)
        t.wait_frames(page, 3)
    page.evaluate("document.getElementById('canvas').focus()")
    reached = []
    for _ in range(8):
        key(tab)
        reached.append(page.evaluate("document.activeElement.id || document.activeElement.tagName"))
        if reached[-1] == "fullscreen":
            break
    key(space)
    try:
        page.wait_for("!!document.fullscreenElement", 5, "full screen from the keyboard")
    except AssertionError:
        raise AssertionError("Tab reached %s, and Space there did not bring full screen" % reached)
    t.wait_frames(page, 10)
    back = page.evaluate("""(() => { const b = document.getElementById('fullscreen'), r = b.getBoundingClientRect();
      return [b.textContent, r.width > 0 && r.bottom <= innerHeight && r.right <= innerWidth,
              document.activeElement === b]; })()""")
    game_untouched = t.above_marquee(t.canvas_rgb(page)) == before
    page.evaluate("document.getElementById('fullscreen').focus()")
    key(space)
    page.wait_for("!document.fullscreenElement", 5, "out of full screen from the keyboard")
    page.evaluate("document.getElementById('canvas').focus()")
    answers = t.answers_keys(page)
    shown_back = back[1] and back[0] == "Leave full screen"
    if not reached or reached[-1] != "fullscreen" or not shown_back or not game_untouched or not answers:
        t.fail("the keyboard: Tab reached %s; in full screen the button was %s; the game %s Space; "
               "it answers keys after: %s" % (reached, back, "kept out of" if game_untouched else "took", answers))
    else:
        print("web site: Tab reaches \"Full screen\" (%s), Space presses it and not the game's B, "
              "\"Leave full screen\" is shown and works from the keyboard" % " > ".join(reached))


def choose_file(page, path):
    """The file chooser of "Load progress from a file" given this file."""
    root = page.call("DOM.getDocument")["root"]["nodeId"]
    node = page.call("DOM.querySelector", nodeId=root, selector="#chooser")["nodeId"]
    page.call("DOM.setFileInputFiles", files=[path], nodeId=node)


def carry_tests(t, page, server):
    """"Save progress to a file" gives this game's puzzles.dat, which puzzletool
    check passes; on a fresh profile a bad file is refused with a message and
    nothing changed, the saved one loaded gives the same solves, and the load
    can be undone once."""
    url = server.url + "site/index.html"
    t.to_menu(page, url)
    kept = t.stored(page)
    downloads = tempfile.mkdtemp(prefix="delvaron-downloads-")
    fresh = cdp.Browser()
    try:
        page.call("Browser.setDownloadBehavior", browser=True, behavior="allow", downloadPath=downloads)
        page.evaluate("document.getElementById('savefile').click()")
        saved = os.path.join(downloads, "puzzles.dat")
        end = time.monotonic() + 10
        while not os.path.exists(saved) or os.path.getsize(saved) != 216800:
            if time.monotonic() > end:
                raise AssertionError("\"Save progress to a file\" gave no puzzles.dat")
            time.sleep(0.1)
        with open(saved, "rb") as f:
            exported = f.read()
        check = subprocess.run([os.path.join(t.BUILD, "tools", "puzzletool", "puzzletool"), "check", saved],
                               capture_output=True, text=True)
        problems = []
        if exported != kept:
            problems.append("the file saved is not what the browser stores")
        if check.returncode != 0:
            problems.append("puzzletool check says: " + check.stdout + check.stderr)

        fresh.call("DOM.enable")
        t.to_menu(fresh, url)
        bad = os.path.join(downloads, "not-progress.dat")
        with open(bad, "wb") as f:
            f.write(exported[:1000])
        choose_file(fresh, bad)
        fresh.wait_for("document.getElementById('notice').textContent.includes('was not loaded')", 10,
                       "the refusal of a bad file")
        said = t.notice(fresh)
        if t.stored(fresh) is not None or "Nothing was changed" not in said or not t.answers_keys(fresh):
            problems.append("a bad file: the page said %r, and the store holds %s"
                            % (said, "something" if t.stored(fresh) else "nothing"))
        fresh.evaluate("window.sameDocument = true")
        choose_file(fresh, saved)
        fresh.wait_for("!window.sameDocument && (Module.frame || 0) >= 12"
                       " && document.getElementById('notice').textContent"
                       ".includes('Progress loaded')", 30, "the game started again after the load")
        if t.stored(fresh) != exported:
            problems.append("after the load the fresh profile stores %s solved, not the file's %s"
                            % (t.solved_flags(t.stored(fresh)), t.solved_flags(exported)))
        t.press_key(fresh, "START")
        t.wait_for_picture(fresh, t.RELOAD_RGB, 20, "the fresh profile's menu after the load")
        if fresh.evaluate("document.getElementById('undo').hidden"):
            problems.append("no undo after a load")
        fresh.evaluate("window.sameDocument = true; document.getElementById('undo').click()")
        fresh.wait_for("!window.sameDocument && (Module.frame || 0) >= 12"
                       " && document.getElementById('notice').textContent"
                       ".includes('undone')", 30, "the game started again after the undo")
        if t.stored(fresh) is not None:
            problems.append("the undo did not put back what was stored before the load (nothing)")
        if not fresh.evaluate("document.getElementById('undo').hidden"):
            problems.append("a second undo is offered")
        if problems:
            t.fail("progress by file: " + "; ".join(problems))
        else:
            print("web site: progress saved to a file (puzzletool check passes it); on a fresh profile a bad file "
                  "refused with nothing changed, the file loaded giving the same solves and menu, the load undone once")
    finally:
        fresh.close()
        page.call("Browser.setDownloadBehavior", browser=True, behavior="default")
        shutil.rmtree(downloads, ignore_errors=True)
