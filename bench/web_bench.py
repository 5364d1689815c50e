#!/usr/bin/env python3
"""The browser build's download and start-up: the sizes of the site's files (raw and gzip -9),
the bytes the game's page takes over the network to its title, and the time from navigation
to the title's first question, on a first visit (empty storage) and on a return visit, as
medians of several loads in headless Chromium. The site is served from this machine, gzip-
compressed as ./rediz.sh web serves it (plain too, for the bytes); nothing is cached between
loads, and the return visit's files come from the service worker's copy of the site.

    web_bench.py SITE_DIR [LOADS] [LANG]

LANG en measures the English page (?lang=en).
"""
import gzip
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402
import site_server  # noqa: E402

# Notes the page's clock (milliseconds since navigation began) when the program first waits
# for a key with the title's question on the screen.
WATCH = """(() => {
  const look = () => {
    if (window.rediz && rediz.waiting() && /メッセージ速度|Message speed/.test(rediz.screen())) window.titleAt = performance.now();
    else setTimeout(look, 1);
  };
  look();
})();"""


def sizes(folder):
    print("| file | bytes | gzip -9 |")
    print("|---|---:|---:|")
    for name in ("rediz.wasm", "rediz.js", "rediz.data", "rediz_edit.wasm", "rediz_edit.js", "rediz_edit.data",
                 "page.js", "views.js", "store.js", "campaigns.js", "keyboard.js", "leaving.js", "page_text.js",
                 "index.html", "edit.html", "page.css", "sw.js", "manifest.webmanifest", "icon-32.png"):
        path = os.path.join(folder, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                data = f.read()
            try:  # the figure a server's gzip -9 gives; the library's own where there is none
                packed = len(subprocess.run(["gzip", "-9c", path], capture_output=True, check=True).stdout)
            except (OSError, subprocess.CalledProcessError):
                packed = len(gzip.compress(data, 9))
            print("| %s | %d | %d |" % (name, len(data), packed))


def title_time(browser, url):
    browser.navigate(url)
    if not browser.wait_for("window.titleAt !== undefined", timeout=30):
        raise RuntimeError("the title did not come")
    return browser.evaluate("window.titleAt")


def title_bytes(folder, compressed):
    """The bytes over the network (headers included) of a first visit until the title asks."""
    site = site_server.Site(folder, compressed=compressed)
    browser = cdp.Browser()
    try:
        browser.open("about:blank")
        browser.send("Network.enable")
        browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        seen = len(browser.events)
        browser.navigate(site.url("index.html?seed=7"))
        if not browser.wait_for("window.titleAt !== undefined", timeout=30):
            raise RuntimeError("the title did not come")
        return sum(e["params"]["encodedDataLength"] for e in browser.events[seen:]
                   if e.get("method") == "Network.loadingFinished")
    finally:
        browser.close()
        site.close()


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    sizes(folder)
    print("bytes over the network to the title, first visit: %d plain, %d gzip" %
          (title_bytes(folder, False), title_bytes(folder, True)))
    site = site_server.Site(folder, compressed=True)
    lang = sys.argv[3] if len(sys.argv) > 3 else ""
    url = site.url("index.html?seed=7" + ("&lang=" + lang if lang else ""))
    first, again = [], []
    try:
        for _ in range(loads):
            browser = cdp.Browser()
            try:
                browser.open("about:blank")
                browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
                first.append(title_time(browser, url))
                again.append(title_time(browser, url))
            finally:
                browser.close()
    finally:
        site.close()
    for what, times in (("first visit", first), ("return visit", again)):
        print("load to the title, %s: median %.0f ms (%s)" % (what, statistics.median(times),
                                                             ", ".join("%.0f" % t for t in sorted(times))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
