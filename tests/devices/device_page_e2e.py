#!/usr/bin/python3
"""The device-management page end to end: the built client under Xvfb in a network
namespace of its own, four simulated cameras (camera simulator, GStreamer RTSP server,
and for one of them the ONVIF simulator) on 192.0.2.x in a second namespace, driven by
xdotool. "Mult-P" lists two cameras: one is added "Fixed", the other by Ctrl+1; "Onvif"
finds the third, added with its ONVIF details; "Add device" types in the fourth. All four
play from the live view's device list and come back from "config" after a restart.

  device_page_e2e.py BUILD_DIR SHOT_DIR     (root; exit 77 when it cannot run here)
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
from moravel_testkit import xvfb_harness as xh  # noqa: E402
from moravel_testkit.peers import Peer, make_namespaces, prepare, remove_namespaces, start_client  # noqa: E402

PY = "/usr/bin/python3"
PASSWORD = "qvtz4807"  # the client's default device password
CAMERAS = ["192.0.2.1", "192.0.2.3", "192.0.2.4", "192.0.2.5"]
CLIENT_IP = "192.0.2.2"
ID = str(os.getpid())
NS_CAM, NS_CLI = "mvde%sc" % ID, "mvde%sh" % ID
LINK_CAM, LINK_CLI = "mec" + ID, "meh" + ID


def start_cameras(work):
    peers, cams = [], []
    sim_env = dict(os.environ, PYTHONPATH=os.path.join(ROOT, "tests", "sim"))
    for n, ip in enumerate(CAMERAS):
        rtsp = Peer(NS_CAM, "rtsp%d" % n, [PY, os.path.join(ROOT, "tests/sim/demo/thermal_rtsp.py"), "--host", ip,
                                           "--user", "admin", "--password", PASSWORD, "--fps", "10"], "PORT ", 1, work)
        peers.append(rtsp)
        args = [PY, "-m", "camsim", "--host", ip, "--port", "0",
                "--device-info", "rawWidth=640,rawHeight=480,rawFps=25",
                "--udp-demo-objects", "3,1,1", "--udp-realinfo-count", "1000000000", "--udp-realinfo-rate", "5"]
        cam = Peer(NS_CAM, "camsim%d" % n, args, "camsim command port", 3, work, sim_env)
        peers.append(cam)
        cams.append({"ip": ip, "rtsp": rtsp.port, "cmd": cam.port})
    # Cameras 1 and 2 answer the LAN search with their real ports.
    for n in (0, 1):
        c = cams[n]
        answer = "name=Cam-%d,rtsp=%d,cmd=%d,onvif=8080" % (n + 1, c["rtsp"], c["cmd"])
        peers.append(Peer(NS_CAM, "search%d" % n, [PY, "-m", "camsim", "--no-command", "--device-search", c["ip"],
                                                   "--device-search-answer", answer], "camsim device search ready",
                          None, work, sim_env))
    # Camera 3 is found by WS-Discovery; its ONVIF details name the RTSP server beside it.
    c = cams[2]
    config = os.path.join(work, "onvif.json")
    with open(config, "w") as f:
        json.dump({"password": PASSWORD}, f)
    os.makedirs(os.path.join(work, "onvif-rec"), exist_ok=True)
    peers.append(Peer(NS_CAM, "onvif", [PY, os.path.join(ROOT, "tests/sim/onvif_device.py"), "--record",
                                        os.path.join(work, "onvif-rec"), "--config", config, "--bind", c["ip"],
                                        "--discovery",
                                        "--camera-name", "Cam 3", "--cmd-server-port", str(c["cmd"]),
                                        "--rtsp", "rtsp://%s:%d" % (c["ip"], c["rtsp"])], "HTTP_PORT", 1, work))
    return peers, cams


def main():
    ready = prepare(sys.argv, "device-e2e-", ["Xvfb", "xdotool", "import", "ip"])
    if isinstance(ready, int):
        return ready
    build, shots, work, app = ready
    hold = os.environ.get("E2E_HOLD")
    make_namespaces(NS_CAM, LINK_CAM, CAMERAS, NS_CLI, LINK_CLI, CLIENT_IP)
    peers = []
    try:
        peers, cams = start_cameras(work)
        with open(os.path.join(work, "cams.json"), "w") as f:
            json.dump(cams, f)
        with xh.Display(1400, 900) as display:
            log = open(os.path.join(work, "client.out"), "w")
            client = start_client(NS_CLI, build, app, display.name, log)
            print("E2E ready work=%s display=%s" % (work, display.name), flush=True)
            if hold:
                # E2E_HOLD is a person's session (CTest never sets it): the cameras and the
                # display stay up until the person closes the client, however long that takes.
                client.wait()
                return 0
            from device_page_steps import run_steps
            run_steps(build, app, work, display, cams, client, shots,
                      lambda: start_client(NS_CLI, build, app, display.name, log))
    finally:
        for p in peers:
            p.stop()
        remove_namespaces(NS_CAM, NS_CLI)
    return xh.verdict(work)


if __name__ == "__main__":
    sys.exit(main())
