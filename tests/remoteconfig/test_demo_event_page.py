#!/usr/bin/env python3
"""The remote configuration's "Event settings" page in the demo on an X server of our own
(Xvfb, openbox): the thermal control's settings button opens the dialog on the demo camera;
the page shows the camera's areas after one 0x274C read and sends nothing back; its
cross-border "Voice alarm" box, checked, is in gui.json (read by jq) after the client has
quit. Screenshots go to --shots."""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from moravel_testkit.xvfb_harness import (SKIP, Display, check, geometry, missing_tool,  # noqa: E402
                                          open_by_press, run_cases, screenshot, wait_for, windows,
                                          xdo)

ARGS = None
GET_EVENT = 0x274C
EVENT_WRITES = (0x2749, 0x274A, 0x274B, 0x274D, 0x276F, 0x2772)
# On a 1600 x 1000 screen: the thermal control's settings button in the maximised client;
# inside the dialog, the tree's "Event settings", the page's "Cross-border Alarm" row and
# that page's "Voice alarm" box.
SETTINGS_BUTTON = (46, 715)
EVENT_SETTINGS, CROSS_BORDER, VOICE_BOX = (91, 380), (327, 74), (467, 521)


def requests(path, code):
    out = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    r = json.loads(line)
                except ValueError:
                    continue  # a line being written
                if r.get("kind") == "request" and r.get("code") == code:
                    out.append(r["payload"])
    return out


def event_page_case():
    app = tempfile.mkdtemp(prefix="demo-event-page-")
    with Display(1600, 1000) as display:
        env = dict(os.environ, DISPLAY=display.name, MORAVEL_BUILD_DIR=ARGS.build)
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        demo = subprocess.Popen([os.path.join(ARGS.source, "scripts", "demo"), "--cameras", "1", "--app-dir", app],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        record = os.path.join(app, "demo-peers", "camsim1.jsonl")
        try:
            client = wait_for(lambda: (windows(display, "--class", "client") or [None])[0], 120, "the client window")
            client_pid = int(xdo(display, "getwindowpid", client).strip())

            def click(x, y):
                xdo(display, "mousemove", x, y)
                time.sleep(0.2)
                xdo(display, "click", 1)

            # The dialog opens once the window's stream and session run.
            dialog = open_by_press(display, lambda: click(*SETTINGS_BUTTON), "^Remote configuration$",
                                   "the remote configuration dialog")
            x, y, _, _ = geometry(display, dialog)
            click(x + EVENT_SETTINGS[0], y + EVENT_SETTINGS[1])
            time.sleep(3)
            screenshot(display, ARGS.shots, "event-settings")
            reads = requests(record, GET_EVENT)
            check(len(reads) == 1, "0x274C sent %d times on opening, expected once" % len(reads))
            for code in EVENT_WRITES:
                check(not requests(record, code), "loading the page sent 0x%x" % code)

            click(x + CROSS_BORDER[0], y + CROSS_BORDER[1])
            time.sleep(1)
            click(x + VOICE_BOX[0], y + VOICE_BOX[1])
            time.sleep(1)
            screenshot(display, ARGS.shots, "cross-border-voice-alarm")

            # Quitting as a logout does; the client saves gui.json on its way out.
            os.kill(client_pid, signal.SIGTERM)
            wait_for(lambda: not os.path.exists("/proc/%d" % client_pid)
                     or open("/proc/%d/stat" % client_pid).read().split()[2] == "Z", 60, "the client to quit")
            got = subprocess.run(["jq", "-c", ".Alarm | [.SoundAlarmCrossBorderAlarm, .SoundAlarmRegionalInvasion,"
                                  " .SoundAlarmMotionDetection_Poly]", os.path.join(app, "gui.json")],
                                 capture_output=True, text=True, timeout=30).stdout.strip()
            print("gui.json voice alarms (cross border, invasion, motion):", got, flush=True)
            check(got == "[true,false,false]", "gui.json voice alarms %s, expected [true,false,false]" % got)
        finally:
            os.killpg(demo.pid, signal.SIGTERM)
            demo.wait(timeout=60)
            wm.terminate()
            wm.wait(timeout=30)
            shutil.rmtree(app, ignore_errors=True)


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--shots", required=True)
    p.add_argument("cases", nargs="*")
    ARGS = p.parse_args()
    if missing_tool(["Xvfb", "xdotool", "openbox", "import", "jq"]):
        return SKIP
    return run_cases({"event_page": event_page_case}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
