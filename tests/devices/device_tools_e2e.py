#!/usr/bin/python3
"""The device page's "Tcp-Scan" and "DHCP service" end to end: the built client under Xvfb in a network
namespace of its own, camera simulators with their command port 4321 and RTSP servers on
8554 at 192.0.2.3-.5 in a second namespace, plus a decoy at 192.0.2.1 that the probe must
never try. tshark on the client's link records every connection attempt. Then the DHCP
steps of device_dhcp_steps.py. Driven by xdotool.

  device_tools_e2e.py BUILD_DIR SHOT_DIR     (root; exit 77 when it cannot run here)
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
from moravel_testkit import peers, xvfb_harness as xh  # noqa: E402
from moravel_testkit.peers import sh  # noqa: E402
from device_page_steps import Steps, stop, ADD_TO_CLIENT, ONLINE_ROW, \
    LOGIN_PROTOCOL, LOGIN_SAVE, TAB_DEVICES, TAB_PREVIEW, PLAY, WINDOW  # noqa: E402

PY = "/usr/bin/python3"
PASSWORD = "qvtz4807"
CAMERAS = ["192.0.2.3", "192.0.2.4", "192.0.2.5"]
DECOY = "192.0.2.1"
CLIENT_IP = "192.0.2.2"
ID = str(os.getpid())
NS_CAM, NS_CLI = "mvts%sc" % ID, "mvts%sh" % ID
LINK_CAM, LINK_CLI = "mtc" + ID, "mth" + ID
# In "Tcp-Scan" mode the address and port boxes come first; the method box and Refresh move right.
ADDRESS_BOX, PORT_BOX, SCAN_REFRESH = (230, 498), (390, 498), (668, 498)


def make_namespaces():
    peers.make_namespaces(NS_CAM, LINK_CAM, [DECOY] + CAMERAS, NS_CLI, LINK_CLI, CLIENT_IP, multicast=False)
    # The DHCP server's broadcast answers leave by the client's link.
    sh("ip", "-n", NS_CLI, "route", "add", "default", "dev", LINK_CLI)


def spawn(ns, name, args, work, ready=None, env=None):
    out = open(os.path.join(work, name + ".out"), "w+")
    proc = subprocess.Popen(["ip", "netns", "exec", ns] + args, stdout=out, stderr=subprocess.STDOUT, env=env)
    if ready:
        def seen():
            out.seek(0)
            return ready in out.read()
        xh.wait_for(seen, 30, name + " ready")
    return proc


def main():
    ready = peers.prepare(sys.argv, "tools-e2e-", ["Xvfb", "xdotool", "import", "ip", "tshark"])
    if isinstance(ready, int):
        return ready
    build, shots, work, app = ready
    make_namespaces()
    procs = []
    sim_env = dict(os.environ, PYTHONPATH=os.path.join(ROOT, "tests", "sim"))
    try:
        for n, ip in enumerate([DECOY] + CAMERAS):
            procs.append(spawn(NS_CAM, "camsim%d" % n, [PY, "-m", "camsim", "--host", ip, "--port", "4321",
                                                        "--device-info", "rawWidth=640,rawHeight=480,rawFps=25"],
                               work, "camsim command port", sim_env))
            procs.append(spawn(NS_CAM, "rtsp%d" % n, [PY, os.path.join(ROOT, "tests/sim/demo/thermal_rtsp.py"),
                                                      "--host", ip, "--port", "8554", "--user", "admin",
                                                      "--password", PASSWORD, "--fps", "10"], work, "PORT "))
        pcap = os.path.join(work, "scan.pcap")
        procs.append(spawn(NS_CLI, "tshark", ["tshark", "-i", LINK_CLI, "-w", pcap, "-f", "tcp or arp"], work))
        # tshark writes the file's head once it captures.
        xh.wait_for(lambda: os.path.exists(pcap) and os.path.getsize(pcap) > 0, 60, "tshark capturing")
        with xh.Display(1400, 900) as display:
            log = open(os.path.join(work, "client.out"), "w")
            client = peers.start_client(NS_CLI, build, app, display.name, log)
            s = Steps(app, display, shots)
            xh.wait_main_window(s.env, client, log.name)
            s.wait_ready()
            s.click(TAB_DEVICES)
            s.method(3)  # "Tcp-Scan"
            s.type_into(ADDRESS_BOX, "192.0.2.0")
            s.type_into(PORT_BOX, "4321,8554,8080")
            s.shot("10-tcp-scan-before.png")
            s.click(SCAN_REFRESH)
            s.wait_log("Reruvere-VID: End Scan ", 1, timeout=60)
            s.wait_rows(1)
            s.shot("11-tcp-scan.png")
            text = s.log()
            ready = [line.split("Ready Scan")[1].split()[0] for line in text.splitlines() if "Ready Scan" in line]
            xh.check(ready == ["192.0.2.%d" % n for n in range(2, 255)], "every address .2-.254 probed once, in order")
            # Fixed: the first listed camera plays.
            s.click(ONLINE_ROW[0])
            s.click(ADD_TO_CLIENT, 1.0)
            s.click(LOGIN_PROTOCOL)
            s.keys("Home", "Down", "Return")
            s.click(LOGIN_SAVE, 1.0)
            s.shot("12-tcp-scan-added.png")
            s.click(TAB_PREVIEW, 1.0)
            s.click(WINDOW[0])
            s.click(PLAY[0], 0.5)
            s.wait_log("%s Rtsp Connect Success" % CAMERAS[0], 1)
            path = s.wait_picture("13-tcp-scan-playing.png", 0)
            xh.check(s.picture(path, 0) > 0.05, "the camera added Fixed shows a picture")
            s.click(TAB_DEVICES, 1.0)
            from device_dhcp_steps import run_dhcp_steps
            run_dhcp_steps(s, NS_CAM, LINK_CAM, NS_CLI, LINK_CLI, work)
            stop(client)
    finally:
        for p in reversed(procs):
            peers.end(p)
        peers.remove_namespaces(NS_CAM, NS_CLI)
    # Every connection attempt went to .2-.254; only the three cameras accepted.
    syns = [row[0] for row in peers.capture_rows(
        pcap, "ip.dst", display_filter="tcp.flags.syn==1 && tcp.flags.ack==0 && tcp.dstport==4321")]
    targets = set(syns)
    xh.check(targets and all(t.startswith("192.0.2.") and 2 <= int(t.rsplit(".", 1)[1]) <= 254 for t in targets),
             "no probe outside .2-.254 (%d addresses tried)" % len(targets))
    xh.check(DECOY not in targets, "the decoy at .1 was never probed")
    acks = sorted(set(row[0] for row in peers.capture_rows(
        pcap, "ip.src", display_filter="tcp.flags.syn==1 && tcp.flags.ack==1 && tcp.srcport==4321")))
    xh.check(acks == CAMERAS, "exactly the three cameras accepted: %s" % acks)
    return xh.verdict(work)


if __name__ == "__main__":
    sys.exit(main())
