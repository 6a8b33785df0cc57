#!/usr/bin/python3
"""The "Tcp-Scan" sweep of 192.0.2.0/24 next to nmap -sT -Pn -n -p 4321 (default timing) in
the same network namespace, side by side in one run: hosts found and wall time of each.
Cameras (camera simulators on port 4321) at 192.0.2.3-.5 in a second namespace. With a
delay the link is a VDE hub whose far end goes through wirefilter (the kernel here has no
netem): each direction is delayed by DELAY ms.

  tcp_scan_bench.py BUILD_DIR [ROUNDS] [DELAY_MS]     (root; needs vde-switch and
                                                      vde-wirefilter for a delay)
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ID = str(os.getpid())
NS_CAM, NS_CLI = "mvtb%sc" % ID, "mvtb%sh" % ID
LINK_CAM, LINK_CLI = "mbc" + ID, "mbh" + ID
CAMERAS = ["192.0.2.3", "192.0.2.4", "192.0.2.5"]


def sh(*args, check=True):
    return subprocess.run(list(args), check=check, capture_output=True, text=True)


def setup(delay, work):
    sh("ip", "netns", "add", NS_CAM)
    sh("ip", "netns", "add", NS_CLI)
    if delay:
        # A tap in each namespace: the camera's on a VDE hub, the client's joined to it by
        # wirefilter, which holds every frame back by the delay.
        sock = os.path.join(work, "vde")
        with open(os.path.join(work, "vde.log"), "w") as log:
            subprocess.run(["ip", "netns", "exec", NS_CAM, "vde_switch", "--daemon", "--hub", "--tap", LINK_CAM,
                            "--sock", sock, "--pidfile", os.path.join(work, "vde.pid")], stdin=subprocess.DEVNULL,
                           stdout=log, stderr=log, check=True)
            time.sleep(0.5)
            subprocess.Popen(["setsid", "-f", "ip", "netns", "exec", NS_CLI, "sh", "-c",
                              "sleep infinity | wirefilter -v %s:tap://%s -d %d" % (sock, LINK_CLI, delay)],
                             stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        deadline = time.monotonic() + 10
        while LINK_CLI not in sh("ip", "-n", NS_CLI, "link", check=False).stdout:
            if time.monotonic() > deadline:
                raise RuntimeError("wirefilter did not make its tap")
            time.sleep(0.1)
    else:
        sh("ip", "link", "add", LINK_CAM, "netns", NS_CAM, "type", "veth", "peer", "name", LINK_CLI,
           "netns", NS_CLI)
    for ip in ["192.0.2.1"] + CAMERAS:
        sh("ip", "-n", NS_CAM, "addr", "add", ip + "/24", "dev", LINK_CAM)
    sh("ip", "-n", NS_CLI, "addr", "add", "192.0.2.2/24", "dev", LINK_CLI)
    for ns, link in ((NS_CAM, LINK_CAM), (NS_CLI, LINK_CLI)):
        sh("ip", "-n", ns, "link", "set", "lo", "up")
        sh("ip", "-n", ns, "link", "set", link, "up")


def timed(args):
    t = time.monotonic()
    out = sh("ip", "netns", "exec", NS_CLI, *args).stdout
    return out, (time.monotonic() - t) * 1000


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    delay = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    work = tempfile.mkdtemp(prefix="tcp-scan-bench-")
    setup(delay, work)
    env = dict(os.environ, PYTHONPATH=os.path.join(ROOT, "tests", "sim"))
    sims = [subprocess.Popen(["ip", "netns", "exec", NS_CAM, "/usr/bin/python3", "-m", "camsim", "--host", ip,
                              "--port", "4321"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for ip in CAMERAS]
    try:
        time.sleep(2)
        # The link's round trip, as a TCP connect to the first camera sees it.
        rtt = sh("ip", "netns", "exec", NS_CLI, "/usr/bin/python3", "-c",
                 "import socket,time\nt=time.monotonic();socket.create_connection(('%s',4321),5).close()\n"
                 "print('%%.1f'%%((time.monotonic()-t)*1000))" % CAMERAS[0], check=False).stdout.strip()
        print("delay %d ms each way; TCP connect round trip %s ms" % (delay, rtt or "?"))
        ours, theirs = [], []
        for _ in range(rounds):
            out, ms = timed([os.path.join(build, "bench/devices/tcp_scan_sweep"), "192.0.2.0", "4321"])
            found = sorted(out.split("\n")[0].split()[1:])
            ours.append(ms)
            out, ms2 = timed(["nmap", "-sT", "-Pn", "-n", "-p", "4321", "-oG", "-", "192.0.2.2-254"])
            nfound = sorted(line.split()[1] for line in out.splitlines() if "4321/open" in line)
            theirs.append(ms2)
            print("sweep %6.0f ms %s | nmap %6.0f ms %s | same hosts: %s" % (ms, found, ms2, nfound, found == nfound))
        print("median: sweep %.0f ms, nmap %.0f ms" % (sorted(ours)[len(ours) // 2], sorted(theirs)[len(theirs) // 2]))
    finally:
        for p in sims:
            p.terminate()
        pidfile = os.path.join(work, "vde.pid")
        if os.path.exists(pidfile):
            try:
                os.kill(int(open(pidfile).read().strip()), signal.SIGTERM)
            except (ValueError, ProcessLookupError):
                pass
        # wirefilter ends once its namespace and tap are gone; its pipe with it.
        for pid in sh("ip", "netns", "pids", NS_CLI, check=False).stdout.split():
            try:
                os.kill(int(pid), signal.SIGTERM)
            except (ValueError, ProcessLookupError):
                pass
        sh("ip", "netns", "del", NS_CAM, check=False)
        sh("ip", "netns", "del", NS_CLI, check=False)


if __name__ == "__main__":
    main()
