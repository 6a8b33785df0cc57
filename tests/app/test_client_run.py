#!/usr/bin/env python3
"""The built client on its own X server (Xvfb): start-up lines in order, shut-down by SIGTERM
and SIGINT with the saves in order, single instance, crash restart by the supervisor, and
the screen lock driven by xdotool. Each case uses a fresh application folder
(MORAVEL_APP_DIR). Screenshots go to --shots for review."""
import argparse
import configparser
import json
import os
import re
import struct
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The shared harness lies next to this script (also when run with python3 -P).
from moravel_testkit.programs import program_processes  # noqa: E402
from moravel_testkit.xvfb_harness import (SKIP, Display, check, geometry, missing_tool,  # noqa: E402
                                          print_stacks, run_cases, screenshot, wait_for, windows,
                                          xdo)

ARGS = None
DISPLAY = None
STARTED = []  # every client process a case started, for the stacks when a wait times out


def find_window(name, timeout=60.0):
    def look():
        ids = windows(DISPLAY, "--name", name)
        return ids[-1] if ids else None
    try:
        return wait_for(look, timeout, "window " + name)
    except TimeoutError:
        # What the clients still running were doing instead.
        for client in STARTED:
            if client.poll() is None:
                print_stacks(client.pid)
        raise


def window_gone(window):
    try:
        xdo(DISPLAY, "getwindowname", window, check=True)
    except subprocess.CalledProcessError:
        return True
    return window not in windows(DISPLAY, "--name", ".")


def press(window, *keys):
    xdo(DISPLAY, "windowfocus", "--sync", window, check=True, timeout=60)
    xdo(DISPLAY, "key", "--clearmodifiers", *keys, check=True, timeout=60)


class AppDir:
    def __init__(self, name):
        self.path = tempfile.mkdtemp(prefix="moravel-%s-" % name)

    def file(self, relative):
        return os.path.join(self.path, relative)

    def log_entries(self):
        """Messages of the program log, in order (a message may span lines)."""
        entries = []
        for name in sorted(os.listdir(self.path)):
            if not name.endswith(".csv") or "_log_" not in name:
                continue
            with open(os.path.join(self.path, name), encoding="utf-8", errors="replace", newline="") as f:
                text = f.read().replace("\r\n", "\n")
            for part in re.split(r"^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\],", text, flags=re.M):
                if part:
                    entries.append(part[:-1] if part.endswith("\n") else part)
        return entries

    def index(self, fragment, start=0):
        for i, e in enumerate(self.log_entries()[start:], start):
            if fragment in e:
                return i
        return -1

    def count(self, fragment):
        return sum(1 for e in self.log_entries() if fragment in e)

    def wait_log(self, fragment, count=1, timeout=60.0):
        try:
            wait_for(lambda: self.count(fragment) >= count, timeout, "log line %r x%d" % (fragment, count))
        except TimeoutError:
            # What the program was doing: the end of its log and its threads.
            print("-- last log entries:\n" + "\n".join(self.log_entries()[-12:]), flush=True)
            for pid in self.processes():
                print_stacks(pid)
            raise

    def processes(self):
        """Processes of the program (client or supervisor) that run with this folder."""
        return program_processes(self.path)

    def cleanup(self):
        for pid in self.processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        shutil.rmtree(self.path, ignore_errors=True)


def start(app, args=(), env=None, stderr=None):
    e = dict(os.environ, DISPLAY=DISPLAY.name, MORAVEL_APP_DIR=app.path)
    e.pop("QT_QPA_PLATFORM", None)
    e.update(env or {})
    client = subprocess.Popen([ARGS.client] + list(args), env=e, stdout=subprocess.DEVNULL,
                              stderr=stderr if stderr is not None else subprocess.DEVNULL)
    STARTED.append(client)
    return client


def lock_owner(app):
    try:
        with open(app.file("client.lock")) as f:
            return int(f.readline())
    except (OSError, ValueError):
        return None


