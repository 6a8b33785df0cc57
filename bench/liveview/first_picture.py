#!/usr/bin/python3
"""Start to first picture, beside the peers on the same stream in one run: one demo camera
(640 x 480 at 25 fps) on a free loopback address, an Xvfb server of its own, and in each
round, one after the other:

  client start  the client started on the demo's folder, whose layout history plays the
                camera: from the start to the first picture its tile paints; split into the
                start to the play (the history's replay delay) and the play to the picture,
                and the start to its event loop (the part of the start to the play that is
                not the replay delay)
  ffplay        ffplay started on the stream: from the start to its first picture
  ffmpeg        ffmpeg -frames:v 1 on the stream: from the start to its first picture and
                to its end (the peer of a play on a running client)

The client tells its event loop's start, its tile's first picture and the play through
MORAVEL_PICTURE_LOG (times of CLOCK_MONOTONIC, the clock time.monotonic() reads). The
peers' first picture is their first frame through the `showinfo` filter, read from their
log. Prints every round and the medians; the work folder is removed at the end (kept, and
named, when the run fails or with --keep).

  bench/liveview/first_picture.py [--rounds 5] [--build DIR] [--keep]
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "support", "python"))  # run by hand, not by ctest
from liveview_cpu import free_first_address  # noqa: E402
from moravel_testkit.xvfb_harness import Display  # noqa: E402

POLL = 0.005  # both sides' logs are read this often
CAP = 120.0   # no first picture within this long fails the run


def wait_line(path, prefix, after=None, proc=None):
    """Until `path` has a line starting with `prefix` (and, with `after`, a time field of at
    least it); returns the line's words and the time it was seen."""
    deadline = time.monotonic() + CAP
    while time.monotonic() < deadline:
        try:
            with open(path, errors="replace") as f:
                for line in f.read().replace("\r", "\n").splitlines():
                    if line.startswith(prefix):
                        words = line.split()
                        if after is None or int(words[1]) / 1000.0 >= after:
                            return words, time.monotonic()
        except OSError:
            pass
        if proc is not None and proc.poll() is not None:
            raise RuntimeError("%s ended with %s before its first picture" % (proc.args[0], proc.returncode))
        time.sleep(POLL)
    raise TimeoutError("no %r in %s within %d s" % (prefix, path, CAP))


def peer_first_frame(path, proc):
    """The peers' first frame: showinfo's first line of a frame ("n:   0 pts:...")."""
    deadline = time.monotonic() + CAP
    while time.monotonic() < deadline:
        try:
            with open(path, errors="replace") as f:
                if any("Parsed_showinfo" in line and " n:" in line for line in f):
                    return time.monotonic()
        except OSError:
            pass
        if proc.poll() is not None:
            raise RuntimeError("%s ended with %s before its first picture; see %s" % (proc.args[0], proc.returncode,
                                                                                       path))
        time.sleep(POLL)
    raise TimeoutError("%s showed no picture within %d s" % (proc.args[0], CAP))


def stop(proc, sig=signal.SIGTERM):
    if proc.poll() is None:
        proc.send_signal(sig)
        try:
            proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def client_round(args, env, app, work, n):
    log = os.path.join(work, "pictures%d.log" % n)
    out = open(os.path.join(work, "client%d.out" % n), "wb")
    started = time.monotonic()
    proc = subprocess.Popen([os.path.join(args.build, "client", "app", "client")],
                            env=dict(env, MORAVEL_APP_DIR=app, MORAVEL_PICTURE_LOG=log),
                            stdout=out, stderr=subprocess.STDOUT)
    try:
        first, _ = wait_line(log, "first ", proc=proc)
        play, _ = wait_line(log, "play ", proc=proc)
        loop, _ = wait_line(log, "loop ", proc=proc)
        shown = int(first[1]) / 1000.0
        played = int(play[1]) / 1000.0
        return shown - started, played - started, shown - played, int(loop[1]) / 1000.0 - started
    finally:
        stop(proc)  # the client saves its settings, the layout history among them
        out.close()


