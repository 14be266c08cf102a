#!/usr/bin/env python3
"""Serves one folder over HTTP on 127.0.0.1 for a local run of the app (./dev run).

Prints "http://127.0.0.1:PORT" on its first line once it listens (port 0: any free port), then
serves until it is stopped. Only files inside the folder are served; nothing is listed."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def list_directory(self, path):
        self.send_error(404)
        return None

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: content_server.py FOLDER [PORT]", file=sys.stderr)
        return 2
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    handler = functools.partial(Handler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
