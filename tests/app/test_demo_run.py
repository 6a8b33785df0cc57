#!/usr/bin/env python3
"""The demo end to end on an X server of our own (Xvfb, 1280 x 1024), as a newcomer runs it:
the README's command `scripts/run --demo` in a clean clone of the commit under test (set-up
and build included), with a fresh application folder.

newcomer: two cameras; both video windows show a moving heat picture and the analysis panel
  shows the camera's spot, line and box temperatures (the time from the start is printed);
  a spot and a box drawn with the tool bar get temperatures too; SIGTERM quits the client and
  the cameras go with it.
four: four cameras on 127.0.0.11-14 at 25 fps in the four-window layout; every window shows
  its picture and, made active, its temperatures; one camera is killed mid-play and started
  again on the same ports: its window goes off line and comes back, the others never stop.
display-gone: the X server goes away under four playing cameras; the client ends with exit
  code 1 and no crash, twice.

Screenshots go to --shots. Pictures are judged by colour (the heat palette paints the scene
blue and the moving object red) and by change between two shots; temperatures are read off
the analysis panel by OCR (tesseract) of small crops, so that a busy machine reads them in
time."""
import argparse
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import numpy

# The shared harness lies next to this script (also when run with python3 -P).
from moravel_testkit.xvfb_harness import SKIP, Display, check, grab, missing_tool, run_cases, wait_for, xdo  # noqa: E402

ARGS = None
WIDTH, HEIGHT = 1280, 1024
# Where the live-view page puts its parts on a 1280 x 1024 screen: the video grid lies
# between the device list and the side panel (its edges follow the left column's width and
# are found from the pictures), the side panel with the measurement table on the right, the
# event log at the foot of the left column.
SEARCH = (150, 90, 975, 840)  # left, top, right, bottom
PANEL_TITLE = (975, 70, 1280, 100)  # the active window's camera address
MEASUREMENTS = (975, 505, 1265, 760)  # the measurement table (with room for drawn rows)
LOG = (0, 600, 270, 870)
# The tool bar over the video grid: its row, and the spot and box buttons' distances from the
# hand button, the first one painted blue (checked) from the left.
TOOL_ROW = 83
SPOT_TOOL, BOX_TOOL = 32, 65
# A row's camera number and event. OCR may run the seconds of the time stamp into the number
# ("5914Online") or double the O ("140Online"), so the pattern allows both.
EVENT = re.compile(r"(1[1-4])\s*[O0o]+\s*(n|f)[A-Za-z]*")
# Table rows: "Sp1  23.5", "Li1  Max  28.1", "Bx2  Max  31.0" (OCR may write "sp1", and may read
# the 1 as l, I or | in the panel's font).
TEMPERATURE = re.compile(r"^(sp|li|bx)([\dlI|]{1,2})\s+(?:max\s+)?(-?\d+\.\d)\s*$", re.M | re.I)
ONE_LOOKALIKES = str.maketrans("lLiI|", "11111")
# The event log is read at two enlargements: OCR misreads some rows at one of them.
OCR_SCALES = (300, 400)


DISPLAY = None


def x_env(display=None):
    return dict(os.environ, DISPLAY=(display or DISPLAY).name)


def grid(image):
    """The bounds of the video pictures: where the cool scene is painted."""
    left, top, right, bottom = SEARCH
    c = image[top:bottom, left:right].astype(numpy.int32)
    cool = (c[..., 2] > 120) & (c[..., 0] < 80)
    xs, ys = numpy.nonzero(cool.any(axis=0))[0], numpy.nonzero(cool.any(axis=1))[0]
    if len(xs) < 100 or len(ys) < 100:
        return SEARCH
    # The scene's dark top (black in the palette) lies above the blue: the pictures are 4:3.
    x0, x1, y1 = left + xs[0], left + xs[-1] + 1, top + ys[-1] + 1
    return (int(x0), int(top), int(x1), int(y1))


