"""The web page's files gzip-compressed for a browser that takes them: the programs and their
data come to a third of their size so. compressing(handler_class) is the handler for the site's
servers (tools/serve_site.py for ./rediz.sh web, the browser tests' and the benchmark's)."""
import gzip
import http.server
import io
import os

# What compresses: the programs, their data, the pages and their scripts (not the PNG icons).
COMPRESSED = {".wasm", ".js", ".data", ".html", ".css", ".webmanifest", ".json"}
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json"}


def compressing(handler_class):
    """handler_class serving the files of COMPRESSED gzip-compressed to a browser that accepts
    gzip (and asks for the whole file), anything else as handler_class does."""
    kept = {}

    class Compressing(handler_class):
        extensions_map = dict(handler_class.extensions_map, **TYPES)

        def send_head(self):
            path = self.translate_path(self.path)
            if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
                path = os.path.join(path, "index.html")
            if (os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path)
                    or "gzip" not in self.headers.get("Accept-Encoding", "") or self.headers.get("Range")):
                return super().send_head()
            info = os.stat(path)
            key = (path, info.st_mtime_ns, info.st_size)
            body = kept.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = gzip.compress(f.read(), 9, mtime=0)
                kept[key] = body
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", self.date_time_string(info.st_mtime))
            self.end_headers()
            return io.BytesIO(body)

    return Compressing