STARTUP_ORDER = [
    "Reruvere-VID: Start Run: ",
    "Reruvere-VID: Enable High Dpi Scaling",
    "Reruvere-VID: devicePixelRatio: ",
    "Reruvere-VID: LogDpiX: ",
    "Reruvere-VID: GetDeviceCaps LogDpiX: ",
    "Reruvere-VID: FFmpeg Versioin:",
    "Reruvere-VID: readAlarmOutParams",
    "Reruvere-VID: readAlarmData",
    "Reruvere-VID: main id: ",
    "Reruvere-VID: logPort 9526",
    "Reruvere-VID: Virtual memory limit 1.25 G",
    "Reruvere-VID: Renderer 0:D3D, 1:GDI: 2:OpenGL Value=",
    "Reruvere-VID: SDL2 Version: ",
    "HalvoCamera: Client_Setup ",
    "Reruvere-VID: Main GUI Ready Construct!-----------------",
    "Reruvere-VID: Main GUI Success Construct!-----------------",
    "Reruvere-VID: Get Message: ",
    "Reruvere-VID: slot_playHistoryDevice",
]


def case_startup_and_shutdown(sig, name):
    app = AppDir(name)
    try:
        with open(app.file("debug.ini"), "w") as f:
            f.write("[Debug]\nLogPort=9526\n")
        client = start(app)
        app.wait_log("Reruvere-VID: slot_playHistoryDevice")
        entries = app.log_entries()
        positions = []
        for fragment in STARTUP_ORDER:
            found = [i for i, e in enumerate(entries) if e.startswith(fragment)]
            check(found, "%s: start-up line %r missing" % (name, fragment))
            positions.append(found[0] if found else -1)
        check(positions == sorted(positions), "%s: start-up lines out of order: %s" % (name, positions))
        check(entries[0].startswith("Reruvere-VID: Start Run: "), "%s: first line %r" % (name, entries[0]))
        check(re.match(r"Reruvere-VID: Start Run: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$", entries[0]) is not None,
              "%s: start time format %r" % (name, entries[0]))
        check(os.path.isdir(app.file("LibDir")), name + ": storage folder not made")

        window = find_window("^Moravel$")
        x, y, w, h = geometry(DISPLAY, window)
        check((w, h) == (1280, 1024), "%s: main window not maximised: %dx%d" % (name, w, h))
        if sig == signal.SIGTERM:
            screenshot(DISPLAY, ARGS.shots, "client-main-window")

        client.send_signal(sig)
        rc = client.wait(timeout=60)
        check(rc == 0, "%s: exit code %s" % (name, rc))
        wait_for(lambda: not app.processes(), 30, "no process left")
        entries = app.log_entries()
        end = app.index("Reruvere-VID: Exe End!-----------------")
        check(app.index("Reruvere-VID: Signal %d: closing" % sig) >= 0, name + ": signal not logged")
        stop = app.index("Reruvere-VID: CloseAlllVideo_AndRememberHistory false")
        check(0 <= stop < end, name + ": video windows not stopped before Exe End")
        alarm_out = app.index("Reruvere-VID: writeAlarmOutParams", max(end, 0))
        alarm_data = app.index("Reruvere-VID: writeAlarmData", max(end, 0))
        check(end >= 0 and end < alarm_out < alarm_data, name + ": alarm files not saved after Exe End in order")
        cleanup = app.index("HalvoCamera: Client_Cleanup ", max(end, 0))
        check(end < cleanup < alarm_out, name + ": face-camera SDK not cleaned up between Exe End and the saves")
        # "AlarmData.bin" as QDataStream writes it: marker "alarm", then no cameras.
        with open(app.file("AlarmData.bin"), "rb") as f:
            data = f.read()
        marker = "alarm".encode("utf-16-be")
        check(data == struct.pack(">I", len(marker)) + marker + struct.pack(">i", 0),
              "%s: AlarmData.bin %r" % (name, data))

        files = ["Xml/presetMarkers.xml", "config", "gui.json", "debug.ini", "setup.json"]
        times = []
        for f in files:
            p = app.file(f)
            check(os.path.isfile(p), "%s: %s not saved" % (name, f))
            times.append(os.stat(p).st_mtime_ns if os.path.isfile(p) else 0)
        check(times == sorted(times), "%s: save order by time %s" % (name, times))

        jq = subprocess.run(["jq", "-e", "-r", ".Lock.Username", app.file("gui.json")], capture_output=True, text=True)
        check(jq.returncode == 0 and jq.stdout.strip() == "admin", name + ": jq cannot read gui.json")
        ini = configparser.ConfigParser()
        ini.read(app.file("debug.ini"))
        check(ini.get("Debug", "LogPort", fallback=None) == "9526", name + ": configparser cannot read debug.ini")
        with open(app.file("setup.json")) as f:
            json.load(f)
        check(os.stat(app.file("gui.json")).st_mode & 0o077 == 0, name + ": gui.json not owner-only")
    finally:
        app.cleanup()


