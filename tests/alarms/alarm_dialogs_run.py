#!/usr/bin/env python3
"""The alarm dialogs in the running client on an X server of our own (Xvfb with openbox,
1280 x 1024): the demo with one camera whose picture alarms above 30 degrees.

pop-up: the alarm pop-up appears, names 127.0.0.1 and closes on "Stop patrol" (xdotool);
  the camera's pop-ups then stay away while the alarm goes on.
properties: a double click on the spot Sp1 opens its properties dialog, titled "Sp1Attribute",
  with the camera's values for the spot (emissivity 0.990, 30.0, 5.0); "Voice alarm" is
  switched off and the recording delay set to 12 s, then Cancel; the client quits and its
  files hold the settings: "/Alarm/EnableAlarmSound" false in debug.ini (configparser) and
  "RecordDelayTime" 12 in gui.json (jq).

Screenshots of both dialogs go to --shots."""
import configparser
import os
import subprocess
import sys
import time

import numpy

from moravel_testkit.demo import Demo, demo_parser  # noqa: E402
from moravel_testkit.xvfb_harness import (SKIP, Display, check, click_drawn, dialogs, grab, missing_tool,  # noqa: E402
                                          region, run_cases, wait_drawn, wait_for, wait_redrawn, xdo)

ARGS = None
DISPLAY = None
STATE = {}
POPUP_SIZE = (399, 299)
PROPERTIES_SIZE = (459, 465)


def x_env():
    return dict(os.environ, DISPLAY=DISPLAY.name)


