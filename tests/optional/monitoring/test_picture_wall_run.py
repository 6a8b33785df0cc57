#!/usr/bin/env python3
"""The picture wall of the built client on an X server of our own (Xvfb, 1280 x 1024), against
Debian's MariaDB started here with 20 cameras and their picture rows, and the picture server
written in Python (picture_server.py) on a free loopback port named in
"Intelligentmonitoring.json" ("pictureServerPort").

"开始监控" -> cells 0-8 show each camera's newest picture and name; a row inserted with the
`mariadb` CLI shows within two polls; the camera with unhandled alarms gets a dark-red title;
"切换 5*5" from a cell's menu shows cells 9-19 at once with their newest pictures; a
double-click shows a cell alone and another restores the grid; "停止监控" keeps the pictures.
Screenshots go to --shots.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.realpath(__file__))
from moravel_testkit.xvfb_harness import Display, check, missing_tool, run_cases  # noqa: E402
import test_intelligent_monitoring_run as wim  # noqa: E402

ARGS = None
PASSWORD = wim.PASSWORD
CAMERAS = 20
POS = {}


def colour(i):
    """Camera i's (1-based) picture colour: distinct, saturated."""
    return ((37 * i) % 200 + 40, (91 * i) % 200 + 40, (53 * i) % 200 + 40)


def fixture_sql():
    cams = ",".join("(%d, %d, 'cam%d', '', '', '', '', '', '', '', 'A', 'B', 'C', 'D', 'cam%d', '', 1)"
                    % (i, 100 + i, i, i) for i in range(1, CAMERAS + 1))
    pics = []
    for i in range(1, CAMERAS + 1):
        pics.append("(%d, %d, 'old', 'd:\\\\wqk\\\\cam%d\\\\old.jpg')" % (i, 100 + i, i))
        pics.append("(%d, %d, 'new', 'd:\\\\wqk\\\\cam%d\\\\new.jpg')" % (100 + i, 100 + i, i))
    return """
CREATE DATABASE wqk CHARACTER SET utf8mb4; USE wqk;
CREATE TABLE camerainfo (seq INT, CameraNo INT, name VARCHAR(64), t3 VARCHAR(64), t4 VARCHAR(64), t5 VARCHAR(64),
  c6 VARCHAR(64), c7 VARCHAR(64), c8 VARCHAR(64), c9 VARCHAR(64), l1 VARCHAR(64), l2 VARCHAR(64), l3 VARCHAR(64),
  l4 VARCHAR(64), l5 VARCHAR(64), c15 VARCHAR(64), IsDeployed INT);
INSERT INTO camerainfo VALUES {cams};
CREATE TABLE alarm (id INT PRIMARY KEY, CameraNo INT, AlarmTime VARCHAR(19), description VARCHAR(64),
  path VARCHAR(128), boxes VARCHAR(128), status INT NULL);
INSERT INTO alarm VALUES (1, 103, '2026-01-01 08:00:00', 'fire', 'd:/wqk/a.jpg', '0', NULL),
  (2, 104, '2026-01-01 08:00:00', 'fire', 'd:/wqk/b.jpg', '0', 1);
CREATE TABLE pictureinfo (id INT PRIMARY KEY, CameraNo INT, note VARCHAR(64), path VARCHAR(128),
  INDEX camera_newest (CameraNo, id));
INSERT INTO pictureinfo VALUES {pics};
CREATE USER 'wim'@'127.0.0.1' IDENTIFIED BY '{pw}'; GRANT ALL ON wqk.* TO 'wim'@'127.0.0.1';
""".format(cams=cams, pics=",".join(pics), pw=PASSWORD.replace("'", "''"))


def make_picture(path, rgb, label):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["convert", "-size", "320x240", "xc:rgb(%d,%d,%d)" % rgb, "-fill", "white", "-gravity", "center",
                    "-pointsize", "72", "-annotate", "0", label, "-quality", "95", path], check=True, timeout=60)


