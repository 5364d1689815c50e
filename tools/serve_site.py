#!/usr/bin/env python3
"""Serves the web page's folder on 127.0.0.1 for ./rediz.sh web, gzip-compressed for a browser
that takes it (tools/site_compression.py).

    serve_site.py FOLDER PORT ADDRESS_SHOWN [IDLE_SECONDS]

The port is taken before the address is told, so a port in use is said plainly (status 1)
instead of after a message that it is served. A connection that sends nothing for
IDLE_SECONDS (30 by default) is closed, so that idle browser connections do not each keep a
thread for ever.
"""
import errno
import functools
import http.server
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from site_compression import compressing  # noqa: E402


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    folder, port, shown = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    idle = float(sys.argv[4]) if len(sys.argv) == 5 else 30.0

    class Handler(http.server.SimpleHTTPRequestHandler):
        timeout = idle  # the socket's timeout: an idle connection ends its thread

        def log_message(self, format, *args):
            pass  # the page's requests are not the player's business

    Handler = compressing(Handler)  # gzip for a browser that takes it
    http.server.ThreadingHTTPServer.daemon_threads = True
    try:
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", port), functools.partial(Handler, directory=folder))
    except OSError as e:
        print(f"rediz.sh web: cannot serve on port {port}: {e.strerror}"
              + (" (another program uses it: try --port=N)" if e.errno == errno.EADDRINUSE else ""),
              file=sys.stderr)
        return 1
    print(f"rediz: serving it on {shown} (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
