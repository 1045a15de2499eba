"""The puzzle designer's browser tests (run.py runs them after the game page's).

A board painted with mouse clicks and drags gets the par and the count of
shortest solutions that puzzletool proves; every offered puzzle's proof in the
page is the build's; a slow proof is cancelled by an edit; a link round trip,
and bad links refused; Play opens the board in the game, which shows the medal
and keeps the solve in its own store; a set exported from the page is the
file `puzzletool set` builds, and the desktop game (the replay runner) plays
it; its puzzles.txt imports back; after one visit it proves offline.
"""
import base64
import os
import struct
import subprocess
import time

import png

CELL = 28  # designer.js draws each cell this many canvas pixels wide

READ_STORE = """new Promise(done => {
  const open = indexedDB.open('%s');
  open.onerror = () => done('');
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(''); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/progress/puzzles.dat');
    get.onsuccess = () => {
      db.close();
      const r = get.result;
      if (!r) { done(''); return; }
      let s = '';
      for (let i = 0; i < r.contents.length; i++) s += String.fromCharCode(r.contents[i]);
      done(btoa(s));
    };
  };
})"""


def stored(page, db):
    data = page.evaluate(READ_STORE % db, await_promise=True)
    return base64.b64decode(data) if data else None


def record(data, n):
    """Record n (from 1): (width, height, record, score, solved, board line)."""
    at = (n - 1) * 1084
    w, h, rec, score = struct.unpack("<4i", data[at:at + 16])
    cells = struct.unpack("<266i", data[at + 20:at + 1084])
    rows = ["".join("X" if cells[14 * x + y] == 0 else "." for x in range(1, w - 1)) for y in range(1, h - 1)]
    return w, h, rec, score, data[at + 16], "/".join(rows)


def prove_on_desktop(build, board):
    """`puzzletool prove`: (par, solutions as printed)."""
    out = subprocess.run([os.path.join(build, "tools", "puzzletool", "puzzletool"), "prove", board],
                         capture_output=True, text=True, check=True).stdout.splitlines()
    return int(out[0].split()[1]), out[1].split(" ", 2)[2]


def proved(page, board, timeout=30):
    page.wait_for("document.body.dataset.proved === %r" % board, timeout, "the proof of " + board)
    said = page.evaluate("document.getElementById('message').textContent")
    if "could not run" in said:
        raise AssertionError("the designer's worker failed: " + said)
    return page.evaluate("designer.proof()")


def cell_point(page, x, y):
    r = page.evaluate("(() => { const r = document.getElementById('board').getBoundingClientRect();"
                      " return [r.left, r.top, r.width / document.getElementById('board').width]; })()")
    return r[0] + (x + 1.5) * CELL * r[2], r[1] + (y + 1.5) * CELL * r[2]


def mouse(page, kind, point, buttons=1):
    page.call("Input.dispatchMouseEvent", type=kind, x=point[0], y=point[1], button="left",
              buttons=buttons if kind != "mouseReleased" else 0, clickCount=1)


def paint(page, cells):
    """One stroke: pressed on the first cell, dragged over the others, let go."""
    mouse(page, "mousePressed", cell_point(page, *cells[0]))
    for c in cells[1:]:
        mouse(page, "mouseMoved", cell_point(page, *c))
    mouse(page, "mouseReleased", cell_point(page, *cells[-1]))


def set_size(page, w, h):
    page.evaluate("(() => { for (const [id, v] of [['width', %d], ['height', %d]]) {"
                  " const e = document.getElementById(id); e.value = v;"
                  " e.dispatchEvent(new Event('change')); } })()" % (w, h))


def click(page, selector):
    page.evaluate("document.querySelector(%r).click()" % selector)


def paint_board(page, board):
    """From any board: its size, cleared, then each row's runs of black painted by dragging."""
    rows = board.split("/")
    set_size(page, len(rows[0]), len(rows))
    click(page, "#clear")
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):
            if row[x] == "X":
                end = x
                while end + 1 < len(row) and row[end + 1] == "X":
                    end += 1
                paint(page, [(c, y) for c in range(x, end + 1)])
                x = end
            x += 1


