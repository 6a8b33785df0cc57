#!/usr/bin/env python3
"""The demo's capture in the image analysis editor, on an X server of our own (Xvfb, openbox):
Capture in camera 1's window saves a radiometric picture of the camera's scene; File → "Open
Temperature Measure File" (the path typed as a person would) shows it in the editor; a spot
drawn on the hot object reads about 40 degrees (the scene's hot temperature) in the editor's
table; a quarter turn, "Save and close"; opened again, the picture is turned and the spot is
there with the same value. Then the side panel's "Start recording" with the demo's recording
mode 1 records a radiometric sequence, not a video. A second case plays such a sequence in the
editor (pause, step, emissivity, Screenshot) and keeps notes typed on the captured frame.
Values are read off the editor's table and frame counter by OCR (tesseract).
Screenshots go to --shots."""
import glob
import os
import re
import subprocess
import sys
import time

import numpy

from moravel_testkit.xvfb_harness import (Display, check, click_drawn, grab, move_to, region,  # noqa: E402
                                          run_cases_with, wait_changed, wait_for, wait_redrawn, wait_still,
                                          windows, xdo)
from moravel_testkit.xvfb_harness import click as click_at  # noqa: E402
from moravel_testkit.demo import Demo, demo_parser  # noqa: E402

ARGS = None
WIDTH, HEIGHT = 1600, 1000
HOT = 40.0  # the demo scene's hot object, degrees
# On a 1600 x 1000 screen with the client maximised: camera 1's window and its capture button
# (shown while the pointer is over the window); the title bar's File menu and its entry.
WINDOW = (480, 300)
CAPTURE_BUTTON = (233, 171)
FILE_MENU, OPEN_ENTRY = (220, 12), (330, 34)
# The editor (at +30, +30 of the main window): its spot tool, turn pop-up and clockwise turn,
# "Save and close", the picture's view and the measurement table.
SPOT_TOOL, TURN_TOOL, CLOCKWISE = (55, 115), (55, 213), (136, 248)
SAVE_AND_CLOSE = (1345, 955)
QUIET_SPOT = (1400, 700)  # below the editor's table and note
CANCEL = (1484, 955)
PANEL_RECORD = (1449, 463)  # the side panel's "Start recording" / "Stop recording"
VIEW = (90, 62, 1155, 910)  # left, top, right, bottom
TABLE = (1212, 86, 1568, 250)
ROW = re.compile(r"Sp\s*([0-9lLiI|]+)\s+(-?\d+\.\d)")
ONE_LOOKALIKES = str.maketrans("lLiI|", "11111")


def click(display, x, y):
    click_at(display, x, y)


def near(point, half_width, half_height):
    """The region (x, y, width, height) centred on a point."""
    return point[0] - half_width, point[1] - half_height, 2 * half_width, 2 * half_height


