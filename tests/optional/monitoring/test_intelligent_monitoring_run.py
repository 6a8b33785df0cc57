#!/usr/bin/env python3
"""The intelligent-monitoring page of the built client on an X server of our own (Xvfb,
1280 x 1024), against Debian's MariaDB started here in a temporary folder on a loopback port
with a fixture of the other system's tables, and "Intelligentmonitoring.json" pointing at it.

on: the "智能监控" tile opens the page as a tab; "开始监控" fills the tree (one A, one B with
  children C and X); right-click on B and "开启节点布放" deploys every camera below it (read
  with the `mariadb` CLI); "报警统计" and "确定" show the fixture's counts; at exit the
  settings file reads with jq without "Password", and the older file's password is only in
  the owner-only credential store. Screenshots go to --shots.
off: without the switch: no tile, and no settings file or credential store at exit.
"""
import argparse
import datetime
import glob
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.realpath(__file__))
from moravel_testkit.mariadb import MariaDb  # noqa: E402,F401  (the other scripts take it from here too)
from moravel_testkit.xvfb_harness import (Display, check, missing_tool, region, run_cases, screenshot, spread,  # noqa: E402
                                          move_to, wait_covering, wait_for, wait_tab_current, windows, xdo)

ARGS = None
PASSWORD = "wim-pw'1"


def fixture_sql(day):
    return """
CREATE DATABASE wqk CHARACTER SET utf8mb4; USE wqk;
CREATE TABLE camerainfo (seq INT, CameraNo INT, name VARCHAR(64), t3 VARCHAR(64), t4 VARCHAR(64), t5 VARCHAR(64),
  c6 VARCHAR(64), c7 VARCHAR(64), c8 VARCHAR(64), c9 VARCHAR(64), l1 VARCHAR(64), l2 VARCHAR(64), l3 VARCHAR(64),
  l4 VARCHAR(64), l5 VARCHAR(64), c15 VARCHAR(64), IsDeployed INT);
INSERT INTO camerainfo VALUES
 (1, 11, 'cam1', '', '', '', '', '', '', '', 'A', 'B', 'C', 'D', 'cam1', '', 0),
 (2, 12, 'cam2', '', '', '', '', '', '', '', 'A', 'B', 'X', 'Y', 'cam2', '', 0),
 (3, 13, 'cam3', '', '', '', '', '', '', '', 'E', 'F', 'G', 'H', 'cam3', '', 0),
 (4, 14, 'cam4', '', '', '', '', '', '', '', 'A', 'Q', 'R', 'S', 'cam4', '', 1);
CREATE TABLE alarm (id INT PRIMARY KEY, CameraNo INT, AlarmTime VARCHAR(19), description VARCHAR(64),
  path VARCHAR(128), boxes VARCHAR(128), status INT NULL);
INSERT INTO alarm VALUES
 (1, 11, '{d} 08:00:00', 'smoke', 'd:/wqk/a.jpg', '0', NULL), (2, 11, '{d} 09:00:00', 'fire', 'd:/wqk/b.jpg', '0', NULL),
 (3, 12, '{d} 10:00:00', 'fire', 'd:/wqk/c.jpg', '0', 0), (4, 13, '{d} 11:00:00', 'fire', 'd:/wqk/d.jpg', '0', 0),
 (5, 12, '{d} 12:00:00', 'fire', 'd:/wqk/e.jpg', '0', 1), (6, 13, '{d} 13:00:00', 'fire', 'd:/wqk/f.jpg', '0', 1),
 (7, 14, '{d} 14:00:00', 'fire', 'd:/wqk/g.jpg', '0', 1), (8, 14, '{d} 15:00:00', 'bird', 'd:/wqk/h.jpg', '0', 2);
CREATE TABLE pictureinfo (id INT PRIMARY KEY, CameraNo INT, note VARCHAR(64), path VARCHAR(128));
CREATE USER 'wim'@'127.0.0.1' IDENTIFIED BY '{pw}'; GRANT ALL ON wqk.* TO 'wim'@'127.0.0.1';
""".format(d=day, pw=PASSWORD.replace("'", "''"))