def case_single_instance():
    app = AppDir("single")
    try:
        first = start(app)
        app.wait_log("Reruvere-VID: Get Message: ")
        second_err = tempfile.TemporaryFile()
        second = start(app, stderr=second_err)
        tip = find_window("^Tip$")
        screenshot(DISPLAY, ARGS.shots, "client-second-instance")
        press(tip, "Return")
        rc = second.wait(timeout=60)
        check(rc == 0, "second instance exit code %s" % rc)
        check(app.count("Reruvere-VID: Start Run: ") == 2, "second instance did not start")
        check(app.count("Reruvere-VID: readAlarmOutParams") == 1, "second instance read files")
        second_err.seek(0)
        err = second_err.read().decode(errors="replace")
        check("delete rule" not in err, "second instance deleted the firewall rule")
        check(first.poll() is None, "first instance ended")

        # A killed instance leaves a stale lock: the next start is not locked out.
        first.kill()
        first.wait(timeout=30)
        wait_for(lambda: not app.processes(), 30, "supervisor of the killed client gone")
        third = start(app)
        app.wait_log("Reruvere-VID: Get Message: ", count=2)

        # A restarted instance (own path as the only argument) waits for the lock.
        restarted = start(app, args=[ARGS.client], env={"MORAVEL_INSTANCE_WAIT_MS": "120000"})
        wait_for(lambda: app.count("Reruvere-VID: Start Run: ") == 4, 60, "restarted instance start")
        time.sleep(1.0)  # it must not pass the guard while the third runs
        check(app.count("Reruvere-VID: readAlarmOutParams") == 2, "restarted instance passed the guard early")
        check(restarted.poll() is None, "restarted instance stopped at the guard")
        third.send_signal(signal.SIGTERM)
        check(third.wait(timeout=60) == 0, "third instance exit code")
        app.wait_log("Reruvere-VID: Get Message: ", count=3)
        check(lock_owner(app) == restarted.pid, "restarted instance does not hold the lock")
        restarted.send_signal(signal.SIGTERM)
        check(restarted.wait(timeout=60) == 0, "restarted instance exit code")
    finally:
        app.cleanup()


def case_sigterm_while_locked():
    """SIGTERM ends the client and saves its files also while the screen lock, a modal dialog
    that refuses to close, is open."""
    app = AppDir("locked-term")
    try:
        client = start(app)
        app.wait_log("Reruvere-VID: Get Message: ")
        window = find_window("^Moravel$")
        _, _, w, _ = geometry(DISPLAY, window)
        # The title bar's lock button, left of the three window buttons.
        xdo(DISPLAY, "mousemove", str(w - 121), "14", "click", "1", check=True, timeout=60)
        lock = find_window("^Form$")
        check(not window_gone(lock), "lock not shown")
        client.send_signal(signal.SIGTERM)
        rc = client.wait(timeout=60)
        check(rc == 0, "exit code %s" % rc)
        check(app.index("Reruvere-VID: Exe End!-----------------") >= 0, "no orderly end")
        check(os.path.isfile(app.file("gui.json")), "gui.json not saved")
    finally:
        app.cleanup()


