#!/usr/bin/env python3
"""The measurement logs and the log-search page of the built client on an X server of our
own (Xvfb, 1280 x 1024), with the demo cameras on loopback.

on: `scripts/demo --pages LogSearch`: each playing camera gets "[ip][yyyyMMdd].mtg" with the
  table and its time index; every row holds the image information the camera simulator sent
  in one packet, field for field; the log threads run; a camera that stops adds no rows while
  the other goes on; the "Log Search" tile opens the "DB" tab, Search shows a page of 50 rows,
  Next the second, and Export writes a CSV that Python's csv reads equal, row for row, to the
  sqlite3 shell's selection. Screenshots go to --shots.
off: without the page: no tile, no log folder, no log threads.
"""
import csv
import glob
import io
import os
import signal
import subprocess
import sys

from moravel_testkit import demo  # noqa: E402
from moravel_testkit.xvfb_harness import Display, check, run_cases_with, wait_for, xdo  # noqa: E402
from moravel_testkit.demo import demo_parser  # noqa: E402
from camsim import config_store, image_series  # noqa: E402

ARGS = None
# Where the parts sit on a 1280 x 1024 screen: the control panel's tab, its "Log Search"
# tile, and the page's Search, Export and Next buttons.
CONTROL_PANEL_TAB = (110, 51)
LOG_SEARCH_TILE = (815, 658)
SEARCH_BUTTON = (889, 139)
EXPORT_BUTTON = (970, 139)
NEXT_BUTTON = (740, 987)
FIELDS = ["MaxTemper", "MinTemper", "AvgTemper", "MaxGray", "MinGray", "AvgGray", "MaxX", "MaxY", "MinX", "MinY"]


def sqlite(path, sql, *options):
    return subprocess.run(["sqlite3", *options, path, sql], capture_output=True, text=True, check=True,
                          timeout=60).stdout


class Demo(demo.Demo):
    """scripts/demo with two cameras on addresses of this run, on DISPLAY, in a fresh folder."""

    def __init__(self, display, pages):
        first = 150 + os.getpid() % 50
        self.ips = ["127.0.0.%d" % first, "127.0.0.%d" % (first + 1)]
        args = ["--cameras", "2", "--first-address", str(first)]
        if pages:
            args += ["--pages", "LogSearch"]
        super().__init__(display, ARGS.source, ARGS.build, args, prefix="log-search-run-", window_manager=False,
                         output="demo.out", shots=ARGS.shots, escalate=True)

    def log_file(self, ip):
        files = glob.glob(os.path.join(self.dir, "Log", "[[]%s[]]*.mtg" % ip))
        return files[0] if files else None

    def rows(self, ip):
        path = self.log_file(ip)
        if not path:
            return 0
        try:
            return int(sqlite(path, 'SELECT COUNT(*) FROM "mtInfo";').strip() or 0)
        except subprocess.CalledProcessError:
            return 0  # still being made

    def client_pid(self):
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                exe = os.readlink("/proc/%s/exe" % pid)
                env = open("/proc/%s/environ" % pid, "rb").read().split(b"\0")
                args = open("/proc/%s/cmdline" % pid, "rb").read().split(b"\0")
            except OSError:
                continue
            # The client's crash supervisor is the same program; once process numbers wrap
            # it can come first in /proc.
            if b"--crash-supervisor" in args:
                continue
            if exe.endswith("/client") and ("MORAVEL_APP_DIR=" + self.dir).encode() in env:
                return int(pid)
        return None

    def threads(self):
        pid = self.client_pid()
        names = []
        for task in glob.glob("/proc/%d/task/*/comm" % pid) if pid else []:
            try:
                names.append(open(task).read().strip())
            except OSError:
                pass
        return names


