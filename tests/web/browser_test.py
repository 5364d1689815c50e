#!/usr/bin/env python3
"""The browser build against the native programs: the page, in headless Chromium driven over
the DevTools protocol with real keyboard events, must show what the native headless host shows
for the same seed and keys, draw exactly its plane on the canvas, keep its saved game and its
edited scenario in the browser's storage, sleep at a prompt, and refuse a broken upload without
touching anything.

    browser_test.py SITE_DIR NATIVE_BUILD_DIR

The site is served from this machine (127.0.0.1, a free port). Ends with "N passed, N failed"
and exits non-zero on any failure.
"""
import base64
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import join_cases  # noqa: E402
import page_cases  # noqa: E402
import site_server  # noqa: E402
import touch_cases  # noqa: E402

SEED = 7
# Fast messages, conservative enemies, a new game, country 1, confirmed: the first turn menu.
NEW_GAME = "1121<enter>1"
# Then the system menu's save, confirmed, and rest: the game is written as February begins.
SAVE = "721" + "8"
SAVE_SIZE = 9940

passed = 0
failed = 0


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print("ok - " + name)
    else:
        failed += 1
        print("FAIL - " + name + (": " + detail if detail else ""))
    sys.stdout.flush()
    return ok


def first_difference(a, b):
    la, lb = a.split("\n"), b.split("\n")
    for i in range(max(len(la), len(lb))):
        x = la[i] if i < len(la) else "<none>"
        y = lb[i] if i < len(lb) else "<none>"
        if x != y:
            return "row %d: page %r, native %r" % (i, x, y)
    return ""


# --- the native programs on the headless host ---------------------------------------------

class Native:
    def __init__(self, build):
        self.build = build
        self.data = os.path.join(build, "data")

    def run(self, program, keys, seed=SEED, files=None, options=(), lang=None):
        """Runs program with keys in a fresh game folder holding the shipped files (and files,
        name -> bytes); lang "en": the English edition on the English folder's files. Returns
        (screen, plane, folder: name -> bytes)."""
        folder = tempfile.mkdtemp(prefix="rediz-native-")
        try:
            for name in ("REDIZ.INI", "rediz.cg2", "rediz.map"):
                shutil.copy(os.path.join(self.data, lang or "", name), folder)
            for name, data in (files or {}).items():
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data)
            with open(os.path.join(folder, "keys"), "w", encoding="utf-8") as f:
                f.write(keys)
            args = [os.path.join(self.build, program), "--host=headless", "--keys=keys", "--dump=dump",
                    "--plane=plane", "--beeps=beeps"]
            if seed is not None:
                args.insert(2, "--seed=%d" % seed)
            args[2:2] = list(options)
            if lang:
                args.insert(2, "--lang=" + lang)
            subprocess.run(args, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)
            with open(os.path.join(folder, "dump"), encoding="utf-8") as f:
                screen = f.read()
            with open(os.path.join(folder, "plane")) as f:
                plane = f.read()
            beeps = os.path.join(folder, "beeps")
            with open(beeps) if os.path.exists(beeps) else open(os.devnull) as f:
                self.beeps = f.read()  # the speaker's signals of the last run, "beep DIVISOR TICKS" lines
            out = {}
            for name in os.listdir(folder):
                if name not in ("keys", "dump", "plane", "beeps"):
                    with open(os.path.join(folder, name), "rb") as f:
                        out[name] = f.read()
            return screen, plane, out
        finally:
            shutil.rmtree(folder, ignore_errors=True)


# --- the page --------------------------------------------------------------------------------

# Resolves once the program sleeps until a key (or has ended); it looks every few (virtual)
# milliseconds, so that the program's timed pauses pass meanwhile.
SETTLED = """new Promise((resolve) => {
  const look = () => (window.rediz && (rediz.waiting() || rediz.ended())) ? resolve(true) : setTimeout(look, 2);
  look();
})"""

# Resolves once the screen shows the text, or the program waits for a key without it.
SHOWS = """new Promise((resolve) => {
  const look = () => {
    if (rediz.screen().includes(%s)) resolve(true);
    else if (rediz.waiting() || rediz.ended()) resolve(false);
    else setTimeout(look, 1);
  };
  look();
})"""

# The canvas as one character a pixel: 1 ink, 0 paper (either in plain or a side's colours),
# ? anything else.
CANVAS = """(() => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const ink = new Set([0xE6E6DC, 0xFF9080, 0x90B8FF]), paper = new Set([0x000000, 0x4A0C08, 0x0A1450]);
  const out = new Uint8Array(c.width * c.height);
  for (let i = 0; i < out.length; ++i) {
    const rgb = d[4 * i] << 16 | d[4 * i + 1] << 8 | d[4 * i + 2];
    out[i] = d[4 * i + 3] !== 255 ? 63 : ink.has(rgb) ? 49 : paper.has(rgb) ? 48 : 63;
  }
  let s = '';
  for (let i = 0; i < out.length; i += 8192) s += String.fromCharCode.apply(null, out.subarray(i, i + 8192));
  return [c.width, c.height, s];
})()"""