def case_app_dir():
    """A folder that can be made is made; one that cannot be made or written is named in a
    message and the client ends with status 3, never read as another instance."""
    base = tempfile.mkdtemp(prefix="moravel-appdir-")
    try:
        fresh = AppDir("appdir")
        shutil.rmtree(fresh.path)
        fresh.path = os.path.join(base, "new", "folder")
        client = start(fresh)
        wait_for(lambda: os.path.isdir(fresh.path), 60, "new application folder")
        fresh.wait_log("Reruvere-VID: Get Message: ")
        check(os.path.isfile(fresh.file("client.lock")), "new folder holds no lock")
        client.send_signal(signal.SIGTERM)
        check(client.wait(timeout=60) == 0, "client in a new folder: exit code")

        blocker = os.path.join(base, "plain-file")
        with open(blocker, "w") as f:
            f.write("not a folder\n")
        # Root writes into read-only folders, so the unwritable ones are ones nobody can use.
        cases = [(os.path.join(blocker, "app"), "cannot be created"),
                 ("/proc/moravel-no-such-folder", "cannot be created"),
                 ("/proc", "cannot be written")]
        for index, (path, reason) in enumerate(cases):
            app = AppDir("appdir-bad")
            shutil.rmtree(app.path)
            app.path = path
            err = tempfile.TemporaryFile()
            client = start(app, stderr=err)
            box = find_window("^Application folder$")
            if index == 0:
                screenshot(DISPLAY, ARGS.shots, "client-app-dir-unusable")
            check(not windows(DISPLAY, "--name", "^Tip$"), path + ": read as another instance")
            press(box, "Return")
            rc = client.wait(timeout=60)
            check(rc == 3, "%s: exit code %s" % (path, rc))
            err.seek(0)
            text = err.read().decode(errors="replace")
            expected = 'The application folder "%s" %s.' % (path, reason)
            check(expected in text, "%s: no message %r in %r" % (path, expected, text[-2000:]))
    finally:
        shutil.rmtree(base, ignore_errors=True)


NOTICE = ("I'm sorry For that Exe is Crashed!\nError Code\uff1ac0000005\nError Addr\uff1a")


def crash_env(app, confirm_ms):
    trigger = app.file("crash-now")
    open(trigger, "w").close()
    return trigger, {"MORAVEL_TEST_CRASH_FILE": trigger, "MORAVEL_TEST_CRASH_MS": "1500",
                     "MORAVEL_AUTOSAVE_MS": "200", "MORAVEL_CRASH_CONFIRM_MS": str(confirm_ms)}


def case_crash_restart():
    app = AppDir("crash")
    try:
        with open(app.file("debug.ini"), "w") as f:
            f.write("[Debug]\nLogPort=9526\n")
        trigger, env = crash_env(app, 3000)
        client = start(app, env=env)
        app.wait_log("Reruvere-VID: Crash signal 11: ")
        os.remove(trigger)
        rc = client.wait(timeout=60)
        check(rc == -signal.SIGSEGV, "crashed client ended with %s" % rc)
        notice = [e for e in app.log_entries() if e.startswith("Reruvere-VID: Crash signal 11: ")][0]
        text = notice[len("Reruvere-VID: Crash signal 11: "):]
        check(text.startswith(NOTICE), "notice text %r" % text)
        check(re.fullmatch(re.escape(NOTICE) + r"[0-9a-f]+\nThe Exe will automatically restart after 5 seconds",
                           text) is not None, "notice layout %r" % text)
        find_window("^Crash$")
        screenshot(DISPLAY, ARGS.shots, "client-crash-notice")
        # The four files of the handler hold the last periodic save.
        check(app.index("Reruvere-VID: writeAlarmOutParams") >= 0, "no periodic save before the crash")
        for f in ["gui.json", "debug.ini"]:
            check(os.path.isfile(app.file(f)), "periodic save left no " + f)
        app.wait_log("Reruvere-VID: Exe exit code 888")
        app.wait_log("Reruvere-VID: Restart %s true" % ARGS.client)
        app.wait_log("Reruvere-VID: Get Message: ", count=2)
        pid = wait_for(lambda: lock_owner(app), 30, "restarted client lock")
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv = f.read().split(b"\0")[:-1]
        check(argv == [ARGS.client.encode(), ARGS.client.encode()], "restart arguments %r" % argv)
        os.kill(pid, signal.SIGTERM)
        wait_for(lambda: not app.processes(), 60, "restarted client ended")
    finally:
        app.cleanup()


def case_crash_answered_no():
    app = AppDir("crashno")
    try:
        trigger, env = crash_env(app, 120000)
        client = start(app, env=env)
        app.wait_log("Reruvere-VID: Crash signal 11: ")
        os.remove(trigger)
        client.wait(timeout=60)
        notice = find_window("^Crash$")
        press(notice, "Escape")
        app.wait_log("Reruvere-VID: Crash notice answered No: no restart")
        wait_for(lambda: not app.processes(), 60, "supervisor ended")
        check(app.count("Reruvere-VID: Start Run: ") == 1, "a client was restarted after No")
    finally:
        app.cleanup()


