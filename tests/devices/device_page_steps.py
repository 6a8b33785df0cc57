"""The operator's steps of the device-management end-to-end test (see device_page_e2e.py):
positions are those of the client's main window on a 1400 x 900 screen."""
import glob
import os
import signal
import subprocess

from moravel_testkit import xvfb_harness as xh

# Screen positions of the main window's parts.
TAB_PREVIEW, TAB_DEVICES = (510, 51), (710, 51)  # after the control panel and "Lib. File"
METHOD_BOX, REFRESH = (221, 498), (350, 498)
ADD_TO_CLIENT, ADD_DEVICE = (70, 531), (66, 115)
ONLINE_ROW = [(100, 590), (100, 621)]
LOGIN_PROTOCOL, LOGIN_SAVE = (750, 522), (633, 568)
MANUAL_IP, MANUAL_SERVER_PORT, MANUAL_RTSP_PORT, MANUAL_NAME, MANUAL_ADD = \
    (755, 235), (755, 324), (755, 354), (755, 505), (864, 592)
PLAY = [(158, 122), (158, 164), (158, 206), (158, 248)]
WINDOW = [(420, 300), (870, 300)]
VIDEO = [(215, 160, 430, 320), (655, 160, 430, 320)]  # x, y, w, h of the two windows' pictures
SCREEN = (1400, 900)
# Pixels that differ when a dialog opens or closes (thousands), and those a text field's
# blinking cursor changes between two looks.
CHANGED, CURSOR = 3000, 400


class Steps:
    def __init__(self, app, display, shots):
        self.app = app
        self.display = display
        self.env = dict(os.environ, DISPLAY=display.name)
        self.shots = shots
        self.popup_base = None  # the windows before a drop-down opened, while it is open

    def xdo(self, *args):
        xh.xdo(self.display, *args, check=True, timeout=60)

    def windows(self):
        """The visible windows of the display (dialogs and drop-downs among them)."""
        return set(xh.windows(self.display, "--class", "."))

    def move(self, x, y):
        xh.move_to(self.display, x, y)

    def look(self):
        """The screen below the title bar (its clock ticks) in grey, the video pictures blanked."""
        import numpy
        top = 30
        image = numpy.frombuffer(xh.region(self.display, (0, top, SCREEN[0], SCREEN[1] - top)), dtype=numpy.uint8)
        image = image.reshape(SCREEN[1] - top, SCREEN[0]).copy()
        for x, y, w, h in VIDEO:
            image[y - top:y - top + h, x:x + w] = 0
        return image

    def wait_redrawn(self, before, what):
        """Waits until the screen differs clearly from `before` (a dialog drawn or gone), then
        until two looks in a row are alike but for a text field's blinking cursor."""
        import numpy

        def differ(a, b):
            return int(numpy.count_nonzero(a != b))
        xh.wait_for(lambda: differ(self.look(), before) > CHANGED, 30, what, step=0.1)
        last = []

        def still():
            now = self.look()
            same = bool(last) and differ(last[0], now) <= CURSOR
            last[:] = [now]
            return same
        xh.wait_for(still, 30, what + " to settle", step=0.2)

    def green(self, at):
        """Green pixels around a point of the screen."""
        import numpy
        c = xh.grab(self.display, crop=(at[0] - 8, at[1] - 8, 16, 16)).astype(numpy.int32)
        r, g, b = c[..., 0], c[..., 1], c[..., 2]
        return int(numpy.count_nonzero((g > 100) & (g > r + 40) & (g > b + 40)))

    def click(self, at, settle=0.4):
        """A left click, then what it shows: a tab drawn current, a drop-down listed, or with
        `settle` of a second or more (a click that opens or closes a dialog) the screen redrawn.
        Other clicks' effects are the callers' to wait for (a log line); the steps that follow
        them are queued after the click."""
        before = self.windows()
        screen = self.look() if settle >= 1.0 and at not in (TAB_PREVIEW, TAB_DEVICES) else None
        self.move(*at)
        what = "the click at %d,%d" % tuple(at)
        if at in PLAY:
            # A device's play button takes a press once the device is on line: drawn green then
            # (grey while disabled).
            xh.wait_for(lambda: self.green(at) >= 20, 60, what + ": the play button enabled", step=0.2)
        self.xdo("click", "1")
        if at in (TAB_PREVIEW, TAB_DEVICES):
            xh.wait_tab_current(self.display, at, what=what + ": its tab drawn current")
        elif at in (METHOD_BOX, LOGIN_PROTOCOL):
            xh.wait_for(lambda: self.windows() - before, 30, what + ": the drop-down shown", step=0.1)
            self.popup_base = before
        elif screen is not None:
            self.wait_redrawn(screen, what + ": a dialog opened or closed")

    def keys(self, *keys):
        """Keys to the focused window; keys that end an open drop-down's choice return once it
        is gone (a click that follows would otherwise close it and be lost)."""
        self.xdo("key", *keys)
        if self.popup_base is not None and keys[-1] in ("Return", "Escape"):
            base, self.popup_base = self.popup_base, None
            xh.wait_for(lambda: not (self.windows() - base), 30, "the drop-down closed after %s" % " ".join(keys),
                        step=0.1)

    def type_into(self, at, text):
        # The field takes the focus with the click; the keys are queued after it.
        self.click(at, 0.1)
        self.keys("ctrl+a")
        self.xdo("type", text)

    def shot(self, name):
        """The screen as shots/name (a .png name); its path."""
        return xh.screenshot(self.display, self.shots, os.path.splitext(name)[0])

    def log(self):
        text = ""
        for f in sorted(glob.glob(os.path.join(self.app, "client_log_*.csv"))):
            with open(f, encoding="utf-8", errors="replace") as fh:
                text += fh.read()
        return text

    def wait_log(self, fragment, count=1, timeout=60):
        return xh.wait_for(lambda: self.log().count(fragment) >= count, timeout, fragment)

    def wait_ready(self, timeout=120):
        """Start-up is over: the start-up replay's timer has run (it comes once the event loop
        runs) and the main window covers the screen. A click before that may land on a window
        still being laid out, or on a page the start-up then leaves."""
        self.wait_log("Reruvere-VID: slot_playHistoryDevice", 1, timeout)
        xh.wait_covering(self.display, timeout)

    def wait_rows(self, count, timeout=60):
        """The online list's first `count` rows hold text and two looks in a row found them alike
        (the list is filled and drawn)."""
        last = []

        def filled():
            strips = [xh.region(self.display, (0, y - 10, 700, 20)) for _, y in ONLINE_ROW[:count]]
            steady = last == strips
            last[:] = strips
            return steady and all(xh.spread(strip) > 8 for strip in strips)

        xh.wait_for(filled, timeout, "%d row(s) in the online list" % count, step=0.3)

    def method(self, index):
        self.click(METHOD_BOX)
        self.keys("Home", *(["Down"] * index), "Return")

    def wait_picture(self, name, window, timeout=60):
        """Screenshots until the window shows a picture that varies (a loaded machine may take
        a while from the RTSP connection to the first decoded picture); the last shot's path."""
        return self.wait_pictures(name, [window], timeout)

    def wait_pictures(self, name, windows, timeout=60):
        """As wait_picture, until every one of the windows shows a picture; the caller checks
        the last shot, so a time-out is the check's failure."""
        shots = []

        def varied():
            shots.append(self.shot(name))
            return all(self.picture(shots[-1], w) > 0.05 for w in windows)

        try:
            xh.wait_for(varied, timeout, "a picture in window(s) %s" % windows, step=0.5)
        except TimeoutError as e:
            print(str(e), flush=True)
        return shots[-1]

    def picture(self, path, window):
        """Standard deviation of a window's picture in grey: a real picture varies."""
        x, y, w, h = VIDEO[window]
        out = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-colorspace", "gray",
                              "-format", "%[fx:standard_deviation]", "info:"], capture_output=True, text=True)
        try:
            return float(out.stdout.strip())
        except ValueError:
            return 0.0


