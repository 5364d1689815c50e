"""The page around the programs, in headless Chromium: the storage file by file (two tabs never
undo each other's files), the warning before a page with an unsaved month is left and its
automatic save, campaigns, the refusal of a seed the program does not take, the buttons' size
on a phone, the start without the network, the audio suspended while silent and the page's
controls reached by Tab. Run by browser_test.py, whose helpers (t) they use."""
import json
import os
import time

# The game saved as February 1560 begins, then March begun without a save.
FEBRUARY = "7218"
MARCH = "7218" + "8"


def start_session(t, browser, url):
    """Opens url in a new tab of browser (virtual time) and returns (page, the tab's session)."""
    page = t.Page(browser)
    page.open(url)
    return page, browser.session


def stored(t, browser, url, name):
    """The file name as a page opened afresh on url finds it in the browser's storage (b""
    when it has none), read in a tab of its own."""
    session = browser.session
    try:
        page = t.Page(browser)
        page.open(url)
        return page.read(name)
    finally:
        browser.send("Target.closeTarget", {"targetId": browser.target}, session=False)
        browser.session = session


def two_tab_cases(t, site, native):
    """An editor tab opened before the game saved, then saving the scenario, keeps the game's
    save; of two game tabs the later save does not overwrite the earlier one unasked."""
    _, _, february = native.run("rediz", t.NEW_GAME + t.SAVE)
    _, _, march = native.run("rediz", t.NEW_GAME + "8" + t.SAVE)
    _, _, edited = native.run("rediz_edit", t.EDIT, seed=None)
    browser = t.cdp.Browser()
    try:
        editor, editor_tab = start_session(t, browser, site.url("edit.html"))
        game, game_tab = start_session(t, browser, site.url("index.html?seed=%d" % t.SEED))
        game.type(t.NEW_GAME + t.SAVE, settle_last=False)
        t.check("two tabs: the game says it is saved", game.shows("セーブしました"))
        browser.session = editor_tab
        editor.type(t.EDIT)
        t.check("two tabs: the editor saved its scenario", editor.read("REDIZ.INI") == edited["REDIZ.INI"])
        url = site.url("index.html?seed=%d" % t.SEED)
        t.check("two tabs: the editor's save kept the game's rediz.sav",
                stored(t, browser, url, "rediz.sav") == february["rediz.sav"])
        t.check("two tabs: and stored the edited scenario", stored(t, browser, url, "REDIZ.INI") == edited["REDIZ.INI"])

    finally:
        if t.failed:
            for line in browser.console()[-10:]:
                print("  page: " + line)
        browser.close()

    # Two game tabs opened on the same folder; the first saves February, then the second,
    # which never read that save, saves March.
    browser = t.cdp.Browser()
    try:
        url = site.url("index.html?seed=%d" % t.SEED)
        first, first_tab = start_session(t, browser, url)
        second, second_tab = start_session(t, browser, url)
        browser.session = first_tab
        first.type(t.NEW_GAME + t.SAVE, settle_last=False)
        first.shows("セーブしました")
        browser.session = second_tab
        second.type(t.NEW_GAME + "8" + t.SAVE, settle_last=False)
        second.shows("セーブしました")
        note = browser.evaluate("document.getElementById('file-note').textContent")
        t.check("two game tabs: the tab that would overwrite a newer save says so",
                "rediz.sav" in note and browser.evaluate("!!document.querySelector('[data-store-mine]')"), repr(note))
        t.check("two game tabs: and the newer save stays", stored(t, browser, url, "rediz.sav") == february["rediz.sav"])
        browser.evaluate("document.querySelector('[data-store-mine]') && document.querySelector('[data-store-mine]').click()")
        t.check("two game tabs: its button stores this tab's save",
                browser.wait_for("!document.querySelector('[data-store-mine]')", timeout=10)
                and stored(t, browser, url, "rediz.sav") == march["rediz.sav"])
    finally:
        if t.failed:
            for line in browser.console()[-10:]:
                print("  page: " + line)
        browser.close()