def cells(count, image):
    """The video windows' rectangles: two side by side, or four in a square."""
    left, top, right, bottom = grid(image)
    mid_x, mid_y = (left + right) // 2, (top + bottom) // 2
    if count <= 2:
        return [(left, top, mid_x, bottom), (mid_x, top, right, bottom)]
    return [(left, top, mid_x, mid_y), (mid_x, top, right, mid_y),
            (left, mid_y, mid_x, bottom), (mid_x, mid_y, right, bottom)]


def crop(image, rect, inset=4):
    left, top, right, bottom = rect
    return image[top + inset:bottom - inset, left + inset:right - inset].astype(numpy.int32)


def heat_picture(image, rect):
    """Whether the rectangle shows the demo's heat picture: a cool scene (blue dominant) with
    a hot object (red dominant)."""
    c = crop(image, rect)
    r, g, b = c[..., 0], c[..., 1], c[..., 2]
    hot = int(numpy.count_nonzero((r > 150) & (b < 80) & (g < 120)))
    cool = int(numpy.count_nonzero((b > 120) & (r < 80)))
    return hot > 200 and cool > 2000, hot, cool


def moved(a, b, rect):
    """Pixels that differ clearly between two shots of the rectangle."""
    return int(numpy.count_nonzero(numpy.abs(crop(a, rect) - crop(b, rect)).max(axis=2) > 40))


def videos_shown(count, first, second):
    """Every window shows a heat picture in both shots and it moved in between."""
    for rect in cells(count, second)[:count]:
        if not heat_picture(first, rect)[0] or not heat_picture(second, rect)[0] or moved(first, second, rect) < 200:
            return False
    return True


