"""Headless Chromium over the DevTools protocol (on a pipe) and a static HTTP
server on 127.0.0.1, for the browser tests. Standard library only."""
import base64
import fcntl
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class Server:
    """Serves `root` on 127.0.0.1, on a free port, until stop(). Every GET is
    logged in `log` as (path, bytes of its body sent)."""

    def __init__(self, root):
        self.counter = [0]
        self.log = []
        handler = functools.partial(_QuietHandler, root, self.counter, self.log)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def requests(self):
        """How many requests the server has answered so far."""
        return self.counter[0]

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})

    def __init__(self, root, counter, log, *args, **kwargs):
        self.counter = counter
        self.log = log
        super().__init__(*args, directory=root, **kwargs)

    def do_GET(self):
        self.counter[0] += 1
        f = self.send_head()
        sent = 0
        if f:
            try:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)
                    sent += len(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass
            finally:
                f.close()
        self.log.append((self.path, sent))

    def log_message(self, *args):
        pass

    # As a static server does: the browser may keep what it got, and asks
    # again (a conditional request) before each use, so a new build is seen.
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit("browser tests: chromium is not installed (make deps)")


def _above_4(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD, 5)
    os.close(fd)
    return moved


class _Page:
    """What a page's session can do, over its call()."""

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: %s" % json.dumps(result["exceptionDetails"])[:500])
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        """Polls a page expression until it is truthy; its value."""
        end = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError("timed out after %g s waiting for %s" % (timeout, what))
            time.sleep(0.05)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def screenshot_png(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])


class Tab(_Page):
    """A second page of the same browser (the same profile and site storage)."""

    def __init__(self, browser, url):
        self.browser = browser
        target = browser.call("Target.createTarget", url=url, browser=True)["targetId"]
        self.target = target
        self.session = browser.call("Target.attachToTarget", targetId=target, flatten=True,
                                    browser=True)["sessionId"]
        self.call("Runtime.enable")

    def call(self, method, **params):
        return self.browser.call(method, session=self.session, **params)

    def close(self):
        self.browser.call("Target.closeTarget", targetId=self.target, browser=True)


class Browser(_Page):
    """One headless Chromium with a fresh profile (and these further flags);
    commands go to its first page."""

    def __init__(self, flags=()):
        self.profile = tempfile.mkdtemp(prefix="delvaron-chromium-")
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        # The shell moves the browser's ends to fds 3 and 4: from above 4, or
        # one (reusing a free 3 or 4) would be overwritten by the other's move;
        # bash, as dash moves no fd above 9.
        to_browser_r, from_browser_w = _above_4(to_browser_r), _above_4(from_browser_w)
        args = [find_chromium(), "--headless=new", "--remote-debugging-pipe",
                "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-default-apps", "--disable-extensions", "--metrics-recording-only",
                "--disable-features=MediaRouter,OptimizationHints,Translate",
                "--mute-audio", "--window-size=1024,768",
                # Two tabs of a test both play: neither is slowed as a tab in the background.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows"]
        args += list(flags) + os.environ.get("DELVARON_CHROMIUM_FLAGS", "").split() + ["about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root inside its sandbox

        # Chromium reads the protocol on fd 3 and writes on fd 4.
        wire = 'exec "$@" 3<&%d 4>&%d' % (to_browser_r, from_browser_w)
        self.proc = subprocess.Popen(["bash", "-c", wire, "bash"] + args, pass_fds=(to_browser_r, from_browser_w),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.out = os.fdopen(to_browser_w, "wb", buffering=0)
        self.inp = os.fdopen(from_browser_r, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets", browser=True)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True,
                                 browser=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = self.inp.read(1 << 20)
            if not chunk:
                raise RuntimeError("chromium closed its DevTools pipe")
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, browser=False, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if (session or self.session) and not browser:
            message["sessionId"] = session or self.session
        self.out.write(json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def close(self):
        try:
            self.call("Browser.close", browser=True)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.out.close()
        self.inp.close()
        shutil.rmtree(self.profile, ignore_errors=True)