# A game folder as the earlier page kept it: one database named after the folder, a record
# a path ({timestamp, mode, contents}, the folder's own without contents).
OLD_FOLDER = """(async (files) => {
  const open = indexedDB.open('/game', 21);
  open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
  const db = await new Promise((resolve) => { open.onsuccess = () => resolve(open.result); });
  const tx = db.transaction('FILE_DATA', 'readwrite');
  tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 16895 }, '/game');
  for (const [name, bytes] of Object.entries(files))
    tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(bytes) }, '/game/' + name);
  await new Promise((resolve) => { tx.oncomplete = resolve; });
  db.close();
  return true;
})(%s)"""


def old_folder_cases(t, site, native):
    """A save and an edited scenario the earlier page kept are the new page's, once."""
    _, _, february = native.run("rediz", t.NEW_GAME + FEBRUARY)
    _, _, edited = native.run("rediz_edit", t.EDIT, seed=None)
    browser = t.cdp.Browser()
    try:
        browser.open(site.url("manifest.webmanifest"))
        browser.evaluate(OLD_FOLDER % json.dumps({"rediz.sav": list(february["rediz.sav"]),
                                                  "REDIZ.INI": list(edited["REDIZ.INI"])}), await_promise=True)
        page = t.Page(browser)
        page.load(site.url("index.html?seed=%d" % t.SEED))
        t.check("the earlier page's save and scenario are taken over",
                page.read("rediz.sav") == february["rediz.sav"] and page.read("REDIZ.INI") == edited["REDIZ.INI"])
        t.check("and its database is gone", browser.wait_for(
            "indexedDB.databases().then((all) => !all.some((d) => d.name === '/game'))", timeout=10))
        page.load(site.url("index.html?seed=%d" % t.SEED))
        t.check("the next start reads them from the new storage", page.read("rediz.sav") == february["rediz.sav"])
    finally:
        browser.close()


def leave(browser):
    """Reloads the page as a player would; when it asks before leaving, the player leaves all
    the same. Returns whether it asked, once the page has loaded again."""
    seen = len(browser.events)
    browser.evaluate("setTimeout(() => location.reload(), 0); 0")
    deadline = time.time() + 30
    asked = False
    while time.time() < deadline:
        for e in browser.events[seen:]:
            if e.get("method") == "Page.javascriptDialogOpening" and e["params"].get("type") == "beforeunload":
                asked = True
                browser.send("Page.handleJavaScriptDialog", {"accept": True})
            if e.get("method") == "Page.loadEventFired":
                return asked
        seen = len(browser.events)
        try:
            browser.events.append(browser._read_message(0.5))
        except TimeoutError:
            pass
    raise RuntimeError("the page did not load again")


def leaving_cases(t, site, native):
    """Before the page is left, it asks while a save is pending or a month is unsaved, and not
    otherwise; the month's automatic save is kept beside the player's rediz.sav and restored
    as a campaign of its own."""
    _, _, february = native.run("rediz", t.NEW_GAME + FEBRUARY)
    _, _, march = native.run("rediz", t.NEW_GAME + FEBRUARY + FEBRUARY)
    url = site.url("index.html?seed=%d" % t.SEED)
    for keys, asks, what in (("", False, "the game saved"), ("721", True, "a save asked for, not yet written"),
                             ("8", True, "a month begun since the save")):
        browser = t.cdp.Browser()
        try:
            page = t.Page(browser)
            page.open(url)
            page.type(t.NEW_GAME + FEBRUARY + keys)
            t.check("leaving with %s: %s" % (what, "asked first" if asks else "not asked"), leave(browser) == asks)
            page.ready()
            t.check("leaving with %s: the player's rediz.sav as saved" % what,
                    page.read("rediz.sav") == february["rediz.sav"])
            offer = browser.evaluate("(window.RedizLeaving ? RedizLeaving.looked() : Promise.resolve()).then(() =>"
                                     " !!document.getElementById('auto-save') && !document.getElementById('auto-save').hidden)",
                                     await_promise=True)
            t.check("leaving with %s: the automatic save %s" % (what, "offered" if keys == "8" else "not offered"),
                    offer == (keys == "8"))
            if keys != "8":
                continue
            text = browser.evaluate("document.getElementById('auto-save').textContent")
            t.check("the automatic save says its month", "1560年3月" in text, repr(text))
            seen = len(browser.events)
            browser.evaluate("document.querySelector('#auto-save button').click()")
            browser.wait_event("Page.loadEventFired", seen)
            page.ready()
            t.check("the automatic save restored as campaign 2",
                    browser.evaluate("rediz.folder()") == "/game-2", browser.evaluate("location.href"))
            t.check("its rediz.sav is the game's save of March",
                    page.read("rediz.sav") == march["rediz.sav"])
            t.check("and campaign 1's rediz.sav is untouched",
                    stored(t, browser, url, "rediz.sav") == february["rediz.sav"])
        finally:
            browser.close()