def stop(client):
    client.send_signal(signal.SIGTERM)
    client.wait(timeout=60)


def run_steps(build, app, work, display, cams, client, shots, restart):
    s = Steps(app, display, shots)
    xh.wait_main_window(s.env, client, os.path.join(work, "client.out"))
    s.wait_ready()
    s.click(TAB_DEVICES)

    # "Mult-P": two cameras; the first added "Fixed", the second by Ctrl+1.
    s.method(1)
    s.click(REFRESH)
    s.wait_log("Device Search: Success find One New Device!", 2)
    s.wait_rows(2)
    s.shot("01-mult-p.png")
    s.click(ONLINE_ROW[0])
    s.click(ADD_TO_CLIENT, 1.0)
    s.click(LOGIN_PROTOCOL)
    s.keys("Home", "Down", "Return")
    s.click(LOGIN_SAVE, 1.0)
    s.click(ONLINE_ROW[1])
    s.keys("ctrl+1")

    # "Onvif": the third camera, with its ONVIF details.
    s.method(2)
    s.click(REFRESH)
    s.wait_log("onvif data packet arrive")
    s.wait_rows(1)
    s.shot("02-onvif.png")
    s.click(ONLINE_ROW[0])
    s.click(ADD_TO_CLIENT, 1.0)
    s.click(LOGIN_SAVE, 1.0)
    s.wait_log("Reruvere-VID: Main RTSP: rtsp://%s:%d/mainstream" % (cams[2]["ip"], cams[2]["rtsp"]))

    # "Add device": the fourth, typed in.
    s.click(ADD_DEVICE, 1.0)
    s.type_into(MANUAL_IP, cams[3]["ip"])
    s.type_into(MANUAL_SERVER_PORT, str(cams[3]["cmd"]))
    s.type_into(MANUAL_RTSP_PORT, str(cams[3]["rtsp"]))
    s.type_into(MANUAL_NAME, "Cam-4")
    s.shot("03-add-device.png")
    s.click(MANUAL_ADD, 1.0)
    s.shot("04-managed.png")

    # Each plays from the live view's device list, two at a time.
    s.click(TAB_PREVIEW, 1.0)
    for first in (0, 2):
        for w in (0, 1):
            s.click(WINDOW[w])
            s.click(PLAY[first + w], 0.5)
        for n in (first, first + 1):
            s.wait_log("%s Rtsp Connect Success" % cams[n]["ip"], 1)
        path = s.wait_pictures("05-playing-%d.png" % first, [0, 1], timeout=90)
        for w in (0, 1):
            xh.check(s.picture(path, w) > 0.05, "camera %s shows a picture" % cams[first + w]["ip"])
    stop(client)
    xh.check(os.path.getsize(os.path.join(app, "config")) > 0, "config written")

    # After a restart the device list comes back from "config"; the layout history plays all four.
    with open(os.path.join(app, "debug.ini"), "w") as f:
        f.write("[Layout]\nUseLast=true\nwop_SplitterType=2\n")
        for w, c in enumerate(cams):
            f.write("wop_wnd%d=%s\n" % (w, c["ip"]))
    client = restart()
    try:
        for c in cams:
            s.wait_log("%s Rtsp Connect Success" % c["ip"], 2, timeout=90)
        s.wait_picture("06-restart.png", 0, timeout=90)
    finally:
        stop(client)
