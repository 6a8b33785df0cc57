#!/usr/bin/env python3
"""Records a real RTSP session carried over TCP (interleaved RTP), for tests of readers of
such byte streams.

GStreamer's RTSP server serves a short H.264 test stream (payload type 96) on 127.0.0.1 at
an ephemeral port, offering only TCP transport. A minimal client pulls it (OPTIONS, DESCRIBE,
SETUP with interleaved=0-1, PLAY) while tshark captures the session on lo. Written to the
output folder:
  stream.bin  the server-to-client TCP payload exactly as tshark reassembled it
  rtp.tsv     one line per RTP packet tshark found in it: seq, timestamp, ssrc, length
  port        the server's port
Exit code 0 on success, 77 when a tool or GStreamer element is missing (the test skips).
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import threading
import time

SKIP = 77


def start_server():
    import gi
    gi.require_version("Gst", "1.0")
    gi.require_version("GstRtspServer", "1.0")
    gi.require_version("GstRtsp", "1.0")
    from gi.repository import GLib, Gst, GstRtsp, GstRtspServer

    Gst.init(None)
    for element in ("videotestsrc", "x264enc", "rtph264pay"):
        if Gst.ElementFactory.find(element) is None:
            print("missing GStreamer element", element, file=sys.stderr)
            sys.exit(SKIP)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service("0")
    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch(
        "( videotestsrc is-live=true pattern=ball ! video/x-raw,width=320,height=240,framerate=25/1 "
        "! x264enc tune=zerolatency speed-preset=ultrafast bitrate=1500 key-int-max=10 "
        "! rtph264pay name=pay0 pt=96 config-interval=1 mtu=1400 )")
    factory.set_protocols(GstRtsp.RTSPLowerTrans.TCP)
    factory.set_shared(True)
    server.get_mount_points().add_factory("/test", factory)
    context = GLib.MainContext.new()
    loop = GLib.MainLoop.new(context, False)
    server.attach(context)
    threading.Thread(target=loop.run, daemon=True).start()
    for _ in range(100):
        port = server.get_bound_port()
        if port > 0:
            return port, loop
        time.sleep(0.02)
    raise RuntimeError("RTSP server did not bind")


class Client:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.buf = b""
        self.cseq = 0
        self.url = "rtsp://127.0.0.1:%d/test" % port

    def request(self, method, url, headers=()):
        self.cseq += 1
        lines = ["%s %s RTSP/1.0" % (method, url), "CSeq: %d" % self.cseq] + list(headers)
        self.sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
        while b"\r\n\r\n" not in self.buf:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError("connection closed during " + method)
            self.buf += chunk
        head, self.buf = self.buf.split(b"\r\n\r\n", 1)
        fields = {}
        for line in head.decode("latin-1").split("\r\n")[1:]:
            name, _, value = line.partition(":")
            fields[name.strip().lower()] = value.strip()
        length = int(fields.get("content-length", "0"))
        while len(self.buf) < length:
            self.buf += self.sock.recv(65536)
        body, self.buf = self.buf[:length], self.buf[length:]
        status = head.split(b"\r\n", 1)[0].decode("latin-1")
        if " 200 " not in status:
            raise RuntimeError("%s answered %s" % (method, status))
        return fields, body.decode("latin-1")

    def play(self, seconds):
        self.request("OPTIONS", self.url)
        _, sdp = self.request("DESCRIBE", self.url, ["Accept: application/sdp"])
        control = "stream=0"
        for line in sdp.splitlines():
            if line.startswith("a=control:") and "stream" in line:
                control = line[len("a=control:"):].strip()
        track = control if control.startswith("rtsp://") else self.url + "/" + control
        fields, _ = self.request("SETUP", track, ["Transport: RTP/AVP/TCP;unicast;interleaved=0-1"])
        session = fields.get("session", "").split(";")[0]
        self.request("PLAY", self.url, ["Session: " + session, "Range: npt=0-"])
        end = time.time() + seconds
        self.sock.settimeout(0.2)
        while time.time() < end:
            try:
                if not self.sock.recv(65536):
                    break
            except socket.timeout:
                pass
        self.sock.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--seconds", type=float, default=2.0)
    args = parser.parse_args()
    tshark = shutil.which("tshark")
    if not tshark:
        print("tshark is not installed", file=sys.stderr)
        return SKIP
    try:
        port, loop = start_server()
    except (ImportError, ValueError) as e:
        print("GStreamer RTSP server not available:", e, file=sys.stderr)
        return SKIP
    os.makedirs(args.out_dir, exist_ok=True)
    pcap = os.path.join(args.out_dir, "session.pcap")
    # -P -l prints each packet as it is written, so the capture is known to be live once a
    # probe connection shows up (dumpcap announces itself before its filter is in place).
    capture = subprocess.Popen([tshark, "-i", "lo", "-f", "tcp port %d" % port, "-F", "pcap", "-w", pcap, "-P", "-l"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seen = threading.Event()

    def watch():
        for _ in iter(capture.stdout.readline, b""):
            seen.set()

    threading.Thread(target=watch, daemon=True).start()
    deadline = time.time() + 15
    while not seen.is_set() and time.time() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
        except OSError:
            pass
        seen.wait(0.2)
    if not seen.is_set():
        capture.kill()
        print("tshark cannot capture on lo", file=sys.stderr)
        return SKIP
    client_port = 0
    try:
        client = Client(port)
        client_port = client.sock.getsockname()[1]
        client.play(args.seconds)
        time.sleep(0.5)
    finally:
        capture.terminate()
        capture.wait(10)
        loop.quit()

    stream_ids = subprocess.run([tshark, "-r", pcap, "-Y", "tcp.port==%d" % client_port, "-T", "fields",
                                 "-e", "tcp.stream"], capture_output=True, text=True, check=True).stdout.split()
    if not stream_ids:
        print("the session is not in the capture", file=sys.stderr)
        return 1

    # The server-to-client bytes as tshark reassembled them. Data of the second node is
    # tab-indented; which node is the server shows in the "Node n:" lines.
    follow = subprocess.run([tshark, "-r", pcap, "-q", "-z", "follow,tcp,raw,%s" % stream_ids[0]], capture_output=True,
                            text=True, check=True).stdout
    server_is_node1 = True
    for line in follow.splitlines():
        if line.startswith("Node 0:"):
            server_is_node1 = not line.strip().endswith(":%d" % port)
    stream = bytearray()
    for line in follow.splitlines():
        if not line.strip() or line.startswith(("Node ", "Follow", "Filter", "===")):
            continue
        if line.startswith("\t") == server_is_node1:
            stream += bytes.fromhex(line.strip())
    with open(os.path.join(args.out_dir, "stream.bin"), "wb") as f:
        f.write(stream)

    fields = subprocess.run(
        [tshark, "-r", pcap, "-d", "tcp.port==%d,rtsp" % port, "-Y", "rtp && tcp.stream==%s" % stream_ids[0], "-T", "fields",
         "-E", "occurrence=a", "-E", "aggregator=;", "-e", "rtp.seq", "-e", "rtp.timestamp", "-e", "rtp.ssrc",
         "-e", "rtsp.channel", "-e", "rtsp.length"],
        capture_output=True, text=True, check=True).stdout
    with open(os.path.join(args.out_dir, "rtp.tsv"), "w") as out:
        for line in fields.splitlines():
            cols = line.split("\t")
            if len(cols) < 5:
                continue
            seqs, stamps, ssrcs = (c.split(";") for c in cols[:3])
            # The frame's interleaved heads in order; the RTP packets are those on channel 0.
            lengths = [int(l) for ch, l in zip(cols[3].split(";"), cols[4].split(";")) if int(ch, 0) == 0]
            if not (len(seqs) == len(stamps) == len(ssrcs) == len(lengths)):
                print("unpaired fields:", line, file=sys.stderr)
                return 1
            for s, t, c, l in zip(seqs, stamps, ssrcs, lengths):
                out.write("%s\t%s\t%s\t%d\n" % (s, t, int(c, 0), l))
    with open(os.path.join(args.out_dir, "port"), "w") as f:
        f.write(str(port))
    return 0


if __name__ == "__main__":
    sys.exit(main())
