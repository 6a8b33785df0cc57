#!/usr/bin/env python3
"""The remote configuration's alarm and recording-plan pages in the demo on an X server of
our own (Xvfb, openbox), clicked as an operator would: the alarm page's "Voice alarm", "Auto
capture" and interval change the program's settings at once, and the files keep them after
the client is closed (debug.ini read with configparser, gui.json with jq); on the plan page
"Event" alone and "Fill" set the 336 event cells, a drawn normal cell for the current
half-hour with the plan on starts the window's scheduled MP4, which ffprobe reads; "Save"
puts the flags, the cells and the folder into the device list ("config", read back by the
program's own reader after exit) and gui.json. Each page is photographed (--shots)."""
import configparser
import datetime
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from moravel_testkit.xvfb_harness import (Display, check, click_drawn, geometry, open_by_press,  # noqa: E402
                                          region, run_cases_with, screenshot, wait_changed, wait_for, wait_redrawn,
                                          wait_still, xdo)
from moravel_testkit.demo import Demo, demo_parser  # noqa: E402

ARGS = None
# On a 1600 x 1000 screen: the thermal control's settings button in the maximised client;
# inside the dialog, the tree's rows (one every 18 pixels from "System" at 37) and the page
# stack's origin.
SETTINGS_BUTTON = (46, 715)
TREE_X, TREE_FIRST_Y, TREE_ROW = 91, 37, 18
ROWS = {"serial-ports": 4, "heating": 5, "unit": 16, "protection": 17, "alarm": 20, "plan": 23, "dsp-general": 25}
PAGE = (259, 28)
# Alarm page, inside the page.
VOICE_ALARM, AUTO_CAPTURE, INTERVAL_UP = (130, 208), (100, 518), (352, 515)
# Plan page, inside the page: the group box's controls (group at 20,30), the grid (at 30,55
# in the group; cells 11 pixels from 50,30 inside it) and the page's own controls.
NORMAL, EVENT, FILL, CLEAR = (20 + 80, 30 + 35), (20 + 210, 30 + 35), (20 + 505, 30 + 35), (20 + 585, 30 + 35)
GRID = (20 + 30 + 50, 30 + 55 + 30)
ENABLE, FOLDER, SAVE = (30, 445), (200, 480), (70, 525)
CELL = 11


def jq(path, expression):
    r = subprocess.run(["jq", "-c", expression, path], capture_output=True, text=True, timeout=30)
    return json.loads(r.stdout) if r.returncode == 0 and r.stdout.strip() else None