class Page:
    def __init__(self, browser):
        self.b = browser

    def open(self, url, virtual_time=True):
        self.b.open(url, virtual_time=virtual_time)
        self.ready()

    def load(self, url):
        self.b.navigate(url)
        self.ready()

    def ready(self):
        if not self.b.wait_for("!!window.rediz", timeout=60):
            raise RuntimeError("the page did not start: %s" % self.b.console()[-5:])
        self.settle()

    def settle(self):
        self.b.evaluate(SETTLED, await_promise=True)

    def shows(self, text):
        return self.b.evaluate(SHOWS % cdp.json.dumps(text), await_promise=True)

    def type(self, script, settle_last=True):
        """Types the keys of a key script one at a time, each when the program waits for a key,
        as the headless host hands them over. Characters outside ASCII come through the input
        method."""
        tokens = []
        i = 0
        while i < len(script):
            if script[i] == "<":
                j = script.index(">", i)
                tokens.append(script[i:j + 1])
                i = j + 1
            elif not script[i].isascii():
                j = i
                while j < len(script) and not script[j].isascii():
                    j += 1
                tokens.append(script[i:j])
                i = j
            else:
                tokens.append(script[i])
                i += 1
        for n, t in enumerate(tokens):
            self.settle()
            if t.startswith("<"):
                self.b.key(t[1:-1])
            elif not t.isascii():
                self.b.compose(t)
            else:
                self.b.type_char(t)
        if settle_last:
            self.settle()

    def screen(self):
        return self.b.evaluate("rediz.screen()")

    def plane(self):
        return self.b.evaluate("rediz.plane()")

    def files(self):
        return self.b.evaluate("rediz.files()")

    def read(self, name):
        """The file's bytes, b"" when the folder has none."""
        data = self.b.evaluate("(() => { try { return rediz.readFile(%s); } catch (e) { return []; } })()"
                               % cdp.json.dumps(name))
        return bytes(data)


def same_screen(name, page, native_screen):
    shown = page.screen()
    return check(name, shown == native_screen, first_difference(shown, native_screen))


def plane_bits(pbm):
    parts = pbm.split(None, 3)
    assert parts[0] == "P1" and parts[1] == "640" and parts[2] == "200", "not a 640 x 200 PBM"
    bits = "".join(parts[3].split())
    return [bits[y * 640:(y + 1) * 640] for y in range(200)]


def cell_is_blank(screen_text):
    """For each text row 0-24, which of its 80 cells hold no character (a space or nothing)."""
    rows = screen_text.split("\n")
    blank = []
    for r in range(25):
        cells = []
        for ch in rows[r] if r < len(rows) else "":
            wide = not (ord(ch) < 0x80 or 0xFF61 <= ord(ch) <= 0xFF9F or ch in "\u00a5\u203e")
            cells += [ch == " "] * (2 if wide else 1)
        blank.append((cells + [True] * 80)[:80])
    return blank


def invert(bits):
    return bits.translate(str.maketrans("01", "10"))


def or_bits(a, b):
    return "".join("1" if x == "1" or y == "1" else "0" for x, y in zip(a, b))


