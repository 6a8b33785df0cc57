#!/usr/bin/env python3
"""The remote configuration's maintenance page in the demo on an X server of our own (Xvfb,
openbox): Export writes exactly the record the demo camera answered; importing another
1,704-byte record makes the camera's record equal the file and a second export equals the
import; a 10-byte file, a 1,705-byte file and a record of another kind are refused and
nothing reaches the camera; a packet file shows its transfer and a ".pkg" image through the
upgrade server locks the page. Screenshots (idle, mid-transfer, locked) go to --shots."""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

from moravel_testkit.xvfb_harness import (Display, check, geometry, open_by_press, region,  # noqa: E402
                                          run_cases_with, screenshot, wait_changed, wait_drawn, wait_for,
                                          wait_still, windows, xdo)
from moravel_testkit.camsim_record import entries  # noqa: E402
from moravel_testkit.demo import Demo, demo_parser  # noqa: E402

ARGS = None
SET_DEV_INFO = 0x80000030
# On a 1600 x 1000 screen: the thermal control's settings button in the maximised client;
# inside the dialog, the maintenance page's buttons.
SETTINGS_BUTTON = (46, 715)
PAGE = (180, 28)  # where the page stack starts inside the dialog
BUTTONS = {"reboot": (60 + 50 + 135, 20 + 15 + 20), "import": (60 + 50 + 135, 100 + 110 + 20),
           "export": (60 + 50 + 135, 100 + 160 + 20), "upgrade": (60 + 50 + 130, 320 + 20 + 20)}