class Client:
    """The client on a folder of its own whose page switch is `pages`; its monitoring settings
    point at the database on db_port, with `database` laid over them (other tests' servers)."""

    def __init__(self, display, pages, db_port, database=None, prefix="wim-run-"):
        self.dir = tempfile.mkdtemp(prefix=prefix)
        self.app = os.path.join(self.dir, "app")
        os.makedirs(self.app)
        with open(os.path.join(self.app, "gui.json"), "w") as f:
            json.dump({"Pages": {"IntelligentMonitoring": pages}}, f)
        # A settings file of an older installation, its password still in it.
        settings = {"dataBastType": 0, "HostName": "127.0.0.1", "dataBasePort": db_port,
                    "UserName": "wim", "Password": PASSWORD, "DatabaseName": "wqk"}
        settings.update(database or {})
        with open(os.path.join(self.app, "Intelligentmonitoring.json"), "w") as f:
            json.dump({"database": settings}, f)
        env = dict(os.environ, DISPLAY=display.name, MORAVEL_APP_DIR=self.app,
                   XDG_CONFIG_HOME=os.path.join(self.dir, "xdg"), LANG="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        self.out = open(os.path.join(self.dir, "client.out"), "w")
        self.proc = subprocess.Popen([os.path.join(ARGS.build, "client", "app", "client")], env=env, stdout=self.out,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        self.display = display
        # A loaded machine can take minutes to start the client; one that ended says why.
        try:
            wait_for(lambda: self.window() is not None or self.proc.poll() is not None, timeout=300,
                     what="the client's window", step=0.2)
        except TimeoutError:
            print(self.output()[-4000:])
            raise
        if self.proc.poll() is not None:
            print(self.output()[-4000:])
            raise RuntimeError("the client ended before showing its window: %d" % self.proc.returncode)
        self.main = self.window()
        # The positions hold once the window covers the screen and has drawn its tab bar.
        wait_covering(display, 120)
        wait_for(lambda: spread(region(display, (0, 40, 1000, 24))) > 20, 60, "the client's tab bar drawn", step=0.2)

    def x(self, *args):
        return xdo(self.display, *args, timeout=60)

    def window(self):
        ids = windows(self.display, "--pid", str(self.proc.pid))
        return ids[0] if ids else None

    def move(self, x, y):
        move_to(self.display, x, y)

    def click(self, at, button="1"):
        """A click; what it shows is waited for by the caller (the steps are retried until
        their effect shows)."""
        self.move(*at)
        self.x("click", button)

    def popups(self):
        """The client's visible windows but its main window: a context menu, a list's drop-down."""
        return [w for w in windows(self.display, "--pid", str(self.proc.pid)) if w != self.main]

    def open_popup(self, at, button, what):
        """A click that opens a menu or drop-down; returns once its window shows."""
        self.click(at, button)
        wait_for(self.popups, 30, what, step=0.1)

    def wait_popups_gone(self, what):
        wait_for(lambda: not self.popups(), 30, what, step=0.1)

    def shot(self, name):
        return screenshot(self.display, ARGS.shots, name)

    def quit(self):
        os.killpg(self.proc.pid, signal.SIGTERM)
        self.proc.wait(timeout=120)

    def output(self):
        """What the client wrote: its output and its log files ("client_log_<day>.csv")."""
        self.out.flush()
        text = ""
        for path in [os.path.join(self.dir, "client.out")] + sorted(glob.glob(os.path.join(self.app, "*_log_*.csv"))):
            with open(path, errors="replace") as f:
                text += f.read()
        return text

    def files(self):
        found = []
        for root, _, names in os.walk(self.dir):
            found += [os.path.join(root, n) for n in names]
        return found

    def close(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def pixel(png, at):
    r = subprocess.run(["convert", png, "-format", "%%[pixel:p{%d,%d}]" % at, "info:-"], capture_output=True,
                       text=True, check=True, timeout=60)
    return r.stdout.strip()


def until(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return False


def retry(step, times=6):
    for _ in range(times):
        if step():
            return True
    return False


# Where the parts sit on a 1280 x 1024 screen.
POS = {}


def case_on():
    db = MariaDb()
    client = None
    try:
        db.sql(fixture_sql(datetime.date.today().isoformat()))
        client = Client(Display.current, True, db.port)
        client.click(POS["controlPanelTab"])
        wait_tab_current(client.display, POS["controlPanelTab"], what="the control panel's tab current")
        client.shot("wim-control-panel")
        check("connect my sql" not in client.output(), "no connection before the page is used")
        # Each step is repeated until its effect shows, so a slow machine only takes longer.
        def open_and_start():
            client.click(POS["controlPanelTab"])
            client.click(POS["tile"])
            client.shot("wim-page")
            client.click(POS["start"])
            return until(lambda: "Monitor Start Monitor" in client.output(), 10)
        check(retry(open_and_start), "monitoring started from the page's tile")
        # The first count refresh comes 3 s after the cameras.
        wait_for(lambda: "GetDeviceList" in client.output(), timeout=60, what="camera list")
        tree = ("AddTreeItem A B C D cam1", "AddTreeItem X Y cam2", "AddTreeItem E F G H cam3",
                "AddTreeItem Q R S cam4")
        try:
            wait_for(lambda: all(line in client.output() for line in tree), 60, "the tree's four cameras", step=0.2)
        except TimeoutError as e:
            print(e, flush=True)  # the checks below name the missing ones
        client.shot("wim-tree")
        out = client.output()
        for line in tree:
            check(line in out, "tree built: " + line)
        def deploy_b():
            client.x("key", "Escape")
            client.wait_popups_gone("the earlier menu closed")
            client.open_popup(POS["treeB"], "3", "B's context menu")
            client.shot("wim-menu-node")
            client.click(POS["menuFirst"])
            return until(lambda: db.sql("SELECT GROUP_CONCAT(IsDeployed ORDER BY CameraNo) FROM camerainfo", "wqk")
                         == "1,1,0,1", 10)
        check(retry(deploy_b), "B's cameras deployed from the menu")
        # The tree is recoloured as it is drawn next.
        check(until(lambda: pixel(client.shot("wim-deployed"), POS["treeCam1"]).startswith("srgb(49,49,49"), 30),
              "cam1 shown deployed within 30 s")
        check(pixel(client.shot("wim-deployed"), POS["treeCam3"]).startswith("srgb(240,170,53"),
              "cam3 still shown not deployed")
        client.open_popup(POS["treeEmpty"], "3", "the tree's context menu")
        client.shot("wim-menu-all")
        client.x("key", "Escape")
        client.wait_popups_gone("the tree's context menu closed")
        def search():
            client.click(POS["statistics"])
            client.click(POS["search"])
            return until(lambda: "GetAlarmStatistics: true 8" in client.output(), 10)
        retry(search)
        client.shot("wim-statistics")
        check("GetAlarmStatistics: true 8" in client.output(), "eight alarms counted")
        check("GetAlarmStatistics: true 3" in client.output(), "three real alarms counted")
        check("GetAlarmStatistics: true 1" in client.output(), "one alarm not handled")
        client.click(POS["manager"])
        client.shot("wim-settings")
        client.quit()
        settings = os.path.join(client.app, "Intelligentmonitoring.json")
        with open(settings, "rb") as f:
            raw = f.read()
        check(b"\n" not in raw and b": " not in raw, "compact settings file")
        got = json.loads(subprocess.run(["jq", "-c", ".database", settings], capture_output=True, text=True,
                                        check=True).stdout)
        check(got == {"dataBastType": 1, "HostName": "127.0.0.1", "dataBasePort": db.port, "UserName": "wim",
                      "DatabaseName": "wqk", "pictureServerPort": 9090}, "settings file read with jq: %r" % got)
        store = os.path.join(client.dir, "xdg", "Moravel", "credentials.json")
        check(stat.S_IMODE(os.stat(store).st_mode) == 0o600, "credential store owner-only")
        for path in client.files():
            with open(path, "rb") as f:
                check(PASSWORD.encode() not in f.read(), "no clear-text password in " + path)
    finally:
        if client:
            client.close()
        db.close()


def case_off():
    client = Client(Display.current, False, 1)
    try:
        client.click(POS["controlPanelTab"])
        wait_tab_current(client.display, POS["controlPanelTab"], what="the control panel's tab current")
        shot = client.shot("wim-off-control-panel")
        check(pixel(shot, (80, 280)) == pixel(shot, (80, 420)), "no tile where the intelligent-monitoring tile sits")
        os.remove(os.path.join(client.app, "Intelligentmonitoring.json"))
        client.quit()
        check(not os.path.exists(os.path.join(client.app, "Intelligentmonitoring.json")), "no settings file written")
        check(not os.path.exists(os.path.join(client.dir, "xdg", "Moravel", "credentials.json")), "no credential store")
        check("connect my sql" not in client.output(), "no connection")
    finally:
        client.close()


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--shots", required=True)
    p.add_argument("--positions", default=os.path.join(HERE, "intelligent_monitoring_positions.json"))
    p.add_argument("cases", nargs="*")
    ARGS = p.parse_args()
    if missing_tool(["Xvfb", "xdotool", "import", "convert", "jq", "mariadb", "mariadb-install-db"]):
        return 1
    with open(ARGS.positions) as f:
        POS.update({k: tuple(v) for k, v in json.load(f).items()})
    with Display() as display:
        Display.current = display
        return run_cases({"on": case_on, "off": case_off}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