def canvas_faults(width, height, pixels, plane, screen_text, cursor=True):
    """Where the canvas differs from the plane. The frame is the plane at scale 2: a plane
    pixel is 2 frame pixels wide and 4 tall, the text's 16-row glyphs standing in for the 8-row
    text of the plane, so in a cell with a character the two 16-row rows of a plane row,
    taken together, light exactly the plane row's pixels; in a blank cell both are the plane
    row. The cursor's cell is the same, inverted (there is none without cursor)."""
    if (width, height) != (1280, 800):
        return ["the canvas is %d x %d, not 1280 x 800" % (width, height)]
    faults = []
    if "?" in pixels:
        i = pixels.index("?")
        faults.append("pixel (%d,%d) is neither ink nor paper" % (i % width, i // width))
    half = []  # the frame at half size, 640 x 400, once each 2 x 2 block is one colour
    for y in range(0, height, 2):
        a, b = pixels[y * width:(y + 1) * width], pixels[(y + 1) * width:(y + 2) * width]
        if a != b or a[0::2] != a[1::2]:
            faults.append("frame rows %d-%d are not 2 x 2 blocks" % (y, y + 1))
            if len(faults) > 5:
                return faults
        half.append(a[0::2])
    blank = cell_is_blank(screen_text)
    inverted_cells = []
    for row in range(25):
        for col in range(80):
            x0, x1 = col * 8, col * 8 + 8
            plain = inverse = True
            for y in range(8):
                p = plane[row * 8 + y][x0:x1]
                top, bottom = half[(row * 8 + y) * 2][x0:x1], half[(row * 8 + y) * 2 + 1][x0:x1]
                if blank[row][col]:
                    plain = plain and top == p and bottom == p
                    inverse = inverse and invert(top) == p and invert(bottom) == p
                else:
                    plain = plain and or_bits(top, bottom) == p
                    inverse = inverse and or_bits(invert(top), invert(bottom)) == p
            if inverse and not plain:
                inverted_cells.append((col, row))
            elif not plain:
                faults.append("cell (%d,%d) differs from the plane" % (col, row))
    if len(inverted_cells) > (1 if cursor else 0):
        faults.append("%d cells inverted, only the cursor may be: %s" % (len(inverted_cells), inverted_cells[:4]))
    return faults


def canvas_is_plane(name, page, cursor=True):
    width, height, pixels = page.b.evaluate(CANVAS)
    faults = canvas_faults(width, height, pixels, plane_bits(page.plane()), page.screen(), cursor)
    return check(name, not faults, "; ".join(faults[:4]))


# --- the cases -------------------------------------------------------------------------------

def game_cases(site, native, shot_path):
    browser = cdp.Browser()
    try:
        page = Page(browser)
        url = site.url("index.html?seed=%d" % SEED)
        page.open(url)
        # The title, the map of the country choice (a country marked on it) and the first
        # turn menu (the cursor standing at its prompt).
        typed = ""
        for where, keys in (("the title", ""), ("the country choice's map", "1121<enter>"), ("the turn menu", "1")):
            page.type(keys)
            typed += keys
            screen, plane, _ = native.run("rediz", typed)
            same_screen("%s as the native host's" % where, page, screen)
            check("%s: the plane as the native host's" % where, page.plane() == plane)
            canvas_is_plane("%s: the canvas is the plane, pixel for pixel" % where, page)
            if shot_path and "map" in where:
                shot = browser.send("Page.captureScreenshot", {"format": "png"})["data"]
                with open(shot_path, "wb") as f:
                    f.write(base64.b64decode(shot))
        assert typed == NEW_GAME

        # The save: written as the next month begins, and in the browser's storage by the time
        # the game says so; the page is reloaded at once, at that message.
        _, _, saved_folder = native.run("rediz", NEW_GAME + SAVE)
        native_save = saved_folder.get("rediz.sav", b"")
        check("the native game saves (%d bytes)" % SAVE_SIZE, len(native_save) == SAVE_SIZE)
        page.type(SAVE, settle_last=False)
        check("the page says the game is saved", page.shows("セーブしました"))
        page.load(url)
        files = page.files()
        check("rediz.sav kept across the reload", files.get("rediz.sav") == SAVE_SIZE, repr(files))
        saved = page.read("rediz.sav") if "rediz.sav" in files else b""
        check("rediz.sav equals the native one", saved == native_save,
              "%d bytes, first difference at %s" % (len(saved), next((i for i, (x, y) in enumerate(zip(saved, native_save)) if x != y), "the end")))
        check("no file left behind by the save", sorted(files) == ["REDIZ.INI", "rediz.cg2", "rediz.map", "rediz.sav"],
              repr(sorted(files)))

        # A refused upload changes nothing: the files stay, and the load below still equals
        # the native load of the native save.
        scenario = page.read("REDIZ.INI")
        for name, data in (("rediz.sav", native_save[:100]), ("REDIZ.INI", scenario[:50]), ("REDIZ.INI", b"")):
            message = browser.evaluate("rediz.upload(%s, %s)" % (cdp.json.dumps(name), list(data)), await_promise=True)
            check("an upload of a %d-byte %s is refused with a message" % (len(data), name), bool(message), repr(message))
            note = browser.evaluate("document.getElementById('file-note').textContent")
            check("the refusal is shown on the page", message in note, repr(note))
        check("the refused uploads changed no file", page.files() == files and page.read("rediz.sav") == saved
              and page.read("REDIZ.INI") == scenario)

        loaded, loaded_plane, _ = native.run("rediz", "111", files={"rediz.sav": native_save})
        page.type("111")
        shown = page.screen()
        check("the reloaded page loads the save at February 1560", "1560年 2月" in shown, shown[:400])
        same_screen("the loaded game as the native host's", page, loaded)
        check("the loaded game's plane as the native host's", page.plane() == loaded_plane)

        # An accepted upload replaces the file (checked with the file the page wrote itself).
        message = browser.evaluate("rediz.upload('rediz.sav', %s)" % list(native_save), await_promise=True)
        check("an upload of a good rediz.sav is accepted", message == "", repr(message))
        check("and is the folder's rediz.sav", page.read("rediz.sav") == native_save)
    finally:
        if failed:
            for line in browser.console()[-10:]:
                print("  page: " + line)
        browser.close()


# An edit of a BUSHO's politics and name (the name through the input method), then a save
# over the scenario; every message waits for a key.
EDIT = "E3<enter>277<enter> E5<enter>1山田<enter> SREDIZ.INI<enter> "


def editor_cases(site, native):
    profile = tempfile.mkdtemp(prefix="rediz-chromium-")
    browser = cdp.Browser(profile=profile)
    try:
        page = Page(browser)
        url = site.url("edit.html")
        page.open(url)
        listing, _, _ = native.run("rediz_edit", "", seed=None)
        same_screen("edit.html shows the scenario as the native editor", page, listing)

        edited_screen, _, edited_folder = native.run("rediz_edit", EDIT, seed=None)
        page.type(EDIT)
        same_screen("after the edits and the save, as the native editor", page, edited_screen)
        edited = edited_folder["REDIZ.INI"]
        check("the native editor changed the scenario", edited != native.run("rediz_edit", "", seed=None)[2]["REDIZ.INI"])
        check("the saved scenario equals the native one", page.read("REDIZ.INI") == edited)

        page.load(url)
        reread, _, _ = native.run("rediz_edit", "", seed=None, files={"REDIZ.INI": edited})
        same_screen("edit.html reloaded shows the edited scenario", page, reread)
        shown = page.screen()
        check("the edited name and politics are shown", "山田" in shown and " 77 " in shown, shown[:600])

        # The browser closed and started again on the same storage.
        browser.close()
        browser = cdp.Browser(profile=profile)
        page = Page(browser)
        page.open(url)
        same_screen("after a restart of the browser too", page, reread)
    finally:
        if failed:
            for line in browser.console()[-10:]:
                print("  page: " + line)
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def keypad_and_touch_cases(site, native):
    """The keypad's digits are digits with Num Lock off or on (and count once), and the touch
    pad's buttons play a game from the title to the first turn menu."""
    browser = cdp.Browser()
    try:
        page = Page(browser)
        page.open(site.url("index.html?seed=%d" % SEED))
        for typed, key, vk, text in (("1", "End", 35, ""), ("11", "1", 97, "1")):
            down = {"type": "keyDown", "key": key, "code": "Numpad1", "windowsVirtualKeyCode": vk}
            if text:
                down["text"] = text
            browser.send("Input.dispatchKeyEvent", down)
            browser.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": "Numpad1",
                                                    "windowsVirtualKeyCode": vk})
            page.settle()
            same_screen("keypad 1 with Num Lock %s types one 1" % ("on" if text else "off"), page,
                        native.run("rediz", typed)[0])

        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        check("a touch screen shows the pad",
              browser.evaluate("getComputedStyle(document.getElementById('pad')).display") != "none")
        typed = "11"

        def tap(button):
            box = browser.evaluate("(() => { const b = document.querySelector('#pad button[data-key=\"%s\"]')"
                                   "; b.scrollIntoView({block: 'center'}); const r = b.getBoundingClientRect();"
                                   " return [r.x + r.width / 2, r.y + r.height / 2]; })()"
                                   % button)
            point = [{"x": box[0], "y": box[1]}]
            browser.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
            browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            page.settle()

        for button, keys in (("2", "2"), ("1", "1"), ("Enter", "<enter>"), ("1", "1")):
            tap(button)
            typed += keys
        same_screen("the touch pad plays to the first turn menu as the native keys", page,
                    native.run("rediz", typed)[0])
        # The pad's F4 shows the menu's help page as the native host does; its ESC gives the menu
        # back, and neither key is the program's.
        tap("F4")
        same_screen("the pad's F4 shows the native help page", page, native.run("rediz", typed + "<f4>")[0])
        tap("Escape")
        same_screen("ESC closes the help page", page, native.run("rediz", typed)[0])

        # The pad's S switches the sound on, with the speaker's signal: the page's tone starts at
        # the native host's divisor and stops.
        browser.evaluate("window.tones = []; { const tone = Rediz.tone; Rediz.tone = (d) => { tones.push(d); tone(d); }; }")
        tap("S")
        typed += "S"
        native.run("rediz", typed)
        signals = [int(line.split()[1]) for line in native.beeps.splitlines()]
        expected = [x for d in signals for x in (d, 0)]
        check("the sound switch sounds the speaker as the native host's (%s)" % expected,
              expected and browser.evaluate("tones") == expected, repr(browser.evaluate("tones")))

        # Quitting from the system menu ends the program; the page says so.
        page.type("711")
        check("the game ended", browser.evaluate("rediz.ended()"))
        same_screen("the last screen as the native host's", page, native.run("rediz", typed + "711")[0])
        check("the page says the program ended", browser.evaluate("!document.getElementById('ended').hidden"))
        canvas_is_plane("the ended program's last screen has no cursor", page, cursor=False)
    finally:
        browser.close()