def records(path, link, kind):
    return entries(path, link=link, kind=kind)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def maintenance_case():
    files = tempfile.mkdtemp(prefix="demo-maintenance-files-")
    with Display(1600, 1000) as display, Demo(display, ARGS.source, ARGS.build, ["--cameras", "1"],
                                      prefix="demo-maintenance-") as demo:
        record = demo.record
        try:
            client_pid = demo.client_pid(demo.client_window())
            click = demo.click

            dialog = open_by_press(display, lambda: click(*SETTINGS_BUTTON), "^Remote configuration$",
                                   "the remote configuration dialog")
            x, y, width, height = geometry(display, dialog)

            def press(name):
                bx, by = BUTTONS[name]
                click(x + PAGE[0] + bx, y + PAGE[1] + by)

            def near(name, dx, dy, w, h):
                """A region (x, y, width, height) placed from a button's centre."""
                bx, by = BUTTONS[name]
                return x + PAGE[0] + bx + dx, y + PAGE[1] + by + dy, w, h

            def active(window):
                return xdo(display, "getactivewindow").strip() == window

            def log_count(text):
                return demo.client_log().count(text)

            def answer_file(caption, path):
                chooser = wait_for(lambda: (windows(display, "--name", "^%s$" % caption) or [None])[0], 30,
                                   "the file question " + caption, step=0.2)
                xdo(display, "windowactivate", "--sync", chooser)
                # The keys go where the server's focus is: the question, once it is active.
                wait_for(lambda: active(chooser), 30, "the file question %s active" % caption, step=0.2)
                xdo(display, "key", "ctrl+a")
                xdo(display, "type", "--delay", "5", path)
                xdo(display, "key", "Return")
                wait_for(lambda: not windows(display, "--name", "^%s$" % caption), 30, "the file question to close")

            # The dialog opens on the maintenance page.
            wait_drawn(display, (x, y, width, height), what="the maintenance page", tolerance=100)
            screenshot(display, ARGS.shots, "maintenance-idle")

            # Export: the file is the record the camera answered last.
            first = os.path.join(files, "first.bin")
            press("export")
            answer_file("Export configuration file", first)
            wait_for(lambda: os.path.exists(first), 30, "the exported file")
            answered = bytes.fromhex(records(record, "maintenance", "device-info-read")[-1]["hex"])
            check(read(first) == answered, "export differs from the camera's record")
            check(len(read(first)) == 1704, "export is %d bytes" % len(read(first)))

            # Import another record of the same kind (another serial number text, so the demo
            # camera keeps streaming as before), then export again.
            other = bytearray(read(first))
            serial = b"SN-DEMO-IMPORTED"
            at = bytes(other).find(b"SN-")
            check(at > 0, "no serial number text in the camera's record")
            other[at:at + len(serial)] = serial
            imported = os.path.join(files, "import.bin")
            with open(imported, "wb") as f:
                f.write(other)
            press("import")
            answer_file("Import configuration file", imported)
            wait_for(lambda: records(record, "maintenance", "device-info-set"), 30, "the camera to take the record")
            check(records(record, "maintenance", "device-info-set")[-1]["sha256"] == hashlib.sha256(other).hexdigest(),
                  "the camera's record differs from the imported file")
            second = os.path.join(files, "second.bin")
            press("export")
            answer_file("Export configuration file", second)
            wait_for(lambda: os.path.exists(second), 30, "the second export")
            check(read(second) == bytes(other), "the second export differs from the import")

            # Files that are no device record of this camera are refused.
            sets = len([r for r in records(record, "command", "request") if r.get("code") == SET_DEV_INFO])
            bad_magic = bytearray(other)
            bad_magic[0] ^= 0x20
            for name, data in (("ten.bin", bytes(other[:10])), ("long.bin", bytes(other) + b"\0"),
                               ("magic.bin", bytes(bad_magic))):
                path = os.path.join(files, name)
                with open(path, "wb") as f:
                    f.write(data)
                # The refusal is a window of its own (named "Dialog", as every notice here).
                notices = set(windows(display, "--name", "^Dialog$"))
                press("import")
                answer_file("Import configuration file", path)
                warning = wait_for(lambda: (sorted(set(windows(display, "--name", "^Dialog$")) - notices) or [None])[0],
                                   30, "the refusal of %s" % name, step=0.2)
                wait_drawn(display, geometry(display, warning), what="the refusal of %s" % name)
                screenshot(display, ARGS.shots, "invalid-" + name.split(".")[0])
                # Escape goes to the active window: the warning, not the dialog under it.
                wait_for(lambda: active(warning), 30, "the refusal of %s active" % name, step=0.2)
                xdo(display, "key", "Escape")
                wait_for(lambda: warning not in windows(display, "--name", "^Dialog$"), 30,
                         "the refusal of %s to close" % name, step=0.2)
            time.sleep(1)  # a negative check: no late request from a refused file
            now = len([r for r in records(record, "command", "request") if r.get("code") == SET_DEV_INFO])
            check(now == sets, "a refused file reached the camera (%d requests, was %d)" % (now, sets))

            # A packet file: the bar runs while the packets go out.
            packets = os.path.join(files, "firmware.img")
            subprocess.run([os.path.join(ARGS.build, "tests", "remoteconfig", "make_upgrade_file"), packets, "5",
                            "1400000"], check=True, timeout=60)
            started, ended = log_count("RemoteUpgrade packets of kind"), log_count("RemoteUpgrade ended:")
            press("upgrade")
            answer_file("Open File", packets)
            # The client logs the transfer's start as it sets the page to it ("Stop upgrading").
            wait_for(lambda: log_count("RemoteUpgrade packets of kind") > started, 60,
                     "the packets' transfer to start (\"RemoteUpgrade packets\" in the client's log)", step=0.1)
            screenshot(display, ARGS.shots, "upgrade-mid-transfer")
            wait_for(lambda: log_count("RemoteUpgrade ended:") > ended, 120,
                     "the packets' transfer to end (\"RemoteUpgrade ended\" in the client's log)", step=0.5)

            # A ".pkg" image through the upgrade server: the page locks while the camera installs.
            reboot = near("reboot", -100, -12, 200, 24)  # greyed while the page is locked
            unlocked = region(display, reboot)
            image = os.path.join(files, "camera.pkg")
            with open(image, "wb") as f:
                f.write(bytes((i * 7 + i // 251) % 255 for i in range(2 * 1048576)))
            press("upgrade")
            answer_file("Open File", image)
            wait_for(lambda: records(record, "upgrade", "received"), 60, "the camera to read the image")
            got = records(record, "upgrade", "received")[-1]
            check(got["sha256"] == hashlib.sha256(read(image)).hexdigest(), "the image arrived changed")
            wait_changed(display, reboot, unlocked, 60, "the page locked (\"Reboot\" greyed)")
            wait_still(display, reboot, what="the locked page")
            screenshot(display, ARGS.shots, "upgrade-locked")

            demo.quit_client(client_pid)
        finally:
            shutil.rmtree(files, ignore_errors=True)


def main():
    global ARGS
    ARGS = demo_parser().parse_args()
    return run_cases_with(["Xvfb", "xdotool", "openbox", "import"], {"maintenance": maintenance_case}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