class PictureServer:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="wall-pictures-")
        self.log = os.path.join(self.dir, "requests.log")
        for i in range(1, CAMERAS + 1):
            make_picture(os.path.join(self.dir, "cam%d" % i, "old.jpg"), (90, 90, 90), "old")
            make_picture(os.path.join(self.dir, "cam%d" % i, "new.jpg"), colour(i), str(i))
        make_picture(os.path.join(self.dir, "cam1", "newer.jpg"), (250, 250, 250), "1+")
        self.proc = subprocess.Popen([sys.executable, os.path.join(HERE, "picture_server.py"), "--root", self.dir,
                                      "--log", self.log], stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        check(line.startswith("PORT "), "picture server started: %r" % line)
        self.port = int(line.split()[1])

    def requests(self):
        try:
            with open(self.log) as f:
                return f.read().split()
        except FileNotFoundError:
            return []

    def close(self):
        self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class WallClient(wim.Client):
    """The client with the page on and its settings pointing at the database and the pictures."""

    def __init__(self, display, db_port, picture_port):
        super().__init__(display, True, db_port, database={"dataBastType": 1, "pictureServerPort": picture_port},
                         prefix="wall-run-")

    def double_click(self, at):
        """A double click; what it shows is waited for by the caller."""
        self.move(*at)
        self.x("click", "--repeat", "2", "--delay", "80", "1")


def rgb_at(png, at):
    text = wim.pixel(png, at)  # "srgb(r,g,b)"
    inner = text[text.index("(") + 1:text.index(")")]
    return tuple(int(float(v.rstrip("%")) * (2.55 if v.endswith("%") else 1)) for v in inner.split(",")[:3])


def near(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def cell_centre(grid, index):
    """A point of cell `index`'s picture in an n x n grid of the wall's area, clear of its frame
    and of the number drawn in the picture's middle."""
    left, top, right, bottom = POS["wallArea"]
    w = (right - left) / grid
    h = (bottom - top) / grid
    r, c = divmod(index, grid)
    return int(left + c * w + 12), int(top + r * h + 12)


def cell_title(grid, index):
    left, top, right, bottom = POS["wallArea"]
    w = (right - left) / grid
    h = (bottom - top) / grid
    r, c = divmod(index, grid)
    return int(left + c * w + 6), int(top + (r + 1) * h - 8)


def case_wall():
    db = wim.MariaDb()
    pictures = PictureServer()
    client = None
    try:
        db.sql(fixture_sql())
        client = WallClient(Display.current, db.port, pictures.port)

        def open_and_start():
            client.click(POS["controlPanelTab"])
            client.click(POS["tile"])
            client.click(POS["start"])
            return wim.until(lambda: "Monitor Start Monitor" in client.output(), 10)
        check(wim.retry(open_and_start), "monitoring started from the page's tile")
        newest = ["/cam%d/new.jpg" % i for i in range(1, CAMERAS + 1)]
        check(wim.until(lambda: all(p in pictures.requests() for p in newest), 120),
              "every camera's newest picture fetched within 120 s, hidden cells too")
        check(not any(p.endswith("old.jpg") for p in pictures.requests()), "no older picture fetched")

        def grid_shows(grid, cells):
            shot = client.shot("wall-%dx%d" % (grid, grid))
            return all(near(rgb_at(shot, cell_centre(grid, i)), colour(i + 1)) for i in cells)
        check(wim.until(lambda: grid_shows(3, range(9)), 60), "cells 0-8 show their camera's newest picture")
        # Camera 103 (cell 2) has an unhandled alarm: its title turns dark red at the next count.
        check(wim.until(lambda: near(rgb_at(client.shot("wall-alarm"), cell_title(3, 2)), (96, 0, 0), 12), 30),
              "cell 2's title dark red")
        check(near(rgb_at(client.shot("wall-alarm"), cell_title(3, 3)), (96, 96, 96), 12), "cell 3's title grey")
        # A newer row written by another client.
        db.sql("INSERT INTO pictureinfo VALUES (500, 101, 'newer', 'd:\\\\wqk\\\\cam1\\\\newer.jpg')", "wqk")
        check(wim.until(lambda: "/cam1/newer.jpg" in pictures.requests(), 30), "the new row fetched")
        check(wim.until(lambda: near(rgb_at(client.shot("wall-newer"), cell_centre(3, 0)), (250, 250, 250)), 30),
              "cell 0 shows the new picture")

        def choose_5x5():
            client.open_popup(cell_centre(3, 4), "3", "the wall's context menu")
            client.shot("wall-menu")
            for _ in range(5):
                client.x("key", "Down")
            client.x("key", "Return")
            # The 5 x 5 layout is drawn (its cells' grey titles); its pictures must be in it then.
            wim.until(lambda: (lambda shot: all(near(rgb_at(shot, cell_title(5, i)), (96, 96, 96), 12)
                                                for i in (10, 14, 18)))(client.shot("wall-5x5-layout")), 30)
            return grid_shows(5, range(9, CAMERAS))
        check(wim.retry(choose_5x5), "\"切换 5*5\" shows cells 9-19 with their newest pictures at once")

        def maximise():
            client.double_click(cell_centre(5, 12))

            def alone():
                shot = client.shot("wall-maximised")
                return all(near(rgb_at(shot, cell_centre(5, i)), colour(13)) for i in (0, 4, 20))
            # A second double-click would undo a first one that is still on its way.
            return wim.until(alone, 30)
        check(wim.retry(maximise, 3), "a double-click shows cell 12 alone")

        def restore():
            client.double_click(cell_centre(1, 0))
            return wim.until(lambda: grid_shows(5, range(1, CAMERAS)), 30)
        check(wim.retry(restore, 3), "another double-click restores the 5 x 5 grid")
        client.click(POS["stop"])
        check(wim.until(lambda: "leave PicturePreviewThread" in client.output(), 30), "polling stopped")
        time.sleep(1)
        check(grid_shows(5, range(1, CAMERAS)) and near(rgb_at(client.shot("wall-stopped"), cell_centre(5, 0)),
                                                        (250, 250, 250)), "\"停止监控\" keeps the pictures")
        out = client.output()
        check("PicturePreviewThread db not open" not in out, "the polling thread's own connection opened")
        client.quit()
    finally:
        if client:
            client.close()
        pictures.close()
        db.close()


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--shots", required=True)
    p.add_argument("--positions", default=os.path.join(HERE, "picture_wall_positions.json"))
    p.add_argument("cases", nargs="*")
    ARGS = p.parse_args()
    wim.ARGS = ARGS
    if missing_tool(["Xvfb", "xdotool", "import", "convert", "mariadb", "mariadb-install-db"]):
        return 1
    with open(ARGS.positions) as f:
        POS.update({k: tuple(v) for k, v in json.load(f).items()})
    with Display() as display:
        Display.current = display
        return run_cases({"wall": case_wall}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
