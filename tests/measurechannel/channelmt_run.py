#!/usr/bin/env python3
"""The measurement-channel dialog in the running client on an X server of our own (Xvfb with
openbox, 1280 x 1024): the demo with one camera that carries two limit polygons.

"ROI" in the analysis panel (found by OCR) opens the dialog over the live heat picture with
both polygons drawn in green; "Add Polygon", three clicks and a double click with xdotool draw
a triangle, and "Save" sends it: the camera's record then holds a 105-byte 0x2780 request of
three vertices at list position 2 and the keep request 0x272a. Screenshots go to --shots."""
import os
import struct
import subprocess
import sys

import numpy

from moravel_testkit.camsim_record import entries  # noqa: E402
from moravel_testkit.demo import Demo, demo_parser  # noqa: E402
from moravel_testkit.xvfb_harness import (SKIP, Display, check, dialogs, grab, missing_tool, run_cases,  # noqa: E402
                                          wait_for, xdo)

ARGS = None
DISPLAY = None
STATE = {}
DIALOG_SIZE = (827, 647)
DRAW_AREA = (40, 50, 741, 470)  # inside the dialog


def x_env():
    return dict(os.environ, DISPLAY=DISPLAY.name)


def find_word(image, word):
    """Centre (x, y) of WORD in the screenshot by tesseract's word boxes, or None."""
    ppm = b"P6 %d %d 255\n" % (image.shape[1], image.shape[0]) + numpy.ascontiguousarray(image).tobytes()
    png = subprocess.run(["convert", "ppm:-", "-colorspace", "gray", "-resize", "200%", "png:-"],
                         input=ppm, capture_output=True, check=True, timeout=60).stdout
    tsv = subprocess.run(["tesseract", "stdin", "stdout", "--psm", "11", "tsv"], input=png, capture_output=True,
                         timeout=180, env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout.decode(errors="replace")
    for line in tsv.splitlines()[1:]:
        f = line.split("\t")
        # OCR often reads a capital I as l or 1.
        if len(f) >= 12 and f[11].strip().upper().replace("L", "I").replace("1", "I") == word:
            x, y, w, h = (int(v) // 2 for v in f[6:10])
            return x + w // 2, y + h // 2
    return None


def click(x, y, repeat=1):
    xdo(DISPLAY, "mousemove", x, y, "click", "--repeat", repeat, "--delay", 80, 1)


def green_pixels(image):
    return int(((image[..., 1] > 200) & (image[..., 0] < 60) & (image[..., 2] < 60)).sum())


def camera_requests(code):
    return [bytes.fromhex(r.get("payload", ""))
            for r in entries(STATE["demo"].record, link="command", kind="request", code=code)]


def start_demo():
    env = dict(x_env(), ALSA_CONFIG_PATH=os.path.join(ARGS.source, "tests/fixtures/alsa/null-output.conf"),
               PULSE_SERVER="unix:/nonexistent/moravel-pulse")
    # The demo quits the client as a desktop logout does (it saves its settings); the cameras
    # go with it.
    STATE["demo"] = Demo(DISPLAY, ARGS.source, ARGS.build, ["--cameras", "1"], prefix="channelmt-run-",
                         output="demo.log", keep_app="failed", env=env, escalate=True, group=False, stop_timeout=180)
    STATE["app"] = STATE["demo"].app


def stop_demo():
    STATE["demo"].stop()


def case_roi():
    # The live picture first, so the camera has reported its polygons.
    wait_for(lambda: os.path.exists(os.path.join(STATE["app"], "demo-peers", "camsim1.jsonl")), timeout=120,
             what="the demo camera")
    # The panel's buttons come alive with the picture, however long a loaded machine takes
    # to start the stream; the analysis panel sits at the right of the live view.
    def live_roi():
        panel = grab(DISPLAY)[:, 960:]
        found = find_word(panel, "ROI")
        if not found:
            return None
        # A disabled button draws its text grey; an enabled one white.
        x, y = found
        if panel[max(y - 6, 0):y + 6, max(x - 12, 0):x + 12].max() < 220:
            return None
        return found[0] + 960, found[1]

    try:
        roi = wait_for(live_roi, timeout=120, what="\"ROI\" in the analysis panel")
    except TimeoutError:
        roi = None
    grab(DISPLAY, ARGS.shots, "channelmt_live_view")
    if not check(roi is not None, "the analysis panel shows \"ROI\""):
        return
    opened = []
    for _ in range(3):
        click(*roi)
        try:
            opened = wait_for(lambda: dialogs(DISPLAY, DIALOG_SIZE), timeout=10, what="the ROI dialog")
            break
        except TimeoutError:
            continue
    if not check(bool(opened), "\"ROI\" at %d,%d opens the dialog" % roi):
        return
    x, y = opened[0]
    ax, ay, aw, ah = DRAW_AREA

    def draw_area():
        return grab(DISPLAY, crop=(x, y) + DIALOG_SIZE)[ay:ay + ah, ax:ax + aw]

    def grey_part(area):
        return ((area[..., 0] == 200) & (area[..., 1] == 200) & (area[..., 2] == 200)).mean()
    try:
        wait_for(lambda: (lambda a: green_pixels(a) > 400 and grey_part(a) < 0.5 and a.std() > 10)(draw_area()),
                 timeout=30, what="the camera's polygons over the live picture in the dialog", step=0.3)
    except TimeoutError as e:
        print(e, flush=True)  # the checks below say what is missing
    shot = grab(DISPLAY, ARGS.shots, "channelmt_dialog", (x, y) + DIALOG_SIZE)
    area = shot[ay:ay + ah, ax:ax + aw]
    check(green_pixels(area) > 400, "the camera's polygons are drawn: %d green pixels" % green_pixels(area))
    # A live heat picture, not the grey of an empty view.
    grey = grey_part(area)
    check(grey < 0.5 and area.std() > 10, "the live picture is the background")

    def side_drawn(box, what):
        """Waits for a green side of the new polygon in the box (x, y, width, height) of the
        draw area; the camera's polygons lie elsewhere."""
        bx, by, bw, bh = box
        wait_for(lambda: green_pixels(draw_area()[by:by + bh, bx:bx + bw]) >= 60, timeout=30, what=what, step=0.2)

    # The button sets the polygon tool as its click is handled, before the presses the X server
    # queues after it.
    click(x + 10 + 130 + 65, y + 40 + 500 + 15)  # "Add Polygon"
    # A triangle in the lower left, away from the camera's polygons.
    for px, py in ((60, 330), (250, 350)):
        click(x + ax + px, y + ay + py)
    side_drawn((60, 325, 190, 30), "the new polygon's first side (its first two points taken)")
    xdo(DISPLAY, "mousemove", "--sync", x + ax + 150, y + ay + 450, check=True, timeout=60)
    side_drawn((150, 355, 95, 90), "the new polygon's side following the pointer")
    click(x + ax + 150, y + ay + 450, 2)
    side_drawn((65, 335, 80, 110), "the new polygon closed")
    grab(DISPLAY, ARGS.shots, "channelmt_drawn", (x, y) + DIALOG_SIZE)
    before = len(camera_requests(0x2780))
    click(x + 10 + 220 + 60, y + 580 + 20 + 15)  # "Save"
    try:
        wait_for(lambda: camera_requests(0x272a) and len(camera_requests(0x2780)) >= before + 3, timeout=30,
                 what="the saved polygons at the camera")
    except TimeoutError:
        pass
    sent = camera_requests(0x2780)[before:]
    check(len(sent) == 3, "three polygons reach the camera: %d" % len(sent))
    check(bool(camera_requests(0x272a)), "the keep request 0x272a reaches the camera")
    if sent:
        last = sent[-1]
        check(len(last) == 105 and last[0] == 2, "the drawn polygon is object 2 of 105 bytes: %r" % last[:8].hex())
        valid, _, n = struct.unpack_from("<IHH", last, 1)
        check(valid == 1 and n == 3, "valid flag 1 and three vertices: %d %d" % (valid, n))
        # (60, 330) of the 741 x 470 view in the camera's 640 x 480 picture.
        vx, vy = struct.unpack_from("<HH", last, 9)
        check(abs(vx - 52) <= 2 and abs(vy - 337) <= 2, "first vertex scaled to the picture: %d,%d" % (vx, vy))
    click(x + 10 + 500 + 60, y + 580 + 20 + 15)  # "Exit"
    wait_for(lambda: not dialogs(DISPLAY, DIALOG_SIZE), timeout=30, what="the dialog to close")


def main():
    global ARGS, DISPLAY
    ARGS = demo_parser().parse_args()
    if missing_tool(["Xvfb", "openbox", "xdotool", "import", "convert", "tesseract"]):
        return SKIP
    with Display() as display:
        DISPLAY = display
        start_demo()
        try:
            return run_cases({"roi": case_roi}, ARGS.cases)
        finally:
            stop_demo()
            STATE["demo"].close()


if __name__ == "__main__":
    sys.exit(main())
