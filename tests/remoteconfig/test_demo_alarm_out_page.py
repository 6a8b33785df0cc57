#!/usr/bin/env python3
"""The remote configuration's alarm-output page in the demo on an X server of our own (Xvfb,
openbox), clicked as an operator would, against another maker's device: Debian's lighttpd
with Digest login on port 80 (tests/alarmout/lighttpd_device), all inside a network
namespace the script makes for itself. The page is reached from the tree ("Event" /
"Additional Task"); an output is added and saved, "报警开" switches it on at the device (the
request passes the Digest login with the high body); after the client is closed the entry is
in "AlarmOut.bin", and after a restart the page shows it again: "报警关", pressed without
typing anything, switches the output off with the stored login. Photographed (--shots)."""
import glob
import json
import os
import signal
import shutil
import struct
import subprocess
import sys
import tempfile

from moravel_testkit.xvfb_harness import (SKIP, Display, check, click_drawn, dialogs, geometry,  # noqa: E402
                                          missing_tool, open_by_press, private_user_folders, region, run_cases,
                                          screenshot, wait_changed, wait_for, wait_still, windows, xdo)
from moravel_testkit.xvfb_harness import click as click_at  # noqa: E402
from moravel_testkit.demo import demo_parser  # noqa: E402

ARGS = None
IN_NETNS = "MORAVEL_ALARM_OUT_NETNS"
# On a 1600 x 1000 screen: the thermal control's settings button in the maximised client;
# inside the dialog, the tree's rows (one every 18 pixels from "System" at 37) and the page
# stack's origin.
SETTINGS_BUTTON = (46, 715)
TREE_X, TREE_FIRST_Y, TREE_ROW = 91, 37, 18
ALARM_OUT_ROW = 21  # "Event" is row 18: "Event settings", "Alarm", "Additional Task"
PAGE = (259, 28)
# Alarm-output page, inside the page: the linkage box, the three fields (in the group at
# 20,50), the switches and "保存".
LINKAGE = (48, 48)
DEVICE_IP, USER, PASSWORD = (300, 95), (300, 145), (300, 185)
SWITCH_ON, SWITCH_OFF, SAVE = (145, 260), (315, 260), (225, 430)
TIP_SIZE = (200, 159)  # the self-closing notice in the screen's corner
HIGH = "<?xml version=\"1.0\" encoding=\"utf-8\"?><IOPortData><outputState>high</outputState></IOPortData>"
LOW = HIGH.replace("high", "low")