def case_crash_loop_backs_off():
    app = AppDir("crashloop")
    try:
        trigger, env = crash_env(app, 200)
        env["MORAVEL_TEST_CRASH_MS"] = "300"
        start(app, env=env)
        app.wait_log("Reruvere-VID: Crash loop: restart delayed 400 ms", timeout=120)
        app.wait_log("Reruvere-VID: Crash loop: restart delayed 800 ms", timeout=120)
        os.remove(trigger)
        crashes = app.count("Reruvere-VID: Crash signal 11: ")
        crash_ms = int(env["MORAVEL_TEST_CRASH_MS"])

        def survivor():
            # A client that armed its crash before the trigger went crashes CRASH_MS after its
            # start. Past that time without a new crash, the lock's owner is the one that runs
            # after the loop (a negative check: the fixed time is the armed crash's delay).
            seen = app.count("Reruvere-VID: Crash signal 11: ")
            owner = lock_owner(app)
            if not (app.count("Reruvere-VID: Get Message: ") > crashes and owner and owner in app.processes()):
                return None
            time.sleep(crash_ms / 1000.0 + 0.2)
            return owner if app.count("Reruvere-VID: Crash signal 11: ") == seen and lock_owner(app) == owner else None
        pid = wait_for(survivor, 120, "a client that runs after the loop")
        entries = app.log_entries()
        delays = [int(m.group(1)) for e in entries
                  for m in [re.match(r"Reruvere-VID: Crash loop: restart delayed (\d+) ms", e)] if m]
        check(delays[:2] == [400, 800], "back-off delays %s" % delays)
        os.kill(pid, signal.SIGTERM)
        wait_for(lambda: not app.processes(), 60, "client ended")
    finally:
        app.cleanup()


def case_lock():
    app = AppDir("lock")
    env = dict(os.environ, DISPLAY=DISPLAY.name, MORAVEL_APP_DIR=app.path)
    env.pop("QT_QPA_PLATFORM", None)
    out = tempfile.TemporaryFile()
    proc = subprocess.Popen([ARGS.lock_window], env=env, stdout=out, stderr=subprocess.DEVNULL)

    def output():
        out.seek(0)
        return out.read().decode()
    try:
        main = find_window("^Moravel$")
        wait_for(lambda: "locked" in output(), 60, "lock shown")
        lock = find_window("^Moravel lock$")
        x, y, w, h = geometry(DISPLAY, lock)
        screen_w, screen_h = (int(v) for v in xdo(DISPLAY, "getdisplaygeometry", check=True, timeout=60).split())
        # Bottom-left: the title bar and the page tabs stay readable while locked.
        check((x, y) == (0, screen_h - 56), "lock bar at %d,%d on %dx%d" % (x, y, screen_w, screen_h))
        check((w, h) == (427, 56), "lock bar size %dx%d" % (w, h))
        screenshot(DISPLAY, ARGS.shots, "lock-bar")

        # Clicks on the main window do nothing while locked.
        xdo(DISPLAY, "mousemove", "640", "600", "click", "1", check=True, timeout=60)
        time.sleep(0.5)
        check("main clicked" not in output(), "main window took a click while locked")
        press(lock, "Escape")
        time.sleep(0.3)
        check(not window_gone(lock), "Escape closed the lock")

        def open_unlock():
            xdo(DISPLAY, "mousemove", str(x + 427 - 29), str(y + 28), "click", "1", check=True, timeout=60)
            return find_window("^Form$")

        def enter(dialog, user, password):
            # The password field has the focus; the user name is filled in.
            press(dialog, "shift+Tab")
            press(dialog, "ctrl+a", "BackSpace")
            xdo(DISPLAY, "type", "--delay", "20", user, check=True, timeout=60)
            press(dialog, "Tab")
            xdo(DISPLAY, "type", "--delay", "20", password, check=True, timeout=60)
            press(dialog, "Return")
            wait_for(lambda: window_gone(dialog), 30, "unlock dialog closed")

        # Wrong entries: the unlock dialog closes silently and the lock stays.
        for user, password in [("admin", "wrong"), ("Admin", "90716"), ("admin", "")]:
            dialog = open_unlock()
            if user == "admin" and password == "wrong":
                screenshot(DISPLAY, ARGS.shots, "unlock-dialog")
            enter(dialog, user, password)
            time.sleep(0.3)
            check(not window_gone(lock), "lock opened for %r/%r" % (user, password))
            check("unlocked" not in output(), "unlocked for %r/%r" % (user, password))

        # The right account and Return, entered the same way as the wrong ones.
        dialog = open_unlock()
        enter(dialog, "admin", "90716")
        wait_for(lambda: "unlocked" in output(), 30, "unlocked by the right password")
        check(window_gone(lock), "lock still shown after unlocking")
        # Unlocked, the same click reaches the main window.
        xdo(DISPLAY, "mousemove", "640", "600", "click", "1", check=True, timeout=60)
        wait_for(lambda: "main clicked" in output(), 30, "click on the unlocked main window")
        proc.terminate()
        proc.wait(timeout=30)
        # The password never reaches the log.
        for e in app.log_entries():
            check("90716" not in e, "password in the log: %r" % e)
        check(main is not None, "main window")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        app.cleanup()


