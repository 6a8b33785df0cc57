#!/usr/bin/python3
"""Camera-side RTP sender for the video tests, built on GStreamer.

Video: an x264 test pattern payloaded with rtph264pay (payload type 96) - single NAL
units, FU-A fragments and, with --aggregate, STAP-A aggregation packets. Audio: an 8 kHz
tone as G.711 A-law payloaded with rtppcmapay (payload type 97).

The datagrams go to --host:--port over UDP from --bind-port, or with --rtp-out into a
file framed as RFC 4571 (16-bit big-endian length before every packet). --es-out keeps a
copy of what was payloaded (the H.264 elementary stream or the A-law bytes), so a test
can compare what it received with what was sent. Exits 0 at the end of the stream.
"""
import argparse
import sys

import gi

gi.require_version("Gst", "1.0")
from gi.repository import GLib, Gst  # noqa: E402


def video_pipeline(a):
    frames = a.seconds * a.fps
    src = (f"videotestsrc is-live={str(a.live).lower()} num-buffers={frames} pattern=smpte "
           f"horizontal-speed=3 ! video/x-raw,format=I420,width={a.width},height={a.height},"
           f"framerate={a.fps}/1 ! x264enc speed-preset=ultrafast tune=zerolatency "
           f"key-int-max={a.keyint} bitrate={a.bitrate} threads={a.threads} option-string=\"slices={a.slices}\" "
           "! video/x-h264,stream-format=byte-stream,alignment=au ! tee name=t ")
    pay = (f"rtph264pay pt=96 config-interval=-1 aggregate-mode={a.aggregate} mtu={a.mtu}")
    return src, pay


def audio_pipeline(a):
    buffers = a.seconds * 25  # 40 ms buffers
    src = (f"audiotestsrc is-live={str(a.live).lower()} num-buffers={buffers} samplesperbuffer=320 "
           "wave=sine freq=440 volume=0.6 ! audio/x-raw,format=S16LE,rate=8000,channels=1 "
           "! alawenc ! tee name=t ")
    pay = "rtppcmapay pt=97"
    return src, pay


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kind", choices=["video", "audio"], default="video")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--bind-port", type=int, default=0)
    p.add_argument("--seconds", type=int, default=10)
    p.add_argument("--fps", type=int, default=25)
    p.add_argument("--width", type=int, default=640)
    p.add_argument("--height", type=int, default=480)
    p.add_argument("--bitrate", type=int, default=2048, help="kbit/s")
    p.add_argument("--keyint", type=int, default=50)
    p.add_argument("--slices", type=int, default=1)
    p.add_argument("--threads", type=int, default=0,
                   help="x264 threads (0: its choice; zerolatency slices each picture per thread)")
    p.add_argument("--mtu", type=int, default=1400)
    p.add_argument("--aggregate", choices=["none", "zero-latency", "max-stap"], default="none")
    p.add_argument("--live", action="store_true", help="send in real time")
    p.add_argument("--es-out", default="")
    p.add_argument("--rtp-out", default="")
    a = p.parse_args()

    Gst.init(None)
    src, pay = video_pipeline(a) if a.kind == "video" else audio_pipeline(a)
    desc = src
    if a.es_out:
        desc += f"t. ! queue ! filesink location={a.es_out} "
    if a.rtp_out:
        desc += f"t. ! queue ! {pay} ! rtpstreampay ! filesink location={a.rtp_out}"
    else:
        desc += (f"t. ! queue ! {pay} ! udpsink host={a.host} port={a.port} "
                 f"bind-port={a.bind_port} sync={str(a.live).lower()} async=false")
    pipeline = Gst.parse_launch(desc)
    loop = GLib.MainLoop()
    result = {"code": 0}

    def on_message(_bus, msg):
        if msg.type == Gst.MessageType.EOS:
            loop.quit()
        elif msg.type == Gst.MessageType.ERROR:
            err, dbg = msg.parse_error()
            print(f"rtp_sender error: {err.message} {dbg}", file=sys.stderr)
            result["code"] = 1
            loop.quit()

    bus = pipeline.get_bus()
    bus.add_signal_watch()
    bus.connect("message", on_message)
    pipeline.set_state(Gst.State.PLAYING)
    loop.run()
    pipeline.set_state(Gst.State.NULL)
    return result["code"]


if __name__ == "__main__":
    sys.exit(main())