# Every pad key inside the page's width and big enough for a finger; the shown screen's canvas
# (its pixels, its box in device pixels) and the page's room.
PHONE_LAYOUT = """(() => {
  const vw = document.documentElement.clientWidth;
  const keys = [];
  for (const b of document.querySelectorAll('#pad button')) {
    const r = b.getBoundingClientRect();
    keys.push([b.dataset.key, r.left, r.right, r.width, r.height]);
  }
  const c = document.getElementById('view'), r = c.getBoundingClientRect();
  return { vw, vh: innerHeight, keys, ratio: devicePixelRatio,
           canvas: [c.width, c.height, r.width * devicePixelRatio, r.height * devicePixelRatio, r.left, r.top, r.right, r.bottom],
           pad: getComputedStyle(document.getElementById('pad')).display };
})()"""


def view_faults(layout):
    """What is wrong with the shown screen: not 4:3 within a device pixel, its canvas not one
    pixel a device pixel, or outside the page's width."""
    cw, ch, shown_w, shown_h, left, _, right, _ = layout["canvas"]
    faults = []
    if abs(cw * 3 / 4 - ch) > 1:
        faults.append("%d x %d is not 4:3" % (cw, ch))
    if abs(shown_w - cw) > 1 or abs(shown_h - ch) > 1:
        faults.append("%d x %d canvas shown at %.1f x %.1f device px" % (cw, ch, shown_w, shown_h))
    if left < -0.5 or right > layout["vw"] + 0.5:
        faults.append("the screen spans %.1f-%.1f of %d" % (left, right, layout["vw"]))
    return faults


# The frame of plane-pixel stripes (2 frame pixels wide across, 4 tall down) drawn by the
# page's own scaling at each size; for each size, the lengths of the runs of device pixels of
# one stripe's pure colour, and how many blended pixels stand side by side at most.
STRIPES = """((sizes) => {
  const frame = document.createElement('canvas');
  frame.width = 1280; frame.height = 800;
  const f = frame.getContext('2d');
  const out = [];
  for (const across of [true, false]) {
    f.fillStyle = '#000'; f.fillRect(0, 0, 1280, 800); f.fillStyle = '#fff';
    for (let i = 1; i < (across ? 640 : 200); i += 2)
      if (across) f.fillRect(2 * i, 0, 2, 800); else f.fillRect(0, 4 * i, 1280, 4);
    for (const [w, h] of sizes) {
      const view = document.createElement('canvas');
      view.width = w; view.height = h;
      RedizViews.drawScaled(view, frame);
      const d = view.getContext('2d').getImageData(0, 0, across ? w : 1, across ? 1 : h).data;
      const runs = [];
      let run = 0, blended = 0, mostBlended = 0, last = -1;
      for (let i = 0; i < d.length; i += 4) {
        const v = d[i], pure = v <= 8 ? 0 : v >= 247 ? 1 : -1;
        if (pure < 0) { blended += 1; mostBlended = Math.max(mostBlended, blended); }
        else blended = 0;
        if (pure >= 0 && pure === last) run += 1;
        else { if (run) runs.push(run); run = pure >= 0 ? 1 : 0; }
        last = pure;
      }
      out.push([across, w, h, runs.slice(1), mostBlended]);  // the first run may be cut
    }
  }
  return out;
})(%s)"""


