"""Takes the README's pictures of the page: a 1280x800 laptop, an upright phone and a tablet,
each at the map of the first turn (English). Usage: page_screenshots.py SITE_DIR OUT_DIR;
writes page-laptop.png, page-phone.png and page-tablet.png there."""
import base64
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
import cdp  # noqa: E402
import site_server  # noqa: E402

# name, CSS width and height, device pixel ratio, a touch screen, and the scale the picture
# is kept at (the phone's and the tablet's halved: the README shows them small anyway).
DEVICES = (("laptop", 1280, 800, 1, False, 1), ("phone", 390, 844, 3, True, 0.5), ("tablet", 820, 1180, 2, True, 0.5))


def main():
    if len(sys.argv) != 3:
        print("usage: page_screenshots.py SITE_DIR OUT_DIR", file=sys.stderr)
        return 2
    site = site_server.Site(os.path.abspath(sys.argv[1]))
    browser = cdp.Browser(languages="en")
    try:
        page = browser_test.Page(browser)
        for name, width, height, ratio, touch, scale in DEVICES:
            browser.open("about:blank")
            browser.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                "deviceScaleFactor": ratio, "mobile": touch})
            browser.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
            page.load(site.url("index.html?seed=%d&lang=en" % browser_test.SEED))
            page.type("1121<enter>")
            shot = browser.send("Page.captureScreenshot", {"format": "png", "clip": {
                "x": 0, "y": 0, "width": width, "height": height, "scale": scale}})
            with open(os.path.join(sys.argv[2], "page-%s.png" % name), "wb") as f:
                f.write(base64.b64decode(shot["data"]))
    finally:
        browser.close()
        site.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
