#!/usr/bin/env python3
"""The built client ends in time while its temperature log's MariaDB server has stopped
answering. Two demo cameras (scripts/demo) log to mariadbd on 127.0.0.1 (gui.json group
"TemperatureLog", Driver QMYSQL); once both camera tables hold rows the server is stopped
with SIGSTOP (its sockets take the statements, nothing comes back), the client's log says
samples wait for the database, and the client gets SIGTERM. It ends within the bound with exit
code 0, every settings file saved at this exit, and one log line counting the samples it did
not write."""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from moravel_testkit.xvfb_harness import SKIP, Display, check, missing_tool, print_stacks, run_cases, wait_for  # noqa: E402
from moravel_testkit.mariadb import MariaDb  # noqa: E402
from moravel_testkit.programs import program_processes  # noqa: E402

ARGS = None
DATABASE = "templog_exit"
USER, PASSWORD = "logger", "log-pw-2"
# From SIGTERM to the process's end: 5 s is the target; a loaded machine is allowed more, the
# old shutdown waited a minute for every statement queued behind the stopped server.
EXIT_BOUND_S = 25.0
SETTINGS_FILES = ["gui.json", "config", "debug.ini", "setup.json", "Xml/presetMarkers.xml"]


def client_program():
    return os.path.realpath(ARGS.client or os.path.join(ARGS.build, "client", "app", "client"))


def client_pid(app_dir):
    """The client process (not its crash supervisor) running with app_dir."""
    found = program_processes(app_dir, supervisor=False, program=client_program())
    return found[0] if found else None


def alive(pid):
    """True while pid runs (a zombie waiting for the demo script to reap it has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def log_text(app_dir):
    text = ""
    for name in sorted(os.listdir(app_dir)):
        if "_log_" in name and name.endswith(".csv"):
            with open(os.path.join(app_dir, name), encoding="utf-8", errors="replace") as f:
                text += f.read()
    return text


def case_stopped_server():
    db = MariaDb()
    paused = False
    app_dir = tempfile.mkdtemp(prefix="templog-exit-")
    demo = None
    try:
        db.sql("CREATE USER '%s'@'127.0.0.1' IDENTIFIED BY '%s'; GRANT ALL ON *.* TO '%s'@'127.0.0.1';"
               % (USER, PASSWORD, USER))
        with open(os.path.join(app_dir, "gui.json"), "w") as f:
            json.dump({"BodyTemper": {"HighTemp": 45.0}, "Storage": {"captureMode": 1, "recordingMode": 1},
                       "TemperatureLog": {"Driver": "QMYSQL", "Host": "127.0.0.1", "Port": db.port, "User": USER,
                                          "Password": PASSWORD, "Database": DATABASE}}, f)
        with Display() as display:
            first = 150 + os.getpid() % 50
            env = dict(os.environ, DISPLAY=display.name, MORAVEL_BUILD_DIR=ARGS.build)
            env.pop("QT_QPA_PLATFORM", None)
            if ARGS.client:
                env["MORAVEL_DEMO_CLIENT"] = ARGS.client
            out = open(os.path.join(app_dir, "demo.out"), "w")
            demo = subprocess.Popen([os.path.join(ARGS.source, "scripts", "demo"), "--cameras", "2",
                                     "--first-address", str(first), "--app-dir", app_dir, "--pages", "TemperatureLog"],
                                    env=env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
            try:
                def logged_rows():
                    tables = db.sql("SELECT table_name FROM information_schema.tables WHERE table_schema='%s' "
                                    "AND table_name LIKE 'mac%%'" % DATABASE, check_ok=False)
                    if not tables or len(tables.split()) < 2:
                        return False
                    counts = [db.sql("SELECT count(*) FROM %s" % t, DATABASE, check_ok=False) for t in tables.split()]
                    return all(c and int(c) >= 2 for c in counts)
                wait_for(logged_rows, 300, "two cameras' rows in the temperature log", step=0.5)
                pid = wait_for(lambda: client_pid(app_dir), 60, "the client process")

                os.kill(db.proc.pid, signal.SIGSTOP)
                paused = True
                # Samples queue behind the statement the server took and never answers.
                try:
                    wait_for(lambda: "samples wait for the database" in log_text(app_dir), 120,
                             "the log line of samples waiting for the stopped server", step=0.5)
                except TimeoutError as e:
                    check(False, str(e))

                before = {f: os.stat(os.path.join(app_dir, f)).st_mtime_ns
                          if os.path.exists(os.path.join(app_dir, f)) else 0 for f in SETTINGS_FILES}
                started = time.monotonic()
                os.kill(pid, signal.SIGTERM)
                try:
                    wait_for(lambda: not alive(pid), EXIT_BOUND_S, "the client's end", step=0.05)
                except TimeoutError:
                    print_stacks(pid)
                    raise
                took = time.monotonic() - started
                print("the client ended %.2f s after SIGTERM" % took, flush=True)
                rc = demo.wait(timeout=60)
                check(rc == 0, "the client's exit code (through the demo script): %s" % rc)

                text = log_text(app_dir)
                check("Reruvere-VID: Exe End!-----------------" in text, "no orderly end")
                counts = re.findall(r"TemperatureLog (\d+) samples not written, dropped at exit", text)
                check(len(counts) == 1 and int(counts[0]) >= 1,
                      "one line counting the samples not written: %s" % counts)
                for f in SETTINGS_FILES:
                    p = os.path.join(app_dir, f)
                    check(os.path.exists(p) and os.stat(p).st_mtime_ns > before[f], "%s not saved at exit" % f)
                with open(os.path.join(app_dir, "gui.json")) as f:
                    saved = json.load(f)
                check(saved.get("TemperatureLog", {}).get("Port") == db.port, "gui.json lost its TemperatureLog group")
            finally:
                if demo.poll() is None:
                    os.killpg(demo.pid, signal.SIGTERM)
                    try:
                        demo.wait(timeout=120)
                    except subprocess.TimeoutExpired:
                        os.killpg(demo.pid, signal.SIGKILL)
                        demo.wait(timeout=30)
                out.close()
    except Exception:
        print("demo output, last lines:\n" + "".join(open(os.path.join(app_dir, "demo.out"), errors="replace")
                                                      .readlines()[-30:]) if os.path.exists(
                                                          os.path.join(app_dir, "demo.out")) else "")
        print("client log, end:\n" + log_text(app_dir)[-3000:], flush=True)
        raise
    finally:
        if paused:
            os.kill(db.proc.pid, signal.SIGCONT)
        db.close()
        shutil.rmtree(app_dir, ignore_errors=True)


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--client", help="another client program to run (default: the build's)")
    p.add_argument("cases", nargs="*")
    ARGS = p.parse_args()
    if missing_tool(["Xvfb", "xdotool", "mariadb", "mariadb-install-db"]):
        return SKIP
    return run_cases({"stopped_server": case_stopped_server}, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