CAMPAIGN_LIST = """Array.from(document.querySelectorAll('#campaigns li'), (li) => [Number(li.dataset.campaign),
  li.querySelector('a').textContent, li.classList.contains('current'), !!li.querySelector('[data-delete]')])"""


def campaign_cases(t, site, native):
    """Two games kept at once, each in its own folder, listed with clan, year and month, opened
    and deleted from the page."""
    title, _, _ = native.run("rediz", t.NEW_GAME)
    clan = title.split("\n")[1].split("の")[0].strip()
    _, _, february = native.run("rediz", t.NEW_GAME + FEBRUARY)
    _, _, march = native.run("rediz", t.NEW_GAME + "8" + FEBRUARY)
    browser = t.cdp.Browser()
    try:
        page = t.Page(browser)
        page.open(site.url("index.html?seed=%d" % t.SEED))
        page.type(t.NEW_GAME + FEBRUARY)
        seen = len(browser.events)
        browser.evaluate("document.getElementById('new-campaign').click()")
        browser.wait_event("Page.loadEventFired", seen)
        page.ready()
        t.check("a new campaign opens in a folder of its own, the page's options kept",
                browser.evaluate("rediz.folder()") == "/game-2" and "seed=%d" % t.SEED in browser.evaluate("location.search")
                and "rediz.sav" not in page.files(), repr(page.files()))
        page.type(t.NEW_GAME + "8" + FEBRUARY)
        link = browser.evaluate("document.querySelector('.help a').getAttribute('href')")
        t.check("the editor's link keeps the campaign", "/edit.html?" in link and "campaign=2" in link, repr(link))
        page.load(site.url("index.html?seed=%d&campaign=2" % t.SEED))
        listed = browser.wait_for("document.querySelectorAll('#campaigns li').length === 2", timeout=10)
        rows = browser.evaluate(CAMPAIGN_LIST)
        t.check("both campaigns listed with clan, year and month, the open one marked",
                listed and rows[0][0] == 1 and clan in rows[0][1] and "1560年2月" in rows[0][1] and not rows[0][2]
                and rows[1][0] == 2 and clan in rows[1][1] and "1560年3月" in rows[1][1] and rows[1][2], repr(rows))
        t.check("each campaign keeps its own save",
                stored(t, browser, site.url("index.html"), "rediz.sav") == february["rediz.sav"]
                and page.read("rediz.sav") == march["rediz.sav"])
        t.check("the open campaign cannot be deleted, the other can", rows[0][3] and not rows[1][3], repr(rows))

        # Chosen from the list: campaign 1 opens and loads its February.
        seen = len(browser.events)
        browser.evaluate("document.querySelector('#campaigns li[data-campaign=\"1\"] a').click()")
        browser.wait_event("Page.loadEventFired", seen)
        page.ready()
        page.type("111")
        t.check("campaign 1 chosen from the list loads its own save", "1560年 2月" in page.screen()
                and browser.evaluate("rediz.folder()") == "/game", page.screen()[:300])
        for _ in range(2):  # asked twice
            browser.evaluate("document.querySelector('[data-delete=\"2\"]').click()")
        gone = browser.wait_for("document.querySelectorAll('#campaigns li').length === 1", timeout=10)
        t.check("campaign 2 deleted: its files gone, campaign 1's kept",
                gone and not browser.evaluate("RedizStore.records('/game-2').then((r) => r.length)", await_promise=True)
                and page.read("rediz.sav") == february["rediz.sav"])
    finally:
        if t.failed:
            for line in browser.console()[-10:]:
                print("  page: " + line)
        browser.close()


