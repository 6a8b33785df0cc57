#!/usr/bin/env python3
"""The alarm log of the built client on an X server of our own (Xvfb, 1280 x 1024), with a demo
camera on loopback whose picture alarm fires above 30 degrees (camsim --image-alarm 0,30).

The session's alarm pictures reach the temperature log: `alarmlist` of "temperaturelog.db"
(read with the sqlite3 shell) holds rows of the camera's MAC, kind 0 ("全局"), the alarm
temperature and a picture that exists. The "DB" tile's "Alarm log" entry, "刷新" and "搜索" list
them; a click on a row previews its picture and the "查看" link hands its path to the image
editor's opener. Screenshots go to --shots.
"""
import os
import subprocess
import sys
import tempfile
import json

from moravel_testkit import demo  # noqa: E402
from moravel_testkit.xvfb_harness import Display, check, run_cases_with, wait_for  # noqa: E402
from moravel_testkit.demo import demo_parser  # noqa: E402

ARGS = None
# Where the parts sit on a 1280 x 1024 screen.
CONTROL_PANEL_TAB = (110, 51)
DB_TILE = (188, 282)
ALARM_LOG_ENTRY = (36, 97)
REFRESH_BUTTON = (725, 850)
SEARCH_BUTTON = (417, 981)
FIRST_ROW = (300, 160)
FIRST_LINK = (686, 160)


def sqlite(path, sql):
    return subprocess.run(["sqlite3", "-batch", path, sql], capture_output=True, text=True, timeout=60)


class Demo(demo.Demo):
    """scripts/demo with one camera at an address of this run, on DISPLAY, in a fresh folder."""

    def __init__(self, display):
        app = tempfile.mkdtemp(prefix="alarm-list-run-")
        first = 100 + os.getpid() % 50
        self.ip = "127.0.0.%d" % first
        # The alarm pop-up stays off so that nothing covers the page; alarm pictures are on.
        with open(os.path.join(app, "gui.json"), "w") as f:
            json.dump({"BodyTemper": {"HighTemp": 45.0}, "Storage": {"captureMode": 1, "recordingMode": 1},
                       "Alarm": {"AutoPopUp": False, "AutoCapture": True}}, f)
        super().__init__(display, ARGS.source, ARGS.build, ["--cameras", "1", "--first-address", str(first),
                                                            "--pages", "TemperatureLog", "--image-alarm", "0,30"],
                         app=app, window_manager=False, output="demo.out", shots=ARGS.shots, escalate=True)
        self.db = os.path.join(self.dir, "temperaturelog.db")

    def alarms(self):
        if not os.path.exists(self.db):
            return []
        r = sqlite(self.db, "SELECT mac, type, max, jpgpath FROM alarmlist ORDER BY time;")
        if r.returncode != 0:
            return []  # still being made
        return [line.split("|", 3) for line in r.stdout.splitlines() if line]


def case_alarms():
    with Display() as display:
        demo = Demo(display)
        try:
            rows = wait_for(lambda: len(demo.alarms()) >= 2 and demo.alarms(), 300, "two alarm rows", step=0.5)
            for mac, kind, high, path in rows:
                check(mac == "AABBCCDDEEF0", "the camera's MAC: %s" % mac)
                check(kind == "0", "whole-picture alarm: %s" % kind)
                check(float(high) > 30, "alarm temperature above 30: %s" % high)
                check(os.path.isfile(path) and os.path.basename(path).startswith(demo.ip + "-"), "picture " + path)
            demo.press(CONTROL_PANEL_TAB)
            demo.shot("control-panel")
            demo.press(DB_TILE)
            demo.press(ALARM_LOG_ENTRY)
            demo.shot("alarm-log-page")
            demo.press(REFRESH_BUTTON)
            wait_for(lambda: "RefreshDeviceList MySQL! true" in demo.client_log(), 60, "the device list")
            demo.press(SEARCH_BUTTON)
            wait_for(lambda: "SearchAlarmInfo MySQL! true" in demo.client_log(), 60, "the alarm search")
            demo.press(FIRST_ROW)
            demo.shot("alarm-list")
            demo.press(FIRST_LINK)
            opened = wait_for(lambda: [l for l in demo.client_log().splitlines() if "image editor opens " in l],
                              60, "the editor's opener")
            paths = {r[3] for r in demo.alarms()}
            check(any(any(p in l for p in paths) for l in opened), "the link opens an alarm picture: %s" % opened)
            demo.shot("alarm-list-editor")
        except Exception:
            demo.out_file.flush()
            with open(os.path.join(demo.dir, "demo.out"), encoding="utf-8", errors="replace") as f:
                print("demo output, last lines:\n" + "".join(f.readlines()[-40:]))
            print("pictures: %s" % sorted(os.listdir(os.path.join(demo.dir, "LibDir", "Image")))
                  if os.path.isdir(os.path.join(demo.dir, "LibDir", "Image")) else "no picture folder")
            raise
        finally:
            demo.close()


def main():
    global ARGS
    ARGS = demo_parser().parse_args()
    return run_cases_with(["Xvfb", "xdotool", "import", "sqlite3"], {"alarms": case_alarms}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