def screen_fit_cases(site):
    """The screen with the window's 4:3 proportions at the largest size the room allows, one
    canvas pixel a device pixel, and sharp at any size: the frame enlarged by whole pixels and
    smoothed down, so a plane pixel's stripe is within a device pixel of the others and at
    most one blended pixel stands between two stripes."""
    browser = cdp.Browser()
    try:
        page = Page(browser)
        for width, height, ratio in ((1280, 800, 1), (1920, 1080, 1), (1366, 768, 1.5)):
            where = "%d x %d at %g" % (width, height, ratio)
            browser.open("about:blank")
            browser.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                "deviceScaleFactor": ratio, "mobile": False})
            page.load(site.url("index.html?seed=%d" % SEED))
            layout = browser.evaluate(PHONE_LAYOUT)
            faults = view_faults(layout)
            cw, ch, _, _, _, top, _, bottom = layout["canvas"]
            # As large as the room allows: the whole width but the page's margins, or the height
            # but the help line below it (80 CSS px), and the help line still on the page.
            if cw < (width - 12) * ratio - 1 and ch < (height - 80) * ratio - 1:
                faults.append("%d x %d device px leaves room in a %s page" % (cw, ch, where))
            help_bottom = browser.evaluate("document.querySelector('.help').getBoundingClientRect().bottom")
            if help_bottom > height:
                faults.append("the help line ends at %.1f, below the page" % help_bottom)
            check("%s: the screen 4:3 and as large as the room allows" % where, not faults,
                  "; ".join(faults) + " " + repr(layout["canvas"]))
        sizes = [(960, 720), (1024, 768), (1280, 960), (1440, 1080), (1920, 1440), (2048, 1536), (1044, 783), (700, 525)]
        faults = []
        for across, w, h, runs, blended in browser.evaluate(STRIPES % cdp.json.dumps(sizes)):
            stripe = (w / 640) if across else (h / 200)
            if stripe < 1.5:  # a plane pixel about a device pixel: nothing shows it sharp
                continue
            # A stripe under two device pixels may fall wholly on two of them, blended both.
            if blended > (1 if stripe >= 2 else 2):
                faults.append("%d x %d %s: %d blended pixels side by side" % (w, h, "across" if across else "down", blended))
            if runs and (max(runs) - min(runs) > 1 or max(runs) > math.ceil(stripe) or min(runs) < math.floor(stripe) - 1):
                faults.append("%d x %d %s: stripes of %d-%d device px for %.2f" % (w, h, "across" if across else "down",
                                                                                 min(runs), max(runs), stripe))
        check("the screen sharp at every size, no stripe thicker than another by more than a device pixel",
              not faults, "; ".join(faults[:6]))
    finally:
        browser.close()


# The country numbers the page writes over a canvas shown too small for the map's own digits:
# for each shown label its number, whether it is marked, its box and its cells' box on the
# canvas (CSS px), and its colours.
MAP_NUMBERS = """(() => {
  const c = document.getElementById('view').getBoundingClientRect();
  const out = [];
  for (const s of document.querySelectorAll('#map-numbers span')) {
    const r = s.getBoundingClientRect(), style = getComputedStyle(s);
    if (s.hidden || r.width === 0 || style.visibility === 'hidden') continue;
    const col = Number(s.dataset.col), row = Number(s.dataset.row), digits = s.textContent.length;
    out.push({ number: Number(s.textContent), marked: s.classList.contains('marked'),
               box: [r.left, r.top, r.width, r.height], col, row,
               cells: [c.left + col * c.width / 80, c.top + row * c.height / 25, digits * c.width / 80, c.height / 25],
               color: style.color, background: style.backgroundColor });
  }
  return out;
})()"""


def overlap(a, b):
    return max(0, min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])) * max(0, min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]))


def lightness(css_colour):
    parts = [float(x) for x in css_colour[css_colour.index("(") + 1:-1].split(",")[:3]]
    return sum(parts) / 3


def map_number_faults(labels, marked):
    """What is wrong with the labels shown over the map: each of the thirty once, at least
    10 CSS px tall, over its cells of the map's part of the screen (or moved by at most one
    and a half of its size), none covering another, the marked ones (and only they) reversed."""
    faults = []
    numbers = sorted(label["number"] for label in labels)
    if numbers != list(range(1, 31)):
        faults.append("the numbers shown are %s" % numbers)
    for label in labels:
        n, (x, y, w, h), (cx, cy, cw, ch) = label["number"], label["box"], label["cells"]
        if h < 10:
            faults.append("%d is %.1f px tall" % (n, h))
        if label["col"] < 42 or label["row"] < 5:
            faults.append("%d stands at cell (%d,%d), off the map" % (n, label["col"], label["row"]))
        if abs((x + w / 2) - (cx + cw / 2)) > 1.5 * w + 0.5 or abs((y + h / 2) - (cy + ch / 2)) > 1.5 * h + 0.5:
            faults.append("%d at %s is away from its cells at %s" % (n, label["box"], label["cells"]))
        reversed_ = lightness(label["background"]) > lightness(label["color"])
        if label["marked"] != (n in marked) or reversed_ != (n in marked):
            faults.append("%d is %s" % (n, "reversed" if reversed_ else "plain"))
    for i, a in enumerate(labels):
        for b in labels[i + 1:]:
            if overlap(a["box"], b["box"]) > 0:
                faults.append("%d covers %d" % (a["number"], b["number"]))
    return faults


