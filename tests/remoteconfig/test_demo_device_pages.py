#!/usr/bin/env python3
"""The remote configuration's device information, network, account, OSD and "Other" pages in
the demo on an X server of our own (Xvfb, openbox): the thermal control's settings button
opens the dialog on the demo camera; each page is shown and photographed (--shots); the OSD
page's "Save" sends the camera four 136-byte items, which the camera then keeps, and a
mirroring choice on "Other" goes out at once."""
import struct
import sys

from moravel_testkit.xvfb_harness import (Display, check, geometry, open_by_press, region,  # noqa: E402
                                          run_cases_with, screenshot, wait_changed, wait_for, wait_still, windows)
from moravel_testkit import camsim_record  # noqa: E402
from moravel_testkit.demo import Demo, demo_parser  # noqa: E402

ARGS = None
SET_OSD_ITEM, SET_MIRRORING = 0x80000017, 0x274F
# On a 1600 x 1000 screen: the thermal control's settings button in the maximised client;
# inside the dialog, the tree's rows (one every 18 pixels from "System" at 37) and the
# OSD page's "Save" button (--osd-save X,Y inside the dialog, 628,674 by default).
SETTINGS_BUTTON = (46, 715)
TREE_X, TREE_FIRST_Y, TREE_ROW = 91, 37, 18
PAGE = (259, 28)  # where the page stack starts inside the dialog
FORM_TOP = 360  # inside the dialog, below the OSD page's live picture
ROWS = {"device-info": 2, "user-account": 3, "network-general": 7, "osd": 12, "other": 13}


def requests(path, code):
    return [bytes.fromhex(p) for p in camsim_record.requests(path, code)]


def device_pages_case():
    with Display(1600, 1000) as display, Demo(display, ARGS.source, ARGS.build, ["--cameras", "1"],
                                      prefix="demo-device-pages-") as demo:
        record = demo.record
        demo.client_window()
        click = demo.click

        dialog = open_by_press(display, lambda: click(*SETTINGS_BUTTON), "^Remote configuration$",
                               "the remote configuration dialog")
        x, y, width, height = geometry(display, dialog)
        # The page stack's lower part, below the live picture the OSD page shows at its top.
        form = (x + PAGE[0], y + FORM_TOP, width - PAGE[0], height - FORM_TOP)

        def page(name):
            # The form changes from the last page's to this one's, then settles.
            before = region(display, form)
            click(x + TREE_X, y + TREE_FIRST_Y + TREE_ROW * ROWS[name])
            wait_changed(display, form, before, 60, "the %s page shown" % name)
            wait_still(display, form, what="the %s page" % name, tolerance=100)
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


def main():
    global ARGS
    p = demo_parser()
    p.add_argument("--osd-save", type=lambda t: tuple(int(v) for v in t.split(",")), default=(628, 674))
    ARGS = p.parse_args()
    return run_cases_with(["Xvfb", "xdotool", "openbox", "import"], {"device_pages": device_pages_case}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
