"""scripts/demo on a display of the test's own, in a fresh application folder, as a context
manager: under a window manager (openbox) unless told otherwise, and by default in a process
group of its own, so that the cameras' peers and the client end with it."""
import argparse
import os
import shutil
import signal
import subprocess
import tempfile

from moravel_testkit.xvfb_harness import FAILURES, click, screenshot, wait_for, windows, xdo


def demo_parser():
    """The command line of a script that runs the demo: --source (the tree), --build, --shots
    (where screenshots go) and the names of the cases to run (every case when none)."""
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--shots", required=True)
    p.add_argument("cases", nargs="*")
    return p


class Demo:
    """SOURCE/scripts/demo ARGS --app-dir APP on `display`, the client built in `build`, the
    environment `env` (this one's by default). APP is a new folder (prefix) unless given; close
    removes it unless kept (keep_app True, or "failed": when a check failed). The demo's
    output goes to APP/OUTPUT when named, else nowhere. `record` is the first camera's record
    of what it received; `shot` saves the screen into `shots`.

    stop() sends SIGTERM to the demo's process group, or with group=False to the script alone
    (which then ends its peers itself), and waits stop_timeout seconds: a demo still running
    then fails the stop, or with `escalate` is killed and stop() returns False."""

    def __init__(self, display, source, build, args, app=None, prefix="demo-", window_manager=True,
                 output=None, keep_app=False, env=None, shots=None, escalate=False, group=True, stop_timeout=60):
        self.display = display
        self.shots = shots
        self.escalate = escalate
        self.group = group
        self.stop_timeout = stop_timeout
        self.dir = app or tempfile.mkdtemp(prefix=prefix)
        self.keep_app = keep_app
        self.stopped = None
        self.record = os.path.join(self.dir, "demo-peers", "camsim1.jsonl")
        env = dict(os.environ if env is None else env, DISPLAY=display.name, MORAVEL_BUILD_DIR=build)
        # The client shows on the display, never offscreen.
        env.pop("QT_QPA_PLATFORM", None)
        self.env = env
        self.wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL) if window_manager else None
        self.out_path = os.path.join(self.dir, output) if output else None
        self.out_file = open(self.out_path, "w") if output else None
        self.proc = subprocess.Popen([os.path.join(source, "scripts", "demo"), *args, "--app-dir", self.dir],
                                     env=env, stdout=self.out_file or subprocess.DEVNULL,
                                     stderr=subprocess.STDOUT if output else subprocess.DEVNULL,
                                     start_new_session=group)

    @property
    def app(self):
        return self.dir

    def client_window(self, timeout=120):
        """The client's window, once it shows."""
        return wait_for(lambda: (windows(self.display, "--class", "client") or [None])[0], timeout,
                        "the client window")

    def client_pid(self, window):
        return int(xdo(self.display, "getwindowpid", window).strip())

    def quit_client(self, pid):
        """Quits the client as a logout does (it saves its settings on its way out)."""
        os.kill(pid, signal.SIGTERM)
        wait_for(lambda: not os.path.exists("/proc/%d" % pid)
                 or open("/proc/%d/stat" % pid).read().split()[2] == "Z", 60, "the client to quit")

    def click(self, x, y, settle=0.2):
        click(self.display, x, y, settle)

    def x(self, *args):
        """xdotool on the display; a call that fails raises."""
        xdo(self.display, *args, check=True, timeout=60)

    def press(self, at):
        """Moves to (x, y) and clicks, in one xdotool call."""
        self.x("mousemove", str(at[0]), str(at[1]), "click", "1")

    def shot(self, name):
        return screenshot(self.display, self.shots, name)

    def client_log(self):
        """What the client wrote to its log files so far."""
        text = ""
        for name in sorted(os.listdir(self.dir)):
            if name.startswith("client_log_") and name.endswith(".csv"):
                with open(os.path.join(self.dir, name), encoding="utf-8", errors="replace") as f:
                    text += f.read()
        return text

    def stop(self):
        """Ends the demo, once; False when the call had to kill it."""
        if self.stopped is not None:
            return True
        self.stopped = True
        if self.proc.poll() is None or (self.group and not self.escalate):
            if self.group:
                os.killpg(self.proc.pid, signal.SIGTERM)
            else:
                self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=self.stop_timeout)
            except subprocess.TimeoutExpired:
                if not self.escalate:
                    raise
                self.stopped = False
                if self.group:
                    os.killpg(self.proc.pid, signal.SIGKILL)
                else:
                    self.proc.kill()
                self.proc.wait(timeout=30)
        if self.out_file:
            self.out_file.close()
        return self.stopped

    def close(self):
        """Stops the demo and the window manager; removes the folder unless it is kept."""
        try:
            self.stop()
            if self.wm:
                self.wm.terminate()
                self.wm.wait(timeout=30)
                self.wm = None
        finally:
            if not (self.keep_app is True or (self.keep_app == "failed" and FAILURES)):
                shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
