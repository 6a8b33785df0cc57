#!/usr/bin/env python3
"""The alarm log of the built client on an X server of our own (Xvfb, 1280 x 1024), with a demo
camera on loopback whose picture alarm fires above 30 degrees (camsim --image-alarm 0,30).

The session's alarm pictures reach the temperature log: `alarmlist` of "temperaturelog.db"
(read with the sqlite3 shell) holds rows of the camera's MAC, kind 0 ("全局"), the alarm
temperature and a picture that exists. The "DB" tile's "Alarm log" entry, "刷新" and "搜索" list
them; a click on a row previews its picture and the "查看" link hands its path to the image
editor's opener. Screenshots go to --shots.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import json

from moravel_testkit.xvfb_harness import SKIP, Display, check, missing_tool, run_cases, screenshot, wait_for, xdo  # noqa: E402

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


class Demo:
    """scripts/demo with one camera at an address of this run, on DISPLAY, in a fresh folder."""

    def __init__(self, display):
        self.dir = tempfile.mkdtemp(prefix="alarm-list-run-")
        first = 100 + os.getpid() % 50
        self.ip = "127.0.0.%d" % first
        # The alarm pop-up stays off so that nothing covers the page; alarm pictures are on.
        with open(os.path.join(self.dir, "gui.json"), "w") as f:
            json.dump({"BodyTemper": {"HighTemp": 45.0}, "Storage": {"captureMode": 1, "recordingMode": 1},
                       "Alarm": {"AutoPopUp": False, "AutoCapture": True}}, f)
        args = [os.path.join(ARGS.source, "scripts", "demo"), "--cameras", "1", "--first-address", str(first),
                "--app-dir", self.dir, "--pages", "TemperatureLog", "--image-alarm", "0,30"]
        env = dict(os.environ, DISPLAY=display.name, MORAVEL_BUILD_DIR=ARGS.build)
        env.pop("QT_QPA_PLATFORM", None)
        self.out_file = open(os.path.join(self.dir, "demo.out"), "w")
        self.proc = subprocess.Popen(args, env=env, stdout=self.out_file, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.display = display
        self.db = os.path.join(self.dir, "temperaturelog.db")

    def alarms(self):
        if not os.path.exists(self.db):
            return []
        r = sqlite(self.db, "SELECT mac, type, max, jpgpath FROM alarmlist ORDER BY time;")
        if r.returncode != 0:
            return []  # still being made
        return [line.split("|", 3) for line in r.stdout.splitlines() if line]

    def client_log(self):
        text = ""
        for name in os.listdir(self.dir):
            if name.startswith("client_log_") and name.endswith(".csv"):
                with open(os.path.join(self.dir, name), encoding="utf-8", errors="replace") as f:
                    text += f.read()
        return text

    def x(self, *args):
        xdo(self.display, *args, check=True, timeout=60)

    def click(self, at):
        self.x("mousemove", str(at[0]), str(at[1]), "click", "1")

    def shot(self, name):
        screenshot(self.display, ARGS.shots, name)

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait(timeout=30)
        self.out_file.close()
        shutil.rmtree(self.dir, ignore_errors=True)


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
            demo.click(CONTROL_PANEL_TAB)
            demo.shot("control-panel")
            demo.click(DB_TILE)
            demo.click(ALARM_LOG_ENTRY)
            demo.shot("alarm-log-page")
            demo.click(REFRESH_BUTTON)
            wait_for(lambda: "RefreshDeviceList MySQL! true" in demo.client_log(), 60, "the device list")
            demo.click(SEARCH_BUTTON)
            wait_for(lambda: "SearchAlarmInfo MySQL! true" in demo.client_log(), 60, "the alarm search")
            demo.click(FIRST_ROW)
            demo.shot("alarm-list")
            demo.click(FIRST_LINK)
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
            demo.stop()


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--shots", required=True)
    p.add_argument("cases", nargs="*")
    ARGS = p.parse_args()
    if missing_tool(["Xvfb", "xdotool", "import", "sqlite3"]):
        return SKIP
    return run_cases({"alarms": case_alarms}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
