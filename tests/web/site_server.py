"""Serves a folder (the built site) on 127.0.0.1 at a free port, in a thread, for the browser
tests and the page's measurements. Nothing outside this machine is contacted."""
import functools
import http.server
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import site_compression  # noqa: E402


class _Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every load is a first load: nothing comes from the browser's cache.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class _Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser closed while a file was on its way (a tab's end, the service worker's
        # fetches cut short): nothing to report.
        import sys
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


class Site:
    def __init__(self, folder, compressed=False):
        """compressed: each file gzip-compressed as ./rediz.sh web serves it."""
        handler = functools.partial(site_compression.compressing(_Quiet) if compressed else _Quiet, directory=folder)
        self.server = _Server(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def url(self, page):
        return self.base + page

    def close(self):
        self.server.shutdown()
        self.server.server_close()
