#!/usr/bin/env python3
"""The other system's picture server as the picture-wall and alarm record tests need it, and in
the ways it fails. It serves HTTP on 127.0.0.1 at a port it picks itself (or --port), printed as
"PORT <n>" once it listens, one thread per request.

  /<path>                   the file <path> below --root, when one is given and holds it
  /<name>.png?w=W&h=H       otherwise a PNG of W x H (grey with a darker square pattern)
  /<name>.png?...&delay=S   the same after S seconds
  /slow/<path>              as /<path>, after --slow seconds
  /hang/... or /silent/...  reads the request and never answers
  /html/...                 200 with an HTML error page
  /text/...                 200 with plain text that is no picture
  /missing/...              404 with an HTML error page
  /big/...?bytes=N          200 with N bytes that begin like a picture, in 64 KiB pieces
                            (&pace=S: S seconds between pieces; &length=1: with a
                            Content-Length, otherwise the end is the connection's close)
  /pad/<rest>?size=N        the answer of /<rest> (a PNG or JPEG) padded to exactly N bytes
                            with a chunk or segment readers skip
  anything else             404

Every request's path is written, as it arrives, to --log one a line or, without it, to stderr
as "GET <path>". It serves until it is killed or, with --until-stdin-closes, until its
standard input closes.
"""
import argparse
import http.server
import os
import struct
import sys
import threading
import urllib.parse
import zlib

ARGS = None
LOG_LOCK = threading.Lock()
STOP = threading.Event()
HTML = b"<html><body><h1>500 Internal Server Error</h1></body></html>"
NOT_FOUND = b"<html><body>404 Not Found</body></html>"
ZEROS = b"\0" * 65536
CACHE = {}
CACHE_LOCK = threading.Lock()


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


def picture(width, height):
    with CACHE_LOCK:
        if (width, height) not in CACHE:
            CACHE[(width, height)] = png(width, height)
        return CACHE[(width, height)]


def padded(body, size):
    """`body` grown to `size` bytes with data a picture reader skips, or None when it cannot."""
    room = size - len(body)
    if room == 0:
        return body
    if body.startswith(b"\x89PNG") and room >= 12:
        # A private ancillary chunk just before IEND (the last 12 bytes).
        data = b"\0" * (room - 12)
        kind = b"paDd"
        chunk = (struct.pack(">I", len(data)) + kind + data
                 + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        return body[:-12] + chunk + body[-12:]
    if body.startswith(b"\xff\xd8") and room >= 4:
        # APP15 segments right after SOI, each 4 to 65537 bytes long.
        segments = []
        while room > 0:
            take = min(room, 65537)
            if 0 < room - take < 4:
                take = room - 4
            segments.append(b"\xff\xef" + struct.pack(">H", take - 2) + b"\0" * (take - 4))
            room -= take
        return body[:2] + b"".join(segments) + body[2:]
    return None


def number(query, key, default):
    try:
        return float(query.get(key, [default])[0])
    except ValueError:
        return float(default)


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 256
    daemon_threads = True
    allow_reuse_address = True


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

    def stream(self, size, pace, declared):
        """`size` bytes in pieces until done or the client goes."""
        self.send_response(200)
        self.send_header("Content-Type", "image/jpeg")
        if declared:
            self.send_header("Content-Length", str(size))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        first = b"\xff\xd8\xff\xe0" + ZEROS[4:]
        sent = 0
        try:
            while sent < size and not STOP.is_set():
                n = min(len(ZEROS), size - sent)
                self.wfile.write((first if sent == 0 else ZEROS)[:n])
                sent += n
                if pace > 0 and STOP.wait(pace):
                    return
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def record(self):
        with LOG_LOCK:
            if ARGS.log:
                with open(ARGS.log, "a") as log:
                    log.write(self.path + "\n")
            else:
                sys.stderr.write("GET %s\n" % self.path)
                sys.stderr.flush()

    def file(self, rest):
        """The bytes of `rest` below --root, or None (also for a path that leaves it)."""
        if not ARGS.root:
            return None
        name = os.path.normpath(os.path.join(ARGS.root, urllib.parse.unquote(rest)))
        if not name.startswith(ARGS.root + os.sep) or not os.path.isfile(name):
            return None
        with open(name, "rb") as f:
            return f.read()

    def do_GET(self):
        self.record()
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        rest = url.path.lstrip("/")
        parts = rest.split("/", 1)
        mode = parts[0] if len(parts) == 2 else ""
        if mode in ("hang", "silent"):
            STOP.wait()
            return
        if mode == "html":
            return self.reply(200, HTML, "text/html")
        if mode == "text":
            return self.reply(200, b"no picture here\n", "text/plain")
        if mode == "missing":
            return self.reply(404, NOT_FOUND, "text/html")
        if mode == "big":
            return self.stream(int(number(query, "bytes", "0")), number(query, "pace", "0"),
                               number(query, "length", "0") > 0)
        if mode == "pad":
            size = int(number(query, "size", "0"))
            body = self.file(parts[1])
            if body is None and parts[1].endswith(".png"):
                body = picture(max(1, min(4096, int(number(query, "w", "320")))),
                               max(1, min(4096, int(number(query, "h", "240")))))
            body = padded(body, size) if body is not None else None
            if body is None:
                return self.reply(404, NOT_FOUND, "text/html")
            return self.reply(200, body, "image/png" if body.startswith(b"\x89PNG") else "image/jpeg")
        if mode == "slow":
            if STOP.wait(ARGS.slow):
                return
            rest = parts[1]
        body = self.file(rest)
        if body is not None:
            return self.reply(200, body, "image/png" if rest.endswith(".png") else "image/jpeg")
        if not url.path.endswith(".png"):
            return self.reply(404, NOT_FOUND, "text/html")
        delay = number(query, "delay", "0")
        if delay > 0 and STOP.wait(delay):
            return
        width = max(1, min(4096, int(number(query, "w", "320"))))
        height = max(1, min(4096, int(number(query, "h", "240"))))
        self.reply(200, picture(width, height), "image/png")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", help="the folder whose files are served")
    parser.add_argument("--log", help="a file each request's path is appended to")
    parser.add_argument("--slow", type=float, default=1.0, help="seconds /slow/ waits")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--until-stdin-closes", action="store_true")
    ARGS = parser.parse_args()
    if ARGS.root:
        ARGS.root = os.path.abspath(ARGS.root)
    server = Server(("127.0.0.1", ARGS.port), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    if not ARGS.until_stdin_closes:
        try:
            server.serve_forever()
        finally:
            STOP.set()
        return 0
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        sys.stdin.read()
    finally:
        STOP.set()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
