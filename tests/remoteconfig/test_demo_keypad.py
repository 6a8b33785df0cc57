#!/usr/bin/env python3
"""The camera keypad in the demo on an X server of our own (Xvfb, openbox): Ctrl+M opens the
keypad of the active window's camera; each key's press and release reach that camera
simulator as virtual keys (short, then with "Long press"), the layout button sends its box's
state, the report button writes the camera's values to <app>/C/camera.txt; Ctrl+Shift+M opens
nothing in the English interface. Screenshots go to --shots."""
import os
import sys
import time

from moravel_testkit.xvfb_harness import (Display, check, geometry, move_to, run_cases_with,  # noqa: E402
                                          screenshot, wait_for, windows, xdo)
from moravel_testkit.camsim_record import requests  # noqa: E402
from moravel_testkit.demo import Demo, demo_parser  # noqa: E402

ARGS = None
VIRTUAL_KEY, GUI_LAYOUT = 0x5, 0x271F
# Key, centre inside the keypad, short-press code; the long press adds 5, the release is 10.
KEYS = [("Up", 210, 70, 3), ("Down", 210, 170, 4), ("Left", 160, 120, 1), ("Right", 260, 120, 2),
        ("Middle", 210, 120, 0)]
LONG_PRESS = (50, 65)
LAYOUT_BOX, LAYOUT_BUTTON, REPORT = (40, 345), (150, 372), (150, 425)


def keypad_case():
    with Display() as display, Demo(display, ARGS.source, ARGS.build, ["--cameras", "2"],
                                      prefix="demo-keypad-") as demo:
        record = demo.record
        client = demo.client_window()

        def open_keypad():
            xdo(display, "windowactivate", "--sync", client)
            xdo(display, "key", "--window", client, "ctrl+m")
            time.sleep(1)
            found = [w for w in windows(display, "--name", "^Dialog$") if geometry(display, w)[2:] == (313, 459)]
            return found[0] if found else None

        # The keypad opens once the active window's stream runs.
        keypad = wait_for(open_keypad, 120, "the keypad", step=1)
        x, y, _, _ = geometry(display, keypad)
        screenshot(display, ARGS.shots, "keypad-open")

        def click(pos, hold=0.2):
            move_to(display, x + pos[0], y + pos[1])
            xdo(display, "mousedown", 1)
            time.sleep(hold)  # the press's length
            xdo(display, "mouseup", 1)

        for long_press in (False, True):
            if long_press:
                click(LONG_PRESS, 0.05)
            for name, kx, ky, code in KEYS:
                before = len(requests(record, VIRTUAL_KEY))
                click((kx, ky))
                want = ["%02x" % (code + 5 if long_press else code), "0a"]
                try:
                    wait_for(lambda: len(requests(record, VIRTUAL_KEY)) >= before + 2, 20, name)
                except TimeoutError:
                    pass
                got = requests(record, VIRTUAL_KEY)[before:]
                print("%-6s long=%-5s sent %s" % (name, long_press, got), flush=True)
                check(got == want, "%s (long press %s): %s, expected %s" % (name, long_press, got, want))

        for state in ("01", "00"):
            before = len(requests(record, GUI_LAYOUT))
            click(LAYOUT_BOX, 0.05)
            click(LAYOUT_BUTTON, 0.05)
            wait_for(lambda: len(requests(record, GUI_LAYOUT)) > before, 20, "the layout request")
            check(requests(record, GUI_LAYOUT)[-1] == state, "layout request %s" % requests(record, GUI_LAYOUT)[-1])

        report = os.path.join(demo.app, "C", "camera.txt")
        click(REPORT, 0.05)
        wait_for(lambda: os.path.exists(report) and os.path.getsize(report) > 0, 20, "the camera report")
        with open(report, encoding="utf-8", errors="replace") as f:
            check(f.readline().startswith("Camera Ip:127.0.0.1"), "camera report names the camera")
        screenshot(display, ARGS.shots, "keypad-used")

        xdo(display, "windowactivate", "--sync", client)
        xdo(display, "key", "--window", client, "ctrl+shift+m")
        time.sleep(2)  # a negative check: no panel shows within the time
        check(not windows(display, "--name", "^Administrator$"), "Ctrl+Shift+M opened the panel in English")


def main():
    global ARGS
    ARGS = demo_parser().parse_args()
    return run_cases_with(["Xvfb", "xdotool", "openbox", "import"], {"keypad": keypad_case}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