def plan_page_case():
    app = tempfile.mkdtemp(prefix="demo-plan-page-")
    folder = os.path.join(app, "Plan recordings")
    os.makedirs(folder)  # a folder the operator picked exists
    with Display(1600, 1000) as display:
        env = dict(os.environ)
        env.pop("MORAVEL_APP_DIR", None)
        demo = Demo(display, ARGS.source, ARGS.build, ["--cameras", "1"], app=app, keep_app=True, env=env)
        stopped = False
        try:
            demo.client_window()

            dialog = open_by_press(display, lambda: demo.click(*SETTINGS_BUTTON), "^Remote configuration$",
                                   "the remote configuration dialog")

            def page(name):
                x, y, width, height = geometry(display, dialog)
                # The page stack's area changes from the last page to this one, then settles
                # (the whole dialog: the plan page widens it).
                stack = (x + PAGE[0], y + PAGE[1], width - PAGE[0], height - PAGE[1])
                before = region(display, stack)
                demo.click(x + TREE_X, y + TREE_FIRST_Y + TREE_ROW * ROWS[name])
                wait_changed(display, stack, before, 60, "the %s page shown" % name)
                wait_still(display, geometry(display, dialog), what="the %s page" % name, tolerance=100)
                return geometry(display, dialog)[:2]

            def box(origin, point, what):
                """A click on a check box: its look near the click changes."""
                bx, by = at(origin, point)
                click_drawn(display, bx, by, (bx - 12, by - 10, 24, 20), what)

            def button(origin, point, crop, what, tolerance=0):
                """A click on a button whose effect shows in crop (x, y, width, height)."""
                bx, by = at(origin, point)
                click_drawn(display, bx, by, crop, what, tolerance=tolerance)

            def at(origin, point):
                return origin[0] + PAGE[0] + point[0], origin[1] + PAGE[1] + point[1]

            # The periphery pages the tree reaches, as the camera reported them.
            for name in ("serial-ports", "heating", "unit", "protection", "dsp-general"):
                page(name)
                screenshot(display, ARGS.shots, name)

            # ---- alarm page: the settings change at once ----
            o = page("alarm")
            screenshot(display, ARGS.shots, "alarm-page")
            box(o, VOICE_ALARM, "\"Voice alarm\" switched")
            box(o, AUTO_CAPTURE, "\"Auto capture\" switched")
            ux, uy = at(o, INTERVAL_UP)
            button(o, INTERVAL_UP, (ux - 60, uy - 10, 70, 20), "the capture interval stepped up",
                   tolerance=40)  # the focused field's cursor blinks
            screenshot(display, ARGS.shots, "alarm-page-changed")

            # ---- plan page ----
            o = page("plan")
            screenshot(display, ARGS.shots, "plan-page")
            gx, gy = at(o, GRID)
            grid = (gx - 2, gy - 2, CELL * 48 + 4, CELL * 21 + 4)
            box(o, ENABLE, "\"Enable recording plan\" switched")  # the demo's record has the plan off
            box(o, NORMAL, "\"Normal\" switched")  # off: only "Event" is edited
            box(o, EVENT, "\"Event\" switched")
            button(o, FILL, grid, "the event cells filled in the grid")
            screenshot(display, ARGS.shots, "plan-page-event-filled")
            # A normal cell for the current half-hour (not too close to its end).
            now = datetime.datetime.now()
            if now.minute % 30 >= 29:
                time.sleep(70)
                now = datetime.datetime.now()
            row, column = now.weekday() * 3, now.hour * 2 + now.minute // 30
            box(o, NORMAL, "\"Normal\" switched back")
            box(o, EVENT, "\"Event\" switched back")  # off: the drag sets only the normal cell
            cx, cy = gx + CELL * column + 3, gy + CELL * row + 4
            cell = (cx - 2, cy - 2, 6, 6)
            unset = region(display, cell)
            xdo(display, "mousemove", cx, cy)
            xdo(display, "mousedown", 1)
            xdo(display, "mousemove", cx + 2, cy + 1)
            xdo(display, "mousemove", cx + 3, cy + 2)
            xdo(display, "mouseup", 1)
            wait_redrawn(display, cell, unset, 60, "the drawn cell (row %d, column %d) in the grid" % (row, column))
            fx, fy = at(o, FOLDER)
            xdo(display, "mousemove", fx, fy)
            xdo(display, "click", "--repeat", 3, 1)
            xdo(display, "key", "ctrl+a")
            xdo(display, "type", "--delay", 20, folder)
            screenshot(display, ARGS.shots, "plan-page-drawn")
            demo.click(*at(o, SAVE))  # its effect: the recording waited for below
            want_cells = sorted({d * 144 + 48 + h for d in range(7) for h in range(48)} | {row * 48 + column})

            # The window records by the plan: its scheduled MP4 appears in the chosen folder.
            def recording():
                files = sorted(glob.glob(os.path.join(folder, "127.0.0.1", "*.mp4")))
                return files if files and os.path.getsize(files[0]) > 20000 else None
            files = wait_for(recording, 90, "the scheduled MP4 in %s" % folder, step=1)
            screenshot(display, ARGS.shots, "plan-recording")
            # A few seconds of pictures in the file before the demo is closed: twice the size it
            # had when first seen.
            first_size = os.path.getsize(files[0])
            wait_for(lambda: os.path.getsize(files[0]) >= 2 * first_size, 60,
                     "the scheduled MP4 to grow to %d bytes" % (2 * first_size), step=0.5)
        finally:
            demo.close()
            stopped = True
        try:
            check(stopped, "the demo did not end")
            probe = subprocess.run(["ffprobe", "-v", "error", "-of", "json", "-show_streams", files[0]],
                                   capture_output=True, text=True, timeout=60)
            streams = json.loads(probe.stdout or "{}").get("streams", []) if probe.returncode == 0 else []
            check(any(s.get("codec_name") == "h264" for s in streams),
                  "ffprobe cannot read %s: %s" % (files[0], probe.stderr[-500:]))

            dumped = subprocess.run([ARGS.dump, os.path.join(app, "config")], capture_output=True, text=True,
                                    timeout=60)
            check(dumped.returncode == 0, "the device list does not read: %s" % dumped.stderr)
            plan = json.loads(dumped.stdout or "{}").get("127.0.0.1", {})
            check(plan.get("on") is True and plan.get("normal") is True and plan.get("event") is False
                  and plan.get("alarm") is False, "plan flags in config: %s" % {k: v for k, v in plan.items()
                                                                                  if k != "cells"})
            cells = plan.get("cells", [])
            check(len([c for c in cells if (c % 144) // 48 == 1]) == 336, "event cells in config: %d" %
                  len([c for c in cells if (c % 144) // 48 == 1]))
            check(cells == want_cells, "cells in config differ: %d cells, extra %s, missing %s" % (
                len(cells), sorted(set(cells) - set(want_cells))[:5], sorted(set(want_cells) - set(cells))[:5]))

            gui = os.path.join(app, "gui.json")
            check(jq(gui, ".ScheduledRecordingDir") == folder, "gui.json folder: %s" % jq(gui, ".ScheduledRecordingDir"))
            check(jq(gui, ".Alarm.AutoCapture") is False, "gui.json Alarm.AutoCapture: %s" % jq(gui, ".Alarm.AutoCapture"))
            ini = configparser.ConfigParser(interpolation=None)
            ini.read(os.path.join(app, "debug.ini"), encoding="utf-8")
            check(ini.get("Alarm", "EnableAlarmSound", fallback=None) in ("false", "0"),
                  "debug.ini EnableAlarmSound: %s" % ini.get("Alarm", "EnableAlarmSound", fallback=None))
            check(ini.get("Alarm", "AlarmCaptureTime", fallback=None) == "35",
                  "debug.ini AlarmCaptureTime: %s" % ini.get("Alarm", "AlarmCaptureTime", fallback=None))
        finally:
            shutil.rmtree(app, ignore_errors=True)


def main():
    global ARGS
    p = demo_parser()
    p.add_argument("--dump", required=True)
    ARGS = p.parse_args()
    return run_cases_with(["Xvfb", "xdotool", "openbox", "import", "ffprobe", "jq"], {"plan_page": plan_page_case},
                          ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