def phone_cases(site, native):
    """Phones and a tablet, upright and lying: the touch pad reachable and big enough, the
    canvas at whole pixels, and on a phone and the tablet the map's numbers written legibly
    over it (none on a desktop, where the map's own digits are 10 CSS px tall and wide enough);
    the message log panel shows the history's newest lines."""
    browser = cdp.Browser()
    try:
        page = Page(browser)
        for width, height, ratio in ((360, 780, 3), (412, 915, 2.625), (780, 360, 3), (915, 412, 2.625), (820, 1180, 2)):
            where = "%d x %d at %g" % (width, height, ratio)
            browser.open("about:blank")
            browser.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                "deviceScaleFactor": ratio, "mobile": True})
            browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
            page.load(site.url("index.html?seed=%d" % SEED))
            layout = browser.evaluate(PHONE_LAYOUT)
            check("%s: the touch pad is shown" % where, layout["pad"] != "none", layout["pad"])
            outside = [k[0] for k in layout["keys"] if k[1] < 0 or k[2] > layout["vw"] + 0.5]
            small = [k[0] for k in layout["keys"] if k[3] < 40 or k[4] < 40]
            check("%s: every pad key within the page's width" % where, layout["keys"] and not outside, repr(outside))
            check("%s: every pad key at least 40 px" % where, not small, repr(small))
            faults = view_faults(layout)
            check("%s: the screen 4:3, a canvas pixel a device pixel" % where, not faults, "; ".join(faults))
            if height > width and ratio > 2.5:  # a phone upright: the text readable, the way to more told
                row = layout["canvas"][1] / ratio / 25
                note = browser.evaluate("(() => { const n = document.getElementById('turn-note');"
                                        " return n.offsetHeight > 0 ? n.textContent : ''; })()")
                check("%s: a text row %.1f CSS px tall (9 at least), the page says turning shows it larger"
                      % (where, row), row >= 9 and len(note) > 4, repr(note))
            # The map's digits: a plane pixel 2 frame pixels wide, 20 frame pixels tall; read
            # only with the digits 10 CSS px tall and a plane pixel 1.5 CSS px wide (on the
            # tablet, 22 and 23 look alike: the page writes the numbers there too).
            factor = layout["canvas"][0] / 1280
            if factor >= 0.7 and 20 * factor * 1.2 / ratio >= 10 and 2 * factor / ratio >= 1.5:
                continue
            # The map's digits (20 frame pixels tall) under 10 CSS px: the page writes the
            # numbers over it, the marked countries' reversed, and none while the map is not shown.
            page.type("1121<enter>25<enter>")
            faults = map_number_faults(browser.evaluate(MAP_NUMBERS), {5, 9})
            check("%s: the map's numbers legible over their countries, 5 and 9 marked" % where, not faults,
                  "; ".join(faults[:5]))
            for keys, what in (("<f2>", "the land view"), ("<esc>1", "the status panel")):
                page.type(keys)
                labels = browser.evaluate(MAP_NUMBERS)
                check("%s: no number over %s" % (where, what), not labels, repr(labels[:2]))
        # The log panel: the lines that left the screen, as the native history has them.
        page.load(site.url("index.html?seed=%d" % SEED))
        page.type("112")
        native_history, _, _ = native.run("rediz", "112<f1>")
        panel = browser.evaluate("document.getElementById('log').textContent")
        newest = [line.rstrip() for line in native_history.split("\n")[1:] if line.strip()][-1]
        check("the log panel ends with the history's newest line", panel.rstrip("\n").split("\n")[-1] == newest,
              "%r against %r" % (panel[-200:], newest))
        # At full frame scale the map's own digits are read: the page adds nothing.
        browser.open("about:blank")
        browser.send("Emulation.setDeviceMetricsOverride", {"width": 1400, "height": 950, "deviceScaleFactor": 1,
                                                            "mobile": False})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": False})
        page.load(site.url("index.html?seed=%d" % SEED))
        page.type("1121<enter>")
        labels = browser.evaluate(MAP_NUMBERS)
        check("a large screen: no number written over the map", not labels, repr(labels[:2]))
    finally:
        browser.close()


# Where to tap country n on the page: the middle of its label written over the map, or else
# of its number's cells on the shown screen; null when its number is not shown.
TAP_POINT = """((n) => {
  for (const s of document.querySelectorAll('#map-numbers span'))
    if (!s.hidden && s.textContent === String(n)) {
      const r = s.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }
  const cell = RedizViews.numberCell(n), r = document.getElementById('view').getBoundingClientRect();
  return cell && [r.left + (cell[0] + (n >= 10 ? 1 : 0.5)) * r.width / 80, r.top + (cell[1] + 0.5) * r.height / 25];
})(%d)"""


def map_tap_cases(site, native):
    """A tap (or a click) on a country of the map types its number, digits only, where the
    program waits for a number; at a choice, where a digit would answer, it types nothing."""
    browser = cdp.Browser()
    try:
        page = Page(browser)
        for width, height, ratio, touch in ((1280, 800, 1, False), (412, 915, 2.625, True)):
            where = "%d x %d %s" % (width, height, "touch" if touch else "mouse")
            browser.open("about:blank")
            browser.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                "deviceScaleFactor": ratio, "mobile": touch})
            browser.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 1})
            page.load(site.url("index.html?seed=%d" % SEED))

            def tap(n):
                point = browser.evaluate(TAP_POINT % n)
                if not point:
                    return False
                if touch:
                    browser.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                                              "touchPoints": [{"x": point[0], "y": point[1]}]})
                    browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
                else:
                    for kind in ("mousePressed", "mouseReleased"):
                        browser.send("Input.dispatchMouseEvent", {"type": kind, "x": point[0], "y": point[1],
                                                                  "button": "left", "clickCount": 1})
                page.settle()
                return True

            page.type("112")
            check("%s: country 21's number is on the screen" % where, tap(21))
            same_screen("%s: a tap on country 21 at the country prompt types 21" % where, page,
                        native.run("rediz", "11221")[0])
            page.type("<backspace><backspace>1<enter>")
            shown = [n for n in range(1, 31) if browser.evaluate(TAP_POINT % n)]
            menu = native.run("rediz", "1121<enter>")[0]
            check("%s: a tap at the choice that confirms the country types nothing" % where, shown and tap(shown[0]) and page.screen() == menu,
                  "%s %s" % (shown, first_difference(page.screen(), menu)))
    finally:
        browser.close()


