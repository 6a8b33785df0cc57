#!/usr/bin/env python3
"""Both event scenes over a frame of the demo camera's video.

Starts the demo camera's RTSP server on loopback, takes one frame with ffmpeg, runs the
screenshot tool on it under Xvfb and checks the picture's size and the areas reported; the
tool itself checks the drawn areas and the frame in the picture.
"""
import argparse
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time


def start_rtsp(source, log):
    proc = subprocess.Popen(
        ["/usr/bin/python3", os.path.join(source, "tests/sim/demo/thermal_rtsp.py"),
         "--host", "127.0.0.1", "--port", "0", "--user", "admin", "--password", "demo",
         "--width", "384", "--height", "288", "--fps", "10"],
        stdout=subprocess.PIPE, stderr=log, text=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stdout], [], [], 1)
        if ready:
            line = proc.stdout.readline()
            if line.startswith("PORT "):
                return proc, int(line.split()[1])
            if not line:
                break
    proc.kill()
    raise SystemExit("the RTSP server did not start")


def arguments(description):
    ap = argparse.ArgumentParser(description=description)
    ap.add_argument("--source", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--shots", required=True)
    return ap.parse_args()


def run_tool(args, name, screen, output):
    """The screenshot tool run under Xvfb (screen "WxH") on one frame of the demo camera's
    video, taken to SHOTS/NAME_frame.png, and `output`; its run, whose output is passed on. A
    tool that fails ends the script."""
    os.makedirs(args.shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="%s-%d-" % (name.replace("_", "-"), os.getpid()))
    log = open(os.path.join(work, "rtsp.log"), "w")
    server, port = start_rtsp(args.source, log)
    try:
        frame = os.path.join(args.shots, name + "_frame.png")
        url = "rtsp://admin:demo@127.0.0.1:%d/mainstream" % port
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-rtsp_transport", "tcp", "-i", url,
                        "-frames:v", "1", frame], check=True, timeout=60)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %sx24" % screen, args.tool, frame, output],
                             env=env, capture_output=True, text=True, timeout=120)
        sys.stdout.write(run.stdout)
        sys.stderr.write(run.stderr)
        if run.returncode != 0:
            raise SystemExit("the screenshot tool failed")
        return run
    finally:
        server.terminate()
        server.wait(timeout=30)
        log.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    args = arguments(__doc__)
    out = os.path.join(args.shots, "event_scenes.png")
    run = run_tool(args, "event_scenes", "1280x600", out)
    check(out, run.stdout)
    print("event scenes: picture in", out)


def check(path, areas):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (1090, 420):
        raise SystemExit("the picture is not the tool's window: %s" % path)
    lines = areas.splitlines()
    for want in ("cross-border lines:", "  5:", "regional invasion:", "  3:"):
        if not any(line.startswith(want) for line in lines):
            raise SystemExit("the tool did not report %r" % want)


if __name__ == "__main__":
    main()
