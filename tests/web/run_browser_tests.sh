#!/bin/sh
# The browser build's tests: the site in SITE_DIR (build-web/site) in headless Chromium,
# against the native programs of NATIVE_BUILD_DIR (rediz, rediz_edit and data/). Optional
# third argument: where to write a screenshot of the game page (PNG).
# Ends with "N passed, N failed"; exits non-zero on any failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 2 ]; then
    echo "usage: $0 SITE_DIR NATIVE_BUILD_DIR [SCREENSHOT.png]" >&2
    exit 2
fi
site=$1
native=$2
chromium=${REDIZ_CHROMIUM:-/usr/lib/chromium/chromium}
missing=""
for f in "$site/index.html" "$site/edit.html" "$site/rediz.wasm" "$site/rediz_edit.wasm" \
         "$native/rediz" "$native/rediz_edit" "$native/data/REDIZ.INI" "$native/data/rediz.cg2" \
         "$native/data/rediz.map" "$chromium"; do
    [ -e "$f" ] || missing="$missing $f"
done
if [ -n "$missing" ]; then
    echo "FAIL - cannot run the browser tests, missing:$missing"
    echo "0 passed, 1 failed"
    exit 1
fi
shift 2
exec python3 -B "$here/browser_test.py" "$site" "$native" "$@"