def idle_cases(site):
    """In real time: the page runs no script while the program waits for a key."""
    browser = cdp.Browser()
    try:
        page = Page(browser)
        page.open(site.url("index.html?seed=%d" % SEED), virtual_time=False)
        for where, keys in (("the title", ""), ("the turn menu", NEW_GAME)):
            if keys:
                page.type(keys)
            time.sleep(0.3)  # the last drawing and the tab's own start-up work
            before = browser.metrics()
            time.sleep(3)
            after = browser.metrics()
            script = after["ScriptDuration"] - before["ScriptDuration"]
            check("no script at %s over 3 s (%.1f ms)" % (where, script * 1000), script < 0.002)
    finally:
        browser.close()


# Any character of the Japanese scripts (kana, kanji, full-width forms).
def japanese(text):
    return [c for c in text if 0x3000 <= ord(c) <= 0x30FF or 0x4E00 <= ord(c) <= 0x9FFF or 0xFF00 <= ord(c) <= 0xFFEF]


def english_cases(site, native):
    browser = cdp.Browser()
    try:
        page = Page(browser)
        page.open(site.url("index.html?seed=%d&lang=en" % SEED))
        typed = ""
        for where, keys in (("the title", ""), ("the country choice's map", "1121<enter>"), ("the turn menu", "1"),
                            ("the system menu", "7")):
            page.type(keys)
            typed += keys
            screen, plane, _ = native.run("rediz", typed, lang="en")
            same_screen("English: %s as the native host's" % where, page, screen)
            check("English: %s: the plane as the native host's" % where, page.plane() == plane)
            check("English: %s has no Japanese character" % where, not japanese(page.screen()), page.screen()[:300])
        words = browser.evaluate("document.title + '\\n' + document.body.innerText")
        check("English: the page's words have no Japanese character", not japanese(words), words)
        switch = browser.evaluate("document.getElementById('language').getAttribute('href')")
        check("English: the switch leads to the Japanese page, the seed kept",
              switch.endswith("index.html?seed=%d&lang=ja" % SEED), repr(switch))
        page.type("21" + "8", settle_last=False)
        check("English: the page says the game is saved", page.shows("The game is saved."))
        english_files = page.files()
        page.load(site.url(switch.lstrip("/")))
        check("the switch opens the Japanese page", "セーブ" in page.screen() or "メッセージ" in page.screen(), page.screen()[:200])
        check("each language keeps its own game folder", "rediz.sav" not in page.files(), repr(page.files()))
        check("English: the save is in the English folder", "rediz.sav" in english_files, repr(english_files))
        page.load(site.url("edit.html?lang=en"))
        listing, _, _ = native.run("rediz_edit", "", lang="en", seed=None)
        same_screen("English: edit.html shows the English scenario as the native editor", page, listing)
        check("English: the editor page has no Japanese character",
              not japanese(page.screen() + browser.evaluate("document.body.innerText")))
    finally:
        if failed:
            for line in browser.console()[-10:]:
                print("  page: " + line)
        browser.close()


def browser_language_cases(site, native):
    """Without ?lang= the page speaks the browser's first language it has (English for one it
    has not), and ?lang= wins over the browser."""
    for languages, address, english in (("en-US,en", "index.html", True), ("de-DE,de", "index.html", True),
                                        ("fr,ja", "index.html", False), ("en-US,en", "index.html?lang=ja", False),
                                        ("ja", "index.html?lang=en", True)):
        browser = cdp.Browser(languages=languages)
        try:
            page = Page(browser)
            page.open(site.url(address))
            title = page.screen()
            shown = "Message speed" in title
            check("browser languages %s, %s: the page is %s" % (languages, address, "English" if english else "Japanese"),
                  shown == english and (english or "メッセージ速度" in title), title[-200:])
            if english and "lang=" not in address:
                switch = browser.evaluate("document.getElementById('language').getAttribute('href')")
                check("an English browser's switch asks for Japanese in the address", switch.endswith("?lang=ja"),
                      repr(switch))
        finally:
            browser.close()


BIG_UPLOAD = 30 * 1024 * 1024