def designer_tests(web, build, page, server, work, shots):
    url = server.url + "site/designer.html"
    shipped_path = os.path.join(build, "content", "puzzles.dat")
    with open(shipped_path, "rb") as f:
        shipped = f.read()

    # A known board, painted: the first offered puzzle with more than one
    # shortest solution, par and count as the build proves them.
    known = next(r for r in (record(shipped, n) for n in range(1, 71)) if prove_on_desktop(build, r[5])[1] != "1")
    board = known[5]
    page.call("Log.enable")
    since = len(page.events)
    page.navigate(url)
    proved(page, "XX..X/X..XX/..XXX")
    player_before = stored(page, "/progress")
    paint_board(page, board)
    got = proved(page, board)
    par, solutions = prove_on_desktop(build, board)
    if not got["ok"] or got["par"] != known[2] or got["par"] != par or str(got["solutions"]) != solutions:
        web.fail("designer: the painted board %s proved %s; the build says par %d, puzzletool prove par %d with %s"
                 % (board, got, known[2], par, solutions))
    else:
        print("designer: a painted board proves par %d with %s shortest solutions, as the build and puzzletool prove"
              % (par, solutions))
    with open(os.path.join(shots, "designer-proof.png"), "wb") as f:
        f.write(page.screenshot_png())
    # Undo takes back the last stroke, redo brings it again, its proof at once.
    click(page, "#undo")
    undone = page.evaluate("designer.board()")
    click(page, "#redo")
    if undone == board or page.evaluate("designer.board()") != board or not page.evaluate("designer.proof().ok"):
        web.fail("designer: undo and redo went %s, then %s" % (undone, page.evaluate("designer.board()")))

    # Every offered puzzle: the page's proof is the build's par and puzzletool's count.
    wrong = []
    for n in range(1, 71):
        b = record(shipped, n)
        page.evaluate("location.hash = %r" % ("#b=" + b[5]))
        p = proved(page, b[5])
        par, solutions = prove_on_desktop(build, b[5])
        if not p["ok"] or p["par"] != b[2] or (str(p["solutions"]) if p["counted"] else ">= %d" % p["solutions"]) != solutions:
            wrong.append((n, p, b[2], solutions))
    if wrong:
        web.fail("designer: proofs that are not the build's: %s" % wrong[:3])
    else:
        print("designer: the page proves all 70 offered puzzles with the build's pars and puzzletool's counts")

    # A proof that takes long is cancelled by an edit: the newer board's proof shows.
    slow = ("XXXXXXXXXXXXX.XXX/.........X......./..X.........X..../...........X...../"
            "XXXXXXXXXXXX.XXXX/..............X../XXXXXXX.X.XXXXX.X/.XXX.X.XXXXXXXXXX/.........XX.X....")
    page.evaluate("location.hash = %r" % ("#b=" + slow))
    page.wait_for("document.getElementById('proof').textContent.includes('search nodes so far')", 30,
                  "the slow proof's progress")
    with open(os.path.join(shots, "designer-proving.png"), "wb") as f:
        f.write(page.screenshot_png())
    before = page.evaluate("designer.cancelled()")
    set_size(page, 4, 9)
    edited = page.evaluate("designer.board()")
    p = proved(page, edited, 10)
    time.sleep(1)
    still = page.evaluate("[document.body.dataset.proved, document.getElementById('proof').textContent]")
    if page.evaluate("designer.cancelled()") != before + 1 or still[0] != edited or "so far" in still[1]:
        web.fail("designer: an edit during a proof: cancelled %s, shown %s" % (page.evaluate("designer.cancelled()"), still))
    else:
        print("designer: an edit cancels a proof still running; the edited board's proof shows (%s)"
              % ("par %d" % p["par"] if p["ok"] else p["problem"]))

    # A link round trip: board and title.
    page.evaluate("location.hash = %r" % ("#b=" + board))
    proved(page, board)
    page.evaluate("document.getElementById('title').value = 'Round trip'")
    click(page, "#share")
    link = page.evaluate("document.getElementById('link').value")
    page.navigate("about:blank")
    page.navigate(link)
    proved(page, board)
    if page.evaluate("[designer.board(), document.getElementById('title').value]") != [board, "Round trip"]:
        web.fail("designer: the link %s opened %s" % (link, page.evaluate("[designer.board(), title.value]")))
    else:
        print("designer: a shared link opens the board, its title and its proof")

    # Bad links are refused with a reason, and the page keeps its own board.
    bad = [("#b=XX/X", "rows differ in length"), ("#b=" + "X" * 18, "larger than the game"),
           ("#b=" + "X./" * 13 + "X.", "larger than the game"), ("#b=XQ", "not rows of X and ."),
           ("#b=" + "X." * 400, "longer than any board"), ("#b=X.%E0%A4%A", "not rows of X and .")]
    kept = page.evaluate("designer.board()")  # the board last shown, which a refused link leaves
    for fragment, says in bad:
        page.navigate("about:blank")
        page.navigate(url + fragment)
        page.wait_for("document.body.dataset.proved", 20, "the page after a bad link")
        said = page.evaluate("document.getElementById('message').textContent")
        if "This link is refused" not in said or says not in said or page.evaluate("designer.board()") != kept:
            web.fail("designer: the link %s...: %r" % (fragment[:20], said))
    print("designer: malformed and oversized links are refused, each with its reason")
    said = web.console_problems(page, since)
    if said:
        web.fail("designer: the console while drawing, proving and opening links: %s" % said[:5])
    else:
        print("designer: not one warning or error in the console while drawing, proving and opening links")
    with open(os.path.join(shots, "designer-refused.png"), "wb") as f:
        f.write(page.screenshot_png())

    # Play: a link that plays at once opens the game on the board, as puzzle 1.
    page.navigate("about:blank")
    page.navigate(url + "#b=" + board + "&t=Mine&play")
    page.wait_for("location.pathname.endsWith('index.html') && (Module.frame || 0) >= 12", 60, "the game on the board")
    mine = stored(page, "/progress-play")
    if not mine or record(mine, 1)[5] != board or record(mine, 1)[2] != known[2] or mine[1084:] != shipped[1084:]:
        web.fail("designer: the game's file for the board is not the board with its par and the built-in set after it")
    else:
        mine_file = os.path.join(work, "designer-play.dat")
        with open(mine_file, "wb") as f:
            f.write(mine)
        path = web.solution(build, mine_file, 1)
        script = "release 9\nhold START\nrelease 60\nhold B\nrelease 10\n"
        for m in web.moves(path):
            script += "hold %s 3\nrelease 3\n" % m
        script += "release 1500\nshot solved.png\n"
        _, solved, _ = web.run_desktop(build, script, mine_file, 1, os.path.join(work, "designer-solved"))
        web.press_key(page, "START")
        web.wait_frames(page, 40)
        web.play_selected(page, path)
        web.wait_for_picture(page, png.read_rgb(solved["solved.png"]), 90, "the medal on the designer's board")
        page.wait_for("document.body.dataset.saved", 20, "the solve kept")
        after = stored(page, "/progress-play")
        if record(after, 1)[3:5] != (known[2], 1) or stored(page, "/progress") != player_before:
            web.fail("designer: after the solve the board's store holds %s, the player's progress %s"
                     % (record(after, 1)[:5], "unchanged" if stored(page, "/progress") == player_before else "changed"))
        else:
            print("designer: Play opens the board in the game; a solve at par shows the medal, kept apart from the"
                  " player's progress")
        with open(os.path.join(shots, "designer-played.png"), "wb") as f:
            f.write(page.screenshot_png())

    # A set of one's own: two boards, reordered, exported; the desktop game plays the file.
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    page.call("Browser.setDownloadBehavior", browser=True, behavior="allow", downloadPath=downloads)
    page.navigate("about:blank")
    page.navigate(url)
    page.evaluate("localStorage.removeItem('delvaron designer set')")
    page.navigate("about:blank")
    page.navigate(url)
    second = record(shipped, 2)[5]
    for b, title in ((second, "Second"), (board, "First")):
        page.evaluate("location.hash = %r" % ("#b=" + b + "&t=" + title))
        proved(page, b)
        click(page, "#add")
    click(page, "#set li:nth-child(2) button:nth-of-type(2)")  # "First" up
    want = [("First", board, known[2]), ("Second", second, record(shipped, 2)[2])]
    got = [(p["title"], p["board"], p["par"]) for p in page.evaluate("designer.set()")]
    if got != want:
        web.fail("designer: the set after adding and moving up is %s" % got)
    with open(os.path.join(shots, "designer-set.png"), "wb") as f:
        f.write(page.screenshot_png())
    click(page, "#exporttext")
    click(page, "#exportdat")
    end = time.monotonic() + 30
    while not all(os.path.exists(os.path.join(downloads, n)) for n in ("puzzles.txt", "puzzles.dat")):
        if time.monotonic() > end:
            raise AssertionError("the set's files were not downloaded: %s" % os.listdir(downloads))
        time.sleep(0.2)
    time.sleep(0.5)
    text_file = os.path.join(downloads, "puzzles.txt")
    with open(os.path.join(downloads, "puzzles.dat"), "rb") as f:
        exported = f.read()
    built = os.path.join(work, "set-built.dat")
    tool = os.path.join(build, "tools", "puzzletool", "puzzletool")
    made = subprocess.run([tool, "set", text_file, "-o", built, "--base", shipped_path], capture_output=True, text=True)
    with open(built, "rb") as f:
        by_tool = f.read() if made.returncode == 0 else b""
    if exported != by_tool or [record(exported, n)[5] for n in (1, 2)] != [board, second]:
        web.fail("designer: the exported puzzles.dat is not what puzzletool set builds from its puzzles.txt (%s)"
                 % made.stderr.strip())
    else:
        path = web.solution(build, built, 1)
        script = "release 9\nhold START\nrelease 60\nhold B\nrelease 10\n"
        for m in web.moves(path):
            script += "hold %s 3\nrelease 3\n" % m
        script += "release 1500\n"
        _, _, saved = web.run_desktop(build, script, os.path.join(downloads, "puzzles.dat"), 1,
                                      os.path.join(work, "designer-set"))
        if not saved or record(saved, 1)[3:5] != (known[2], 1) or saved[2 * 1084:] != shipped[2 * 1084:]:
            web.fail("designer: the desktop game on the exported set saved %s" % (record(saved, 1)[:5] if saved else None))
        else:
            print("designer: the exported set is puzzletool set's file; the desktop game plays it and saves the solve")

    # The set in the browser's game: its own store, the exported file.
    click(page, "#playset")
    page.wait_for("location.search === '?store=set' && (Module.frame || 0) >= 12", 60, "the game on the set")
    if stored(page, "/progress-set") != exported or stored(page, "/progress") != player_before:
        web.fail("designer: Play the set did not give the game the exported file in a store of its own")
    else:
        print("designer: Play the set plays the exported file from a store of its own")

    # Its puzzles.txt back: the same set; a text with a wrong par is refused on its line.
    page.evaluate("localStorage.removeItem('delvaron designer set')")
    page.navigate("about:blank")
    page.navigate(url)
    page.wait_for("document.body.dataset.proved", 20, "the designer")
    wrong_text = os.path.join(work, "wrong.txt")
    with open(text_file) as f, open(wrong_text, "w") as out:
        out.write(f.read().replace("par %d" % known[2], "par %d" % (known[2] + 1), 1))
    node = page.call("DOM.querySelector", nodeId=page.call("DOM.getDocument")["root"]["nodeId"], selector="#import")
    for name, expect in ((wrong_text, None), (text_file, want)):
        page.call("DOM.setFileInputFiles", nodeId=node["nodeId"], files=[name])
        page.evaluate("document.getElementById('import').dispatchEvent(new Event('change'))")
        page.wait_for("/refused|every par proven/.test(document.getElementById('message').textContent)", 30,
                      "the import of " + os.path.basename(name))
        said = page.evaluate("document.getElementById('message').textContent")
        got = [(p["title"], p["board"], p["par"]) for p in page.evaluate("designer.set()")]
        if expect is None and ("refused" not in said or "says par" not in said or got):
            web.fail("designer: a puzzles.txt with a wrong par: %r, set %s" % (said, got))
        if expect is not None and got != expect:
            web.fail("designer: puzzles.txt imported as %s (%r)" % (got, said))
        page.evaluate("document.getElementById('message').textContent = ''")
    print("designer: the exported puzzles.txt imports back; one with a wrong par is refused")

    # Offline after one visit: the page, its worker and the solver from the site's cache.
    page.navigate(url + "#b=" + board)
    page.wait_for("navigator.serviceWorker.controller && document.body.dataset.proved", 60,
                  "the designer under the site's service worker")
    # The online visit's last requests (its icon, the worker's files) come in first.
    while True:
        asked = server.requests()
        time.sleep(0.5)
        if server.requests() == asked:
            break
    logged = len(server.log)
    page.call("Network.enable")
    page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    try:
        page.navigate("about:blank")
        page.navigate(url + "#b=" + second)
        p = proved(page, second)
        if not p["ok"] or p["par"] != record(shipped, 2)[2] or server.requests() != asked:
            web.fail("designer: offline it proved %s, asking the server for %s" % (p, [f for f, _ in server.log[logged:]]))
        else:
            print("designer: offline after one visit, the page proves from the site's cache")
    finally:
        page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
