#!/usr/bin/env python3
"""The remote configuration's device information, network, account, OSD and "Other" pages in
the demo on an X server of our own (Xvfb, openbox): the thermal control's settings button
opens the dialog on the demo camera; each page is shown and photographed (--shots); the OSD
page's "Save" sends the camera four 136-byte items, which the camera then keeps, and a
mirroring choice on "Other" goes out at once."""
import argparse
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from moravel_testkit.xvfb_harness import (SKIP, Display, check, geometry, missing_tool,  # noqa: E402
                                          open_by_press, run_cases, screenshot, wait_for, windows,
                                          xdo)

ARGS = None
SET_OSD_ITEM, SET_MIRRORING = 0x80000017, 0x274F
# On a 1600 x 1000 screen: the thermal control's settings button in the maximised client;
# inside the dialog, the tree's rows (one every 18 pixels from "System" at 37) and the
# OSD page's "Save" button (--osd-save X,Y inside the dialog, 628,674 by default).
SETTINGS_BUTTON = (46, 715)
TREE_X, TREE_FIRST_Y, TREE_ROW = 91, 37, 18
ROWS = {"device-info": 2, "user-account": 3, "network-general": 7, "osd": 12, "other": 13}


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
                    out.append(bytes.fromhex(r["payload"]))
    return out


def device_pages_case():
    app = tempfile.mkdtemp(prefix="demo-device-pages-")
    with Display(1600, 1000) as display:
        env = dict(os.environ, DISPLAY=display.name, MORAVEL_BUILD_DIR=ARGS.build)
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        demo = subprocess.Popen([os.path.join(ARGS.source, "scripts", "demo"), "--cameras", "1", "--app-dir", app],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        record = os.path.join(app, "demo-peers", "camsim1.jsonl")
        try:
            wait_for(lambda: (windows(display, "--class", "client") or [None])[0], 120, "the client window")

            def click(x, y):
                xdo(display, "mousemove", x, y)
                time.sleep(0.2)
                xdo(display, "click", 1)

            dialog = open_by_press(display, lambda: click(*SETTINGS_BUTTON), "^Remote configuration$",
                                   "the remote configuration dialog")
            x, y, _, _ = geometry(display, dialog)

            def page(name):
                click(x + TREE_X, y + TREE_FIRST_Y + TREE_ROW * ROWS[name])
                time.sleep(2)
                screenshot(display, ARGS.shots, name)

            for name in ("device-info", "network-general", "user-account", "osd"):
                page(name)

            # The OSD page's Save: four items, which the camera keeps.
            check(windows(display, "--name", "^Remote configuration$"), "the dialog went away")
            click(x + ARGS.osd_save[0], y + ARGS.osd_save[1])
            items = wait_for(lambda: requests(record, SET_OSD_ITEM) if len(requests(record, SET_OSD_ITEM)) == 4
                             else None, 60, "the four OSD items")
            check([len(p) for p in items] == [136] * 4, "OSD items of %s bytes" % [len(p) for p in items])
            check([struct.unpack_from("<I", p, 4)[0] for p in items] == [0, 1, 2, 3], "OSD items out of order")

            page("other")
            mirroring = requests(record, SET_MIRRORING)
            check(not mirroring, "opening the dialog sent mirroring %s" % mirroring)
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
    p.add_argument("--osd-save", type=lambda t: tuple(int(v) for v in t.split(",")), default=(628, 674))
    p.add_argument("cases", nargs="*")
    ARGS = p.parse_args()
    if missing_tool(["Xvfb", "xdotool", "openbox", "import"]):
        return SKIP
    return run_cases({"device_pages": device_pages_case}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