def ffplay_round(env, url, work, n):
    err = os.path.join(work, "ffplay%d.err" % n)
    with open(err, "wb") as f:
        started = time.monotonic()
        proc = subprocess.Popen(["ffplay", "-hide_banner", "-nostats", "-loglevel", "info", "-x", "640", "-y", "480",
                                 "-vf", "showinfo", url], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=f)
        try:
            return peer_first_frame(err, proc) - started
        finally:
            stop(proc, signal.SIGKILL)  # nothing of it to keep


def ffmpeg_round(url, work, n):
    err = os.path.join(work, "ffmpeg%d.err" % n)
    with open(err, "wb") as f:
        started = time.monotonic()
        proc = subprocess.Popen(["ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-loglevel", "info", "-i", url,
                                 "-frames:v", "1", "-vf", "showinfo", "-f", "null", "-"],
                                stdout=subprocess.DEVNULL, stderr=f)
        try:
            first = peer_first_frame(err, proc) - started
            proc.wait(timeout=CAP)
            ended = time.monotonic() - started
            if proc.returncode != 0:
                raise RuntimeError("ffmpeg -frames:v 1 ended with %d; see %s" % (proc.returncode, err))
            return first, ended
        finally:
            stop(proc, signal.SIGKILL)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--keep", action="store_true", help="keep the work folder")
    args = ap.parse_args()
    first_address = free_first_address()
    if first_address is None:
        print("no free loopback addresses", file=sys.stderr)
        return 1

    server = Display()
    work = tempfile.mkdtemp(prefix="moravel-bench-first-picture-")
    app = os.path.join(work, "app")
    env = dict(os.environ, DISPLAY=server.name, MORAVEL_BUILD_DIR=args.build, XDG_CONFIG_HOME=os.path.join(work, "xdg"))
    for key in ("MORAVEL_APP_DIR", "QT_QPA_PLATFORM", "MORAVEL_PICTURE_LOG", "SDL_VIDEODRIVER"):
        env.pop(key, None)
    out_path = os.path.join(work, "demo.out")
    out = open(out_path, "wb")
    demo = subprocess.Popen([os.path.join(ROOT, "scripts", "demo"), "--cameras", "1", "--first-address",
                             str(first_address), "--fps", "25", "--app-dir", app, "--no-client"], env=env,
                            stdout=out, stderr=subprocess.STDOUT)
    failed = True
    try:
        wait_line(out_path, "demo ready ", proc=demo)
        with open(os.path.join(app, "demo-peers", "rtsp1.out")) as f:
            port = next(line.split()[1] for line in f if line.startswith("PORT "))
        url = "rtsp://admin:demo@127.0.0.%d:%s/mainstream" % (first_address, port)
        rows = []
        print("first picture, one 640x480 stream at 25 fps (%s), seconds" % url)
        print("round  client start (to play + play to picture; to event loop)   ffplay   ffmpeg -frames:v 1 (first / end)")
        for n in range(1, args.rounds + 1):
            # In the order printed: client, to play, play to picture, to event loop, ffplay,
            # ffmpeg's first picture and end.
            rows.append(client_round(args, env, app, work, n) + (ffplay_round(env, url, work, n),)
                        + ffmpeg_round(url, work, n))
            print("%5d  %12.3f (%6.3f + %6.3f; %6.3f)                 %8.3f   %8.3f / %6.3f" %
                  ((n,) + rows[-1]), flush=True)
        med = [statistics.median(col) for col in zip(*rows)]
        print("median %12.3f (%6.3f + %6.3f; %6.3f)                 %8.3f   %8.3f / %6.3f" % tuple(med))
        print("client start minus ffplay:            %6.3f s (of which the replay delay is in the start to play)" %
              (med[0] - med[4]))
        print("client play to picture minus ffmpeg:  %6.3f s (ffmpeg from its start to its first picture)" %
              (med[2] - med[5]))
        failed = False
        return 0
    except (RuntimeError, TimeoutError, StopIteration, OSError) as e:
        print("fail: %s" % e, file=sys.stderr)
        return 1
    finally:
        stop(demo)
        out.close()
        server.close()
        if failed or args.keep:
            print("work folder kept: " + work, file=sys.stderr)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
