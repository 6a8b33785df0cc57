#!/usr/bin/python3
"""RTSP test peer: GStreamer's RTSP server with an H.264 test pattern (RTP payload type 96)
and A-law audio (payload type 97) on 127.0.0.1, with Digest or Basic authentication.

--auth-every-request makes the server ask for credentials on every request (OPTIONS and
GET_PARAMETER included), as some cameras do; by default GStreamer checks only DESCRIBE and
SETUP. --session-timeout N announces "timeout=N" and really ends a session (and its
stream) N seconds after its last accepted request; --announce-timeout M announces M
instead, as a camera that ends sessions sooner than it says.

Prints "PORT <n>" once it listens. GStreamer 1.22's server can abort in
gst_rtsp_media_get_rates when a PLAY races its pipeline on a loaded machine; the server then
runs as a child of a small supervisor that starts it again on the same port and prints
{"dir": "aborted"} at once and {"dir": "restarted"} once it listens again, as a camera
that rebooted. Clients see a dropped connection and
connect again. With --record, clients talk to a small TCP relay in
front of the server that prints every RTSP request and answer as one JSON line
({"dir": "req"|"resp", ...}), so tests can check the dialogue the client really held.
"""
import argparse
import ctypes
import json
import os
import signal
import socket
import subprocess
import sys
import threading
import time

CHILD_ENV = "MORAVEL_RTSP_SERVER_CHILD"
KNOWN_ABORT = b"gst_rtsp_media_get_rates"


def supervise():
    """Runs the server as a child and starts it again, on the port it had, when it dies of
    GStreamer's known abort; any other end is passed on as the server's own."""
    args = sys.argv[1:]
    port = None
    env = dict(os.environ, **{CHILD_ENV: "1"})
    libc = ctypes.CDLL(None, use_errno=True)

    def die_with_parent():
        libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG: a killed supervisor takes the server

    while True:
        child = subprocess.Popen([sys.executable, os.path.abspath(__file__)] + args, env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 preexec_fn=die_with_parent)
        tail = []

        def keep_stderr(stream=child.stderr):
            for line in stream:
                tail.append(line)
                del tail[:-50]
                sys.stderr.buffer.write(line)
                sys.stderr.flush()

        reader = threading.Thread(target=keep_stderr, daemon=True)
        reader.start()
        for line in child.stdout:
            if line.startswith(b"PORT "):
                if port is not None:
                    # A restart listens again: only now can a client that lost it come back.
                    emit({"dir": "restarted", "t": time.monotonic()})
                    continue
                port = int(line[5:].strip() or 0)
            sys.stdout.buffer.write(line)
            sys.stdout.flush()
        code = child.wait()
        reader.join(5)
        if port and code == -signal.SIGABRT and any(KNOWN_ABORT in l for l in tail):
            emit({"dir": "aborted", "t": time.monotonic()})
            if "--port" in args:
                i = args.index("--port")
                del args[i:i + 2]
            args += ["--port", str(port)]
            continue
        return 128 - code if code < 0 else code