def read_alarm_out(path):
    """The entries of "AlarmOut.bin" (a Qt data stream: the marker, a count, then per entry
    the camera address, the enable flag and the device's address, user and password) as
    {camera: (enabled, device, user, password)}, or None when the file does not read whole."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    pos = 0

    def string():
        nonlocal pos
        (n,) = struct.unpack_from(">I", data, pos)
        pos += 4
        if n == 0xFFFFFFFF:
            return ""
        text = data[pos:pos + n].decode("utf-16-be")
        pos += n
        return text

    def integer():
        nonlocal pos
        (v,) = struct.unpack_from(">i", data, pos)
        pos += 4
        return v
    try:
        if string() != "AlarmOutFlag":
            return None
        entries = {}
        for _ in range(integer()):
            camera = string()
            entries[camera] = (integer() != 0, string(), string(), string())
        return entries if pos == len(data) else None
    except (struct.error, UnicodeDecodeError):
        return None


def client_log(app):
    text = ""
    for name in sorted(glob.glob(os.path.join(app, "*_log_*.csv"))):
        with open(name, encoding="utf-8", errors="replace") as f:
            text += f.read()
    return text


def device_records(folder):
    try:
        with open(os.path.join(folder, "record.jsonl"), encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]
    except OSError:
        return []


def alarm_out_case():
    work = tempfile.mkdtemp(prefix="demo-alarm-out-")
    app = os.path.join(work, "app")
    device = subprocess.Popen([ARGS.device], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    line = device.stdout.readline().split(" ", 1)
    if line[0] != "ready":
        device.kill()
        raise RuntimeError("the lighttpd device did not start")
    folder = line[1].strip()
    demo_out = open(os.path.join(work, "demo.out"), "wb")
    with Display(1600, 1000) as display:
        env = private_user_folders(dict(os.environ, DISPLAY=display.name, MORAVEL_BUILD_DIR=ARGS.build), work)
        env.pop("MORAVEL_APP_DIR", None)
        env.pop("QT_QPA_PLATFORM", None)
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        demo = subprocess.Popen([os.path.join(ARGS.source, "scripts", "demo"), "--no-client", "--cameras", "1",
                                 "--app-dir", app], env=env, stdout=demo_out, stderr=subprocess.STDOUT,
                                start_new_session=True)
        client = None
        try:
            def demo_ready():
                demo_out.flush()
                with open(demo_out.name, errors="replace") as f:
                    text = f.read()
                if demo.poll() is not None:
                    raise RuntimeError("scripts/demo ended with %s:\n%s" % (demo.returncode, text[-3000:]))
                return "demo ready " in text
            wait_for(demo_ready, 120, "the demo's camera", step=0.2)

            # What each click shows is waited for where it is made.
            def click(x, y):
                click_at(display, x, y)

            starts = []

            def start_client():
                starts.append(True)
                proc = subprocess.Popen([ARGS.client], env=dict(env, MORAVEL_APP_DIR=app),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                window = wait_for(lambda: (windows(display, "--class", "client") or [None])[0], 120, "the client window")
                # A click before the window is maximised lands elsewhere (on another video window,
                # which then is the active one).
                wait_for(lambda: geometry(display, window)[2] >= 1500, 60, "the maximised client window", step=0.2)
                # The start-up replay's timer runs once the event loop does: start-up is over.
                wait_for(lambda: client_log(app).count("Reruvere-VID: slot_playHistoryDevice") >= len(starts), 120,
                         "the client's start-up (run %d)" % len(starts), step=0.2)
                return proc

            def open_page():
                dialog = open_by_press(display, lambda: click(*SETTINGS_BUTTON), "^Remote configuration$",
                                       "the remote configuration dialog")
                x, y, width, height = geometry(display, dialog)
                # The page stack's area shows the first page until the tree's click is taken.
                stack = (x + PAGE[0], y + PAGE[1], width - PAGE[0], height - PAGE[1])
                before = region(display, stack)
                click(x + TREE_X, y + TREE_FIRST_Y + TREE_ROW * ALARM_OUT_ROW)
                wait_changed(display, stack, before, 60, "the alarm-output page in place of the first page")
                x, y, width, height = geometry(display, dialog)
                # The page's first field takes the focus: its cursor blinks.
                wait_still(display, (x, y, width, height), what="the alarm-output page", tolerance=100)
                return dialog, (x, y)

            def at(origin, point):
                return origin[0] + PAGE[0] + point[0], origin[1] + PAGE[1] + point[1]

            def type_into(origin, point, text):
                fx, fy = at(origin, point)
                xdo(display, "mousemove", fx, fy)
                xdo(display, "click", "--repeat", 3, 1)
                xdo(display, "key", "ctrl+a")
                xdo(display, "type", "--delay", 20, text)

            def stop_client(proc, when):
                proc.send_signal(signal.SIGTERM)
                check(proc.wait(timeout=90) == 0, "%s: client exit code %s" % (when, proc.returncode))

            # ---- first run: add, save, switch on ----
            client = start_client()
            dialog, o = open_page()
            screenshot(display, ARGS.shots, "alarm-out-page")
            lx, ly = at(o, LINKAGE)
            click_drawn(display, lx, ly, (lx - 12, ly - 10, 24, 20), "the linkage box checked")
            type_into(o, DEVICE_IP, "127.0.0.1")
            type_into(o, USER, "admin")
            type_into(o, PASSWORD, "pw")
            click(*at(o, SAVE))
            wait_for(lambda: dialogs(display, TIP_SIZE), 30, "the \"Saved successfully\" tip")
            screenshot(display, ARGS.shots, "alarm-out-saved")
            click(*at(o, SWITCH_ON))
            records = wait_for(lambda: device_records(folder) or None, 60, "the switch at the device", step=0.2)
            wait_for(lambda: "manual alarm output 127.0.0.1 on" in client_log(app), 60, "the switch's log line")
            screenshot(display, ARGS.shots, "alarm-out-switched-on")
            check(len(records) == 1, "switch on: device saw %d requests" % len(records))
            check(records[0].get("AUTH_TYPE") == "Digest" and records[0].get("REMOTE_USER") == "admin",
                  "switch on: login %s/%s" % (records[0].get("AUTH_TYPE"), records[0].get("REMOTE_USER")))
            check(records[0].get("body") == HIGH, "switch on: body %r" % records[0].get("body"))
            check("manual alarm output 127.0.0.1 on accepted" in client_log(app),
                  "switch on: the client did not log it accepted")
            # Through the X server's own keyboard: a key sent to a window (--window) can stay down
            # for the server and close every dialog of the next run at once.
            xdo(display, "windowactivate", "--sync", dialog)
            xdo(display, "key", "Escape")
            wait_for(lambda: not windows(display, "--name", "^Remote configuration$"), 30, "the dialog to close")
            stop_client(client, "first run")
            client = None
            stored = read_alarm_out(os.path.join(app, "AlarmOut.bin"))
            check(stored == {"127.0.0.1": (True, "127.0.0.1", "admin", "pw")}, "AlarmOut.bin after exit: %s" % stored)

            # ---- after a restart: the page shows the entry, "报警关" uses it ----
            client = start_client()
            dialog, o = open_page()
            screenshot(display, ARGS.shots, "alarm-out-after-restart")
            click(*at(o, SWITCH_OFF))
            records = wait_for(lambda: device_records(folder)[1:] and device_records(folder), 60,
                               "the second switch at the device", step=0.2)
            check(len(records) == 2, "switch off: device saw %d requests" % len(records))
            check(records[-1].get("AUTH_TYPE") == "Digest" and records[-1].get("REMOTE_USER") == "admin",
                  "switch off: login %s/%s (the stored login)" % (records[-1].get("AUTH_TYPE"),
                                                                   records[-1].get("REMOTE_USER")))
            check(records[-1].get("body") == LOW, "switch off: body %r" % records[-1].get("body"))
            wait_for(lambda: "manual alarm output 127.0.0.1 off" in client_log(app), 60, "the switch's log line")
            screenshot(display, ARGS.shots, "alarm-out-switched-off")
            stop_client(client, "second run")
            client = None
            stored = read_alarm_out(os.path.join(app, "AlarmOut.bin"))
            check(stored == {"127.0.0.1": (True, "127.0.0.1", "admin", "pw")},
                  "AlarmOut.bin after the second exit: %s" % stored)
        except Exception:
            screenshot(display, ARGS.shots, "alarm-out-failure")
            raise
        finally:
            if client and client.poll() is None:
                client.kill()
                client.wait()
            try:
                os.killpg(demo.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            demo.wait(timeout=60)
            wm.terminate()
            wm.wait(timeout=30)
            device.stdin.close()
            device.wait(timeout=60)
            demo_out.close()
    shutil.rmtree(work, ignore_errors=True)


def main():
    global ARGS
    p = demo_parser()
    p.add_argument("--client", required=True)
    p.add_argument("--device", required=True)
    ARGS = p.parse_args()
    if missing_tool(["Xvfb", "xdotool", "openbox", "import", "lighttpd", "unshare", "ip"]):
        return SKIP
    if os.environ.get(IN_NETNS) != "1":
        # Port 80 and the demo's loopback addresses of a network of our own.
        if os.geteuid() != 0:
            print("SKIP: a network namespace needs root")
            return SKIP
        return subprocess.run(["unshare", "--net", "--", sys.executable] + sys.argv,
                              env=dict(os.environ, **{IN_NETNS: "1"})).returncode
    if subprocess.run(["ip", "link", "set", "lo", "up"]).returncode != 0:
        print("SKIP: cannot bring loopback up")
        return SKIP
    return run_cases({"alarm_out": alarm_out_case}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
