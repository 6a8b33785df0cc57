#!/usr/bin/python3
"""A scanning radar camera's video: GStreamer's RTSP server at rtsp://HOST:PORT/mainstream
(Digest) sending the pictures of sectors 1..N in turn. Each sector is a scene of its own
(a plain colour with a light bar at a place of its own) and carries its number as a unary
mark over rows 0-3: one cell of 4 pixels (two dark, two bright) per count from the left,
then an unmarked cell. Encoded near-losslessly so the marks survive.

Prints "SCENE k RRGGBB BAR_X BAR_W" for each sector, then "PORT <n>" once it listens. Ends on
SIGTERM or SIGINT, and when its parent is gone.
"""
import argparse
import os
import signal
import sys

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstApp", "1.0")
gi.require_version("GstRtspServer", "1.0")
gi.require_version("GstRtsp", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402

# Sector colours, far apart so a screenshot tells them apart after scaling.
COLOURS = [
    (200, 40, 40), (40, 160, 40), (40, 60, 200), (200, 180, 30), (170, 40, 170),
    (30, 170, 170), (230, 120, 30), (110, 110, 110), (120, 60, 20), (20, 90, 60),
]
MARK_ROWS = 4
CELL = 4


def scene(sector, width, height):
    """The RGB bytes of sector `sector` (1-based)."""
    r, g, b = COLOURS[(sector - 1) % len(COLOURS)]
    row = bytearray(bytes((r, g, b)) * width)
    bar_w = max(4, width // 12)
    bar_x = ((sector - 1) * width // 10) % max(1, width - bar_w)
    row[bar_x * 3:(bar_x + bar_w) * 3] = bytes((240, 240, 240)) * bar_w
    frame = bytearray(row) * height
    mark = bytearray(width * 3)  # black: the cell after the count reads unmarked
    for k in range(min(sector, 10)):
        x = k * CELL
        mark[(x + 2) * 3:(x + 4) * 3] = b"\xff" * 6
    for y in range(MARK_ROWS):
        frame[y * width * 3:(y + 1) * width * 3] = mark
    return bytes(frame), (r, g, b), bar_x, bar_w


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--user", default="admin")
    ap.add_argument("--password", default="qvtz4807")
    ap.add_argument("--width", type=int, default=384)
    ap.add_argument("--height", type=int, default=288)
    ap.add_argument("--sectors", type=int, default=10, choices=range(1, 11))
    ap.add_argument("--fps", type=int, default=10)
    ap.add_argument("--hold", type=int, default=2, help="pictures per sector before the next")
    args = ap.parse_args()

    scenes = []
    for k in range(1, args.sectors + 1):
        data, colour, bar_x, bar_w = scene(k, args.width, args.height)
        scenes.append(data)
        print("SCENE %d %02x%02x%02x %d %d" % ((k,) + colour + (bar_x, bar_w)), flush=True)

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address(args.host)
    server.set_service(str(args.port))

    auth = GstRtspServer.RTSPAuth()
    token = GstRtspServer.RTSPToken()
    token.set_string(GstRtspServer.RTSP_TOKEN_MEDIA_FACTORY_ROLE, "user")
    auth.add_digest(args.user, args.password, token)
    auth.set_supported_methods(GstRtsp.RTSPAuthMethod.DIGEST)
    server.set_auth(auth)

    # Near-lossless: a fixed small quantiser keeps the marks' dark and bright pixels.
    launch = (
        "( appsrc name=src is-live=true format=time "
        "caps=video/x-raw,format=RGB,width={w},height={h},framerate={fps}/1 "
        "! videoconvert ! video/x-raw,format=I420 "
        "! x264enc pass=quant quantizer=4 tune=zerolatency speed-preset=ultrafast key-int-max={fps} threads=1 "
        "! rtph264pay name=pay0 pt=96 config-interval=-1 )"
    ).format(w=args.width, h=args.height, fps=args.fps)
    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch(launch)
    factory.set_shared(True)
    permissions = GstRtspServer.RTSPPermissions()
    permissions.add_permission_for_role("user", "media.factory.access", True)
    permissions.add_permission_for_role("user", "media.factory.construct", True)
    factory.set_permissions(permissions)
    # Unicast RTP leaves from the camera's own address (bound sockets), as a real camera's
    # does: players accept datagrams only from the camera they asked.
    pool = GstRtspServer.RTSPAddressPool()
    pool.add_range(args.host, args.host, 20000, 60000, 0)
    factory.set_address_pool(pool)

    duration = Gst.SECOND // args.fps

    def on_configure(_factory, media):
        src = media.get_element().get_by_name("src")
        state = {"n": 0}

        def need_data(appsrc, _length):
            n = state["n"]
            buf = Gst.Buffer.new_wrapped(scenes[(n // args.hold) % len(scenes)])
            buf.pts = n * duration
            buf.duration = duration
            state["n"] = n + 1
            appsrc.emit("push-buffer", buf)

        src.connect("need-data", need_data)

    factory.connect("media-configure", on_configure)
    server.get_mount_points().add_factory("/mainstream", factory)

    if server.attach(None) == 0:
        print("cannot listen on %s:%d" % (args.host, args.port), file=sys.stderr)
        return 1
    print("PORT %d" % server.get_bound_port(), flush=True)

    loop = GLib.MainLoop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, sig, loop.quit)
    parent = os.getppid()

    def watch_parent():
        if os.getppid() != parent:
            loop.quit()
            return False
        return True

    GLib.timeout_add(200, watch_parent)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
