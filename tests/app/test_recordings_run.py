#!/usr/bin/env python3
"""Scheduled MP4 recordings of the built client, judged by ffprobe: the demo's camera
(scripts/demo --no-client --scheduled-recording, one camera) played by the client on its own
X server (Xvfb) with the weekly schedule on for the whole week.

sigterm: the client is closed by SIGTERM while recording; the file is finished and plays as
  long as it was recorded (within 1 s).
kill9: the client (and its crash supervisor) are killed with SIGKILL while recording; the file
  plays all but its last fragment.
seq: recording mode 1 (a radiometric sequence) started and stopped with the video window's own
  buttons; the camera, which streams no raw frames until asked, is asked for them, and the
  ".seq" file holds the frames it sent, read back by a reader of the file layout written here.
<kind>/<ending>: each recording kind (the window's AVI, the side panel's AVI, ".seq", and the
  scheduled MP4) against each way a recording ends (the stop button or, for the schedule, its
  button in the window's title bar; closing the window; the title bar's close of the program;
  SIGTERM; kill -9): the file opens, decodes without an error (but after kill -9) and is as
  long as the time recorded, within 5 % and a second.

Each case runs its own demo camera and folder."""
import argparse
import functools
import glob
import hashlib
import json
import os
import struct
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from moravel_testkit.xvfb_harness import SKIP, Display, check, grab, missing_tool, run_cases, wait_for, xdo  # noqa: E402
from moravel_testkit.programs import program_processes  # noqa: E402