def ocr(image, scale=300, psm=6):
    ppm = b"P6 %d %d 255\n" % (image.shape[1], image.shape[0]) + numpy.ascontiguousarray(image).tobytes()
    png = subprocess.run(["convert", "ppm:-", "-colorspace", "gray", "-resize", "%d%%" % scale,
                          "-bordercolor", "white", "-border", "20", "png:-"],
                         input=ppm, capture_output=True, check=True, timeout=60).stdout
    # One thread: tesseract's OpenMP workers crawl on a loaded machine.
    return subprocess.run(["tesseract", "stdin", "stdout", "--psm", str(psm)], input=png, capture_output=True,
                          timeout=180, env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout.decode(errors="replace")


def picture_rect(image):
    """The video picture of window 1: the cool scene's extent, 4:3 upward from its bottom."""
    c = image[100:900, 200:940].astype(numpy.int32)
    cool = (c[..., 2] > 120) & (c[..., 0] < 80)
    xs, ys = numpy.nonzero(cool.any(axis=0))[0], numpy.nonzero(cool.any(axis=1))[0]
    if len(xs) < 100:
        return None
    left, right, bottom = 200 + xs[0], 200 + xs[-1] + 1, 100 + ys[-1] + 1
    return left, bottom - (right - left) * 3 // 4, right, bottom


def click(x, y, repeat=1):
    xdo(DISPLAY, "mousemove", x, y, "click", "--repeat", repeat, "--delay", 60, 1)


def start_demo():
    env = dict(x_env(), ALSA_CONFIG_PATH=os.path.join(ARGS.source, "tests/fixtures/alsa/null-output.conf"),
               PULSE_SERVER="unix:/nonexistent/moravel-pulse")
    # The demo quits the client as a desktop logout does (it saves its settings); the cameras
    # go with it.
    STATE["demo"] = Demo(DISPLAY, ARGS.source, ARGS.build, ["--cameras", "1", "--image-alarm", "0,30"],
                         prefix="alarm-dialogs-", output="demo.log", keep_app="failed", env=env, escalate=True,
                         group=False, stop_timeout=180)
    STATE["app"] = STATE["demo"].app


def stop_demo():
    check(STATE["demo"].stop(), "the client quits on SIGTERM")


def case_popup():
    shown = wait_for(lambda: dialogs(DISPLAY, POPUP_SIZE), timeout=120, what="the alarm pop-up")
    x, y = shown[0]
    # Painted: the camera's address line holds text, and the pop-up looks alike twice.
    wait_drawn(DISPLAY, (x + 100, y + 125, 200, 35), what="the pop-up's camera address")
    wait_drawn(DISPLAY, (x, y) + POPUP_SIZE, what="the alarm pop-up")
    shot = grab(DISPLAY, ARGS.shots, "alarm_popup", (x, y) + POPUP_SIZE)
    click(x + 289, y + 261)  # "Stop patrol"
    wait_for(lambda: not dialogs(DISPLAY, POPUP_SIZE), timeout=30, what="the pop-up to close")
    # Read after the answer: a slow read must not keep the pop-up open.
    text = ocr(shot)
    check("127.0.0.1" in text, "the pop-up names 127.0.0.1: %r" % text)
    # The camera alarms with every packet; its pop-ups are muted for 30 s (a negative check).
    time.sleep(3)
    check(not dialogs(DISPLAY, POPUP_SIZE), "no pop-up within the mute")


def case_properties():
    image = grab(DISPLAY, ARGS.shots, "live_view")
    rect = picture_rect(image)
    if not check(rect is not None, "the video picture is shown"):
        return
    left, top, right, bottom = rect
    # Spot 1 of the demo camera lies at (80, 240) of its 640 x 480 picture.
    sx, sy = left + (right - left) * 80 // 640, top + (bottom - top) * 240 // 480
    opened = []
    for _ in range(3):
        click(sx, sy, 2)
        try:
            opened = wait_for(lambda: dialogs(DISPLAY, PROPERTIES_SIZE), timeout=5, what="the properties dialog")
            break
        except TimeoutError:
            continue
    if not check(bool(opened), "a double click on Sp1 at %d,%d opens its properties" % (sx, sy)):
        return
    x, y = opened[0]
    # Painted: the title holds text, and the dialog looks alike twice.
    wait_drawn(DISPLAY, (x, y, 220, 30), what="the properties dialog's title")
    wait_drawn(DISPLAY, (x, y) + PROPERTIES_SIZE, what="the properties dialog")
    shot = grab(DISPLAY, ARGS.shots, "item_properties_display", (x, y) + PROPERTIES_SIZE)
    title = ocr(shot[0:30, 0:220])
    check("Sp1Attribute" in title.replace(" ", ""), "title Sp1Attribute: %r" % title)
    # Each tab's page shows right of the list.
    page = (x + 140, y + 40, PROPERTIES_SIZE[0] - 150, PROPERTIES_SIZE[1] - 90)
    click_drawn(DISPLAY, x + 45, y + 79, page, "the \"Local param\" page")
    shot = grab(DISPLAY, ARGS.shots, "item_properties_local", (x, y) + PROPERTIES_SIZE)
    # The three fields, one row each.
    for v, top in (("0.990", 71), ("30.0", 102), ("5.0", 133)):
        seen = ocr(shot[top:top + 19, 221:321], psm=7).strip()
        check(seen == v, "the spot's value %s is shown: %r" % (v, seen))
    click_drawn(DISPLAY, x + 27, y + 107, page, "the \"Alarm\" page")
    click(x + 155, y + 245)  # "Voice alarm" off
    delay = (x + 297, y + 293, 110, 21)  # the recording delay's text
    shown = region(DISPLAY, delay)
    click(x + 340, y + 303, 3)  # the recording delay
    xdo(DISPLAY, "key", "ctrl+a")
    xdo(DISPLAY, "type", "12")
    xdo(DISPLAY, "key", "Tab")
    wait_redrawn(DISPLAY, delay, shown, 30, "the recording delay showing the typed value")
    grab(DISPLAY, ARGS.shots, "item_properties_alarm", (x, y) + PROPERTIES_SIZE)
    click(x + 413, y + 440)  # "Cancel"
    wait_for(lambda: not dialogs(DISPLAY, PROPERTIES_SIZE), timeout=30, what="the properties dialog to close")

    stop_demo()
    ini = configparser.ConfigParser()
    ini.read(os.path.join(STATE["app"], "debug.ini"))
    check(ini.get("Alarm", "EnableAlarmSound", fallback=None) == "false",
          "debug.ini /Alarm/EnableAlarmSound: %r" % ini.get("Alarm", "EnableAlarmSound", fallback=None))
    check(ini.get("Alarm", "EnablePopup", fallback=None) == "true", "debug.ini /Alarm/EnablePopup stays true")
    delay = subprocess.run(["jq", ".Alarm.RecordDelayTime", os.path.join(STATE["app"], "gui.json")],
                           capture_output=True, text=True, timeout=30).stdout.strip()
    check(delay == "12", "gui.json RecordDelayTime: %r" % delay)


def main():
    global ARGS, DISPLAY
    ARGS = demo_parser().parse_args()
    if missing_tool(["Xvfb", "openbox", "xdotool", "import", "convert", "tesseract", "jq"]):
        return SKIP
    with Display() as display:
        DISPLAY = display
        start_demo()
        try:
            return run_cases({"pop-up": case_popup, "properties": case_properties}, ARGS.cases)
        finally:
            stop_demo()
            STATE["demo"].close()


if __name__ == "__main__":
    sys.exit(main())