def seed_cases(t, site, native):
    """?seed= outside 0-255 is refused on the page with its reason; 0 and 255 play."""
    browser = t.cdp.Browser()
    try:
        for seed in ("256", "300", "999", "1000", "-1", "abc", ""):
            browser.open(site.url("index.html?seed=" + seed))
            shown = browser.wait_for("!!document.getElementById('refused') && !document.getElementById('refused').hidden",
                                     timeout=20)
            text = browser.evaluate("document.getElementById('refused') ? document.getElementById('refused').innerText : ''")
            t.check("?seed=%s is refused on the page with its reason" % seed,
                    shown and ("seed=" + seed) in text and "255" in text
                    and browser.evaluate("document.getElementById('screen-box').hidden"), repr(text))
        for seed in (0, 255):
            page = t.Page(browser)
            page.open(site.url("index.html?seed=%d" % seed))
            page.type("1121<enter>")
            screen, _, _ = native.run("rediz", "1121<enter>", seed=seed)
            t.same_screen("?seed=%d plays as --seed=%d" % (seed, seed), page, screen)
    finally:
        browser.close()


# Every control of the page shown outside the touch pad: its kind, words and size.
CONTROLS = """Array.from(document.querySelectorAll('main button, main label, main summary, main a[href]'))
  .filter((e) => !e.closest('#pad') && !e.closest('.help') && !e.closest('.language') && e.getClientRects().length)
  .map((e) => { const r = e.getBoundingClientRect(); return [e.tagName + ' ' + e.textContent.trim().slice(0, 30), r.width, r.height]; })"""


def phone_button_cases(t, site):
    """On a phone every button of the page is at least 48 px tall, as the pad's keys."""
    browser = t.cdp.Browser()
    try:
        page = t.Page(browser)
        browser.open("about:blank")
        browser.send("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 780, "deviceScaleFactor": 3,
                                                            "mobile": True})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.load(site.url("index.html?seed=%d" % t.SEED))
        browser.evaluate("document.getElementById('campaigns') && (document.getElementById('campaigns').open = true)")
        controls = browser.evaluate(CONTROLS)
        small = [c for c in controls if c[2] < 48 or c[1] < 48]
        t.check("a phone: every button of the page at least 48 px (%d)" % len(controls), controls and not small,
                repr(small))
    finally:
        browser.close()


def compressed_cases(t, site):
    """The site served as ./rediz.sh web serves it: gzip to a browser that takes it, the same
    bytes once unpacked, and plain to one that does not."""
    import gzip
    import os
    import urllib.request
    for name in ("rediz.wasm", "rediz.data", "index.html"):
        with open(os.path.join(t.SITE_DIR, name), "rb") as f:
            plain = f.read()
        for accept in ("gzip, deflate, br", ""):
            request = urllib.request.Request(site.url(name), headers={"Accept-Encoding": accept} if accept else {})
            with urllib.request.urlopen(request) as reply:
                body, encoding = reply.read(), reply.headers.get("Content-Encoding")
            got = gzip.decompress(body) if encoding == "gzip" else body
            t.check("%s asked %s comes %s, the same bytes" % (name, "with gzip" if accept else "plain",
                                                                 "compressed" if accept else "plain"),
                    got == plain and (encoding == "gzip") == bool(accept) and (not accept or len(body) < len(plain)),
                    "%s, %d bytes" % (encoding, len(body)))


