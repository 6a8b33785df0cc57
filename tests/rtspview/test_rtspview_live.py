#!/usr/bin/python3
"""Whole players of the library, driven by the plain C host program, against GStreamer's RTSP
server and against a scripted RTSP peer that holds the dialogue the test needs."""
import argparse
import functools
import hashlib
import json
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from moravel_testkit.xvfb_harness import wait_for

ARGS = None
HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "sim", "rtsp_server.py")
PYTHON = "/usr/bin/python3"


def run_host(url, *extra, timeout=60):
    cmd = [ARGS.host, "--url", url] + [str(x) for x in extra]
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    out = done.stdout.decode(errors="replace")
    err = done.stderr.decode(errors="replace")
    if done.returncode != 0:
        raise AssertionError("host failed (%d)\n%s\n%s" % (done.returncode, out, err))
    return out, err


NETNS_ENV = "MORAVEL_RTSPVIEW_NETNS"  # set inside the namespace a case runs in


def in_own_netns(case):
    """Runs the case in a network namespace of its own (this script again, with only that
    case), so that no other program on the machine holds the fixed ports it counts on. The
    namespace has only loopback; it is removed afterwards. Skips when namespaces cannot be
    made (they need root)."""
    @functools.wraps(case)
    def wrapper(self):
        if os.environ.get(NETNS_ENV):
            return case(self)
        ns = "mrvrtsp%d" % os.getpid()
        made = subprocess.run(["ip", "netns", "add", ns], capture_output=True, text=True)
        if made.returncode != 0:
            self.skipTest("network namespaces cannot be made here (%s); this case needs ports of its own"
                          % made.stderr.strip())
        try:
            subprocess.run(["ip", "netns", "exec", ns, "ip", "link", "set", "lo", "up"], check=True,
                           capture_output=True, timeout=30)
            name = "%s.%s" % (type(self).__name__, case.__name__)
            done = subprocess.run(["ip", "netns", "exec", ns, sys.executable, os.path.abspath(__file__),
                                   "--host", ARGS.host, "--churn", ARGS.churn, name],
                                  env=dict(os.environ, **{NETNS_ENV: ns}), stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=300)
            self.assertEqual(done.returncode, 0, "in namespace %s:\n%s" % (ns, done.stdout.decode(errors="replace")))
        finally:
            subprocess.run(["ip", "netns", "del", ns], capture_output=True)
    return wrapper


def events(out, name):
    return [line.split()[1:] for line in out.splitlines() if line.split()[:1] == [name]]


