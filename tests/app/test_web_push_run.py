#!/usr/bin/env python3
"""The alarm web push of the built client, end to end: the demo's camera (scripts/demo
--no-client --image-alarm 0,30, one camera, alarming while its hottest point is above 30 C)
played by the client on its own X server, the web push in "gui.json" pointed at the mock
HTTPS notification service (tests/support/http/mock_push_service.py, its CA and certificate made
with openssl here).

on: notifications arrive with the camera's address and the token, at most one per pause
  (1 s after each reply); neither the client secret nor the token is in the client's log; the
  secret is kept protected in "gui.json" after the client's save.
off: the same with "Enabled" false: the camera alarms and the service
  sees nothing, no push task starts."""
import argparse
import glob
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from moravel_testkit.xvfb_harness import SKIP, Display, check, missing_tool, run_cases, wait_for  # noqa: E402

ARGS = None
DISPLAY = None
SECRET = "run-secret-Vb7Kq2"
TOKEN_PART = "Hq8Vr2Lw5Nc"  # in every token the mock service gives out


class PushService:
    """The mock HTTPS service with a CA of its own."""

    def __init__(self, folder):
        self.dir = folder
        def ssl(*args):
            subprocess.run(["openssl"] + list(args), cwd=folder, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
        ssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=run CA",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        ssl("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
        with open(os.path.join(folder, "server.ext"), "w") as f:
            f.write("subjectAltName=IP:127.0.0.1\n")
        ssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
        with open(os.path.join(folder, "config.json"), "w") as f:
            f.write("{}")
        self.log = os.path.join(folder, "requests.log")
        self.proc = subprocess.Popen([sys.executable, os.path.join(ARGS.source, "tests/support/http/mock_push_service.py"),
                                      "--cert", "server.pem", "--key", "server.key", "--config", "config.json",
                                      "--log", self.log], cwd=folder, stdout=subprocess.PIPE)
        line = self.proc.stdout.readline().decode()
        check(line.startswith("PORT "), "mock service: %r" % line)
        self.port = int(line.split()[1])
        self.ca = os.path.join(folder, "ca.pem")

    def requests(self, path):
        try:
            with open(self.log) as f:
                rows = [json.loads(l) for l in f if l.strip()]
        except OSError:
            return []
        return [r for r in rows if r["path"] == path]

    def close(self):
        self.proc.kill()
        self.proc.wait()


class Run:
    """The demo's camera and folder, the web push set in its gui.json, then the client."""

    def __init__(self, name, enabled):
        self.dir = tempfile.mkdtemp(prefix="moravel-push-%s-" % name)
        self.app = os.path.join(self.dir, "app")
        self.service = PushService(self.dir)
        env = dict(os.environ, MORAVEL_BUILD_DIR=ARGS.build)
        env.pop("MORAVEL_APP_DIR", None)
        self.output = open(os.path.join(self.dir, "demo.out"), "wb")
        self.proc = subprocess.Popen([ARGS.demo, "--no-client", "--cameras", "1", "--image-alarm", "0,30",
                                      "--app-dir", self.app], env=env, stdout=self.output,
                                     stderr=subprocess.STDOUT)
        self.client = None
        try:
            wait_for(self.ready, 120, "the demo's camera", step=0.2)
        except Exception:
            self.close()
            raise
        gui = os.path.join(self.app, "gui.json")
        with open(gui) as f:
            root = json.load(f)
        root["WebPush"] = {"Enabled": enabled, "BaseUrl": "https://127.0.0.1:%d" % self.service.port,
                           "CaFile": self.service.ca, "ClientSecret": SECRET}
        with open(gui, "w") as f:
            json.dump(root, f)
        cenv = dict(os.environ, DISPLAY=DISPLAY.name, MORAVEL_APP_DIR=self.app)
        cenv.pop("QT_QPA_PLATFORM", None)
        self.client = subprocess.Popen([ARGS.client], env=cenv, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)

    def ready(self):
        if self.proc.poll() is not None:
            raise RuntimeError("scripts/demo ended with %s" % self.proc.returncode)
        self.output.flush()
        with open(self.output.name, encoding="utf-8", errors="replace") as f:
            return "demo ready " in f.read()

    def log(self):
        text = ""
        for name in sorted(glob.glob(os.path.join(self.app, "*_log_*.csv"))):
            with open(name, encoding="utf-8", errors="replace") as f:
                text += f.read()
        return text

    def stop_client(self):
        if self.client is not None and self.client.poll() is None:
            self.client.send_signal(signal.SIGTERM)
            try:
                self.client.wait(timeout=120)
            except subprocess.TimeoutExpired:
                self.client.kill()
                self.client.wait()

    def close(self):
        self.stop_client()
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.service.close()
        self.output.close()
        shutil.rmtree(self.dir, ignore_errors=True)


NOTIFY = "/api/v1.0/notification/notify"
TOKEN = "/api/v1.0/auth/token"


def case_on():
    run = Run("on", True)
    try:
        notes = wait_for(lambda: len(run.service.requests(NOTIFY)) >= 4 and run.service.requests(NOTIFY), 180,
                         "four notifications", step=0.2)
        tokens = run.service.requests(TOKEN)
        check(len(tokens) == 1, "one token request, not %d" % len(tokens))
        check(json.loads(tokens[0]["body"]).get("client_secret") == SECRET, "the secret of gui.json is sent")
        for n in notes:
            body = json.loads(n["body"])
            check(n["headers"].get("Authorization", "").startswith("Bearer tok1-"), "Bearer token")
            check(body["type"] == "thermal-camera" and body["severity"] == 1, "type and severity: %s" % n["body"])
            check(body["message"].endswith(" celsius") and " hit temperature " in body["message"], body["message"])
            camera = body["payload"]["detail_camera"]
            check(camera["id"] == "127.0.0.1", "camera address: %s" % camera)
            check(body["payload"]["themperature"] > 30, "temperature above the rule's 30: %s" % n["body"])
        times = [n["time"] for n in notes]
        gaps = [b - a for a, b in zip(times, times[1:])]
        check(all(g >= 1.0 for g in gaps), "at most one notification per pause: gaps %s" % gaps)
        run.stop_client()
        log = run.log()
        check("WebApiNotificationAlarm true" in log, "delivered notifications are logged")
        check(SECRET not in log and TOKEN_PART not in log, "neither secret nor token in the log")
        with open(os.path.join(run.app, "gui.json")) as f:
            stored = json.load(f)["WebPush"]["ClientSecret"]
        check(stored.startswith("enc1:") and SECRET not in stored, "the secret is kept protected: %r" % stored[:8])
    finally:
        run.close()


def case_off():
    run = Run("off", False)
    try:
        # The session talks to the camera; its hottest point stays above 30 C, so the alarm
        # holds from the first measurement on. With the push off nothing reaches the service.
        wait_for(lambda: "COMMAND_SET_IMAGE_ALARM_INFO" in run.log(), 180, "the camera's session", step=0.5)
        time.sleep(10)
        check(run.service.requests(TOKEN) == [] and run.service.requests(NOTIFY) == [],
              "the service saw requests with the web push off")
        run.stop_client()
        check("SingaporeWebPush" not in run.log(), "no push task with the web push off")
    finally:
        run.close()


def main():
    global ARGS, DISPLAY
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--client", required=True)
    ap.add_argument("--demo", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("cases", nargs="*")
    ARGS = ap.parse_args()
    ARGS.client = os.path.realpath(ARGS.client)
    if missing_tool(["Xvfb", "xdotool", "openssl"]):
        return SKIP
    cases = {"on": case_on, "off": case_off}
    with Display() as DISPLAY:
        return run_cases(cases, ARGS.cases)


if __name__ == "__main__":
    sys.exit(main())