def offline_cases(t, native):
    """After a first visit (to the site compressed) the site starts without the network: the
    game and the editor, from the service worker's cache; the pages have their icon and the
    manifest its icons."""
    import site_server
    site = site_server.Site(t.SITE_DIR, compressed=True)
    browser = t.cdp.Browser()
    try:
        compressed_cases(t, site)
        page = t.Page(browser)
        browser.open(site.url("index.html?seed=%d" % t.SEED))
        kept = browser.wait_for("navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active &&"
                                " r.active.state === 'activated'))", timeout=60)
        t.check("the first visit keeps the site (its service worker active)", kept)
        icons = browser.evaluate("""(async () => {
          const out = [];
          const icon = document.querySelector('link[rel=icon]');
          out.push(['favicon', icon ? (await fetch(icon.href)).ok : false]);
          const link = document.querySelector('link[rel=manifest]');
          out.push(['manifest', !!link]);
          const manifest = link ? await (await fetch(link.href)).json() : { icons: [] };
          for (const i of manifest.icons) {
            const img = new Image();
            img.src = i.src;
            await img.decode().catch(() => {});
            out.push([i.src, img.naturalWidth + 'x' + img.naturalHeight === i.sizes]);
          }
          return out;
        })()""", await_promise=True)
        t.check("the page's icon and the manifest's icons load at their sizes", all(ok for _, ok in icons), repr(icons))
        url = site.url("index.html?seed=%d" % t.SEED)
        edit = site.url("edit.html")
        root = site.url("?seed=%d" % t.SEED)
        site.close()
        site = None
        page.load(url)
        page.type("1121<enter>")
        screen, _, _ = native.run("rediz", "1121<enter>")
        t.same_screen("without the network the game starts and plays as the native host", page, screen)
        page.load(edit)
        listing, _, _ = native.run("rediz_edit", "", seed=None)
        t.same_screen("without the network the editor starts too", page, listing)
        page.load(root)
        t.same_screen("and the site's own address gives the game", page, native.run("rediz", "")[0])
    finally:
        if t.failed:
            for line in browser.console()[-10:]:
                print("  page: " + line)
        browser.close()
        if site:
            site.close()


# Every AudioContext the page makes, for a look at its state.
AUDIO_WATCH = """window.audioContexts = [];
window.AudioContext = class extends AudioContext {
  constructor(...args) { super(...args); audioContexts.push(this); }
};"""
AUDIO_STATES = "audioContexts.map((a) => a.state).join(' ')"


def quiet_cases(t, site):
    """No audio runs while nothing sounds: after the first key, and after a beep has ended."""
    browser = t.cdp.Browser()
    try:
        page = t.Page(browser)
        browser.open("about:blank")
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": AUDIO_WATCH})
        page.load(site.url("index.html?seed=%d" % t.SEED))
        page.type("11")
        t.check("after the first key the audio is made and suspended",
                browser.wait_for("%s === 'suspended'" % AUDIO_STATES, timeout=10), browser.evaluate(AUDIO_STATES))
        page.type("S")  # the sound switch's beep
        t.check("after a beep the audio is suspended again",
                browser.wait_for("%s === 'suspended'" % AUDIO_STATES, timeout=10), browser.evaluate(AUDIO_STATES))
    finally:
        browser.close()


FOCUSED = """(() => { const e = document.activeElement;
  return e === document.body ? 'BODY' : e ? (e.id || e.dataset.download || e.dataset.text || (e.querySelector && e.querySelector('[data-text]') ?
    e.querySelector('[data-text]').dataset.text : '') || e.tagName + ' ' + e.getAttribute('href')) : ''; })()"""
REACHABLE = """Array.from(document.querySelectorAll('main button, main a[href], main summary, .files label'))
  .filter((e) => e.getClientRects().length && !e.closest('#pad') && !e.closest('[hidden]'))
  .map((e) => e.id || e.dataset.download || e.dataset.text || (e.querySelector('[data-text]') ?
    e.querySelector('[data-text]').dataset.text : '') || e.tagName + ' ' + e.getAttribute('href'))"""


