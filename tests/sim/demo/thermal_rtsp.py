#!/usr/bin/python3
"""Demo camera video: GStreamer's RTSP server with a moving warm object over a cool
background, coloured with a heat palette, as H.264 (RTP payload type 96) at
rtsp://HOST:PORT/mainstream, with Digest authentication.

Prints "PORT <n>" once it listens. Ends on SIGTERM or SIGINT, and when its parent is gone.
"""
import argparse
import os
import signal
import sys

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
gi.require_version("GstRtsp", "1.0")
from gi.repository import GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402

# A hot ball moving over a cool gradient (dimmed to the lower part of the palette); the heat
# palette colours the luminance like a thermal picture. One encoder thread: one slice a
# picture.
PIPELINE = (
    "( compositor name=mix background=black sink_0::alpha=0.45 "
    "! video/x-raw,width={width},height={height} ! videoconvert ! coloreffects preset=heat ! videoconvert "
    "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max={fps} threads=1 "
    "! video/x-h264,profile=baseline ! rtph264pay name=pay0 pt=96 config-interval=-1 "
    "videotestsrc is-live=true pattern=gradient "
    "! video/x-raw,width={width},height={height},framerate={fps}/1 ! mix. "
    "videotestsrc is-live=true pattern=ball motion={motion} background-color=0x00000000 foreground-color=0xffffffff "
    "! video/x-raw,format=BGRA,width={small_w},height={small_h},framerate={fps}/1 "
    "! videoscale ! video/x-raw,width={width},height={height} ! mix. )"
)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--user", default="admin")
    ap.add_argument("--password", default="demo")
    ap.add_argument("--width", type=int, default=640)
    ap.add_argument("--height", type=int, default=480)
    ap.add_argument("--fps", type=int, default=15)
    ap.add_argument("--motion", default="wavy", choices=["wavy", "sweep", "hsweep"])
    args = ap.parse_args()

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

    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch(PIPELINE.format(width=args.width, height=args.height, fps=args.fps, motion=args.motion,
                                         small_w=args.width // 3, small_h=args.height // 3))
    # A pipeline for every client (a recording is a second one): GStreamer 1.22 can abort in
    # gst_rtsp_media_get_rates when a client joins a shared media that is playing.
    factory.set_shared(False)
    permissions = GstRtspServer.RTSPPermissions()
    permissions.add_permission_for_role("user", "media.factory.access", True)
    permissions.add_permission_for_role("user", "media.factory.construct", True)
    factory.set_permissions(permissions)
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