class GstServer:
    def __init__(self, *options):
        self.proc = subprocess.Popen([PYTHON, SERVER] + list(options), stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        line = self.proc.stdout.readline().decode()
        m = re.match(r"PORT (\d+)", line)
        if not m:
            self.stop()
            raise AssertionError("RTSP server did not start: %r" % line)
        self.port = int(m.group(1))
        self.rest = b""

    def url(self):
        return "rtsp://127.0.0.1:%d/mainstream" % self.port

    def aborted(self):
        """True when the server died by its own abort. GStreamer 1.22's RTSP server asserts
        (gst_rtsp_media_get_rates) when a PLAY over TCP is answered before the new
        interleaved branch has seen its first segment, which a loaded machine makes happen;
        the client sees the connection close, and the launcher starts the server again on
        its port and says so ({"dir": "aborted"}). Ends the server."""
        self.stop()
        return b'"aborted"' in self.rest

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        if not self.proc.stdout.closed:
            self.rest = self.proc.stdout.read()
            self.proc.stdout.close()


def framemd5(path):
    out = subprocess.run(["ffmpeg", "-v", "error", "-f", "h264", "-i", path, "-f", "framemd5", "-"],
                         stdout=subprocess.PIPE, check=True).stdout.decode()
    return [line.split(",")[-1].strip() for line in out.splitlines() if line and not line.startswith("#")]


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    return int(m.group(1)), int(m.group(2)), data[m.end():]


def psnr(a, b):
    import numpy
    x = numpy.frombuffer(a, dtype=numpy.uint8).astype(numpy.float64)
    y = numpy.frombuffer(b, dtype=numpy.uint8).astype(numpy.float64)
    mse = numpy.mean((x - y) ** 2)
    return 99.0 if mse == 0 else 10 * numpy.log10(255.0 ** 2 / mse)


class GStreamerSessions(unittest.TestCase):
    def test_transports_with_and_without_digest(self):
        for auth in ("digest", "none"):
            # Small pictures: the frame rate measures the stream, not the decoder's speed.
            server = GstServer("--auth", auth, "--fps", "25", "--no-audio", "--width", "160", "--height", "120")
            try:
                for transport in (0, 1):
                    with self.subTest(auth=auth, transport=transport):
                        out, err = run_host(server.url(), "--transport", transport, "--seconds", 4)
                        # Over UDP the RTSP thread (the "connected" state) starts once the
                        # RTP ports are bound, after the open has returned.
                        if transport:
                            self.assertEqual(events(out, "opened")[0][2], "1", out)
                        self.assertEqual(events(out, "size"), [["1", "160", "120"]], out)
                        self.assertGreater(int(events(out, "frames")[0][0]), 40, out)
                        fps = [int(e[0]) for e in events(out, "fps")]
                        # One second's count of a 25 fps stream: on a busy machine frames come
                        # in bursts that move a few from one second into the next, so the
                        # seconds after the first one with frames (which is partial) are judged
                        # together.
                        started = next((i for i, n in enumerate(fps) if n > 0), len(fps))
                        steady = fps[started + 1:]
                        self.assertTrue(steady, out)
                        self.assertTrue(22 <= sum(steady) / len(steady) <= 28, (fps, out))
                        self.assertNotIn("secret", err)
                        self.assertNotIn("disconnected", out)
            finally:
                server.stop()

    def test_firewall_datagrams_on_the_wire(self):
        # tshark on loopback sees "qsqus jkx" once to the server's RTP port and once to its
        # RTCP port, each from the player's matching local port.
        server = GstServer("--auth", "digest", "--no-audio", "--record")
        records = []
        reader = threading.Thread(target=lambda: records.extend(server.proc.stdout), daemon=True)
        reader.start()

        def server_ports():
            """The server's RTP and RTCP ports from its SETUP answer (None before it): only
            datagrams to them count, other tests may run alongside."""
            answers = [json.loads(r) for r in list(records) if r.startswith(b"{")]
            transport = [a["transport"] for a in answers if a["dir"] == "resp" and a.get("transport")]
            if not transport:
                return None
            return tuple(map(int, re.search(r"server_port=(\d+)-(\d+)", transport[0]).groups()))

        def captured_to(out, ports):
            return [line.split("\t") for line in out.splitlines()
                    if line.strip() and int(line.split("\t")[1]) in ports]
        with tempfile.TemporaryDirectory() as tmp:
            ready = os.path.join(tmp, "ready")
            capture = subprocess.Popen(
                ["tshark", "-i", "lo", "-l", "-f", "udp and udp[8:4] = 0x71737175", "-T", "fields",
                 "-e", "udp.srcport", "-e", "udp.dstport", "-e", "data.data"],
                stdout=subprocess.PIPE, stderr=open(ready, "wb"))
            seen = []
            printer = threading.Thread(target=lambda: seen.extend(capture.stdout), daemon=True)
            printer.start()
            try:
                deadline = time.time() + 60
                while time.time() < deadline:
                    with open(ready, "rb") as f:
                        if b"Capturing on" in f.read():
                            break
                    time.sleep(0.05)
                run_host(server.url(), "--transport", 0, "--frames", 5, "--seconds", 10)

                # tshark prints each datagram as it sees it (-l): both are in before it ends.
                def both_printed():
                    ports = server_ports()
                    return ports and len(captured_to(b"".join(seen).decode(), ports)) >= 2
                wait_for(both_printed, 30, "tshark to print the datagrams to the server's RTP and RTCP ports",
                         step=0.1)
            finally:
                capture.terminate()
                capture.wait(timeout=30)
                printer.join(30)
                out = b"".join(seen).decode()
                server.stop()
        reader.join(10)
        rtp, rtcp = server_ports()
        lines = captured_to(out, (rtp, rtcp))
        self.assertEqual(len(lines), 2, out)
        self.assertEqual([line[2] for line in lines], ["7173717573206a6b78"] * 2)
        (src1, dst1), (src2, dst2) = [(int(a), int(b)) for a, b, _ in lines]
        self.assertEqual((dst1, dst2), (rtp, rtcp))
        self.assertEqual(src2, src1 + 1)

    def test_open_again_replaces_the_session(self):
        server = GstServer("--auth", "digest", "--no-audio")
        try:
            for transport in (0, 1):
                out, _ = run_host(server.url(), "--transport", transport, "--reopen-after-ms", 1500,
                                  "--frames", 10, "--seconds", 20)
                self.assertGreater(int(events(out, "before-reopen")[0][0]), 0, out)
                self.assertGreaterEqual(int(events(out, "frames")[0][0]), 10, out)
                self.assertFalse(events(out, "disconnected"), out)
        finally:
            server.stop()

    def test_wrong_password_ends_disconnected(self):
        server = GstServer("--auth", "digest")
        try:
            for transport in (0, 1):
                out, _ = run_host(server.url(), "--transport", transport, "--password", "wrong", "--seconds", 10)
                self.assertTrue(events(out, "disconnected"), out)
                self.assertLess(float(events(out, "disconnected")[0][0]), 5.0, out)
                self.assertEqual(events(out, "frames")[0][0], "0")
        finally:
            server.stop()

    def test_snapshot_matches_the_callback_picture(self):
        server = GstServer("--auth", "digest", "--pattern", "smpte", "--no-audio")
        try:
            with tempfile.TemporaryDirectory() as tmp:
                for colour in (0, 1):
                    jpg = os.path.join(tmp, "snap%d.jpg" % colour)
                    raw = os.path.join(tmp, "frame%d.rgb" % colour)
                    out, _ = run_host(server.url(), "--colour", colour, "--frames", 10, "--seconds", 10,
                                      "--jpg", jpg, "--frame-out", raw)
                    self.assertEqual(events(out, "jpg")[0][0], "1", out)
                    size, bound = int(events(out, "jpg")[0][1]), int(events(out, "jpg")[0][2])
                    self.assertLessEqual(size, bound)
                    ppm = os.path.join(tmp, "snap.ppm")
                    subprocess.run(["djpeg", "-pnm", "-outfile", ppm, jpg], check=True)
                    w, h, pixels = read_ppm(ppm)
                    self.assertEqual((w, h), (320, 240))
                    with open(raw, "rb") as f:
                        frame = f.read()
                    if colour == 0:  # the callback gives blue first; djpeg gives red first
                        frame = bytes(b for i in range(0, len(frame), 3) for b in frame[i:i + 3][::-1])
                    self.assertGreaterEqual(psnr(pixels, frame), 30.0, "colour order %d" % colour)
        finally:
            server.stop()

    def test_stream_chunks_decode_to_the_sent_pictures(self):
        cases = [("FU-A", ["--mtu", "400"], 0),
                 ("single NAL units", ["--mtu", "60000"], 0),
                 ("multi-slice", ["--slices", "4", "--mtu", "60000"], 0),
                 ("multi-slice in fragments", ["--slices", "3", "--mtu", "500"], 1),
                 ("STAP-A", ["--stap-a"], 0),
                 ("interleaved", [], 1)]
        for name, options, transport in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                dump = os.path.join(tmp, "sent.h264")
                chunks = os.path.join(tmp, "chunks.h264")
                for attempt in range(3):
                    server = GstServer("--auth", "none", "--no-audio", "--fps", "25", "--dump", dump, *options)
                    try:
                        # The host stops at 40 pictures; the time limit only bounds a busy machine.
                        out, err = run_host(server.url(), "--transport", transport, "--frames", 40,
                                            "--seconds", 45, "--chunks", chunks)
                        peer_aborted = server.aborted()
                    finally:
                        server.stop()
                    if not (peer_aborted and os.path.getsize(chunks) == 0):
                        break
                    # Only the peer's own abort is taken again; the client is judged as it is.
                    print("%s: the GStreamer server aborted before PLAY was answered; again" % name,
                          file=sys.stderr)
                self.assertGreater(os.path.getsize(chunks), 0, out + err[-3000:])
                received = framemd5(chunks)[:-1]  # the last picture may be cut off
                sent = framemd5(dump)
                self.assertGreater(len(received), 20, out)
                start = sent.index(received[0]) if received[0] in sent else -1
                self.assertGreaterEqual(start, 0, "first received picture was never sent")
                self.assertEqual(sent[start:start + len(received)], received)


class ScriptedPeer(threading.Thread):
    """One RTSP connection with scripted answers; records the requests exactly as sent."""

    def __init__(self, challenge=None, interleaved_data=None, udp_data=None, hold=None):
        super().__init__(daemon=True)
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.challenge = challenge
        self.interleaved_data = interleaved_data
        self.udp_data = udp_data
        self.hold = hold
        self.requests = []
        self.datagrams = {}
        self.rtp, self.rtcp = self.udp_pair()
        self.rtp_port = self.rtp.getsockname()[1]
        self.closed = threading.Event()

    @staticmethod
    def udp_pair():
        while True:
            a = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            a.bind(("127.0.0.1", 0))
            b = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            try:
                b.bind(("127.0.0.1", a.getsockname()[1] + 1))
                return a, b
            except OSError:
                a.close()
                b.close()

    def url(self):
        return "rtsp://127.0.0.1:%d/live" % self.port

    def close(self):
        for sock in (self.listener, self.rtp, self.rtcp):
            sock.close()

    def run(self):
        # The library's reachability probes connect and close at once; the dialogue is the
        # connection that sends something.
        while True:
            conn, _ = self.listener.accept()
            conn.settimeout(30)
            try:
                first = conn.recv(65536)
            except OSError:
                first = b""
            if first:
                break
            conn.close()
        buf = first
        for sock in (self.rtp, self.rtcp):
            threading.Thread(target=self.collect, args=(sock,), daemon=True).start()
        while True:
            while b"\r\n\r\n" not in buf:
                try:
                    more = conn.recv(65536)
                except OSError:
                    more = b""
                if not more:
                    conn.close()
                    self.closed.set()
                    return
                buf += more
            head, buf = buf.split(b"\r\n\r\n", 1)
            request = head + b"\r\n\r\n"
            self.requests.append(request)
            answer = self.answer(request.decode())
            if answer is not None:
                conn.sendall(answer)
            if request.startswith(b"PLAY"):
                self.after_play(conn)

    def collect(self, sock):
        sock.settimeout(20)
        try:
            while True:
                data, addr = sock.recvfrom(2048)
                self.datagrams.setdefault(sock.getsockname()[1], []).append((data, addr))
        except OSError:
            pass

    def answer(self, text):
        method = text.split(" ", 1)[0]
        cseq = re.search(r"CSeq: (\d+)", text).group(1)
        authorised = "Authorization:" in text
        if self.hold == method:
            return None
        if method in ("OPTIONS", "DESCRIBE") and self.challenge in ("OPTIONS", "DESCRIBE") and not authorised and \
                (method == self.challenge or self.challenge == "OPTIONS"):
            return ("RTSP/1.0 401 Unauthorized\r\nCSeq: %s\r\n"
                    "WWW-Authenticate: Digest nonce=\"n0nce\", realm=\"peer realm\"\r\n\r\n" % cseq).encode()
        if method == "DESCRIBE":
            sdp = ("v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=peer\r\nt=0 0\r\nm=video 0 RTP/AVP 96\r\n"
                   "a=rtpmap:96 H264/90000\r\na=control:trackID=0\r\n")
            return ("RTSP/1.0 200 OK\r\nCSeq: %s\r\nContent-Type: application/sdp\r\nContent-Length: %d\r\n\r\n%s"
                    % (cseq, len(sdp), sdp)).encode()
        if method == "SETUP":
            if "interleaved" in text:
                transport = "RTP/AVP/TCP;unicast;interleaved=0-1"
            else:
                self.client_port = int(re.search(r"client_port=(\d+)-", text).group(1))
                transport = "RTP/AVP;unicast;client_port=%d-%d;server_port=%d-%d" % (
                    self.client_port, self.client_port + 1, self.rtp.getsockname()[1], self.rtcp.getsockname()[1])
            return ("RTSP/1.0 200 OK\r\nCSeq: %s\r\nSession: 4711;timeout=60\r\nTransport: %s\r\n\r\n"
                    % (cseq, transport)).encode()
        return ("RTSP/1.0 200 OK\r\nCSeq: %s\r\n\r\n" % cseq).encode()

    def after_play(self, conn):
        if self.interleaved_data:
            time.sleep(0.2)
            conn.sendall(self.interleaved_data)
        if self.udp_data:
            time.sleep(0.2)
            for source, data in self.udp_data:
                s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                s.bind((source, 0))
                s.sendto(data, ("127.0.0.1", self.client_port))
                s.close()


def rtp_packet(seq, payload, marker=True, pt=96):
    return struct.pack("!BBHII", 0x80, (0x80 if marker else 0) | pt, seq, 90000 * seq, 0x1234) + payload


def digest(method, url, user="admin", password="secret", realm="peer realm", nonce="n0nce"):
    h = lambda s: hashlib.md5(s.encode()).hexdigest()  # noqa: E731
    return h("%s:%s:%s" % (h("%s:%s:%s" % (user, realm, password)), nonce, h("%s:%s" % (method, url))))


class ScriptedSessions(unittest.TestCase):
    def run_peer(self, peer, *extra):
        peer.start()
        with tempfile.TemporaryDirectory() as tmp:
            chunks = os.path.join(tmp, "chunks")
            out, err = run_host(peer.url(), "--chunks", chunks, *extra)
            peer.closed.wait(10)
            peer.close()
            with open(chunks, "rb") as f:
                data = f.read()
        return out, err, data

    def test_challenge_cases_give_both_cseq_sequences(self):
        cases = [("DESCRIBE", [("OPTIONS", 1, False), ("DESCRIBE", 2, False), ("DESCRIBE", 3, True),
                               ("SETUP", 4, True), ("PLAY", 5, True), ("TEARDOWN", 6, True)]),
                 ("OPTIONS", [("OPTIONS", 1, False), ("OPTIONS", 1, True), ("DESCRIBE", 2, True),
                              ("SETUP", 3, True), ("PLAY", 4, True), ("TEARDOWN", 5, True)])]
        for challenge, expected in cases:
            with self.subTest(challenge=challenge):
                peer = ScriptedPeer(challenge=challenge)
                self.run_peer(peer, "--transport", 1, "--seconds", 1)
                url = peer.url()
                got = [(r.split(b" ")[0].decode(), int(re.search(rb"CSeq: (\d+)", r).group(1)),
                        b"Authorization" in r) for r in peer.requests]
                self.assertEqual(got, expected)
                for request, (method, cseq, authorised) in zip(peer.requests, expected):
                    target = url + "/trackID=0" if method == "SETUP" else url
                    lines = ["%s %s RTSP/1.0" % (method, target), "CSeq: %d" % cseq]
                    if method == "DESCRIBE":
                        lines.append("Accept: application/sdp")
                    if method == "SETUP":
                        lines.append("Transport: RTP/AVP/TCP;unicast;interleaved=0-1")
                    if method == "PLAY":
                        lines += ["Session: 4711", "Range: npt=0.000-"]
                    if method == "TEARDOWN":
                        lines.append("Session: 4711")
                    if authorised:
                        lines.append('Authorization: Digest username="admin", realm="peer realm", nonce="n0nce", '
                                     'uri="%s", response="%s"' % (url, digest(method, url)))
                    lines.append("User-Agent: Varnel")
                    self.assertEqual(request.decode(), "\r\n".join(lines) + "\r\n\r\n")

    @in_own_netns
    def test_udp_firewall_datagrams_ports_and_foreign_senders(self):
        # The player's first triple from 10000 is held, so the player takes the next; in a
        # namespace of its own no other program can hold either.
        held = []
        p = 10000
        for k in range(3):
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.bind(("0.0.0.0", p + k))
            held.append(s)
        mine = rtp_packet(1, b"\x41\x88\x01")
        foreign = rtp_packet(2, b"\x41\x88\x02")
        peer = ScriptedPeer(udp_data=[("127.0.0.2", foreign), ("127.0.0.1", mine)])
        try:
            out, err, data = self.run_peer(peer, "--transport", 0, "--seconds", 2)
        finally:
            for s in held:
                s.close()
        self.assertEqual(peer.client_port, p + 3)
        setup = [r for r in peer.requests if r.startswith(b"SETUP")][0]
        self.assertIn(b"Transport: RTP/AVP;unicast;client_port=%d-%d\r\n" % (p + 3, p + 4), setup)
        for server_port, local in ((peer.rtp_port, p + 3), (peer.rtp_port + 1, p + 4)):
            got = peer.datagrams.get(server_port, [])
            self.assertEqual([(d, a[1]) for d, a in got], [(b"qsqus jkx", local)])
        self.assertEqual(data, b"\x00\x00\x00\x01\x41\x88\x01")
        self.assertIn("not the camera", err)
        # Keep-alive every 300 passes of at least 1 ms each: a handful in two seconds, no flood.
        keepalives = [r for r in peer.requests if r.startswith(b"GET_PARAMETER")]
        self.assertLessEqual(len(keepalives), 10)
        self.assertTrue(peer.requests[-1].startswith(b"TEARDOWN"), peer.requests[-1])

    def test_interleaved_resyncs_after_stray_bytes(self):
        def frame(channel, packet):
            return b"$" + bytes([channel]) + struct.pack("!H", len(packet)) + packet
        stream = (b"x" + frame(0, rtp_packet(1, b"\x41\x88\x01")) + frame(1, b"\x80\xc8" + b"\0" * 26)
                  + b"RTSP/1.0 200 OK\r\n\r\n" + frame(0, rtp_packet(2, b"\x41\x9a\x02"))
                  + frame(0, rtp_packet(3, b"\x41\x9a\x03", pt=97)))
        peer = ScriptedPeer(interleaved_data=stream)
        out, err, data = self.run_peer(peer, "--transport", 1, "--seconds", 2)
        self.assertEqual(data, b"\x00\x00\x00\x01\x41\x88\x01\x00\x00\x00\x01\x41\x9a\x02")

    def test_close_and_destroy_mid_dialogue_are_prompt(self):
        for hold, transport in (("DESCRIBE", 1), ("SETUP", 0), ("PLAY", 0)):
            with self.subTest(hold=hold):
                peer = ScriptedPeer(hold=hold)
                out, _, _ = self.run_peer(peer, "--transport", transport, "--close-after-ms", 500, "--seconds", 1)
                self.assertLess(float(events(out, "closed")[0][0]), 0.1, out)
                self.assertFalse([r for r in peer.requests if r.startswith(b"TEARDOWN")])
        peer = ScriptedPeer(hold="DESCRIBE")
        out, _, _ = self.run_peer(peer, "--transport", 1, "--seconds", 0)
        self.assertLess(float(events(out, "destroyed")[0][0]), 0.1, out)

    def test_stop_while_receiving_sends_teardown(self):
        for transport in (0, 1):
            peer = ScriptedPeer()
            out, _, _ = self.run_peer(peer, "--transport", transport, "--close-after-ms", 800, "--seconds", 1)
            self.assertLess(float(events(out, "closed")[0][0]), 0.1, out)
            self.assertTrue(peer.requests[-1].startswith(b"TEARDOWN"), peer.requests)


class Churn(unittest.TestCase):
    def test_destroy_during_udp_start_up(self):
        server = GstServer("--auth", "digest", "--no-audio")
        try:
            done = subprocess.run([ARGS.churn, server.url(), "200"], stdout=subprocess.PIPE, timeout=300)
            self.assertEqual(done.returncode, 0, done.stdout)
        finally:
            server.stop()


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", required=True)
    ap.add_argument("--churn", required=True)
    ARGS, rest = ap.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