def tab_cases(t, site, native):
    """Tab leaves the game's keys alone and reaches every button and link of the page, which
    take Enter; it comes back round to the screen, which takes the game's keys again."""
    browser = t.cdp.Browser()
    try:
        page = t.Page(browser)
        page.open(site.url("index.html?seed=%d" % t.SEED))
        before = page.screen()
        browser.evaluate("document.getElementById('campaigns') && (document.getElementById('campaigns').open = true)")
        browser.wait_for("document.querySelectorAll('#campaigns li a').length === 1", timeout=10)
        wanted = browser.evaluate(REACHABLE)
        reached = []
        for _ in range(len(wanted) + 4):
            browser.key("tab")
            reached.append(browser.evaluate(FOCUSED))
            if reached[-1] == "typing":
                break
        missing = [w for w in wanted if w not in reached]
        t.check("Tab reaches every button and link of the page (%d)" % len(wanted), not missing,
                "missing %s, reached %s" % (missing, reached))
        t.check("Tab comes back round to the screen", reached[-1] == "typing", repr(reached))
        t.check("and the game took none of it", page.screen() == before)
        browser.evaluate("document.querySelector('[data-download=\"rediz.sav\"]').focus()")
        browser.key("enter")
        note = browser.evaluate("document.getElementById('file-note').textContent")
        t.check("Enter on a focused button presses it, not the game's key", "rediz.sav" in note
                and page.screen() == before, repr(note))
        browser.evaluate("document.getElementById('typing').focus()")
        page.type("1")
        t.same_screen("back on the screen the game takes its keys", page, native.run("rediz", "1")[0])
    finally:
        browser.close()


def scenario_choice_cases(t, site, native):
    """A new campaign may begin with any shipped scenario, chosen beside its button; the
    campaign's folder then holds that scenario and its clans' difficulty, and the game begins
    in its year."""
    browser = t.cdp.Browser()
    try:
        page = t.Page(browser)
        page.open(site.url("index.html?seed=%d" % t.SEED))
        offered = browser.evaluate("Array.from(document.querySelectorAll('#new-scenario option'), (o) => o.value)")
        t.check("the shipped scenarios are offered for a new campaign, the default first, by year",
                offered == ["", "classic", "1570", "1582"], repr(offered))
        seen = len(browser.events)
        browser.evaluate("document.getElementById('new-scenario').value = '1582';"
                         "document.getElementById('new-campaign').click()")
        browser.wait_event("Page.loadEventFired", seen)
        page.ready()
        t.check("the new campaign's address names its scenario",
                "scenario=1582" in browser.evaluate("location.search") and browser.evaluate("rediz.folder()") == "/game-2",
                browser.evaluate("location.search"))
        shipped = open(os.path.join(native.data, "scenarios", "1582", "REDIZ.INI"), "rb").read()
        t.check("its folder holds the 1582 scenario and its clans' difficulty",
                page.read("REDIZ.INI") == shipped and "difficulty.txt" in page.files(), repr(page.files()))
        page.type("112")
        t.check("its game begins in 1582", "1582年 1月" in page.screen(), page.screen()[:200])
        # The first campaign keeps the default scenario.
        page.load(site.url("index.html?seed=%d" % t.SEED))
        t.check("the first campaign keeps the default scenario",
                page.read("REDIZ.INI") == open(os.path.join(native.data, "REDIZ.INI"), "rb").read())
    finally:
        browser.close()


def cases(t):
    return [lambda: two_tab_cases(t, t.SITE, t.NATIVE), lambda: leaving_cases(t, t.SITE, t.NATIVE),
            lambda: campaign_cases(t, t.SITE, t.NATIVE), lambda: seed_cases(t, t.SITE, t.NATIVE),
            lambda: phone_button_cases(t, t.SITE), lambda: offline_cases(t, t.NATIVE),
            lambda: quiet_cases(t, t.SITE), lambda: tab_cases(t, t.SITE, t.NATIVE),
            lambda: old_folder_cases(t, t.SITE, t.NATIVE), lambda: scenario_choice_cases(t, t.SITE, t.NATIVE)]
