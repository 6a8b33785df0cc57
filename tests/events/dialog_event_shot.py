#!/usr/bin/env python3
"""The event dialog over a frame of the demo camera's video, one picture per page.

Starts the demo camera's RTSP server on loopback, takes one frame with ffmpeg and runs the
screenshot tool on it under Xvfb; checks the areas it loaded and the pictures' size.
"""
import os
import struct

from event_scenes_shot import arguments, run_tool  # noqa: E402


def main():
    args = arguments(__doc__)
    prefix = os.path.join(args.shots, "dialog_event")
    run = run_tool(args, "dialog_event", "1280x800", prefix)
    if "lines 2, invasion 3, motion 1" not in run.stdout:
        raise SystemExit("the dialog did not load the record's areas")
    for page in ("motion", "invasion", "crossborder"):
        path = "%s_%s.png" % (prefix, page)
        with open(path, "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (951, 690):
            raise SystemExit("not the dialog's picture: %s" % path)


if __name__ == "__main__":
    main()
