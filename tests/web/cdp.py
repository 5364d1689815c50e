"""A small client of the browser's DevTools protocol over --remote-debugging-pipe: starts
headless Chromium, opens pages, runs script in them and sends real keyboard events. It needs
nothing beyond the standard library."""
import json
import os
import shutil
import subprocess
import tempfile
import time

CHROMIUM = os.environ.get("REDIZ_CHROMIUM", "/usr/lib/chromium/chromium")


class Browser:
    def __init__(self, width=1100, height=900, profile=None, languages="ja"):
        """profile: a folder for the browser's profile (its storage) that outlives this
        browser; without one a fresh profile is made and removed at close. languages: the
        browser's languages (navigator.languages), Japanese unless a test says otherwise,
        since the page follows them."""
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="rediz-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        args = [CHROMIUM, "--headless=new", "--remote-debugging-pipe", "--disable-gpu",
                "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                "--autoplay-policy=no-user-gesture-required", "--accept-lang=" + languages, "about:blank"]
        if os.getuid() == 0:
            args.insert(1, "--no-sandbox")  # the sandbox refuses to run as root
        # The pipe ends the browser uses must be its descriptors 3 and 4.
        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, preexec_fn=child_fds, pass_fds=(3, 4))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, timeout):
        deadline = time.time() + timeout
        while b"\0" not in self._buffer:
            if time.time() > deadline:
                raise TimeoutError("no answer from the browser")
            import select
            ready, _, _ = select.select([self._from_browser], [], [], 0.5)
            if ready:
                chunk = os.read(self._from_browser, 1 << 20)
                if not chunk:
                    raise EOFError("the browser closed its pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=True, timeout=60):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message(timeout)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def open(self, url, virtual_time=False):
        """Opens url in a new tab. With virtual_time the page's clock runs only while it works
        and jumps over its waits, so that timed pauses cost no real time."""
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True},
                             session=False)
        self.session = attached["sessionId"]
        self.target = target["targetId"]
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.send("Performance.enable")
        if virtual_time:
            # The virtual clock waits for the page's fetches, which it cannot follow into the
            # site's service worker: such a tab loads from the network.
            self.send("Network.enable")
            self.send("Network.setBypassServiceWorker", {"bypass": True})
            self.send("Emulation.setVirtualTimePolicy", {"policy": "pauseIfNetworkFetchesPending"})
        self.navigate(url)

    def navigate(self, url, timeout=60):
        """Loads url in the open tab and returns once the new document has loaded, so that
        nothing evaluated afterwards reaches the old one."""
        seen = len(self.events)
        self.send("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired", seen, timeout)

    def wait_event(self, method, seen=0, timeout=60):
        deadline = time.time() + timeout
        while True:
            for e in self.events[seen:]:
                if e.get("method") == method:
                    return e
            seen = len(self.events)
            self.events.append(self._read_message(max(0.1, deadline - time.time())))

    def metrics(self):
        """The page's performance counters by name (ScriptDuration, TaskDuration in seconds)."""
        return {m["name"]: m["value"] for m in self.send("Performance.getMetrics")["metrics"]}

    def evaluate(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise RuntimeError("script failed: %s" % json.dumps(result["exceptionDetails"])[:500])
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30):
        """Waits until expression (or the promise it gives) is true."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if self.evaluate(expression, await_promise=True):
                    return True
            except RuntimeError:
                pass
            time.sleep(0.05)
        return False

    def console(self):
        lines = []
        for e in self.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
            elif e.get("method") == "Runtime.exceptionThrown":
                lines.append("exception: " + json.dumps(e["params"]["exceptionDetails"])[:400])
        return lines

    # Keys as the keyboard gives them: key down (with its text) and key up.
    NAMED = {
        "enter": ("Enter", "Enter", 13, "\r"), "esc": ("Escape", "Escape", 27, ""),
        "up": ("ArrowUp", "ArrowUp", 38, ""), "down": ("ArrowDown", "ArrowDown", 40, ""),
        "left": ("ArrowLeft", "ArrowLeft", 37, ""), "right": ("ArrowRight", "ArrowRight", 39, ""),
        "pgup": ("PageUp", "PageUp", 33, ""), "pgdn": ("PageDown", "PageDown", 34, ""),
        "home": ("Home", "Home", 36, ""), "end": ("End", "End", 35, ""),
        "backspace": ("Backspace", "Backspace", 8, ""), "f1": ("F1", "F1", 112, ""), "f2": ("F2", "F2", 113, ""),
        "space": (" ", "Space", 32, " "), "tab": ("Tab", "Tab", 9, ""),
    }

    def key(self, name):
        key, code, vk, text = self.NAMED[name]
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk}
        if text:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": vk})

    def type_char(self, ch):
        if ch.isdigit():
            code, vk = "Digit" + ch, ord(ch)
        elif ch.isascii() and ch.isalpha():
            code, vk = "Key" + ch.upper(), ord(ch.upper())
        else:
            code, vk = "", 0
        self.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": ch, "code": code,
                                             "windowsVirtualKeyCode": vk, "text": ch})
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch, "code": code, "windowsVirtualKeyCode": vk})

    def compose(self, text):
        """Text typed through an input method: a composition shown, then committed."""
        self.send("Input.imeSetComposition", {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.send("Input.insertText", {"text": text})

    def keys(self, script):
        """Keys in the hosts' key-script notation: characters, and <name> for named keys."""
        i = 0
        while i < len(script):
            if script[i] == "<":
                j = script.index(">", i)
                self.key(script[i + 1:j])
                i = j + 1
            else:
                self.type_char(script[i])
                i += 1
