#!/usr/bin/env python3
"""Scheduled MP4 recordings of the built client, judged by ffprobe: the demo's camera
(scripts/demo --no-client --scheduled-recording, one camera) played by the client on its own
X server (Xvfb) with the weekly schedule on for the whole week.

sigterm: the client is closed by SIGTERM while recording; the file is finished and plays as
  long as it was recorded (within 1 s).
kill9: the client (and its crash supervisor) are killed with SIGKILL while recording; the file
  plays all but its last fragment."""
import argparse
import glob
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The shared harness lies next to this script (also when run with python3 -P).
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
from xvfb_harness import SKIP, Display, check, missing_tool, run_cases, wait_for  # noqa: E402

ARGS = None
DISPLAY = None
RECORD_SECONDS = 8.0
FPS = 15


class DemoFolder:
    """The demo's camera and folder, without its client."""

    def __init__(self, name):
        self.dir = tempfile.mkdtemp(prefix="moravel-%s-" % name)
        self.app = os.path.join(self.dir, "app")
        env = dict(os.environ, MORAVEL_BUILD_DIR=ARGS.build)
        env.pop("MORAVEL_APP_DIR", None)
        self.output = open(os.path.join(self.dir, "demo.out"), "wb")
        self.proc = subprocess.Popen([ARGS.demo, "--no-client", "--cameras", "1", "--fps", str(FPS),
                                      "--scheduled-recording", "--app-dir", self.app],
                                     env=env, stdout=self.output, stderr=subprocess.STDOUT)
        self.client = None

    def out(self):
        self.output.flush()
        with open(self.output.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_ready(self):
        def ready():
            if self.proc.poll() is not None:
                raise RuntimeError("scripts/demo ended with %s:\n%s" % (self.proc.returncode, self.out()[-3000:]))
            return "demo ready " in self.out()
        wait_for(ready, 120, "the demo's camera", step=0.2)

    def start_client(self):
        env = dict(os.environ, DISPLAY=DISPLAY.name, MORAVEL_APP_DIR=self.app)
        env.pop("QT_QPA_PLATFORM", None)
        self.client = subprocess.Popen([ARGS.client], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)

    def log(self):
        text = ""
        for name in sorted(os.listdir(self.app)):
            if name.endswith(".csv") and "_log_" in name:
                with open(os.path.join(self.app, name), encoding="utf-8", errors="replace") as f:
                    text += f.read()
        return text

    def recordings(self):
        return sorted(glob.glob(os.path.join(self.app, "Scheduled Recording", "127.0.0.1", "*.mp4")))

    def program_pids(self):
        """The client and its crash supervisor (processes with this application folder)."""
        found = []
        needle = ("MORAVEL_APP_DIR=" + self.app).encode()
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    env = f.read().split(b"\0")
                with open("/proc/%s/stat" % pid) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except OSError:
                continue
            if needle in env and state != "Z":
                found.append(int(pid))
        return found

    def close(self):
        if self.client and self.client.poll() is None:
            self.client.kill()
            self.client.wait()
        for pid in self.program_pids():
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.output.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def probe(path):
    r = subprocess.run(["ffprobe", "-v", "error", "-of", "json", "-count_packets", "-show_format",
                        "-show_streams", path], capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        return None, r.stderr.strip()
    data = json.loads(r.stdout)
    video = [s for s in data.get("streams", []) if s.get("codec_type") == "video"]
    duration = float(data.get("format", {}).get("duration", "0"))
    packets = int(video[0].get("nb_read_packets", "0")) if video else 0
    return (duration, packets), r.stderr.strip()


def record_then(name, stop):
    """Plays the demo camera with the schedule on, lets the client record for RECORD_SECONDS
    from the moment its recorder starts, ends the client with `stop`; returns the file, the
    seconds recorded and the folder (to be closed by the caller)."""
    demo = DemoFolder(name)
    demo.wait_ready()
    demo.start_client()
    # A run that cannot open the stream yet ends and the next tick starts another: the
    # recording starts with the last run begun before the file appears.
    runs = {"count": 0, "at": None}

    def file_made():
        count = demo.log().count("Enter FFmpeg2MP4::run  Dir:")
        if count > runs["count"]:
            runs["count"], runs["at"] = count, time.monotonic()
        return runs["at"] is not None and demo.recordings()
    try:
        wait_for(file_made, 180, "the scheduled recording's file", step=0.05)
    except TimeoutError:
        print("\n".join(line for line in demo.log().splitlines()
                        if "FFmpeg2MP4" in line or "input" in line or "Error" in line)[-3000:])
        raise
    started = runs["at"]
    time.sleep(RECORD_SECONDS)
    stopped = time.monotonic()
    stop(demo)
    return demo, stopped - started


def case_sigterm():
    def stop(demo):
        demo.client.send_signal(signal.SIGTERM)
        rc = demo.client.wait(timeout=90)
        check(rc == 0, "sigterm: client exit code %s" % rc)
    demo, seconds = record_then("rec-sigterm", stop)
    try:
        files = demo.recordings()
        check(len(files) == 1, "sigterm: recordings %s" % files)
        if files:
            result, errors = probe(files[0])
            check(result is not None, "sigterm: ffprobe cannot read the file: %s" % errors)
            if result:
                duration, packets = result
                print("sigterm: recorded %.2f s, file %.2f s, %d pictures" % (seconds, duration, packets))
                check(abs(duration - seconds) <= 1.0, "sigterm: file %.2f s for %.2f s recorded" % (duration, seconds))
                check(abs(packets - seconds * FPS) <= FPS, "sigterm: %d pictures for %.2f s" % (packets, seconds))
        check("Reruvere-VID: Leave FFmpeg2MP4::run" in demo.log(), "sigterm: the recorder did not end in order")
    finally:
        demo.close()


def case_kill9():
    def stop(demo):
        # The supervisor first, so nothing restarts the client in between.
        pids = demo.program_pids()
        for pid in [p for p in pids if p != demo.client.pid] + [demo.client.pid]:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        demo.client.wait(timeout=30)
    demo, seconds = record_then("rec-kill9", stop)
    try:
        files = demo.recordings()
        check(len(files) == 1, "kill9: recordings %s" % files)
        if files:
            result, errors = probe(files[0])
            check(result is not None, "kill9: ffprobe cannot read the file: %s" % errors)
            if result:
                duration, packets = result
                print("kill9: recorded %.2f s, file %.2f s, %d pictures" % (seconds, duration, packets))
                # The camera sends a key frame every second: one fragment, and the picture
                # the muxer still held, may be lost.
                check(seconds - 2.5 <= duration <= seconds + 1.0,
                      "kill9: file %.2f s for %.2f s recorded" % (duration, seconds))
                check(packets >= (seconds - 2.5) * FPS, "kill9: %d pictures for %.2f s" % (packets, seconds))
    finally:
        demo.close()


def main():
    global ARGS, DISPLAY
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--client", required=True)
    ap.add_argument("--demo", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("cases", nargs="*")
    ARGS = ap.parse_args()
    ARGS.client = os.path.realpath(ARGS.client)
    if missing_tool(["Xvfb", "ffprobe"]):
        return SKIP
    cases = {"sigterm": case_sigterm, "kill9": case_kill9}
    with Display() as DISPLAY:
        return run_cases(cases, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