def region_text(image, rect, scale=300):
    """A part of the screen read by OCR (light text on dark: grey, negated, enlarged)."""
    left, top, right, bottom = rect
    ppm = b"P6 %d %d 255\n" % (right - left, bottom - top) + \
        numpy.ascontiguousarray(image[top:bottom, left:right]).tobytes()
    big = subprocess.run(["convert", "ppm:-", "-colorspace", "gray", "-negate", "-scale", "%d%%" % scale, "png:-"],
                         input=ppm, capture_output=True, check=True, timeout=60).stdout
    # One thread: tesseract's OpenMP workers crawl on a loaded machine. A read that still
    # takes too long counts as nothing read; the caller's wait reads again.
    try:
        return subprocess.run(["tesseract", "stdin", "stdout", "--psm", "6"], input=big, capture_output=True,
                              timeout=60, env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout.decode(errors="replace")
    except subprocess.TimeoutExpired:
        print("OCR took over 60 s; reading again", flush=True)
        return ""


def panel_text(image):
    """The side panel's camera address and measurement table read by OCR."""
    return "\n".join(region_text(image, rect, scale) for rect, scale in
                     ((PANEL_TITLE, 300), (MEASUREMENTS, 200), (MEASUREMENTS, 300)))


def temperatures_in(text):
    """The table's rows in the panel's OCR text, as {"Sp1": 23.5, "Li1": 28.1, ...} ({} while
    it shows none)."""
    return {kind.capitalize() + n.translate(ONE_LOOKALIKES): float(v)
            for kind, n, v in TEMPERATURE.findall(text)}


def temperatures(image):
    """The measurement table as the panel shows it, read at two enlargements (OCR drops a
    row's number at one or the other)."""
    temps = {}
    for scale in (200, 300):
        temps.update(temperatures_in(region_text(image, MEASUREMENTS, scale)))
    return temps


def plausible(temps, wanted=("Sp1", "Sp2", "Sp3", "Li1", "Bx1")):
    """The demo camera swings its objects' temperatures between 22 and 38 degrees."""
    return all(k in temps for k in wanted) and all(21.5 <= v <= 38.5 for v in temps.values())


def click(x, y):
    xdo(DISPLAY, "mousemove", "--sync", str(x), str(y), "click", "1", check=True, timeout=60)


def tool_button(image, offset):
    """The centre of the tool bar button OFFSET pixels right of the hand button (whose place
    follows the width of the left column)."""
    row = image[TOOL_ROW, SEARCH[0]:SEARCH[2]].astype(numpy.int32)
    blue = numpy.nonzero((row[:, 2] > 150) & (row[:, 0] < 80))[0]
    if len(blue) == 0:
        return None
    # The button is about 21 pixels wide; its pictogram breaks the blue.
    first, end = blue[0], blue[blue < blue[0] + 26][-1]
    return (int(SEARCH[0] + (first + end) // 2 + offset), TOOL_ROW)


def choose_tool(button):
    """Clicks a drawing tool's button; whether it shows checked (blue) afterwards."""
    if button is None:
        return False
    click(*button)

    def checked():
        r, g, b = (int(v) for v in grab(DISPLAY)[button[1] + 6, button[0] - 5])
        return b > 150 and r < 80
    try:
        return wait_for(checked, 20, "tool checked", step=0.3)
    except TimeoutError:
        return False


def picture_point(image, ix, iy):
    """Screen position of camera 1's image pixel (ix, iy): its 640 x 480 picture fills the
    first window's width, bottom-aligned with the cool scene's lower edge."""
    left, _, right, bottom = grid(image)
    width = (right - left) / 2.0
    height = width * 3 / 4
    return int(left + ix * width / 640), int(bottom - height + iy * height / 480)


CLONE = None  # the clean clone of the commit under test


def clone_head():
    """A clean clone of the source tree's commit (HEAD) in a temporary folder, as a newcomer
    gets it; CI's checkout may be shallow and detached, so HEAD itself is fetched."""
    top = tempfile.mkdtemp(prefix="moravel-clone-")
    src = os.path.join(top, "moravel")
    git = ["git", "-c", "advice.detachedHead=false"]
    subprocess.run(git + ["init", "-q", src], check=True, timeout=60)
    subprocess.run(git + ["-C", src, "fetch", "-q", "--depth", "1", ARGS.source, "HEAD"], check=True, timeout=600)
    subprocess.run(git + ["-C", src, "checkout", "-q", "--detach", "FETCH_HEAD"], check=True, timeout=600)
    return src


class Demo:
    """The README's `scripts/run --demo` in the clean clone with a fresh application folder
    and key folder, on the shared X server unless given another. The first start builds."""

    BUILD_TIMEOUT = 1500  # set-up and a full build of the demo's targets on a busy machine

    def __init__(self, name, args, display=None):
        self.dir = tempfile.mkdtemp(prefix="moravel-%s-" % name)
        self.app = os.path.join(self.dir, "app")
        env = x_env(display)
        env.update(XDG_CONFIG_HOME=os.path.join(self.dir, "xdg"), CCACHE_BASEDIR=CLONE)
        for key in ("MORAVEL_APP_DIR", "MORAVEL_BUILD_DIR", "MORAVEL_DEMO_CLIENT", "QT_QPA_PLATFORM"):
            env.pop(key, None)
        self.output = open(os.path.join(self.dir, "demo.out"), "wb")
        # A group of its own: a build that is stopped halfway stops with all its compilers.
        self.proc = subprocess.Popen([os.path.join(CLONE, "scripts", "run"), "--demo", "--app-dir", self.app] + args,
                                     env=env, stdout=self.output, stderr=subprocess.STDOUT, start_new_session=True)
        self.extra = []  # peers the test started again itself
        self.started = None
        try:
            self.wait_ready()
        except BaseException:
            self.close()
            raise

    def wait_ready(self):
        """Until the cameras run ("demo ready"); the time from the start is taken from then."""
        def ready():
            if self.proc.poll() is not None:
                raise RuntimeError("scripts/run --demo ended with %s:\n%s" % (self.proc.returncode, self.out()[-3000:]))
            return "demo ready " in self.out()
        wait_for(ready, self.BUILD_TIMEOUT, "scripts/run --demo to build and start the cameras", step=0.5)
        self.started = time.monotonic()

    def out(self):
        self.output.flush()
        with open(self.output.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def elapsed(self):
        return time.monotonic() - self.started

    def peer_pid(self, name):
        try:
            with open(os.path.join(self.app, "demo-peers", name + ".pid")) as f:
                return int(f.read())
        except (OSError, ValueError):
            return None

    def peer_port(self, name, prefix, field):
        try:
            with open(os.path.join(self.app, "demo-peers", name + ".out")) as f:
                for line in f:
                    if line.startswith(prefix):
                        return int(line.split()[field])
        except OSError:
            pass
        return None

    def client_pid(self):
        """The client the demo started (a child of the demo script)."""
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % pid) as f:
                    stat = f.read().rsplit(")", 1)[1].split()
                with open("/proc/%s/exe" % pid, "rb"):
                    pass
                exe = os.readlink("/proc/%s/exe" % pid)
            except OSError:
                continue
            if int(stat[1]) == self.proc.pid and os.path.basename(exe) == "client" and stat[0] != "Z":
                return int(pid)
        return None

    def log(self):
        text = ""
        try:
            for name in sorted(os.listdir(self.app)):
                if name.endswith(".csv") and "_log_" in name:
                    with open(os.path.join(self.app, name), encoding="utf-8", errors="replace") as f:
                        text += f.read()
        except OSError:
            pass
        return text

    def close(self):
        if self.proc.poll() is None and self.started is None:
            os.killpg(self.proc.pid, signal.SIGTERM)  # still setting up or building
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        for p in self.extra:
            if p.poll() is None:
                p.terminate()
                p.wait(timeout=30)
        self.output.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def accepts(host, port):
    try:
        with socket.create_connection((host, port), timeout=5):
            return True
    except OSError:
        return False


def quit_and_check_peers(demo, cameras, first_address, name):
    peers = [demo.peer_pid("%s%d" % (kind, n)) for n in range(1, cameras + 1) for kind in ("camsim", "rtsp")]
    ports = [("127.0.0.%d" % (first_address + n - 1), demo.peer_port("camsim%d" % n, "camsim command port", 3))
             for n in range(1, cameras + 1)]
    ports += [("127.0.0.%d" % (first_address + n - 1), demo.peer_port("rtsp%d" % n, "PORT ", 1))
              for n in range(1, cameras + 1)]
    client = demo.client_pid()
    check(client is not None, name + ": no client process")
    if client is not None:
        os.kill(client, signal.SIGTERM)
    try:
        rc = demo.proc.wait(timeout=90)
        check(rc == 0, "%s: the demo ended with %s" % (name, rc))
    except subprocess.TimeoutExpired:
        check(False, name + ": the demo did not end after the client was asked to quit")
        return
    check("Reruvere-VID: Exe End!" in demo.log(), name + ": the client did not end in order")
    try:
        wait_for(lambda: not any(p and alive(p) for p in peers), 30, "peers gone", step=0.2)
    except TimeoutError:
        check(False, "%s: peers left running: %s" % (name, [p for p in peers if p and alive(p)]))
    for host, port in ports:
        check(port and not accepts(host, port), "%s: %s:%s still accepts" % (name, host, port))


def case_newcomer():
    demo = Demo("newcomer", ["--cameras", "2"])
    try:
        # Both windows move and the panel has temperatures. The time this takes (about 10 s
        # on an idle machine) is printed, not judged: a loaded machine may take longer.
        seen = {}

        def up():
            first = grab(DISPLAY)
            time.sleep(0.3)
            second = grab(DISPLAY)
            if not videos_shown(2, first, second):
                return False
            temps = temperatures(second)
            if not plausible(temps):
                return False
            seen.update(temps=temps, first=first, second=second, at=demo.elapsed())
            return True
        try:
            wait_for(up, 90, "video and temperatures", step=0.5)
        except TimeoutError:
            grab(DISPLAY, ARGS.shots, "demo-newcomer-timeout")
            check(False, "newcomer: no video with temperatures within 90 s; log:\n" + demo.log()[-3000:])
            return
        print("newcomer: video and temperatures %.1f s after the start: %s" % (seen["at"], seen["temps"]),
              flush=True)
        grab(DISPLAY, ARGS.shots, "demo-newcomer-a")
        time.sleep(1.0)
        grab(DISPLAY, ARGS.shots, "demo-newcomer-b")
        for n, rect in enumerate(cells(2, seen["second"])):
            ok, hot, cool = heat_picture(seen["second"], rect)
            print("window %d: hot %d cool %d moved %d" % (n, hot, cool, moved(seen["first"], seen["second"], rect)))
        log = demo.log()
        for ip in ("127.0.0.1", "127.0.0.2"):
            check("Play History Device WndIndex  %d Ip %s" % (int(ip[-1]) - 1, ip) in log,
                  "newcomer: %s not replayed" % ip)
            check(re.search(r"%s\s+HaiTcpThead Thread Success Connect" % re.escape(ip), log) is not None,
                  "newcomer: %s command link not made" % ip)
        # The temperatures follow the camera: they change while it swings them.
        first = seen["temps"]
        try:
            wait_for(lambda: (lambda t: plausible(t) and t != first)(temperatures(grab(DISPLAY))), 60,
                     "temperatures change", step=1.0)
        except TimeoutError:
            check(False, "newcomer: the temperatures never change from %s" % first)
        draw_spot_and_box(demo)
        quit_and_check_peers(demo, 2, 1, "newcomer")
    finally:
        demo.close()


# The overlay's buttons along the top of a window's picture: dark plates with a grey rim.
OVERLAY_STRIP, OVERLAY_RIM = (440, 40), 170


def wait_overlay(image, what):
    """Waits until the overlay's buttons show along the top of the first window's picture (the
    overlay shows when the pointer comes in; a press before it goes to the picture below)."""
    x, y = picture_point(image, 0, 0)

    def shown():
        c = grab(DISPLAY)[y:y + OVERLAY_STRIP[1], x:x + OVERLAY_STRIP[0]].astype(numpy.int32)
        return numpy.count_nonzero((numpy.abs(c - OVERLAY_RIM) <= 12).all(axis=2)) >= 20
    wait_for(shown, 30, what, step=0.1)


def draw_spot_and_box(demo):
    """A spot and a box drawn with the tool bar in the first window get the camera's
    temperatures (the camera has room for 10 of each; 3 spots and a box are in use, so the
    new ones are Sp4 and Bx2). The camera's line (Li1) is shown as well: the tool bar offers
    no line tool."""
    image = grab(DISPLAY)
    tools = {offset: tool_button(image, offset) for offset in (SPOT_TOOL, BOX_TOOL)}
    spot = picture_point(image, 520, 330)
    box = picture_point(image, 40, 300) + picture_point(image, 160, 440)
    read = {}

    def shows(names):
        def check_table():
            read["temps"] = temperatures(grab(DISPLAY))
            return plausible(read["temps"], names)
        return check_table

    def press_spot():
        xdo(DISPLAY, "mousemove", "--sync", str(spot[0]), str(spot[1]), check=True, timeout=60)
        wait_overlay(image, "the overlay over the first window before the spot's press")
        xdo(DISPLAY, "click", "1", check=True, timeout=60)

    def drag_box():
        x0, y0, x1, y1 = box
        xdo(DISPLAY, "mousemove", "--sync", str(x0), str(y0), check=True, timeout=60)
        wait_overlay(image, "the overlay over the first window before the box's drag")
        xdo(DISPLAY, "mousedown", "1", "mousemove", "--sync", str((x0 + x1) // 2), str((y0 + y1) // 2),
                "mousemove", "--sync", str(x1), str(y1), "mouseup", "1", check=True, timeout=60)

    for tool, draw, name, names in ((SPOT_TOOL, press_spot, "spot", ("Sp4",)),
                                    (BOX_TOOL, drag_box, "box", ("Sp1", "Sp2", "Sp3", "Sp4", "Li1", "Bx1", "Bx2"))):
        # The overlay takes the press once it shows over the window, which it does when the
        # pointer comes in; a press that went to the picture below is made again.
        for attempt in range(3):
            if not check(choose_tool(tools[tool]), "newcomer: the %s tool does not show checked" % name):
                return
            draw()
            # The pointer leaves the window so the overlay is drawn into the picture.
            xdo(DISPLAY, "mousemove", "--sync", "1100", "950", check=True, timeout=60)
            try:
                wait_for(shows(names), 30, "the drawn " + name, step=1.0)
                break
            except TimeoutError:
                print("newcomer: no %s drawn at attempt %d; the table read %s" % (name, attempt + 1, read.get("temps")),
                      flush=True)
        else:
            grab(DISPLAY, ARGS.shots, "demo-newcomer-not-drawn")
            check(False, "newcomer: no temperatures for the drawn %s; the table read %s; log:\n%s"
                  % (name, read.get("temps"), "\n".join(line for line in demo.log().splitlines() if "Cmd" in line)))
            return
    grab(DISPLAY, ARGS.shots, "demo-newcomer-drawn")
    print("newcomer: drawn objects measured: %s" % read["temps"], flush=True)


def events(image, scale=300):
    """The event log's rows, newest first, as (last address octet, "Online"/"Offline")."""
    return [(int(n), "Online" if what == "n" else "Offline")
            for n, what in EVENT.findall(region_text(image, LOG, scale))]


def events_show(image, condition):
    """Whether the event log's rows meet the condition at one of the OCR enlargements."""
    return any(condition(events(image, scale)) for scale in OCR_SCALES)


def online_rows(image):
    """The cameras with an Online row at any of the OCR enlargements."""
    return {k for scale in OCR_SCALES for k, what in events(image, scale) if what == "Online"}


def peer_command(pid):
    with open("/proc/%d/cmdline" % pid, "rb") as f:
        return [a.decode() for a in f.read().split(b"\0")[:-1]]


def case_four():
    first_address = 11
    demo = Demo("four", ["--cameras", "4", "--first-address", str(first_address), "--fps", "25", "--log-panel"])
    try:
        def all_moving():
            a = grab(DISPLAY)
            time.sleep(0.3)
            return videos_shown(4, a, grab(DISPLAY))
        try:
            wait_for(all_moving, 120, "four moving pictures", step=0.5)
        except TimeoutError:
            grab(DISPLAY, ARGS.shots, "demo-four-not-playing")
            raise
        grab(DISPLAY, ARGS.shots, "demo-four-playing")

        # Each window made active shows its own camera's temperatures in the panel.
        for n, rect in enumerate(cells(4, grab(DISPLAY))):
            ip = "127.0.0.%d" % (first_address + n)
            click((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
            read = {}

            def shows_temperatures():
                read["text"] = panel_text(grab(DISPLAY))
                return ip in read["text"] and plausible(temperatures_in(read["text"]))
            try:
                # Generous: a busy machine may be slow to switch the panel over.
                wait_for(shows_temperatures, 60, "temperatures of " + ip, step=1.0)
            except TimeoutError:
                grab(DISPLAY, ARGS.shots, "demo-four-window%d-no-temperatures" % n)
                check(False, "four: window %d (%s) shows no temperatures when active; OCR read:\n%s"
                      % (n, ip, read.get("text", "")))
            else:
                grab(DISPLAY, ARGS.shots, "demo-four-window%d-active" % n)
        try:
            wait_for(lambda: online_rows(grab(DISPLAY)) >= {11, 12, 13, 14}, 60, "four Online events", step=0.2)
        except TimeoutError:
            image = grab(DISPLAY, ARGS.shots, "demo-four-no-online")
            check(False, "four: the event log lacks an Online row per camera: %s; OCR read:\n%s"
                  % (events(image), region_text(image, LOG)))

        # Camera 2 (window 1) dies mid-play: camera simulator and video server at once.
        victim = 2
        pids = {kind: demo.peer_pid("%s%d" % (kind, victim)) for kind in ("camsim", "rtsp")}
        commands = {kind: peer_command(pid) for kind, pid in pids.items()}
        ports = {"camsim": demo.peer_port("camsim%d" % victim, "camsim command port", 3),
                 "rtsp": demo.peer_port("rtsp%d" % victim, "PORT ", 1)}
        for pid in pids.values():
            os.kill(pid, signal.SIGKILL)
        others = [0, 2, 3]
        still = []
        # A window has stopped when its picture stays the same (or goes) for 3 s on end and
        # over three shots in a row: the ball may rest in one place between two shots, or come
        # back to it, and on a busy machine two shots can lie seconds apart.
        last = {"image": grab(DISPLAY), "changed": {n: time.monotonic() for n in others},
                "same": {n: 0 for n in others}}

        def others_move_and(condition):
            b = grab(DISPLAY)
            now = time.monotonic()
            rects = cells(4, b)
            for n in others:
                if moved(last["image"], b, rects[n]) >= 200 and heat_picture(b, rects[n])[0]:
                    last["changed"][n] = now
                    last["same"][n] = 0
                else:
                    last["same"][n] += 1
                    if now - last["changed"][n] > 3.0 and last["same"][n] >= 3:
                        still.append(n)
            last["image"] = b
            return condition(b)

        def went_offline(rows):
            return (victim + 10, "Offline") in rows
        try:
            wait_for(lambda: others_move_and(lambda img: events_show(img, went_offline)), 90,
                     "Offline for the killed camera", step=0.5)
            grab(DISPLAY, ARGS.shots, "demo-four-camera-down")
        except TimeoutError:
            grab(DISPLAY, ARGS.shots, "demo-four-no-offline")
            check(False, "four: no Offline row for 127.0.0.%d: %s" % (victim + 10, events(grab(DISPLAY))))

        # The same camera again on the same ports.
        env = dict(os.environ, PYTHONPATH=os.path.join(CLONE, "tests", "sim"))
        camsim = commands["camsim"]
        camsim[camsim.index("--port") + 1] = str(ports["camsim"])
        for cmd in (camsim, commands["rtsp"] + ["--port", str(ports["rtsp"])]):
            demo.extra.append(subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

        def back_in(rows):
            # Newest first: a second Online row on top, and the picture moving again.
            mine = [what for k, what in rows if k == victim + 10]
            return mine.count("Online") >= 2 and mine[0] == "Online"

        def back(img):
            return events_show(img, back_in)
        try:
            wait_for(lambda: others_move_and(back), 120, "Online again", step=0.5)
            wait_for(lambda: videos_shown(4, grab(DISPLAY), (time.sleep(0.3), grab(DISPLAY))[1]), 60, "picture back", step=0.5)
            grab(DISPLAY, ARGS.shots, "demo-four-camera-back")
        except TimeoutError:
            grab(DISPLAY, ARGS.shots, "demo-four-not-back")
            check(False, "four: 127.0.0.%d did not come back: %s" % (victim + 10, events(grab(DISPLAY))))
        check(not still, "four: other windows stopped while one camera was away (%s)" % sorted(set(still)))
        rect = cells(4, grab(DISPLAY))[victim - 1]
        click((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
        try:
            wait_for(lambda: plausible(temperatures(grab(DISPLAY))), 60, "temperatures back", step=1.0)
        except TimeoutError:
            check(False, "four: no temperatures for the camera that came back")
        log = demo.log()
        check(log.count("Play History Device WndIndex") == 4, "four: not every window replayed")
        for p in demo.extra:  # the camera started again here is not the demo's to stop
            p.terminate()
            p.wait(timeout=30)
        quit_and_check_peers(demo, 4, first_address, "four")
    finally:
        demo.close()


def case_display_gone():
    """The X server goes away under four playing cameras: the client ends at once with exit code
    1, as Qt ends it, and does not crash on the way out (its camera threads used to meet torn-down
    library state in exit's teardown, about one time in three)."""
    for attempt in (1, 2):
        own = Display(WIDTH, HEIGHT)
        try:
            demo = Demo("gone", ["--cameras", "4", "--fps", "25"], display=own)
        except BaseException:
            own.close()
            raise
        try:
            wait_for(lambda: demo.log().count("Rtsp Connect Success") >= 4, 90, "four streams", step=0.5)
            # The display goes while the four pictures play, not while the streams open.
            wait_for(lambda: videos_shown(4, grab(own), (time.sleep(0.3), grab(own))[1]), 60,
                     "the four pictures playing", step=0.5)
            own.close()
            rc = demo.proc.wait(timeout=60)
            out = demo.out()
            log = demo.log()
            name = "display gone, attempt %d" % attempt
            check(rc == 1, "%s: exit code %s" % (name, rc))
            check("terminate called" not in out and "Aborted" not in out, "%s: crashed:\n%s" % (name, out[-2000:]))
            check("Crash signal" not in log, "%s: the crash handler ran" % name)
            check("Reruvere-VID: The display is gone: ending without teardown" in log, name + ": no log line")
            check(demo.client_pid() is None, name + ": a client still runs")
        finally:
            own.close()
            demo.close()


def prepare(folder):
    """The clean clone in `folder` (made anew) with the demo's set-up and build done by the
    README's command, stopped before it starts anything: the build then runs beside the other
    tests, and the cases' own `scripts/run --demo` finds nothing left to build."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    src = os.path.join(folder, "moravel")
    git = ["git", "-c", "advice.detachedHead=false"]
    subprocess.run(git + ["init", "-q", src], check=True, timeout=60)
    subprocess.run(git + ["-C", src, "fetch", "-q", "--depth", "1", ARGS.source, "HEAD"], check=True, timeout=600)
    subprocess.run(git + ["-C", src, "checkout", "-q", "--detach", "FETCH_HEAD"], check=True, timeout=600)
    env = dict(os.environ, MORAVEL_RUN_BUILD_ONLY="1", CCACHE_BASEDIR=src)
    env.pop("MORAVEL_BUILD_DIR", None)
    r = subprocess.run([os.path.join(src, "scripts", "run"), "--demo"], env=env, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=Demo.BUILD_TIMEOUT, start_new_session=True)
    if r.returncode != 0:
        print(r.stdout.decode(errors="replace")[-6000:])
        print("FAIL: scripts/run --demo did not build: exit code %d" % r.returncode)
        return 1
    print("prepared %s" % src)
    return 0


def main():
    global ARGS, CLONE, DISPLAY
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--source", required=True)
    ap.add_argument("--shots", required=True)
    ap.add_argument("--prepare", metavar="FOLDER", help="make the clone and its build in FOLDER, run no case")
    ap.add_argument("--clone", metavar="FOLDER", help="the cases run in the clone --prepare made in FOLDER")
    ap.add_argument("cases", nargs="*")
    ARGS = ap.parse_args()
    if missing_tool(["git", "Xvfb", "xdotool", "import", "convert", "tesseract"]):
        return SKIP
    if ARGS.prepare:
        return prepare(ARGS.prepare)
    cases = {"newcomer": case_newcomer, "four": case_four, "display-gone": case_display_gone}
    if ARGS.clone:
        CLONE = os.path.join(ARGS.clone, "moravel")
        if not os.path.isfile(os.path.join(CLONE, "scripts", "run")):
            print("FAIL: no prepared clone in %s" % ARGS.clone)
            return 1
        with Display(WIDTH, HEIGHT) as DISPLAY:
            return run_cases(cases, ARGS.cases)
    CLONE = clone_head()
    try:
        with Display(WIDTH, HEIGHT) as DISPLAY:
            return run_cases(cases, ARGS.cases)
    finally:
        shutil.rmtree(os.path.dirname(CLONE), ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
