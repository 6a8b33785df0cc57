#!/usr/bin/env python3
"""The event dialog over a frame of the demo camera's video, one picture per page.

Starts the demo camera's RTSP server on loopback, takes one frame with ffmpeg and runs the
screenshot tool on it under Xvfb; checks the areas it loaded and the pictures' size.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from event_scenes_shot import start_rtsp  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--source", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--shots", required=True)
    args = ap.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="dialog-event-%d-" % os.getpid())
    log = open(os.path.join(work, "rtsp.log"), "w")
    server, port = start_rtsp(args.source, log)
    try:
        frame = os.path.join(args.shots, "dialog_event_frame.png")
        url = "rtsp://admin:demo@127.0.0.1:%d/mainstream" % port
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-rtsp_transport", "tcp", "-i", url,
                        "-frames:v", "1", frame], check=True, timeout=60)
        prefix = os.path.join(args.shots, "dialog_event")
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", args.tool, frame, prefix],
                             env=env, capture_output=True, text=True, timeout=120)
        sys.stdout.write(run.stdout)
        sys.stderr.write(run.stderr)
        if run.returncode != 0:
            raise SystemExit("the screenshot tool failed")
        if "lines 2, invasion 3, motion 1" not in run.stdout:
            raise SystemExit("the dialog did not load the record's areas")
        for page in ("motion", "invasion", "crossborder"):
            path = "%s_%s.png" % (prefix, page)
            with open(path, "rb") as f:
                head = f.read(24)
            if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (951, 690):
                raise SystemExit("not the dialog's picture: %s" % path)
    finally:
        server.terminate()
        server.wait(timeout=30)
        log.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