import gi  # noqa: E402

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
gi.require_version("GstRtsp", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402

PIPELINE = (
    "( videotestsrc is-live=true pattern={pattern} "
    "! video/x-raw,width={width},height={height},framerate={fps}/1 "
    "! x264enc name=enc tune=zerolatency speed-preset=ultrafast key-int-max={keyint} threads={threads} {x264opts}"
    "! video/x-h264,profile=baseline{dump}"
    "! rtph264pay name=pay0 pt=96 config-interval=-1 mtu={mtu} {aggregate}"
    "{audio} )"
)
AUDIO = (" audiotestsrc is-live=true ! audio/x-raw,rate=8000,channels=1 "
         "! alawenc ! rtppcmapay name=pay1 pt=97")

out_lock = threading.Lock()


def emit(record):
    with out_lock:
        sys.stdout.write(json.dumps(record) + "\n")
        sys.stdout.flush()


def split_messages(buf):
    """Yields (kind, text) for every complete RTSP message or interleaved frame in buf,
    and returns the unused rest."""
    out = []
    while buf:
        if buf[:1] == b"$":
            if len(buf) < 4:
                break
            n = 4 + int.from_bytes(buf[2:4], "big")
            if len(buf) < n:
                break
            buf = buf[n:]
            continue
        end = buf.find(b"\r\n\r\n")
        if end < 0:
            break
        head = buf[:end].decode("utf-8", "replace")
        length = 0
        for line in head.split("\r\n")[1:]:
            name, _, value = line.partition(":")
            if name.strip().lower() == "content-length":
                length = int(value.strip() or 0)
        total = end + 4 + length
        if len(buf) < total:
            break
        out.append(head)
        buf = buf[total:]
    return out, buf


def describe(head, direction, conn):
    lines = head.split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers.setdefault(name.strip().lower(), value.strip())
    rec = {"dir": direction, "conn": conn, "t": time.monotonic(), "first": lines[0],
           "cseq": int(headers["cseq"]) if headers.get("cseq", "").isdigit() else None,
           "text": head + "\r\n\r\n"}
    if direction == "req":
        rec["method"] = lines[0].split(" ")[0]
        auth = headers.get("authorization")
        rec["auth"] = auth.split(" ")[0] if auth else None
    else:
        parts = lines[0].split(" ")
        rec["status"] = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else None
        rec["transport"] = headers.get("transport")
    return rec


def pump(src, dst, direction, conn):
    buf = b""
    try:
        while True:
            data = src.recv(65536)
            if not data:
                break
            # Recorded before it is passed on, so an answer the client no longer reads
            # (TEARDOWN) is still seen.
            buf += data
            heads, buf = split_messages(buf)
            for head in heads:
                emit(describe(head, direction, conn))
            dst.sendall(data)
    except OSError:
        pass
    # The client going away only half-closes towards the server, so the server's last
    # answers are still read (and recorded).
    for s, how in ((dst, socket.SHUT_WR),) if direction == "req" else ((src, socket.SHUT_RDWR),
                                                                         (dst, socket.SHUT_RDWR)):
        try:
            s.shutdown(how)
        except OSError:
            pass
    if direction == "req":
        emit({"dir": "closed", "conn": conn, "t": time.monotonic()})


def relay(listener, server_port):
    conn = 0
    while True:
        client, _ = listener.accept()
        conn += 1
        upstream = socket.create_connection(("127.0.0.1", server_port))
        threading.Thread(target=pump, args=(client, upstream, "req", conn), daemon=True).start()
        threading.Thread(target=pump, args=(upstream, client, "resp", conn), daemon=True).start()


class EveryRequestAuth(GstRtspServer.RTSPAuth):
    """GStreamer's authentication, applied to every request.

    The server asks its auth object to check "auth.check.url" for every request, and the
    default check authenticates only the methods in a private set that is empty. The
    transport client-settings check authenticates every time (answering 401 with a
    challenge when the credentials are missing or wrong); the token allows it."""

    def do_check(self, ctx, check):
        if check == GstRtspServer.RTSP_AUTH_CHECK_URL:
            check = GstRtspServer.RTSP_AUTH_CHECK_TRANSPORT_CLIENT_SETTINGS
        return GstRtspServer.RTSPAuth.do_check(self, ctx, check)


class SessionClock:
    """When each session last had a request accepted. GStreamer itself also counts refused
    requests (a 401 keep-alive keeps the session alive) and grants 5 s beyond the announced
    time-out; a strict camera does neither, and neither does this peer."""

    def __init__(self, timeout, announced):
        self.timeout = timeout
        self.announced = announced or timeout
        self.lock = threading.Lock()
        self.last = {}

    def accepted(self, _client, ctx):
        # The context names the session only for some methods; the request always does.
        res, value = ctx.request.get_header(GstRtsp.RTSPHeaderField.SESSION, 0)
        if res == GstRtsp.RTSPResult.OK and value:
            with self.lock:
                sid = value.split(";")[0].strip()
                if sid in self.last:
                    self.last[sid] = time.monotonic()

    def on_new_session(self, _client, session):
        session.set_timeout(self.announced)
        with self.lock:
            self.last[session.get_sessionid()] = time.monotonic()

    def on_client(self, _server, client):
        client.connect("new-session", self.on_new_session)
        for name in ("setup-request", "play-request", "get-parameter-request",
                     "options-request", "pause-request"):
            client.connect(name, self.accepted)

    def expire(self, _pool, session, _data):
        sid = session.get_sessionid()
        with self.lock:
            last = self.last.get(sid)
            if last is None or time.monotonic() - last < self.timeout:
                return GstRtspServer.RTSPFilterResult.KEEP
            del self.last[sid]
        emit({"dir": "expired", "id": sid, "t": time.monotonic()})
        return GstRtspServer.RTSPFilterResult.REMOVE


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--auth", choices=["digest", "basic", "none"], default="digest")
    ap.add_argument("--user", default="admin")
    ap.add_argument("--password", default="secret")
    ap.add_argument("--path", default="/mainstream")
    ap.add_argument("--record", action="store_true")
    ap.add_argument("--auth-every-request", action="store_true")
    ap.add_argument("--session-timeout", type=int, default=0, help="seconds, 0: GStreamer's 60")
    ap.add_argument("--announce-timeout", type=int, default=0,
                    help="seconds announced in Session: when they differ from the enforced ones")
    ap.add_argument("--width", type=int, default=320)
    ap.add_argument("--height", type=int, default=240)
    ap.add_argument("--fps", type=int, default=15)
    ap.add_argument("--pattern", default="ball")
    ap.add_argument("--slices", type=int, default=0, help="H.264 slices per picture")
    ap.add_argument("--threads", type=int, default=0,
                    help="x264 threads (0: its choice; zerolatency slices each picture per thread)")
    ap.add_argument("--mtu", type=int, default=1400)
    ap.add_argument("--stap-a", action="store_true", help="parameter sets in STAP-A packets")
    ap.add_argument("--no-audio", action="store_true")
    ap.add_argument("--media-per-client", action="store_true",
                    help="a pipeline of its own for every client instead of one shared one: GStreamer "
                         "1.22 can abort (gst_rtsp_media_get_rates) when a client joins a shared "
                         "media that is playing")
    ap.add_argument("--dump", help="also write the encoded H.264 (Annex B) to this file")
    ap.add_argument("--count-frames", action="store_true",
                    help='print {"dir": "frame"} for every picture the encoder hands on')
    ap.add_argument("--port", type=int, default=0, help="listening port (0: any free one)")
    ap.add_argument("--host", default="127.0.0.1", help="listening address (a loopback one)")
    args = ap.parse_args()
    launch = PIPELINE.format(
        pattern=args.pattern, width=args.width, height=args.height, fps=args.fps,
        keyint=args.fps, mtu=args.mtu, threads=args.threads,
        x264opts='option-string="slices=%d" ' % args.slices if args.slices > 0 else "",
        aggregate="aggregate-mode=zero-latency " if args.stap_a else "",
        audio="" if args.no_audio else AUDIO,
        dump=(",stream-format=byte-stream,alignment=au ! tee name=dump ! queue "
              "! filesink location=%s sync=false buffer-mode=unbuffered dump. ! queue " % args.dump) if args.dump else " ")

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address(args.host)
    server.set_service("0" if args.record else str(args.port))

    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch(launch)
    factory.set_shared(not args.media_per_client)
    if args.count_frames:
        def count(_pad, _info):
            emit({"dir": "frame"})
            return Gst.PadProbeReturn.OK

        def configure(_factory, media):
            enc = media.get_element().get_by_name("enc")
            enc.get_static_pad("src").add_probe(Gst.PadProbeType.BUFFER, count)

        factory.connect("media-configure", configure)

    if args.auth != "none":
        auth = EveryRequestAuth() if args.auth_every_request else GstRtspServer.RTSPAuth()
        token = GstRtspServer.RTSPToken()
        token.set_string("media.factory.role", "user")
        if args.auth_every_request:
            token.set_bool(GstRtspServer.RTSP_TOKEN_TRANSPORT_CLIENT_SETTINGS, True)
        if args.auth == "digest":
            auth.set_supported_methods(GstRtsp.RTSPAuthMethod.DIGEST)
            auth.add_digest(args.user, args.password, token)
        else:
            auth.set_supported_methods(GstRtsp.RTSPAuthMethod.BASIC)
            auth.add_basic(GstRtspServer.RTSPAuth.make_basic(args.user, args.password), token)
        server.set_auth(auth)
        role = Gst.Structure.from_string(
            "user, media.factory.access=(boolean)true, media.factory.construct=(boolean)true")[0]
        factory.add_role_from_structure(role)

    server.get_mount_points().add_factory(args.path, factory)
    if args.session_timeout > 0:
        clock = SessionClock(args.session_timeout, args.announce_timeout)
        server.connect("client-connected", clock.on_client)
        pool = server.get_session_pool()

        def reap():
            pool.filter(clock.expire, None)
            return True

        GLib.timeout_add(50, reap)
    if server.attach(None) == 0:
        print("cannot attach the RTSP server", file=sys.stderr)
        return 1
    port = server.get_bound_port()

    if args.record:
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", args.port))
        listener.listen(8)
        threading.Thread(target=relay, args=(listener, port), daemon=True).start()
        port = listener.getsockname()[1]

    with out_lock:
        print("PORT %d" % port, flush=True)
    GLib.MainLoop().run()
    return 0


if __name__ == "__main__":
    sys.exit(main() if os.environ.get(CHILD_ENV) else supervise())
