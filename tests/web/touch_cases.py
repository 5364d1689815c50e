"""The page on a touch screen, in headless Chromium: the help line names the pad's keys,
every pad key's label fits its key, in both languages, and the editor's file name can be
typed on a phone's keyboard. Run by browser_test.py, whose helpers (t) they use."""

# The shown help text, and each pad key whose label is wider or taller than its key.
HELP_AND_PAD = """(() => {
  const over = [];
  for (const b of document.querySelectorAll('#pad button'))
    if (b.scrollWidth > b.clientWidth + 0.5 || b.scrollHeight > b.clientHeight + 0.5)
      over.push([b.textContent, b.clientWidth, b.scrollWidth, b.clientHeight, b.scrollHeight]);
  return { help: document.querySelector('.help').innerText, over };
})()"""


def touch_help_cases(t, site):
    """On a phone the help line names the pad's keys (not the keyboard's F12 and Alt+Enter)
    and no pad label overflows its key; on a desktop it still names the keyboard's."""
    browser = t.cdp.Browser()
    try:
        page = t.Page(browser)
        for name in ("index.html", "edit.html"):
            for lang in ("ja", "en"):
                where = "%s ?lang=%s" % (name, lang)
                browser.open("about:blank")
                browser.send("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 780,
                                                                    "deviceScaleFactor": 3, "mobile": True})
                browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
                page.load(site.url("%s?seed=%d&lang=%s" % (name, t.SEED, lang)))
                shown = browser.evaluate(HELP_AND_PAD)
                keyboard_only = [k for k in ("F12", "Alt+Enter") if k in shown["help"]]
                t.check("a phone, %s: the help line names the pad's keys" % where,
                        not keyboard_only and ("S " in shown["help"]), repr(shown["help"]))
                t.check("a phone, %s: every pad label fits its key" % where, not shown["over"], repr(shown["over"]))
        browser.open("about:blank")
        browser.send("Emulation.setDeviceMetricsOverride", {"width": 1280, "height": 800, "deviceScaleFactor": 1,
                                                            "mobile": False})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": False})
        page.load(site.url("index.html?seed=%d&lang=en" % t.SEED))
        shown = browser.evaluate(HELP_AND_PAD)
        t.check("a desktop: the help line names F12 and Alt+Enter",
                "F12" in shown["help"] and "Alt+Enter" in shown["help"] and "Pad" not in shown["help"],
                repr(shown["help"]))
    finally:
        browser.close()


def tap(t, browser, page, selector):
    """A finger's tap on the middle of the element selector finds, then the program settled."""
    x, y = browser.evaluate("(() => { const r = document.querySelector('%s').getBoundingClientRect();"
                            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % selector)
    browser.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    page.settle()


def phone_file_name_cases(t, site):
    """On a phone the editor's file name can be typed: at the save prompt a tap on the screen
    leaves the focus on the typing input (which brings up the phone's keyboard), and the
    keyboard's text names the file saved."""
    browser = t.cdp.Browser()
    try:
        page = t.Page(browser)
        browser.open("about:blank")
        browser.send("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 780, "deviceScaleFactor": 3,
                                                            "mobile": True})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.load(site.url("edit.html"))
        # The phone's keyboard is down until a touch brings it up.
        browser.evaluate("document.activeElement && document.activeElement.blur()")
        tap(t, browser, page, '#pad button[data-key="S"]')
        browser.evaluate("document.activeElement && document.activeElement.blur()")
        tap(t, browser, page, "#view")
        focused = browser.evaluate("document.activeElement && document.activeElement.id")
        t.check("a phone: a tap on the screen at the editor's file prompt focuses the typing input",
                focused == "typing", repr(focused))
        browser.send("Input.insertText", {"text": "MINE.INI"})
        page.settle()
        browser.key("enter")
        page.settle()
        files = browser.evaluate("rediz.files()")
        t.check("a phone: the file name typed on its keyboard names the saved scenario", "MINE.INI" in files,
                repr(sorted(files)))
    finally:
        browser.close()


def cases(t):
    return [lambda: touch_help_cases(t, t.SITE), lambda: phone_file_name_cases(t, t.SITE)]