PYQT_ALARM_OUT = r"""
import sys
from PyQt5.QtCore import QFile, QIODevice, QDataStream
f = QFile(sys.argv[1])
f.open(QIODevice.WriteOnly)
s = QDataStream(f)
s.writeQString("AlarmOutFlag")
s.writeInt32(2)
for e in (("192.168.1.100", 1, "198.51.100.7", "admin", "pw"), ("192.168.1.20", 0, "", "", "")):
    s.writeQString(e[0]); s.writeInt32(e[1]); s.writeQString(e[2]); s.writeQString(e[3]); s.writeQString(e[4])
"""


def case_alarm_out_file():
    """An "AlarmOut.bin" that PyQt5 wrote is read at start and written back unchanged at exit."""
    app = AppDir("alarmout")
    try:
        path = app.file("AlarmOut.bin")
        subprocess.run([sys.executable, "-c", PYQT_ALARM_OUT, path], check=True, timeout=60)
        with open(path, "rb") as f:
            before = f.read()
        client = start(app)
        app.wait_log("Reruvere-VID: slot_playHistoryDevice")
        check(app.count("Reruvere-VID: readAlarmOutParams 2") == 1, "alarmout: two entries not read")
        client.send_signal(signal.SIGTERM)
        check(client.wait(timeout=60) == 0, "alarmout: exit code")
        check(app.index("Reruvere-VID: writeAlarmOutParams 2") >= 0, "alarmout: not written at exit")
        with open(path, "rb") as f:
            after = f.read()
        check(after == before, "alarmout: AlarmOut.bin changed: %r" % after)
        check(os.stat(path).st_mode & 0o077 == 0, "alarmout: AlarmOut.bin not owner-only")
        check(not os.path.exists(path + ".bad"), "alarmout: a whole file was kept as damaged")
    finally:
        app.cleanup()


def main():
    global ARGS, DISPLAY
    parser = argparse.ArgumentParser()
    parser.add_argument("--client", required=True)
    parser.add_argument("--lock-window", required=True)
    parser.add_argument("--shots", default=os.path.join(tempfile.gettempdir(), "moravel-client-shots"))
    parser.add_argument("cases", nargs="*")
    ARGS = parser.parse_args()
    ARGS.client = os.path.realpath(ARGS.client)
    if missing_tool(["Xvfb", "xdotool", "import", "jq"]):
        return SKIP
    cases = {
        "startup": lambda: case_startup_and_shutdown(signal.SIGTERM, "sigterm"),
        "sigint": lambda: case_startup_and_shutdown(signal.SIGINT, "sigint"),
        "single": case_single_instance,
        "appdir": case_app_dir,
        "lockedterm": case_sigterm_while_locked,
        "crash": case_crash_restart,
        "crashno": case_crash_answered_no,
        "crashloop": case_crash_loop_backs_off,
        "lock": case_lock,
        "alarmout": case_alarm_out_file,
    }
    with Display() as DISPLAY:
        return run_cases(cases, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