ARGS = None
DISPLAY = None
RECORD_SECONDS = 8.0
FAKETIME_LIBRARY = next(iter(glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1")), None)
FPS = 15


class DemoFolder:
    """The demo's camera and folder, without its client."""

    def __init__(self, name, scheduled=True):
        self.dir = tempfile.mkdtemp(prefix="moravel-%s-" % name)
        self.app = os.path.join(self.dir, "app")
        env = dict(os.environ, MORAVEL_BUILD_DIR=ARGS.build)
        env.pop("MORAVEL_APP_DIR", None)
        self.output = open(os.path.join(self.dir, "demo.out"), "wb")
        # `scheduled`: True for the whole week, or "FIRST-LAST" half hours of the week.
        schedule = [] if not scheduled else ["--scheduled-recording" if scheduled is True
                                             else "--scheduled-recording=" + scheduled]
        self.proc = subprocess.Popen([ARGS.demo, "--no-client", "--cameras", "1", "--fps", str(FPS),
                                      "--app-dir", self.app] + schedule,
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

    def start_client(self, clock=None):
        """`clock`: the wall clock's start ("YYYY-MM-DD hh:mm:ss", running on from there through
        libfaketime); the monotonic clocks stay true."""
        env = dict(os.environ, DISPLAY=DISPLAY.name, MORAVEL_APP_DIR=self.app)
        env.pop("QT_QPA_PLATFORM", None)
        if clock:
            # The library itself rather than the faketime program, which would stand between
            # this script's signals and the client.
            env.update(LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME="@" + clock, FAKETIME_DONT_FAKE_MONOTONIC="1")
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
        return program_processes(self.app)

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


# ---- seq ----

SEQ_SECONDS = 5.0
SEQ_HEAD, SEQ_MAGIC = 256, (9084, 8369)
BLOCK_HEAD, BLOCK_MAGIC = 1024, (9083, 7382)
# The video grid's search area on a 1280 x 1024 screen (between the device list and the side
# panel, below the tool bar), and the window overlay's record and stop buttons' centres from the picture's corner.
GRID = (150, 96, 975, 840)
RECORD_BUTTON, STOP_BUTTON = (48, 18), (76, 18)


def picture_corner():
    """The top left corner of the playing window's picture, or None while none shows: the
    demo's scene is black at the top and a cool blue below (the window around it is grey)."""
    import numpy
    image = grab(DISPLAY).astype(numpy.int32)
    left, top, right, bottom = GRID
    c = image[top:bottom, left:right]
    dark_rows = numpy.nonzero(((c < 12).all(axis=2)).sum(axis=1) >= 100)[0]
    cool = (c[..., 2] > 120) & (c[..., 0] < 80)
    if len(dark_rows) < 20:
        return None
    below = cool[dark_rows[0]:]
    xs, ys = numpy.nonzero(below.any(axis=0))[0], numpy.nonzero(below.any(axis=1))[0]
    if len(xs) < 100 or len(ys) < 100:
        return None
    return left + int(xs[0]), top + int(dark_rows[0])


# The overlay's buttons are dark plates with a grey rim, white while the pointer is on one.
RIM, HOVER_RIM = 170, 255


def rim_pixels(corner, box, grey):
    """Pixels of a button rim of that grey in the box (x, y, width, height) from the picture's
    corner, in a fresh grab."""
    import numpy
    x, y = corner
    c = grab(DISPLAY, crop=(x + box[0], y + box[1], box[2], box[3])).astype(numpy.int32)
    return int(numpy.count_nonzero((numpy.abs(c - grey) <= 12).all(axis=2)))


def press_overlay_button(corner, offset, what):
    """The overlay's buttons show while the pointer is over the picture."""
    x, y = corner
    # They show as the pointer comes in; should an entry show nothing, the pointer goes out and
    # comes in again.
    for entry in range(3):
        xdo(DISPLAY, "mousemove", "--sync", x + 120, y + 120, check=True, timeout=60)
        try:
            wait_for(lambda: rim_pixels(corner, (0, 0, 440, 40), RIM) >= 20, 10,
                     "the overlay's buttons over the picture (pressing %s)" % what, step=0.1)
            break
        except TimeoutError as e:
            print("%s; entry %d of 3" % (e, entry + 1), flush=True)
            if entry == 2:
                raise
            pointer_away()
    xdo(DISPLAY, "mousemove", "--sync", x + offset[0], y + offset[1], check=True, timeout=60)
    # The press goes to the button once it has the pointer: its rim is drawn white then, not
    # grey (its pictogram is white either way; lit, the white outnumbers the grey twice over).
    box = (offset[0] - 14, offset[1] - 14, 28, 28)

    def lit():
        white = rim_pixels(corner, box, HOVER_RIM)
        return white >= 60 and white > 2 * rim_pixels(corner, box, RIM)
    wait_for(lit, 30, "the %s button lit under the pointer" % what, step=0.1)
    xdo(DISPLAY, "click", "1", check=True, timeout=60)
    print("seq: pressed %s at %d,%d" % (what, x + offset[0], y + offset[1]))


def read_seq(path):
    """The frames of a ".seq" file: a 256-byte head (two magic words, width at 12, height at
    16, frame count at 24), then measurement blocks back to back (two magic words, the block's
    length at 12, width and height at 16 and 20, the raw part's offset and length at 912, the
    calibration part's at 920). Returns (width, height, count, [(raw, calibration)]) or raises
    ValueError naming what is wrong."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < SEQ_HEAD or struct.unpack_from("<II", data) != SEQ_MAGIC:
        raise ValueError("no sequence head (%d bytes)" % len(data))
    width, height = struct.unpack_from("<ii", data, 12)
    count = struct.unpack_from("<i", data, 24)[0]
    frames = []
    pos = SEQ_HEAD
    while pos < len(data):
        if pos + BLOCK_HEAD > len(data):
            raise ValueError("a partial block at %d" % pos)
        magic = struct.unpack_from("<II", data, pos)
        length = struct.unpack_from("<I", data, pos + 12)[0]
        bw, bh = struct.unpack_from("<ii", data, pos + 16)
        raw_at, raw_len, cal_at, cal_len = struct.unpack_from("<IIII", data, pos + 912)
        if magic != BLOCK_MAGIC or length < BLOCK_HEAD or pos + length > len(data):
            raise ValueError("no whole block at %d (magic %s, length %d)" % (pos, magic, length))
        if (bw, bh) != (width, height) or raw_len != width * height * 2 or raw_at + raw_len > length \
                or cal_at + cal_len > length:
            raise ValueError("block at %d: %dx%d, raw %d+%d, calibration %d+%d" % (pos, bw, bh, raw_at, raw_len,
                                                                                 cal_at, cal_len))
        frames.append((data[pos + raw_at:pos + raw_at + raw_len], data[pos + cal_at:pos + cal_at + cal_len]))
        pos += length
    return width, height, count, frames


def start_playing(demo, mode, name):
    """Starts the demo's client with "recordingMode" set in "gui.json" and waits until the
    camera's picture has settled in its window; the picture's corner."""
    demo.wait_ready()
    settings = os.path.join(demo.app, "gui.json")
    with open(settings, encoding="utf-8") as f:
        gui = json.load(f)
    gui.setdefault("Storage", {})["recordingMode"] = mode
    with open(settings, "w", encoding="utf-8") as f:
        json.dump(gui, f)
    demo.start_client()
    seen = []

    def playing():
        # The same corner in two shots a second apart: the picture has settled in its window.
        seen.append(picture_corner())
        return len(seen) > 1 and seen[-1] is not None and seen[-1] == seen[-2]
    wait_for(playing, 120, "%s: the camera's picture" % name, step=1.0)
    return seen[-1]


def case_seq():
    from camsim import raw_live, raw_scene  # the frames the demo camera sends

    demo = DemoFolder("rec-seq", scheduled=False)
    try:
        corner = start_playing(demo, 1, "seq")
        press_overlay_button(corner, RECORD_BUTTON, "record")
        wait_for(lambda: "Sequence File Open Success" in demo.log(), 30, "the sequence recording", step=0.1)
        time.sleep(SEQ_SECONDS)
        press_overlay_button(corner, STOP_BUTTON, "stop")
        wait_for(lambda: "Sequence Task Out" in demo.log(), 30, "the end of the sequence recording", step=0.1)
        demo.client.send_signal(signal.SIGTERM)
        check(demo.client.wait(timeout=90) == 0, "seq: client exit code %s" % demo.client.returncode)

        records = []
        with open(os.path.join(demo.app, "demo-peers", "camsim1.jsonl"), encoding="utf-8") as f:
            for line in f:
                records.append(json.loads(line))
        asked = [r.get("payload") for r in records if r.get("code") == raw_live.SET_RAW_FRAME_RATE]
        check("01" in asked, "seq: the camera was not asked for one raw frame a second: %s" % asked)
        sent = [r for r in records if r.get("live")]
        files = sorted(glob.glob(os.path.join(demo.app, "**", "*.seq"), recursive=True))
        check(len(files) == 1, "seq: sequence files %s" % files)
        if not files:
            return
        size = os.path.getsize(files[0])
        check(size > SEQ_HEAD, "seq: %s holds %d bytes" % (files[0], size))
        try:
            width, height, count, frames = read_seq(files[0])
        except ValueError as e:
            check(False, "seq: %s does not read: %s" % (files[0], e))
            return
        print("seq: %d bytes, %dx%d, %d frames (head says %d), camera sent %d live raw frames"
              % (size, width, height, len(frames), count, len(sent)))
        check((width, height) == (640, 480), "seq: %dx%d" % (width, height))
        check(count == len(frames), "seq: head counts %d frames, file holds %d" % (count, len(frames)))
        # One frame a second: all but the first and the last second's are there.
        check(len(frames) >= SEQ_SECONDS - 2, "seq: %d frames for %.0f s" % (len(frames), SEQ_SECONDS))
        with open(os.path.join(demo.app, "demo-peers", "calibration.bin"), "rb") as f:
            calibration = f.read()
        # The demo camera sends its scene (raw_scene.py, grays in demo-peers/raw-scene): a frame
        # is known by its picture, one of the scene's round of raw_scene.STEPS.
        with open(os.path.join(demo.app, "demo-peers", "raw-scene"), encoding="utf-8") as f:
            scene = raw_scene.RawScene(*raw_scene.parse(f.read().strip()))
        camera = raw_live.RawLive(width * height * 2, 25, scene)
        steps = {hashlib.sha256(camera.frame(k)).digest(): k for k in range(raw_scene.STEPS)}
        numbers = []
        for i, (raw, cal) in enumerate(frames):
            number = steps.get(hashlib.sha256(raw).digest())
            numbers.append(number)
            check(number is not None, "seq: frame %d is none of the camera's frames" % i)
            check(cal == calibration, "seq: frame %d lacks the camera's calibration block" % i)
        # In the order sent, none twice: each a step or a few on from the one before.
        known = [n for n in numbers if n is not None]
        check(all(0 < (b - a) % raw_scene.STEPS < raw_scene.STEPS // 2 for a, b in zip(known, known[1:])),
              "seq: frame steps %s" % numbers)
    finally:
        demo.close()


# ---- every recording kind against every ending ----

# On the 1280 x 1024 screen: the side panel's "Start recording" / "Stop recording" and the
# client's own title bar's close; from the picture's corner, the overlay's close button.
PANEL_RECORD = (1128, 463)
PROGRAM_CLOSE = (1255, 14)
CLOSE_VIDEO = (360, 17)  # the overlay keeps its close button at its right edge
SCHEDULE_BUTTON = (573, 107)  # the window's title bar shows it while the schedule records
TABLE_SECONDS = 6.0
# kind: ("recordingMode", how it starts, the file it writes)
# (The window's MP4, "recordingMode" 2, takes the camera's stream only in stream mode 0, which a
# device list file cannot hold: it is not in this table.)
KINDS = {"window-avi": (0, "overlay", "*.avi"), "panel-avi": (0, "panel", "*.avi"),
         "seq": (1, "overlay", "*.seq")}
ENDINGS = ("stop", "close-window", "close-program", "sigterm", "kill9")


def files_of(app, pattern):
    return sorted(p for p in glob.glob(os.path.join(app, "**", pattern), recursive=True)
                  if "Scheduled Recording" not in p)


def sizes(paths):
    return {p: os.path.getsize(p) for p in paths if os.path.exists(p)}


def settled(app, pattern, before, quiet=2.5):
    """True once the new recordings (a window's AVI takes its final name when it ends) have not
    changed for `quiet` seconds."""
    first = sizes(p for p in files_of(app, pattern) if p not in before)
    time.sleep(quiet)
    return first == sizes(p for p in files_of(app, pattern) if p not in before)


def pointer_away():
    """Off the pictures and buttons: the overlay's buttons show when the pointer enters a
    window, and a --sync move to where the pointer already is waits for a move that never comes."""
    xdo(DISPLAY, "mousemove", "--sync", 5, 1015, check=True, timeout=60)


def click(x, y):
    # The press is queued after the synced move's motion, so the button has the pointer first.
    pointer_away()
    xdo(DISPLAY, "mousemove", "--sync", x, y, check=True, timeout=60)
    xdo(DISPLAY, "click", "1", check=True, timeout=60)


def decode_errors(path):
    r = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "null", "-"], capture_output=True, text=True,
                       timeout=300)
    return r.stderr.strip() if r.returncode == 0 else (r.stderr.strip() or "exit code %d" % r.returncode)


def end_client(demo, ending, name, corner, start, pattern, before):
    """Ends the recording the way `ending` says and then the client, if it still runs."""
    if ending == "stop":
        if start == "panel":
            click(*PANEL_RECORD)  # the same place shows "Stop recording" now
        else:
            pointer_away()
            press_overlay_button(corner, STOP_BUTTON, "stop")
    elif ending == "close-window":
        pointer_away()
        press_overlay_button(corner, CLOSE_VIDEO, "close")
    elif ending == "close-program":
        click(*PROGRAM_CLOSE)
    elif ending == "sigterm":
        demo.client.send_signal(signal.SIGTERM)
    elif ending == "kill9":
        # The supervisor first, so nothing restarts the client in between.
        pids = demo.program_pids()
        for pid in [p for p in pids if p != demo.client.pid] + [demo.client.pid]:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
    stopped = time.monotonic()
    if ending in ("stop", "close-window"):
        wait_for(lambda: settled(demo.app, pattern, before), 60, "%s: the recording to stop" % name, step=0)
        check(demo.client.poll() is None, "%s: the client ended" % name)
        demo.client.send_signal(signal.SIGTERM)
    rc = demo.client.wait(timeout=90)
    if ending != "kill9":
        check(rc == 0, "%s: client exit code %s" % (name, rc))
    return stopped


def table_case(kind, ending):
    name = "%s/%s" % (kind, ending)
    mode, start, pattern = KINDS[kind]
    demo = DemoFolder("rec-" + kind + "-" + ending, scheduled=False)
    try:
        corner = start_playing(demo, mode, name)
        before = files_of(demo.app, pattern)
        if start == "panel":
            click(*PANEL_RECORD)
        else:
            pointer_away()
            press_overlay_button(corner, RECORD_BUTTON, "record")
        # The recorder starts with the press; its file may show its first bytes only later. A
        # sequence holds the camera's raw frames, which it first asks for: its time runs from
        # its first frame.
        started = time.monotonic()
        new_files = lambda: [p for p in files_of(demo.app, pattern) if p not in before]  # noqa: E731
        if start == "overlay" and kind != "seq":
            # A video's file is made with the press. On a loaded machine the press can come
            # before the overlay has shown (the pointer's entry still queued): it then only
            # shows the overlay, and a second press is the one a person would make.
            try:
                wait_for(new_files, 15, "%s: the recording's file" % name, step=0.05)
            except TimeoutError:
                print("%s: no file 15 s after the press; pressed record again" % name)
                press_overlay_button(corner, RECORD_BUTTON, "record")
                started = time.monotonic()
        made = wait_for(new_files, 60, "%s: the recording's file" % name, step=0.05)
        if kind == "seq":
            wait_for(lambda: os.path.getsize(made[0]) > SEQ_HEAD, 60, "%s: the sequence's first frame" % name,
                     step=0.05)
            started = time.monotonic()
        time.sleep(max(0.0, started + TABLE_SECONDS - time.monotonic()))
        seconds = end_client(demo, ending, name, corner, start, pattern, before) - started
        files = [p for p in files_of(demo.app, pattern) if p not in before]
        check(len(files) == 1, "%s: recordings %s" % (name, files))
        if not files:
            return
        if kind == "seq":
            try:
                width, height, count, frames = read_seq(files[0])
            except ValueError as e:
                check(False, "%s: %s does not read: %s" % (name, files[0], e))
                return
            print("%s: %.2f s recorded, %d frames (head says %d)" % (name, seconds, len(frames), count))
            # The head gets its count when the file ends; after kill -9 it still says 0, and the
            # player then counts the blocks.
            check(count == len(frames) or (ending == "kill9" and count == 0),
                  "%s: head counts %d frames, file holds %d" % (name, count, len(frames)))
            # One frame a second from the first: all but the last second's are there.
            check(seconds - 1.5 <= len(frames) <= seconds + 1.5, "%s: %d frames for %.2f s" % (name, len(frames), seconds))
            return
        result, errors = probe(files[0])
        check(result is not None, "%s: ffprobe cannot read the file: %s" % (name, errors))
        if not result:
            return
        duration, packets = result
        print("%s: recorded %.2f s, file %.2f s, %d pictures" % (name, seconds, duration, packets))
        # Within 5 % of the time recorded plus the one fragment a key frame a second makes.
        if ending == "kill9":
            # An AVI gets its index and its header's length only when it is finished: after
            # kill -9 its pictures are all there but it tells no duration.
            check(packets >= (seconds - 2.5) * FPS, "%s: %d pictures for %.2f s" % (name, packets, seconds))
        else:
            check(seconds * 0.95 - 1.0 <= duration <= seconds * 1.05 + 1.0,
                  "%s: file %.2f s for %.2f s recorded" % (name, duration, seconds))
        if ending != "kill9":
            errors = decode_errors(files[0])
            check(not errors, "%s: the file does not decode cleanly: %s" % (name, errors[-500:]))
    finally:
        demo.close()


def scheduled_case(ending):
    """The scheduled MP4 when its window or the program is closed, or the window's "Scheduled
    Recording" button switches the schedule off: finished, it plays as long as it was
    recorded."""
    name = "scheduled/" + ending

    def recorder_ended(demo):
        wait_for(lambda: "Reruvere-VID: Leave FFmpeg2MP4::run" in demo.log(), 60,
                 "%s: the recorder to end" % name, step=0.1)
        check(demo.client.poll() is None, "%s: the client ended" % name)
        demo.client.send_signal(signal.SIGTERM)

    def stop(demo):
        if ending == "close-window":
            seen = []

            def shown():
                seen.append(picture_corner())
                return seen[-1]
            wait_for(shown, 60, "%s: the camera's picture" % name, step=0.5)
            pointer_away()
            press_overlay_button(seen[-1], CLOSE_VIDEO, "close")
            recorder_ended(demo)
        elif ending == "schedule-off":
            click(*SCHEDULE_BUTTON)
            recorder_ended(demo)
        else:
            click(*PROGRAM_CLOSE)
        rc = demo.client.wait(timeout=90)
        check(rc == 0, "%s: client exit code %s" % (name, rc))
    demo, seconds = record_then("rec-scheduled-" + ending, stop)
    try:
        files = demo.recordings()
        check(len(files) == 1, "%s: recordings %s" % (name, files))
        if not files:
            return
        result, errors = probe(files[0])
        check(result is not None, "%s: ffprobe cannot read the file: %s" % (name, errors))
        if result:
            duration, packets = result
            print("%s: recorded %.2f s, file %.2f s, %d pictures" % (name, seconds, duration, packets))
            # Closing the window waits for its picture first: only the least length holds.
            longest = float("inf") if ending == "close-window" else seconds * 1.05 + 1.0
            check(seconds * 0.95 - 1.0 <= duration <= longest,
                  "%s: file %.2f s for %.2f s recorded" % (name, duration, seconds))
            errors = decode_errors(files[0])
            check(not errors, "%s: the file does not decode cleanly: %s" % (name, errors[-500:]))
    finally:
        demo.close()


def case_schedule_end():
    """The schedule's last half hour ends while it records: the recorder ends the file by
    itself, the client stays up, and the file plays up to the half hour's end. The client's
    clock starts 40 s before Monday 10:30 and its schedule holds Monday 10:00-10:30 only."""
    name = "scheduled/schedule-end"
    lead = 40.0
    demo = DemoFolder("rec-schedule-end", scheduled="20-20")
    try:
        demo.wait_ready()
        demo.start_client(clock="2026-12-28 10:29:20")  # a Monday
        slot_end = time.monotonic() + lead
        runs = {"count": 0, "at": None}

        def file_made():
            count = demo.log().count("Enter FFmpeg2MP4::run  Dir:")
            if count > runs["count"]:
                runs["count"], runs["at"] = count, time.monotonic()
            return runs["at"] is not None and demo.recordings()
        wait_for(file_made, lead, "%s: the scheduled recording's file" % name, step=0.05)
        started = runs["at"]
        wait_for(lambda: "Reruvere-VID: Leave FFmpeg2MP4::run" in demo.log(), lead + 30,
                 "%s: the recorder to end with the half hour" % name, step=0.1)
        ended = time.monotonic()
        print("%s: recorder ended %.2f s after the half hour" % (name, ended - slot_end))
        check(-1.0 <= ended - slot_end <= 3.0, "%s: ended %.2f s after the half hour" % (name, ended - slot_end))
        check(demo.client.poll() is None, "%s: the client ended" % name)
        demo.client.send_signal(signal.SIGTERM)
        rc = demo.client.wait(timeout=90)
        check(rc == 0, "%s: client exit code %s" % (name, rc))
        files = demo.recordings()
        check(len(files) == 1, "%s: recordings %s" % (name, files))
        if not files:
            return
        result, errors = probe(files[0])
        check(result is not None, "%s: ffprobe cannot read the file: %s" % (name, errors))
        if result:
            duration, packets = result
            seconds = slot_end - started
            print("%s: recorded %.2f s to the half hour, file %.2f s, %d pictures" % (name, seconds, duration, packets))
            check(seconds * 0.95 - 1.0 <= duration <= seconds * 1.05 + 1.0,
                  "%s: file %.2f s for %.2f s recorded" % (name, duration, seconds))
            errors = decode_errors(files[0])
            check(not errors, "%s: the file does not decode cleanly: %s" % (name, errors[-500:]))
    finally:
        demo.close()


def main():
    global ARGS, DISPLAY
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--client", required=True)
    ap.add_argument("--demo", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--only", action="append", default=[], metavar="PREFIX",
                    help="run the cases whose names begin with PREFIX")
    ap.add_argument("--except", dest="but", action="append", default=[], metavar="PREFIX",
                    help="run every case but those whose names begin with PREFIX")
    ap.add_argument("cases", nargs="*")
    ARGS = ap.parse_args()
    ARGS.client = os.path.realpath(ARGS.client)
    if missing_tool(["Xvfb", "ffprobe", "xdotool", "import", "faketime"]):
        return SKIP
    if not FAKETIME_LIBRARY:
        print("SKIP: libfaketime's library is not installed (scripts/setup installs it)")
        return SKIP
    cases = {"sigterm": case_sigterm, "kill9": case_kill9, "seq": case_seq}
    for kind in KINDS:
        for ending in ENDINGS:
            cases["%s/%s" % (kind, ending)] = functools.partial(table_case, kind, ending)
    for ending in ("close-window", "close-program", "schedule-off"):
        cases["scheduled/" + ending] = functools.partial(scheduled_case, ending)
    cases["scheduled/schedule-end"] = case_schedule_end
    # CTest runs the cases in groups side by side; the last group is every case the others
    # do not take, so a new case always runs.
    names = list(ARGS.cases)
    if ARGS.only or ARGS.but:
        names += [n for n in cases if (not ARGS.only or n.startswith(tuple(ARGS.only)))
                  and not n.startswith(tuple(ARGS.but))]
    with Display() as DISPLAY:
        return run_cases(cases, names)


if __name__ == "__main__":
    sys.exit(main())
