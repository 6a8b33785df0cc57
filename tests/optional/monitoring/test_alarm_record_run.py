#!/usr/bin/env python3
"""The alarm record page of the built client on an X server of our own (Xvfb, 1280 x 1024),
against Debian's MariaDB started here in a temporary folder on a loopback port with 120 alarms
of the last days, and the Python picture server (picture_server.py) with the pictures
whose boxes the rows list.

records: "报警记录" and "确定" show 50 rows with thumbnails whose boxes are red; the mouse on a
  thumbnail shows the enlarged copy beside it; "置为真实报警" turns the row's label and the
  table's status (read with the `mariadb` CLI) to 1; the filter "不处理" and "确定" list only
  alarms of status 2. Screenshots go to --shots.
"""
import argparse
import datetime
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.realpath(__file__))
from moravel_testkit.xvfb_harness import Display, check, missing_tool, run_cases, wait_for, wait_still  # noqa: E402
import test_intelligent_monitoring_run as wim  # noqa: E402

POS = {}


def alarms_sql(now):
    """120 alarms, one every 50 minutes up to now; ids grow with time, statuses 0, 1, 2 in turn."""
    rows = []
    for i in range(1, 121):
        at = now - datetime.timedelta(minutes=50 * (120 - i))
        boxes = "1 40 30 200 150" if i % 2 else "2 20 20 100 100 180 120 300 220"
        rows.append("(%d, %d, '%s', 'fire', 'd:/wqk/%d.png?w=320&h=240', '%s', %d)"
                    % (i, 11 + i % 4, at.strftime("%Y-%m-%d %H:%M:%S"), i, boxes, i % 3))
    return "USE wqk; DELETE FROM alarm; INSERT INTO alarm VALUES " + ", ".join(rows) + ";"