def case_on():
    with Display() as display:
        demo = Demo(display, pages=True)
        try:
            for ip in demo.ips:
                wait_for(lambda: demo.rows(ip) >= 5, 240, "five log rows of " + ip, step=0.5)
            names = demo.threads()
            check("LogThread" in names and "MtLogWriter" in names, "log threads run: %s" % sorted(set(names)))
            for ip in demo.ips:
                path = demo.log_file(ip)
                check(os.path.basename(path).startswith("[%s][" % ip) and path.endswith("].mtg"), path)
                schema = sqlite(path, ".schema")
                check('CREATE INDEX "mtInfo_dateTime" ON "mtInfo" ("dateTime");' in schema, "index in " + schema)
                check('"stMaxPt.x" INTEGER' in schema and '"u32ObjDistX10" INTEGER' in schema, schema)
                text = sqlite(path, 'SELECT * FROM "mtInfo" ORDER BY "index";', "-header", "-csv")
                rows = list(csv.DictReader(io.StringIO(text)))
                params = config_store.DEFAULT_IMAGE
                for row in rows:
                    values = dict(MaxTemper=float(row["ftMaxTemper"]), MinTemper=float(row["ftMinTemper"]),
                                  AvgTemper=float(row["ftAvgTemper"]), MaxGray=int(row["s16MaxGray"]),
                                  MinGray=int(row["s16MinGray"]), AvgGray=int(row["s16AvgGray"]),
                                  MaxX=int(row["stMaxPt.x"]), MaxY=int(row["stMaxPt.y"]),
                                  MinX=int(row["stMinPt.x"]), MinY=int(row["stMinPt.y"]))
                    check(image_series.match(values), "row %s of %s is a packet's image information: %s"
                          % (row["index"], ip, values))
                    check(row["ip"] == ip, "row's camera %s" % row["ip"])
                    check(int(row["u8Hum"]) == params["Hum"] and int(row["u32ObjDistX10"]) == params["ObjDistX10"]
                          and abs(float(row["ftEmissivity"]) - params["Emissivity"]) < 1e-6
                          and abs(float(row["ftBKTemper"]) - params["BKTemper"]) < 1e-6
                          and abs(float(row["ftTransCoff"]) - params["ftTransCoff"]) < 1e-6
                          and abs(float(row["ftReviseTemper"]) - params["ReviseTemper"]) < 1e-6,
                          "parameters of row %s of %s: %s" % (row["index"], ip, row))
                # Rows come in time order, one per hand-over.
                times = [r["dateTime"] for r in rows]
                check(times == sorted(times), "rows of %s in time order" % ip)

            # The second camera stops: its log stops while the first goes on.
            with open(os.path.join(demo.dir, "demo-peers", "camsim2.pid")) as f:
                os.kill(int(f.read().split()[0]), signal.SIGTERM)
            first = demo.rows(demo.ips[0])
            wait_for(lambda: demo.rows(demo.ips[0]) >= first + 5, 120, "rows after the stop", step=0.5)
            stopped = demo.rows(demo.ips[1])
            first = demo.rows(demo.ips[0])
            wait_for(lambda: demo.rows(demo.ips[0]) >= first + 5, 120, "more rows of the first camera", step=0.5)
            check(demo.rows(demo.ips[1]) == stopped, "the stopped camera added rows: %d -> %d"
                  % (stopped, demo.rows(demo.ips[1])))

            # The page: tile, DB tab, Search, Next, Export; more than a page of rows first.
            wait_for(lambda: demo.rows(demo.ips[0]) >= 60, 240, "60 rows of the first camera", step=0.5)
            demo.press(CONTROL_PANEL_TAB)
            demo.press(LOG_SEARCH_TILE)
            wait_for(lambda: "Reruvere-VID: LogsSearching Page" in demo.client_log(), 60, "the log-search tab")
            demo.shot("log-search-page")
            demo.press(SEARCH_BUTTON)
            wait_for(lambda: demo.client_log().count("Reruvere-VID: Size: 50") >= 1, 60, "a page of 50 rows")
            demo.shot("log-search-results")
            demo.press(NEXT_BUTTON)
            wait_for(lambda: demo.client_log().count("Reruvere-VID: Size: ") >= 2, 60, "the next page")
            demo.shot("log-search-next")
            target = os.path.join(demo.dir, "export.csv")
            demo.press(EXPORT_BUTTON)
            wait_for(lambda: xdo(display, "search", "--name", "Export to CSV file").split(), 60, "the save dialog")
            demo.x("type", "--delay", "20", target)
            demo.x("key", "Return")
            wait_for(lambda: "rows to " + target in demo.client_log(), 60, "the export")
            with open(target, newline="") as f:
                exported = list(csv.reader(f))
            last = exported[-1][1]
            path = demo.log_file(demo.ips[0])
            shell = sqlite(path, "SELECT * FROM \"mtInfo\" WHERE \"dateTime\" <= '%s' AND \"ip\" = '%s' "
                                 "ORDER BY \"dateTime\", \"index\";" % (last, demo.ips[0]), "-header", "-csv")
            reference = list(csv.reader(io.StringIO(shell)))
            check(len(exported) > 51, "export rows %d" % len(exported))
            check(exported == reference, "the export equals the shell's selection (%d and %d rows)"
                  % (len(exported), len(reference)))
        finally:
            demo.close()


def case_off():
    with Display() as display:
        demo = Demo(display, pages=False)
        try:
            # Both sessions have measured for a while.
            wait_for(lambda: demo.client_log().count("Construct Signal UpdateTempObj2View") >= 2, 240,
                     "both cameras measuring", step=0.5)
            names = demo.threads()
            check("PyranoThread" in names, "sessions run: %s" % sorted(set(names)))
            check("LogThread" not in names and "MtLogWriter" not in names, "no log threads: %s" % sorted(set(names)))
            check(not os.path.exists(os.path.join(demo.dir, "Log")), "no log folder")
            demo.press(CONTROL_PANEL_TAB)
            demo.shot("log-search-off-panel")
        finally:
            demo.close()


def main():
    global ARGS
    ARGS = demo_parser().parse_args()
    return run_cases_with(["Xvfb", "xdotool", "import", "sqlite3"], {"on": case_on, "off": case_off}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
