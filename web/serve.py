#!/usr/bin/env python3
"""Serves the browser version's folder on 127.0.0.1, a file's .gz twin where the browser takes gzip.

    serve.py SITE_FOLDER [--port N]      (port 0, the default when testing: any free port)

Prints "serving http://127.0.0.1:PORT/" once it listens. Only the folder's own files are
served: a path that leaves it, or names a folder, answers 404.
"""

import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}


def make_handler(site):
    site = os.path.realpath(site)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *args):  # noqa: A002 (the base class's name)
            pass

        def do_HEAD(self):  # noqa: N802 (the base class's name)
            self.answer(send_body=False)

        def do_GET(self):  # noqa: N802
            self.answer(send_body=True)

        def answer(self, send_body):
            name = self.path.split("?", 1)[0].split("#", 1)[0]
            if name.endswith("/"):
                name += "index.html"
            path = os.path.realpath(os.path.join(site, name.lstrip("/")))
            if not path.startswith(site + os.sep) or not os.path.isfile(path):
                self.send_error(404)
                return
            encoding = None
            accepts = self.headers.get("Accept-Encoding", "")
            if "gzip" in accepts and os.path.isfile(path + ".gz"):
                path, encoding = path + ".gz", "gzip"
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if send_body:
                self.wfile.write(body)

    return Handler


def start(site, port=0):
    """A server running on a thread of its own; its address is server.server_address."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), make_handler(site))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main(argv):
    if len(argv) < 2 or not os.path.isdir(argv[1]):
        sys.exit(__doc__)
    port = 8080
    if "--port" in argv:
        at = argv.index("--port")
        try:
            port = int(argv[at + 1])
        except (IndexError, ValueError):
            sys.exit("serve.py: --port needs a number from 0 to 65535")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), make_handler(argv[1]))
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main(sys.argv)