def upload_cases(site):
    """A file far larger than the readers take, through each page's upload button and through
    the test interface: refused with a message on the page, before it is read into the program,
    which goes on; the test interface takes only the names of the page's buttons."""
    folder = tempfile.mkdtemp(prefix="rediz-upload-")
    browser = cdp.Browser()
    try:
        for page_name, names, key, answer in (("index.html?seed=%d" % SEED, ("rediz.sav", "REDIZ.INI"), "1", "保守的=1"),
                                              ("edit.html", ("REDIZ.INI",), "<down>", None)):
            page = Page(browser)
            page.open(site.url(page_name))
            files = page.files()
            before = page.screen()
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "wb") as f:
                    f.truncate(BIG_UPLOAD)  # sparse: no disk is spent on it
                root = browser.send("DOM.getDocument")["root"]["nodeId"]
                node = browser.send("DOM.querySelector", {"nodeId": root, "selector": "[data-upload='%s']" % name})["nodeId"]
                browser.send("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})
                shown = browser.wait_for("document.getElementById('file-note').textContent.includes('大きすぎます')")
                note = browser.evaluate("document.getElementById('file-note').textContent")
                check("%s: a %d MB %s through its button is refused on the page" % (page_name, BIG_UPLOAD >> 20, name),
                      shown and name in note, repr(note))
                message = browser.evaluate("rediz.upload(%s, new Uint8Array(%d))" % (cdp.json.dumps(name), BIG_UPLOAD),
                                           await_promise=True)
                check("%s: and through upload(name, bytes)" % page_name, "大きすぎます" in (message or ""), repr(message))
            for name in ("../rediz.sav", "/game/REDIZ.INI", "sub/REDIZ.INI", "rediz.cg2", "rediz.map", ""):
                message = browser.evaluate("rediz.upload(%s, [1, 2, 3])" % cdp.json.dumps(name), await_promise=True)
                check("%s: upload(%r) is refused" % (page_name, name), bool(message), repr(message))
            check("%s: the refusals changed no file" % page_name, page.files() == files, repr(page.files()))
            check("%s: the program did not end" % page_name, not browser.evaluate("rediz.ended()")
                  and not any("Aborted" in line for line in browser.console()), repr(browser.console()[-3:]))
            page.type(key)
            after = page.screen()
            check("%s: and still takes keys" % page_name, after != before and (answer is None or answer in after),
                  after[:300])
    finally:
        if failed:
            for line in browser.console()[-10:]:
                print("  page: " + line)
        browser.close()
        shutil.rmtree(folder, ignore_errors=True)


def hot_seat_cases(site, native):
    """?players=N gives the game --players=N: the second player is asked for his clan."""
    browser = cdp.Browser()
    try:
        page = Page(browser)
        page.open(site.url("index.html?seed=%d&players=2" % SEED))
        page.type(NEW_GAME)
        screen, _, _ = native.run("rediz", NEW_GAME, options=("--players=2",))
        check("?players=2: the second player chooses", "プレイヤー2" in page.screen(), page.screen()[:400])
        same_screen("the second player's choice as the native host's", page, screen)
    finally:
        browser.close()


def campaign_end_cases(site, native):
    """The touch pad's F5 hands a battle to the computer, the log panel under the game-over
    screen ends with the campaign's chart, as the native history has it, and the page says
    which key ends the game there."""
    browser = cdp.Browser()
    try:
        page = Page(browser)
        page.open(site.url("index.html?seed=3&lang=en"))
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        # Country 15's daimyo marches alone on country 14 with 1 rice, then F5 from the pad.
        keys = "11215<enter>15314<enter><space><esc>1<enter>1<space>"
        page.type(keys)
        check("the pad has the battle keys", browser.evaluate(
            "!!document.querySelector('#pad button[data-key=\"F5\"]') && "
            "!!document.querySelector('#pad button[data-key=\"F6\"]')"))
        box = browser.evaluate("(() => { const b = document.querySelector('#pad button[data-key=\"F5\"]')"
                               "; b.scrollIntoView({block: 'center'}); const r = b.getBoundingClientRect();"
                               " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        browser.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": box[0], "y": box[1]}]})
        browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        page.settle()
        native_history, _, _ = native.run("rediz", keys + "<f5><f1>", seed=3, lang="en")
        same_screen("the battle handed over from the pad ends as the native host's", page,
                    native.run("rediz", keys + "<f5>", seed=3, lang="en")[0])
        panel = browser.evaluate("document.getElementById('log').textContent").rstrip("\n").split("\n")
        newest = [line.rstrip() for line in native_history.split("\n")[1:] if line.strip()]
        check("the log panel ends with the campaign's chart",
              [line.rstrip() for line in panel[-3:]] == newest[-3:] and newest[-1].startswith("1560"),
              "%r against %r" % (panel[-3:], newest[-3:]))
        # The game-over screen names no key: the page says Enter ends the game, and once it
        # has, that keys do nothing any more.
        note = browser.evaluate("(() => { const n = document.getElementById('last-screen');"
                                " return n && !n.hidden ? n.textContent : ''; })()")
        check("the page says Enter ends the game at the game-over screen", "Enter" in note, repr(note))
        page.type("<enter>")
        shown = browser.evaluate("[document.getElementById('last-screen').hidden,"
                                 " document.getElementById('ended').hidden ? '' : document.getElementById('ended').textContent]")
        check("once ended, the page says keys do nothing", shown[0] and "keys do nothing" in shown[1], repr(shown))
    finally:
        browser.close()


def main():
    if len(sys.argv) < 3:
        print("usage: browser_test.py SITE_DIR NATIVE_BUILD_DIR [SCREENSHOT.png]", file=sys.stderr)
        return 2
    site_dir, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shot = sys.argv[3] if len(sys.argv) > 3 else None
    # Everything the run writes, the browsers' profiles and the native runs' game folders
    # included, goes in one folder of its own: removed when every case passed, kept otherwise.
    work = tempfile.mkdtemp(prefix="rediz-browser-")
    tempfile.tempdir = work
    os.environ["TMPDIR"] = work
    native = Native(build)
    site = site_server.Site(site_dir)
    global SITE, NATIVE, SITE_DIR
    SITE, NATIVE, SITE_DIR = site, native, site_dir
    try:
        for run in (lambda: game_cases(site, native, shot), lambda: editor_cases(site, native),
                    lambda: keypad_and_touch_cases(site, native), lambda: phone_cases(site, native),
                    lambda: screen_fit_cases(site), lambda: map_tap_cases(site, native),
                    lambda: idle_cases(site), lambda: upload_cases(site),
                    lambda: hot_seat_cases(site, native), lambda: english_cases(site, native),
                    lambda: browser_language_cases(site, native),
                    lambda: campaign_end_cases(site, native),
                    *page_cases.cases(sys.modules[__name__]),
                    *touch_cases.cases(sys.modules[__name__]),
                    *join_cases.cases(sys.modules[__name__])):
            try:
                run()
            except Exception:
                check("the cases ran to the end", False, traceback.format_exc().strip().splitlines()[-1])
                traceback.print_exc()
    finally:
        site.close()
    print("%d passed, %d failed" % (passed, failed))
    if failed or not passed:
        print("the run's files are kept in " + work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
