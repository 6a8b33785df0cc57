#!/usr/bin/env python3
"""The remote configuration's "Event settings" page in the demo on an X server of our own
(Xvfb, openbox): the thermal control's settings button opens the dialog on the demo camera;
the page shows the camera's areas after one 0x274C read and sends nothing back; its
cross-border "Voice alarm" box, checked, is in gui.json (read by jq) after the client has
quit. Screenshots go to --shots."""
import os
import subprocess
import sys

from moravel_testkit.xvfb_harness import (Display, check, geometry, open_by_press, region,  # noqa: E402
                                          run_cases_with, screenshot, wait_for, wait_still)
from moravel_testkit.camsim_record import requests  # noqa: E402
from moravel_testkit.demo import Demo, demo_parser  # noqa: E402

ARGS = None
GET_EVENT = 0x274C
EVENT_WRITES = (0x2749, 0x274A, 0x274B, 0x274D, 0x276F, 0x2772)
# On a 1600 x 1000 screen: the thermal control's settings button in the maximised client;
# inside the dialog, the tree's "Event settings", the page's "Cross-border Alarm" row and
# that page's "Voice alarm" box.
SETTINGS_BUTTON = (46, 715)
EVENT_SETTINGS, CROSS_BORDER, VOICE_BOX = (91, 380), (327, 74), (467, 521)


def tick_box(display, click, at, box, page, tries=3, each=20):
    """Clicks the box at `at` until its region `box` shows a change and keeps it once the page
    has settled. On a loaded machine a click can be lost; a second click is made only after
    the first had `each` seconds to be drawn, and the region is checked again once settled, so
    a late first click and a second one that undid it are seen."""
    before = region(display, box)
    for attempt in range(1, tries + 1):
        click(*at)
        try:
            wait_for(lambda: region(display, box) != before, each, "the voice alarm box to show its tick")
        except TimeoutError:
            print("voice alarm box: no tick %d s after click %d" % (each, attempt), flush=True)
            continue
        wait_still(display, page, 60, "the cross-border page")
        if region(display, box) != before:
            return
    raise TimeoutError("the voice alarm box showed no tick after %d clicks, %d s each" % (tries, each))


def event_page_case():
    with Display(1600, 1000) as display, Demo(display, ARGS.source, ARGS.build, ["--cameras", "1"],
                                      prefix="demo-event-page-") as demo:
        record = demo.record
        client_pid = demo.client_pid(demo.client_window())
        click = demo.click

        # The dialog opens once the window's stream and session run.
        dialog = open_by_press(display, lambda: click(*SETTINGS_BUTTON), "^Remote configuration$",
                               "the remote configuration dialog")
        x, y, width, height = geometry(display, dialog)
        page = (x, y + 40, width, height - 40)  # below the dialog's title bar
        box = (x + VOICE_BOX[0] - 60, y + VOICE_BOX[1] - 40, 200, 70)  # the box and its label
        click(x + EVENT_SETTINGS[0], y + EVENT_SETTINGS[1])
        wait_for(lambda: requests(record, GET_EVENT), 60, "the event page's 0x274C read")
        wait_still(display, page, 60, "the event settings page")
        screenshot(display, ARGS.shots, "event-settings")
        reads = requests(record, GET_EVENT)
        check(len(reads) == 1, "0x274C sent %d times on opening, expected once" % len(reads))
        for code in EVENT_WRITES:
            check(not requests(record, code), "loading the page sent 0x%x" % code)

        # Each click is drawn before the next one: the cross-border page must show before its
        # box is clicked, and the box its tick before the client quits.
        before = region(display, page)
        click(x + CROSS_BORDER[0], y + CROSS_BORDER[1])
        wait_for(lambda: region(display, page) != before, 60, "the cross-border page to show")
        wait_still(display, page, 60, "the cross-border page")
        tick_box(display, click, (x + VOICE_BOX[0], y + VOICE_BOX[1]), box, page)
        screenshot(display, ARGS.shots, "cross-border-voice-alarm")

        # Quitting as a logout does; the client saves gui.json on its way out.
        demo.quit_client(client_pid)
        got = subprocess.run(["jq", "-c", ".Alarm | [.SoundAlarmCrossBorderAlarm, .SoundAlarmRegionalInvasion,"
                              " .SoundAlarmMotionDetection_Poly]", os.path.join(demo.app, "gui.json")],
                             capture_output=True, text=True, timeout=30).stdout.strip()
        print("gui.json voice alarms (cross border, invasion, motion):", got, flush=True)
        check(got == "[true,false,false]", "gui.json voice alarms %s, expected [true,false,false]" % got)


def main():
    global ARGS
    ARGS = demo_parser().parse_args()
    return run_cases_with(["Xvfb", "xdotool", "openbox", "import", "jq"], {"event_page": event_page_case}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