class Pictures:
    def __init__(self):
        self.proc = subprocess.Popen([sys.executable, os.path.join(HERE, "picture_server.py"), "--until-stdin-closes"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline()
        check(line.startswith("PORT "), "picture server listening: %r" % line)
        self.port = int(line.split()[1])

    def close(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def red(rgb):
    m = re.match(r"s?rgba?\((\d+),(\d+),(\d+)", rgb)
    return bool(m) and int(m.group(1)) > 200 and int(m.group(2)) < 80 and int(m.group(3)) < 80


def shown_ids(out, since):
    """Alarm ids whose thumbnails were fetched, in the output from `since` on."""
    return [int(i) for i in re.findall(r"download ftp true http://127\.0\.0\.1:\d+/(\d+)\.png", out[since:])]


def after_search(out, n):
    """The output after the n-th search's result (counted from 1); empty before it came."""
    at = -1
    for _ in range(n):
        at = out.find("Success SearchAlarmRecord", at + 1)
        if at < 0:
            return ""
    return out[at:]


def point_at_pictures(client, port):
    """The page reads its settings when it opens: the picture server's port goes in before."""
    path = os.path.join(client.app, "Intelligentmonitoring.json")
    with open(path) as f:
        settings = json.load(f)
    settings["database"]["pictureServerPort"] = port
    with open(path, "w") as f:
        json.dump(settings, f)


def case_records():
    db = wim.MariaDb()
    pictures = Pictures()
    client = None
    try:
        db.sql(wim.fixture_sql(datetime.date.today().isoformat()))
        db.sql(alarms_sql(datetime.datetime.now().replace(microsecond=0)))
        client = wim.Client(Display.current, True, db.port)
        point_at_pictures(client, pictures.port)
        def open_records():
            client.click(POS["controlPanelTab"])
            client.click(POS["tile"])
            client.click(POS["records"])
            client.shot("records-page")
            client.click(POS["search"])
            return wait_until(lambda: "Success SearchAlarmRecord" in client.output(), 15)
        check(retry(open_records), "searched from the record page")
        check(wait_until(lambda: len(shown_ids(client.output(), 0)) >= 50, 120), "fifty thumbnails fetched within 120 s")

        def red_box(shot):
            return any(red(wim.pixel(shot, (POS["tip0"][0] + dx, POS["tip0"][1] + dy)))
                       for dx in range(-2, 3) for dy in range(-2, 3))
        # Fetched first, drawn after: the first thumbnail's red box shows once they are drawn.
        try:
            wait_for(lambda: red_box(client.shot("records-50")), 30, "the first thumbnail drawn", step=0.5)
        except TimeoutError as e:
            print(e, flush=True)  # the check below fails on the shot
        shot = client.shot("records-50")
        if ARGS.explore:
            return 0
        ids = sorted(set(shown_ids(client.output(), 0)), reverse=True)
        check(ids == list(range(120, 70, -1)), "the newest fifty: %r" % ids)
        # Row 0 is alarm 120, boxes "2 20 20 100 100 180 120 300 220" on 320 x 240 in 80 x 80.
        check(red_box(shot), "red box in the first thumbnail")
        # The enlarged copy beside the thumbnail.
        before = shot
        client.x("mousemove", str(POS["tipCentre"][0]), str(POS["tipCentre"][1]))
        # Its left edge lies 5 pixels right of the thumbnail's last column, its top at the thumbnail's.
        check(wait_until(lambda: wim.pixel(client.shot("records-popup"), POS["popupInside"])
                         != wim.pixel(before, POS["popupInside"]), 30), "popup shown within 30 s")
        shot = client.shot("records-popup")
        check(wim.pixel(shot, POS["popupOutside"]) == wim.pixel(before, POS["popupOutside"]),
              "nothing left of the popup's edge")
        client.move(640, 20)
        wait_for(lambda: wim.pixel(client.shot("records-popup-gone"), POS["popupInside"])
                 == wim.pixel(before, POS["popupInside"]), 30, "the popup gone", step=0.3)
        # "置为真实报警" on row 0 (alarm 120, status 0).
        check(db.sql("SELECT status FROM alarm WHERE id = 120", "wqk") == "0", "alarm 120 pending")
        client.click(POS["trueAlarm0"])
        check(wait_until(lambda: db.sql("SELECT status FROM alarm WHERE id = 120", "wqk") == "1", 20),
              "alarm 120 real in the table within 20 s")
        check("slotSetAlarmState id:120" in client.output(), "status change logged")
        client.shot("records-real")
        # The filter "不处理" and "确定": only status 2.
        searches = client.output().count("Success SearchAlarmRecord")
        client.open_popup(POS["filter"], "1", "the status filter's list")
        client.x("key", "Down", "Down", "Down", "Return")
        check(wait_until(lambda: "Alarm Status  2" in client.output(), 30), "filter set to not handled within 30 s")
        client.click(POS["search"])
        def filtered():
            return sorted(set(shown_ids(after_search(client.output(), searches + 1), 0)))
        check(wait_until(lambda: len(filtered()) >= 40, 120), "filtered thumbnails fetched within 120 s")
        # The shot once the fetched thumbnails are drawn (the list no longer changes).
        wait_still(Display.current, (0, 150, 1280, 874), 30, "the not-handled thumbnails")
        client.shot("records-not-handled")
        ids = filtered()
        statuses = db.sql("SELECT GROUP_CONCAT(DISTINCT status) FROM alarm WHERE id IN (%s)"
                          % ",".join(str(i) for i in ids), "wqk")
        check(statuses == "2", "only alarms not handled listed: %r" % statuses)
        check(len(ids) == 40, "all forty not handled: %d" % len(ids))
        client.quit()
    finally:
        if client:
            client.close()
        pictures.close()
        db.close()
    return 0


def wait_until(predicate, seconds):
    return wim.until(predicate, seconds)


def retry(step, times=6):
    return wim.retry(step, times)


ARGS = None


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--shots", required=True)
    p.add_argument("--positions", default=os.path.join(HERE, "alarm_record_positions.json"))
    p.add_argument("--explore", action="store_true")
    p.add_argument("cases", nargs="*")
    ARGS = p.parse_args()
    wim.ARGS = ARGS
    if missing_tool(["Xvfb", "xdotool", "import", "convert", "mariadb", "mariadb-install-db"]):
        return 1
    with open(os.path.join(HERE, "intelligent_monitoring_positions.json")) as f:
        POS.update({k: tuple(v) for k, v in json.load(f).items()})
    with open(ARGS.positions) as f:
        POS.update({k: tuple(v) for k, v in json.load(f).items()})
    with Display() as display:
        Display.current = display
        return run_cases({"records": case_records}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