def table(image):
    """The editor's measurement table as {"Sp1": "19.9", ...}, read at two enlargements (light
    text on a dark table: grey, negated, in black and white; the grid lines stay light)."""
    left, top, right, bottom = TABLE
    ppm = b"P6 %d %d 255\n" % (right - left, bottom - top) + \
        numpy.ascontiguousarray(image[top:bottom, left:right]).tobytes()
    rows = {}
    for scale in (200, 300):
        big = subprocess.run(["convert", "ppm:-", "-colorspace", "gray", "-negate", "-scale", "%d%%" % scale,
                              "-threshold", "50%", "png:-"],
                             input=ppm, capture_output=True, check=True, timeout=60).stdout
        try:
            text = subprocess.run(["tesseract", "stdin", "stdout", "--psm", "6"], input=big, capture_output=True,
                                  timeout=60, env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout.decode(errors="replace")
        except subprocess.TimeoutExpired:
            continue  # counts as nothing read; the caller reads again
        for n, v in ROW.findall(text):
            rows.setdefault("Sp" + n.translate(ONE_LOOKALIKES), v)
    return rows


def picture_box(image):
    """The bounding box (left, top, right, bottom) of the picture in the editor's view: the
    scene's cool blue and the hot object's pale red."""
    left, top, right, bottom = VIEW
    c = image[top:bottom, left:right].astype(numpy.int32)
    r, g, b = c[..., 0], c[..., 1], c[..., 2]
    scene = ((b > 120) & (r < 40) & (g < 60)) | hot_mask(c)
    ys, xs = numpy.nonzero(scene)
    if len(xs) < 1000:
        return None
    return left + int(xs.min()), top + int(ys.min()), left + int(xs.max()), top + int(ys.max())


def hot_mask(c):
    r, g, b = c[..., 0], c[..., 1], c[..., 2]
    return (r > 220) & (g > 150) & (g < 225) & (b > 130) & (b < 210)


def hot_object(image):
    """A point inside the hot object in the editor's view, away from its centre (where the
    camera's own spot may lie), or None."""
    left, top, right, bottom = VIEW
    ys, xs = numpy.nonzero(hot_mask(image[top:bottom, left:right].astype(numpy.int32)))
    if len(xs) < 500:
        return None
    cx, cy = int(xs.mean()), int(ys.mean())
    radius = (int(ys.max()) - int(ys.min())) // 2
    return left + cx, top + cy + radius // 2


def open_in_editor(display, path):
    """File → Open Temperature Measure File, the path typed; the editor's window."""
    entry = near(OPEN_ENTRY, 60, 6)

    def dialog():
        closed_menu = region(display, entry)
        click(display, *FILE_MENU)
        try:
            wait_changed(display, entry, closed_menu, 10, "the File menu open")
        except TimeoutError:
            return None  # the click was lost: the next try
        click(display, *OPEN_ENTRY)
        time.sleep(1)
        return (windows(display, "--name", "^Open Temperature Measure File$") or [None])[0]

    chooser = wait_for(dialog, 60, "the file dialog", step=1)
    xdo(display, "windowactivate", "--sync", chooser)
    xdo(display, "type", "--delay", "20", path)
    xdo(display, "key", "Return")

    def closed():
        if not windows(display, "--name", "^Open Temperature Measure File$"):
            return True
        # On a loaded machine the name field's completion list can take the Return: one more
        # accepts the typed path.
        xdo(display, "key", "Return")
        return False
    wait_for(closed, 60, "the file dialog to close", step=5)
    # The editor shows the picture in its view, once placed and sized (the same in two looks).
    last = [None]

    def settled():
        box = picture_box(grab(display))
        same = box is not None and box == last[0]
        last[0] = box
        return box if same else None
    return wait_for(settled, 60, "the picture in the editor", step=0.5)


def recordings(app, pattern):
    return sorted(glob.glob(os.path.join(app, "LibDir", "**", pattern), recursive=True))


def panel_recording(display, app):
    """The side panel's "Start recording" with the demo's "recordingMode" 1 records a
    radiometric sequence (".seq"), no video; clicked again it stops."""
    before = recordings(app, "*.seq")
    click(display, *PANEL_RECORD)
    started = wait_for(lambda: [p for p in recordings(app, "*.seq") if p not in before and os.path.getsize(p) > 0],
                       60, "a sequence recording from the side panel", step=0.5)
    grab(display, ARGS.shots, "panel-recording")
    print("side panel recording:", started, flush=True)
    click(display, *PANEL_RECORD)  # the same place shows "Stop recording" now

    def stopped():
        sizes = [os.path.getsize(p) for p in started]
        time.sleep(2.5)  # longer than a frame at the one a second the recording asks for
        return sizes == [os.path.getsize(p) for p in started]
    wait_for(stopped, 60, "the sequence recording to stop", step=0.5)
    check(len(started) == 1, "the side panel started %d sequence files" % len(started))
    videos = recordings(app, "*.avi")
    check(not videos, "the side panel wrote videos %s with recording mode 1" % videos)


# The playback bar of the editor showing a sequence, its parameter table and the save-as
# dialog's Save (same editor placement); the notes' first label cell and the remark of a
# picture with the camera's three spots, line and box.
FPS_BOX, PLAY_PAUSE, NEXT_FRAME, SCREENSHOT = (122, 926), (669, 926), (700, 926), (211, 926)
COUNTER = (1090, 912, 1205, 940)
EMISSIVITY = (1463, 326)
SAVE_AS_SAVE = (738, 693)
NOTES_LABEL, REMARK = (1283, 564), (1390, 640)
COUNT = re.compile(r"(\d+)\s*/\s*(\d+)")


def counter(image):
    """The playback bar's frame counter as (current, last), or None."""
    left, top, right, bottom = COUNTER
    ppm = b"P6 %d %d 255\n" % (right - left, bottom - top) + \
        numpy.ascontiguousarray(image[top:bottom, left:right]).tobytes()
    # A smooth enlargement reads every counter; the blocky ones, tried after it, lose the slash
    # of some ("3/8" reads "3f8").
    for magnify in (["-filter", "Lanczos", "-resize", "300%", "-threshold", "40%"],
                    ["-scale", "300%", "-threshold", "50%"], ["-scale", "400%", "-threshold", "50%"]):
        big = subprocess.run(["convert", "ppm:-", "-colorspace", "gray", "-negate", *magnify, "png:-"],
                             input=ppm, capture_output=True, check=True, timeout=60).stdout
        try:
            text = subprocess.run(["tesseract", "stdin", "stdout", "--psm", "7"], input=big, capture_output=True,
                                  timeout=60, env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout.decode(errors="replace")
        except subprocess.TimeoutExpired:
            continue
        m = COUNT.search(text)
        if m:
            return int(m.group(1)), int(m.group(2))
    return None


def live_playing(image):
    """Camera 1's window shows the scene's hot object (red in the live palette)."""
    c = image[150:560, 210:760].astype(numpy.int32)
    return int(((c[..., 0] > 200) & (c[..., 1] < 80) & (c[..., 2] < 80)).sum()) > 500


def live_measuring(image):
    """Camera 1's window draws the camera's measurement objects: their white marks and labels
    (the scene itself has no white). A picture taken before the camera's objects have come
    carries none."""
    c = image[150:560, 210:760]
    return int((c > 230).all(axis=-1).sum()) > 150


def record_sequence(display, app, seconds):
    """The side panel's "Start recording" for about `seconds`, then stop; the new ".seq", or
    None when no recording started."""
    before = recordings(app, "*.seq")
    click(display, *PANEL_RECORD)
    try:
        started = wait_for(lambda: [p for p in recordings(app, "*.seq") if p not in before and os.path.getsize(p) > 0],
                           20, "a sequence recording from the side panel", step=0.5)
    except TimeoutError:
        return None  # the window did not play yet: nothing was started, try again
    time.sleep(seconds)
    click(display, *PANEL_RECORD)

    def stopped():
        sizes = [os.path.getsize(p) for p in started]
        time.sleep(2.5)
        return sizes == [os.path.getsize(p) for p in started]
    wait_for(stopped, 60, "the sequence recording to stop", step=0.5)
    # A header alone: the window had no frames to record yet.
    return started[0] if os.path.getsize(started[0]) > 256 else None


def playback_case():
    """A sequence recorded from camera 1 opens with Open File and plays; at 1fps Pause holds
    the frame and Next Frame steps one on; a new emissivity re-measures the spots; Screenshot
    saves the frame as a radiometric picture; notes and remark typed on that picture are in the
    file after "Save and close" and shown again when it is reopened."""
    with Display(WIDTH, HEIGHT) as display, Demo(display, ARGS.source, ARGS.build, ["--cameras", "1"],
                                          prefix="demo-playback-") as demo:
        app = demo.app
        demo.client_window()
        wait_for(lambda: (lambda g: live_playing(g) and live_measuring(g))(grab(display)), 180,
                 "camera 1's window to play with its measurement objects", step=1)
        seq = wait_for(lambda: record_sequence(display, app, 8), 180, "a recorded sequence", step=1)
        print("recorded", seq, os.path.getsize(seq), flush=True)
        open_in_editor(display, seq)
        grab(display, ARGS.shots, "seq-opened")
        # 15fps plays the few frames through at once: it ends paused on the last.
        last = wait_for(lambda: (lambda c: c if c and c[0] == c[1] and c[1] >= 3 else None)(counter(grab(display))),
                        60, "the sequence played to its last frame")
        print("played to", last, flush=True)
        # The rate box's list opens over the bar and the picture above it; Return closes it
        # with the last rate chosen, which the box then shows.
        fps_list, fps_box = (FPS_BOX[0] - 60, FPS_BOX[1] - 200, 180, 220), near(FPS_BOX, 28, 9)
        rate = region(display, fps_box)
        click_drawn(display, FPS_BOX[0], FPS_BOX[1], fps_list, "the frame rate list open")
        listed = region(display, fps_list)
        xdo(display, "key", "End")
        xdo(display, "key", "Return")
        wait_for(lambda: region(display, fps_list) != listed and region(display, fps_box) != rate, 30,
                 "the frame rate list closed and the new rate in its box")
        wait_still(display, fps_list, what="the frame rate box")
        click(display, *PLAY_PAUSE)  # Play from the end: frame 0 again, one a second
        time.sleep(1.5)
        # Pause: Play shows in the button's place (the pointer has stayed on the button).
        playing = region(display, near(PLAY_PAUSE, 12, 12))
        click(display, *PLAY_PAUSE)
        wait_redrawn(display, near(PLAY_PAUSE, 12, 12), playing, 30, "the pause (Play in its button)")
        held = wait_for(lambda: counter(grab(display)), 30, "the frame counter")
        time.sleep(2.5)  # a negative check: the paused counter does not move meanwhile
        again = wait_for(lambda: counter(grab(display, ARGS.shots, "seq-paused")), 30, "the frame counter")
        print("paused at", held, "then", again, flush=True)
        check(held == again and held[0] < last[1], "paused at %s, then %s" % (held, again))
        click(display, *NEXT_FRAME)
        stepped = wait_for(lambda: (lambda c: c if c and c != held else None)(counter(grab(display))), 30,
                           "the next frame")
        grab(display, ARGS.shots, "seq-stepped")
        check(stepped == (held[0] + 1, held[1]), "Next Frame went from %s to %s" % (held, stepped))
        before = table(grab(display))
        # The double click opens the cell's editor (its frame and text drawn anew; a cursor blinks).
        cell = near(EMISSIVITY, 60, 9)
        move_to(display, *EMISSIVITY)
        wait_still(display, cell, what="the emissivity cell under the pointer")
        unedited = region(display, cell)
        xdo(display, "click", "--repeat", "2", 1)
        wait_redrawn(display, cell, unedited, 30, "the emissivity cell in edit mode", tolerance=40)
        xdo(display, "key", "ctrl+a")
        xdo(display, "type", "--delay", "30", "0.5")
        xdo(display, "key", "Return")
        after = wait_for(lambda: (lambda t: t if t.get("Sp1") and t.get("Sp1") != before.get("Sp1") else None)(
            table(grab(display))), 30, "Sp1 re-measured with emissivity 0.5")
        grab(display, ARGS.shots, "seq-emissivity")
        print("Sp1 at emissivity 0.95 and 0.5:", before.get("Sp1"), after.get("Sp1"), flush=True)
        pictures = set(glob.glob(os.path.join(app, "LibDir", "**", "*.jpg"), recursive=True))
        # The save-as dialog opens over the paused picture: its folder tree above its Save.
        folders = (SAVE_AS_SAVE[0] - 40, SAVE_AS_SAVE[1] - 340, 200, 200)
        picture = region(display, folders)
        click(display, *SCREENSHOT)
        wait_redrawn(display, folders, picture, 30, "the save-as dialog over the editor")
        grab(display, ARGS.shots, "seq-save-as")
        asked = region(display, folders)
        click(display, *SAVE_AS_SAVE)
        # The writer renames the finished file into place: a file listed is whole.
        new = wait_for(lambda: sorted(set(glob.glob(os.path.join(app, "LibDir", "**", "*.jpg"), recursive=True))
                                      - pictures), 30, "the captured frame", step=0.5)
        wait_changed(display, folders, asked, 30, "the save-as dialog to close")
        capture = new[0]
        size = subprocess.run(["identify", "-format", "%w %h", capture], capture_output=True, text=True,
                              timeout=30).stdout
        check(size == "640 480", "captured frame is %r, expected 640 480" % size)
        click(display, *CANCEL)
        wait_for(lambda: not windows(display, "--name", "^Dialog$"), 30, "the editor to close")

        open_in_editor(display, capture)
        wait_for(lambda: table(grab(display)), 30, "the capture's spots in the editor's table", step=0.5)
        click(display, *NOTES_LABEL)
        xdo(display, "type", "--delay", "30", "Site")
        xdo(display, "key", "Tab")
        xdo(display, "type", "--delay", "30", "Hall_3")
        click(display, *REMARK)
        xdo(display, "type", "--delay", "30", "warm_bearing")
        grab(display, ARGS.shots, "capture-notes-typed")
        click(display, *SAVE_AND_CLOSE)
        wait_for(lambda: not windows(display, "--name", "^Dialog$"), 30, "the editor to close")
        data = open(capture, "rb").read()
        check(b"Site(^_^)Hall_3" in data, "the notes are not in the saved picture")
        check(b"warm_bearing" in data, "the remark is not in the saved picture")
        open_in_editor(display, capture)
        grab(display, ARGS.shots, "capture-reopened")
        click(display, *CANCEL)
        wait_for(lambda: not windows(display, "--name", "^Dialog$"), 30, "the editor to close")


def editor_case():
    with Display(WIDTH, HEIGHT) as display, Demo(display, ARGS.source, ARGS.build, ["--cameras", "1"],
                                          prefix="demo-editor-") as demo:
        app = demo.app
        demo.client_window()
        pictures = os.path.join(app, "LibDir", "Image")

        def button_shown():
            # Its white frame over the picture's dark top.
            return sum(p > 200 for p in region(display, near(CAPTURE_BUTTON, 12, 12))) > 60

        def captured():
            move_to(display, *WINDOW)
            try:
                wait_for(button_shown, 10, "the capture button over camera 1's window", step=0.2)
            except TimeoutError:
                return None  # the window does not play yet: the next try
            click(display, *CAPTURE_BUTTON)
            deadline = time.monotonic() + 15
            while time.monotonic() < deadline:
                found = sorted(glob.glob(os.path.join(pictures, "*.jpg")))
                if found:
                    return found[0]
                time.sleep(0.2)
            return None

        wait_for(lambda: live_measuring(grab(display)), 180, "camera 1's measurement objects", step=1)
        strip = (0, 880, 500, 110)  # the record strip under the windows, where a capture is announced
        empty_strip = region(display, strip)
        # The button shows once the window plays; the picture comes with the camera's next raw frame.
        path = wait_for(captured, 180, "a captured picture", step=1)
        # The writer renames the finished file into place; its thumbnail in the strip follows.
        wait_redrawn(display, strip, empty_strip, 60, "the capture's thumbnail in the record strip")
        grab(display, ARGS.shots, "captured")
        print("captured", path, flush=True)
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                              timeout=30).stdout
        check(size == "640 480", "captured picture is %r, expected 640 480" % size)

        box = open_in_editor(display, path)
        # The table fills on the editor's next refresh.
        wait_for(lambda: table(grab(display)), 30, "the camera's spots in the editor's table", step=0.5)
        shown = grab(display, ARGS.shots, "editor-opened")
        print("picture in the view at", box, "camera's spots", table(shown), flush=True)
        check(box[2] - box[0] > box[3] - box[1], "the picture %s is not landscape" % (box,))
        at = hot_object(shown)
        check(at is not None, "no hot object in the editor's picture")
        if at is None:
            return
        # The picture carries the camera's three spots: the new one is the fourth.
        new_spot = "Sp4"
        click_drawn(display, SPOT_TOOL[0], SPOT_TOOL[1], near(SPOT_TOOL, 16, 16), "the spot tool checked")
        click(display, *at)

        def spot_value():
            return table(grab(display, ARGS.shots, "editor-spot")).get(new_spot)
        value = wait_for(spot_value, 60, "%s in the editor's table" % new_spot, step=0.5)
        print(new_spot, "on the hot object reads", value, flush=True)
        check(abs(float(value) - HOT) <= 1.5, "%s reads %s, expected about %.1f" % (new_spot, value, HOT))

        turn = near(CLOCKWISE, 20, 12)  # where the turn pop-up shows its clockwise turn
        no_popup = region(display, turn)
        click(display, *TURN_TOOL)
        wait_redrawn(display, turn, no_popup, 30, "the turn tool's pop-up")
        click(display, *CLOCKWISE)
        turned = wait_for(lambda: (lambda b: b if b and b[3] - b[1] > b[2] - b[0] else None)(
            picture_box(grab(display))), 30, "the turned picture")
        grab(display, ARGS.shots, "editor-turned")
        print("turned picture at", turned, flush=True)

        # The turn pop-up takes the next click to close; a click on the editor's empty
        # side does that, then "Save and close".
        click_drawn(display, QUIET_SPOT[0], QUIET_SPOT[1], turn, "the turn pop-up to close")
        click(display, *SAVE_AND_CLOSE)
        wait_for(lambda: not windows(display, "--name", "^Dialog$"), 30, "the editor to close")
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                              timeout=30).stdout
        check(size == "480 640", "saved picture is %r, expected 480 640 (turned)" % size)

        box = open_in_editor(display, path)
        reopened = grab(display, ARGS.shots, "editor-reopened")
        check(box[3] - box[1] > box[2] - box[0], "the reopened picture %s is not turned" % (box,))

        def same_spot():
            rows = table(grab(display))
            return rows if new_spot in rows else None
        rows = wait_for(same_spot, 60, "%s in the reopened picture" % new_spot, step=0.5)
        print("reopened:", rows, flush=True)
        check(rows[new_spot] == value, "%s reads %s after reopening, was %s" % (new_spot, rows[new_spot], value))
        del reopened
        click(display, *CANCEL)
        wait_for(lambda: not windows(display, "--name", "^Dialog$"), 30, "the editor to close")
        panel_recording(display, app)


def main():
    global ARGS
    ARGS = demo_parser().parse_args()
    return run_cases_with(["Xvfb", "xdotool", "openbox", "import", "convert", "identify", "tesseract"],
                          {"editor": editor_case, "playback": playback_case}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
