#!/usr/bin/env python3
"""A scriptable HTTP device for the alarm-output tests: records every request it gets (head
and body, one JSON line each) and answers as its mode says.

  noauth     200 at once
  silent     accepts and never answers
  flood      200 declaring a gigabyte body and sending it as fast as the client takes it
  digest     401 with the given WWW-Authenticate lines until a request carries a Digest
             answer that this peer checks itself (RFC 2617, MD5, qop auth or none); then 200

Prints its port on the first line of stdout."""
import argparse
import hashlib
import json
import socket
import threading
import time

ap = argparse.ArgumentParser()
ap.add_argument("--mode", required=True)
ap.add_argument("--record", required=True)
ap.add_argument("--challenge", action="append", default=[])
ap.add_argument("--realm", default="")
ap.add_argument("--nonce", default="")
ap.add_argument("--opaque")
ap.add_argument("--user", default="")
ap.add_argument("--password", default="")
args = ap.parse_args()
lock = threading.Lock()
conn_no = [0]


def md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def parse_params(value):
    """Digest parameters: name=token or name="quoted" with backslash escapes."""
    out, i = {}, 0
    while i < len(value):
        while i < len(value) and value[i] in " ,":
            i += 1
        eq = value.find("=", i)
        if eq < 0:
            break
        name = value[i:eq].strip().lower()
        i = eq + 1
        if i < len(value) and value[i] == '"':
            i += 1
            v = ""
            while i < len(value) and value[i] != '"':
                if value[i] == "\\" and i + 1 < len(value):
                    i += 1
                v += value[i]
                i += 1
            i += 1
        else:
            end = value.find(",", i)
            end = len(value) if end < 0 else end
            v = value[i:end].strip()
            i = end
        out[name] = v
    return out


def authorized(head):
    for line in head.split("\r\n")[1:]:
        name, _, value = line.partition(":")
        if name.lower() != "authorization":
            continue
        value = value.strip()
        if not value.startswith("Digest "):
            return False
        p = parse_params(value[7:])
        if p.get("username") != args.user or p.get("realm") != args.realm or p.get("nonce") != args.nonce:
            return False
        if args.opaque is not None and p.get("opaque") != args.opaque:
            return False
        method, uri = head.split(" ")[0], head.split(" ")[1]
        if p.get("uri") != uri:
            return False
        ha1 = md5("%s:%s:%s" % (args.user, args.realm, args.password))
        ha2 = md5("%s:%s" % (method, uri))
        if "qop" in p:
            if p["qop"] != "auth" or not p.get("nc") or not p.get("cnonce"):
                return False
            want = md5(":".join([ha1, args.nonce, p["nc"], p["cnonce"], p["qop"], ha2]))
        else:
            want = md5(":".join([ha1, args.nonce, ha2]))
        return p.get("response") == want
    return None


def serve(conn):
    with lock:
        conn_no[0] += 1
        number = conn_no[0]
    data = b""
    try:
        while b"\r\n\r\n" not in data:
            chunk = conn.recv(4096)
            if not chunk:
                return
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n"):
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        while len(body) < length:
            chunk = conn.recv(4096)
            if not chunk:
                break
            body += chunk
        text = head.decode("latin-1")
        with lock, open(args.record, "a") as f:
            f.write(json.dumps({"conn": number, "head": text + "\r\n\r\n", "body": body.decode("latin-1")}) + "\n")
        if args.mode == "silent":
            time.sleep(3600)
            return
        if args.mode == "flood":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % (1 << 30))
            piece = b"\0" * (1 << 20)
            for _ in range(1 << 10):
                conn.sendall(piece)
            return
        ok = args.mode == "noauth" or authorized(text)
        if ok:
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"
        else:
            reply = "HTTP/1.1 401 Unauthorized\r\n"
            reply += "".join("WWW-Authenticate: %s\r\n" % c for c in args.challenge)
            reply += "Content-Length: 0\r\n\r\n"
        conn.sendall(reply.encode("latin-1"))
        time.sleep(0.2)
    except OSError:
        pass
    finally:
        conn.close()


srv = socket.socket()
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0))
srv.listen(16)
print(srv.getsockname()[1], flush=True)
while True:
    c, _ = srv.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
