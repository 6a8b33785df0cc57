#!/usr/bin/env python3
"""Mock notification service of the alarm web push tests: HTTPS with a token endpoint and a
notify endpoint. Binds 127.0.0.1 port 0 and prints "PORT <n>". Every request is appended to
the request log as one JSON line (time, path, headers, body). Its behaviour is read from the
config file at each request, so a test can change it while the service runs:
  token_status, token_body ("normal", "no_token_type"), expires_in, token_fail_count,
  token_delay, notify_status, notify_body, notify_echo (the body repeats the Authorization
  header), notify_delay (seconds)."""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time

parser = argparse.ArgumentParser()
parser.add_argument("--cert", required=True)
parser.add_argument("--key", required=True)
parser.add_argument("--config", required=True)
parser.add_argument("--log", required=True)
args = parser.parse_args()

lock = threading.Lock()
state = {"tokens": 0}


def config():
    try:
        with open(args.config) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def reply(self, status, body):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def stream(self, size):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        piece = b" " * 65536
        try:
            self.wfile.write(b'{"access_token":"')
            sent = 0
            while sent < size:
                self.wfile.write(piece)
                sent += len(piece)
        except OSError:
            pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        cfg = config()
        with lock:
            entry = {"time": time.time(), "path": self.path,
                     "headers": {k: v for k, v in self.headers.items()}, "body": body}
            with open(args.log, "a") as f:
                f.write(json.dumps(entry) + "\n")
        if self.path == cfg.get("token_path", "/api/v1.0/auth/token") and cfg.get("token_big"):
            return self.stream(int(cfg["token_big"]))
        if self.path == cfg.get("token_path", "/api/v1.0/auth/token"):
            time.sleep(cfg.get("token_delay", 0))
            with lock:
                state["tokens"] += 1
                n = state["tokens"]
            if n <= cfg.get("token_fail_count", 0) or cfg.get("token_status", 200) != 200:
                self.reply(cfg.get("token_status", 500) if n > cfg.get("token_fail_count", 0) else 500,
                           '{"error":"unavailable"}')
                return
            token = {"access_token": "tok%d-Hq8Vr2Lw5Nc" % n, "expires_in": cfg.get("expires_in", 3600),
                     "token_type": "Bearer"}
            if cfg.get("token_body") == "no_token_type":
                del token["token_type"]
            self.reply(200, json.dumps(token))
        elif self.path == cfg.get("notify_path", "/api/v1.0/notification/notify"):
            time.sleep(cfg.get("notify_delay", 0))
            body = cfg.get("notify_body", '{"result":"ok"}')
            if cfg.get("notify_echo"):
                body = json.dumps({"echo": self.headers.get("Authorization", "")})
            self.reply(cfg.get("notify_status", 200), body)
        else:
            self.reply(404, '{"error":"not found"}')


def watch_parent(parent):
    # Ends with the test that started it, also when that one crashed.
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


threading.Thread(target=watch_parent, args=(os.getppid(),), daemon=True).start()
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(args.cert, args.key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("PORT %d" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
