#!/usr/bin/env python3
"""The other system's picture server as the picture-wall tests need it: serves the files of
--root over HTTP on 127.0.0.1 at a port it picks itself (printed as "PORT <n>"), one thread per
request, and writes every request's path to --log, one a line, as it arrives.

Paths with a first folder of their own answer otherwise:
  /slow/<file>    the file after --slow seconds
  /hang/<file>    nothing until the server ends
  /html/<file>    200 with an HTML error page
  /missing/<file> 404 with an HTML error page
"""
import argparse
import http.server
import os
import sys
import threading
import time

ARGS = None
LOG_LOCK = threading.Lock()
STOP = threading.Event()
HTML = b"<html><body><h1>500 Internal Server Error</h1></body></html>"


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 256
    daemon_threads = True


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, kind):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with LOG_LOCK, open(ARGS.log, "a") as log:
            log.write(self.path + "\n")
        parts = self.path.lstrip("/").split("/", 1)
        mode, rest = (parts[0], parts[1]) if len(parts) == 2 else ("", parts[0])
        if mode == "hang":
            STOP.wait()
            return
        if mode == "html":
            return self.reply(200, HTML, "text/html")
        if mode == "missing":
            return self.reply(404, b"<html><body>404 Not Found</body></html>", "text/html")
        if mode == "slow":
            time.sleep(ARGS.slow)
        else:
            rest = self.path.lstrip("/")
        name = os.path.normpath(os.path.join(ARGS.root, rest))
        if not name.startswith(os.path.abspath(ARGS.root) + os.sep) or not os.path.isfile(name):
            return self.reply(404, b"<html><body>404 Not Found</body></html>", "text/html")
        with open(name, "rb") as f:
            self.reply(200, f.read(), "image/jpeg")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--slow", type=float, default=1.0)
    parser.add_argument("--port", type=int, default=0)
    ARGS = parser.parse_args()
    ARGS.root = os.path.abspath(ARGS.root)
    server = Server(("127.0.0.1", ARGS.port), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    finally:
        STOP.set()


if __name__ == "__main__":
    sys.exit(main())
