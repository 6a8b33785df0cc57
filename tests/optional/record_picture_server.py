#!/usr/bin/env python3
"""A picture server on 127.0.0.1 for the alarm record tests, answering as the other system's
server does and in the ways it fails. It prints "PORT <n>" once it listens, then serves until
its standard input closes or it is killed.

  /<name>.png?w=W&h=H      a PNG of W x H (grey with a darker square pattern)
  /<name>.png?...&delay=S  the same after S seconds
  /silent/...              reads the request and never answers
  /html/...                an HTML error page with status 200
  /text/...                plain text that is no picture
  /missing/...             404
Every request is written to stderr as "GET <path>".
"""
import argparse
import http.server
import socketserver
import struct
import sys
import threading
import time
import urllib.parse
import zlib


def png(width, height):
    """An 8-bit RGB PNG: mid grey with darker 16-pixel squares, no library needed."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            v = 150 if ((x // 16) + (y // 16)) % 2 == 0 else 110
            row += bytes((v, v, v))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


CACHE = {}
CACHE_LOCK = threading.Lock()
STOP = threading.Event()


def picture(width, height):
    with CACHE_LOCK:
        if (width, height) not in CACHE:
            CACHE[(width, height)] = png(width, height)
        return CACHE[(width, height)]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, kind, body):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        sys.stderr.write("GET %s\n" % self.path)
        sys.stderr.flush()
        first = url.path.split("/")[1] if "/" in url.path else ""
        if first == "silent":
            STOP.wait()
            return
        if first == "html":
            self.answer(200, "text/html", b"<html><body><h1>500 Internal Server Error</h1></body></html>")
            return
        if first == "text":
            self.answer(200, "text/plain", b"no picture here\n")
            return
        if first == "missing" or not url.path.endswith(".png"):
            self.answer(404, "text/html", b"<html><body>404 Not Found</body></html>")
            return
        delay = float(query.get("delay", ["0"])[0])
        if delay > 0 and STOP.wait(delay):
            return
        width = max(1, min(4096, int(query.get("w", ["320"])[0])))
        height = max(1, min(4096, int(query.get("h", ["240"])[0])))
        self.answer(200, "image/png", picture(width, height))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server = Server(("127.0.0.1", args.port), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        sys.stdin.read()
    finally:
        STOP.set()
        server.shutdown()


if __name__ == "__main__":
    main()
