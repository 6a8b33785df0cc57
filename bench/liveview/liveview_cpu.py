#!/usr/bin/python3
"""Live view's processor cost over plain decoding: the demo's four simulated cameras
(640 x 480 at 25 fps, spot temperatures) play in the client's four windows on an Xvfb
server of its own; once all four play, the client's processor time over --seconds is
measured side by side with four `ffmpeg -threads 1` decoders of the same four streams over
the same time. The X server's processor time over the same interval is counted too: the
client's pictures cost it their upload, which the decoders never pay. Prints all three and
the difference (in cores: processor seconds per second).

Every window must really show the stream's 25 pictures a second over the measured time: the
client writes when each tile paints a new picture (MORAVEL_PICTURE_LOG, counted once a second)
and the run fails when fewer than four tiles showed at least --least-rate pictures a second.

The cameras take four loopback addresses that no socket on this machine is using; the
work folder is removed at the end (kept, and named, when the run fails or with --keep).
--perf FILE records the client's profile over the measured interval (perf record -g), and
with --gone over that interval into FILE-gone.

--gone SECONDS then stops the decoders and every camera peer and, once the client has seen its
cameras go (--settle seconds), measures over SECONDS what a client costs while it reconnects:
its processor time and its context switches a second (voluntary and involuntary, all
threads), with the threads that switch most. The run fails when it is over --gone-cores or
--gone-switches.

  bench/liveview/liveview_cpu.py [--seconds 60] [--build DIR] [--perf FILE] [--keep] [--least-rate 24]
                                 [--gone 20] [--settle 10]
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TICK = os.sysconf("SC_CLK_TCK")
sys.path.insert(0, os.path.join(ROOT, "tests", "support", "python"))  # run by hand, not by ctest
from moravel_testkit.xvfb_harness import Display  # noqa: E402  (the end-to-end tests' X server)


def cpu_seconds(pid):
    """User and system time of a process and all its threads."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def thread_switches(pid):
    """Each live thread's (name, voluntary + involuntary context switches)."""
    threads = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                name = f.read().strip()
            with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                count = sum(int(line.split()[1]) for line in f if line.startswith(
                    ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except OSError:
            continue
        threads[tid] = (name, count)
    return threads


def measure_gone(client, seconds):
    """Processor seconds and context switches of the client over `seconds`, and the switches
    a second of its busiest thread names. Threads that end meanwhile count what they did
    up to their last sample."""
    before = thread_switches(client)
    start_cpu = cpu_seconds(client)
    start = time.monotonic()
    last = dict(before)
    end = start + seconds
    while time.monotonic() < end:
        time.sleep(min(1.0, max(0.0, end - time.monotonic())))
        last.update(thread_switches(client))
    cpu = cpu_seconds(client) - start_cpu
    wall = time.monotonic() - start
    by_name = {}
    for tid, (name, count) in last.items():
        by_name[name] = by_name.get(name, 0) + count - before.get(tid, (name, 0))[1]
    return cpu, sum(by_name.values()), wall, by_name


def stop_peers(app):
    """Ends every camera peer the demo started (their process ids are in demo-peers/)."""
    folder = os.path.join(app, "demo-peers")
    pids = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".pid"):
            with open(os.path.join(folder, name)) as f:
                pids.append(int(f.read().strip()))
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and any(os.path.exists("/proc/%d" % p) and not zombie(p) for p in pids):
        time.sleep(0.1)


def zombie(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def child_named(parent, name):
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                stat = f.read().rsplit(")", 1)[1].split()
            exe = os.readlink("/proc/%s/exe" % pid)
        except OSError:
            continue
        if int(stat[1]) == parent and os.path.basename(exe) == name:
            return int(pid)
    return None


def used_loopback_addresses():
    """Last octets of 127.0.0.x addresses that have a socket bound (IPv4 tcp and udp)."""
    used = set()
    for table in ("/proc/net/tcp", "/proc/net/udp"):
        try:
            with open(table) as f:
                next(f)
                for line in f:
                    local = line.split()[1].split(":")[0]
                    octets = bytes.fromhex(local)[::-1]  # little-endian in the table
                    if octets[0] == 127 and octets[1] == 0 and octets[2] == 0:
                        used.add(octets[3])
        except OSError:
            pass
    return used


def free_first_address():
    """A first address N such that 127.0.0.N to N+3 are free, starting from one derived from
    this process's id so two runs side by side look in different places."""
    used = used_loopback_addresses()
    start = 20 + (os.getpid() % 50) * 4
    for k in range(60):
        n = 20 + (start - 20 + 4 * k) % 232
        if not any(a in used for a in range(n, n + 4)):
            return n
    return None


def read_counts(path):
    """Each tile's (time in s, pictures shown) from the client's picture log."""
    counts = {}
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 4 and parts[0] == "count":
                    counts.setdefault(parts[2], []).append((int(parts[1]) / 1000.0, int(parts[3])))
    except OSError:
        pass
    return counts


def shown_rates(path, start, end):
    """Pictures a second each tile showed between its first count at or after `start` and its
    last at or before `end` (CLOCK_MONOTONIC seconds, as time.monotonic())."""
    rates = {}
    for tile, samples in read_counts(path).items():
        inside = [s for s in samples if start <= s[0] <= end]
        if len(inside) >= 2 and inside[-1][0] > inside[0][0]:
            rates[tile] = (inside[-1][1] - inside[0][1]) / (inside[-1][0] - inside[0][0])
    return rates


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seconds", type=float, default=10.0, help="measured time (default 10; 60 for the figure)")
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--first-address", type=int, default=0, help="default: four free addresses")
    ap.add_argument("--perf", help="record the client's profile over the measured time into this file")
    ap.add_argument("--keep", action="store_true", help="keep the work folder")
    ap.add_argument("--least-rate", type=float, default=24.0,
                    help="pictures a second each window must show (default 24: 25 less 4 %%)")
    ap.add_argument("--gone", type=float, default=0.0,
                    help="then measure this long with the cameras gone (default 0: not at all)")
    ap.add_argument("--settle", type=float, default=10.0, help="wait after the cameras went (default 10)")
    ap.add_argument("--gone-cores", type=float, default=0.02, help="most cores while they are gone (0.02)")
    ap.add_argument("--gone-switches", type=float, default=100.0,
                    help="most context switches a second while they are gone (100)")
    args = ap.parse_args()
    if not args.first_address:
        args.first_address = free_first_address()
        if args.first_address is None:
            print("no four free loopback addresses", file=sys.stderr)
            return 1

    server = Display()
    display = server.name
    work = tempfile.mkdtemp(prefix="moravel-bench-liveview-")
    app = os.path.join(work, "app")
    picture_log = os.path.join(work, "pictures.log")
    env = dict(os.environ, DISPLAY=display, MORAVEL_BUILD_DIR=args.build, XDG_CONFIG_HOME=os.path.join(work, "xdg"),
               MORAVEL_PICTURE_LOG=picture_log)
    env.pop("MORAVEL_APP_DIR", None)
    env.pop("QT_QPA_PLATFORM", None)
    out = open(os.path.join(work, "demo.out"), "wb")
    demo = subprocess.Popen([os.path.join(ROOT, "scripts", "demo"), "--cameras", "4", "--first-address",
                             str(args.first_address), "--fps", "25", "--app-dir", app], env=env,
                            stdout=out, stderr=subprocess.STDOUT)
    decoders = []
    perf = None
    failed = True
    try:
        # Until every window has its picture size (the client logs it once per window).
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            text = ""
            for name in os.listdir(app) if os.path.isdir(app) else []:
                if name.endswith(".csv") and "_log_" in name:
                    with open(os.path.join(app, name), errors="replace") as f:
                        text += f.read()
            if text.count("_framesize  640 480") >= 4:
                break
            time.sleep(0.5)
        else:
            print("the four windows did not start playing; see " + work, file=sys.stderr)
            return 1
        client = child_named(demo.pid, "client")
        urls = []
        for n in range(1, 5):
            with open(os.path.join(app, "demo-peers", "rtsp%d.out" % n)) as f:
                port = re.search(r"^PORT (\d+)", f.read(), re.M).group(1)
            urls.append("rtsp://admin:demo@127.0.0.%d:%s/mainstream" % (args.first_address + n - 1, port))
        # The peer: one single-threaded decoder a stream, its output thrown away.
        for url in urls:
            decoders.append(subprocess.Popen(["ffmpeg", "-nostdin", "-loglevel", "error", "-threads", "1",
                                              "-rtsp_transport", "tcp", "-i", url, "-f", "null", "-"],
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(3.0)  # the decoders connect and settle
        if args.perf:
            perf = subprocess.Popen(["perf", "record", "-q", "-g", "-F", "999", "-o", args.perf, "-p", str(client)],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
        xserver = server.proc.pid
        switches_before = thread_switches(client)
        start_client = cpu_seconds(client)
        start_x = cpu_seconds(xserver)
        start_peer = sum(cpu_seconds(p.pid) for p in decoders)
        start = time.monotonic()
        time.sleep(args.seconds)
        client_cpu = cpu_seconds(client) - start_client
        x_cpu = cpu_seconds(xserver) - start_x
        peer_cpu = sum(cpu_seconds(p.pid) for p in decoders) - start_peer
        end = time.monotonic()
        wall = end - start
        switches_after = thread_switches(client)
        if perf:
            perf.send_signal(signal.SIGINT)
            perf.wait(timeout=120)
        alive = [p.poll() is None for p in decoders]
        print("liveview: 4 windows, 640x480 at 25 fps with temperatures, %.1f s" % wall)
        print("client CPU:               %8.2f s  (%.3f cores)" % (client_cpu, client_cpu / wall))
        print("ffmpeg -threads 1 x 4:    %8.2f s  (%.3f cores)" % (peer_cpu, peer_cpu / wall))
        print("X server:                 %8.2f s  (%.3f cores)" % (x_cpu, x_cpu / wall))
        print("client minus ffmpeg:      %8.2f s  (%.3f cores, %.3f a window)" % (
            client_cpu - peer_cpu, (client_cpu - peer_cpu) / wall, (client_cpu - peer_cpu) / wall / 4))
        print("client + X minus ffmpeg:  %8.2f s  (%.3f cores, %.3f a window)" % (
            client_cpu + x_cpu - peer_cpu, (client_cpu + x_cpu - peer_cpu) / wall,
            (client_cpu + x_cpu - peer_cpu) / wall / 4))
        playing = {}
        for tid, (name, count) in switches_after.items():
            playing[name] = playing.get(name, 0) + count - switches_before.get(tid, (name, 0))[1]
        print("context switches:         %8d    (%.1f a second)" % (sum(playing.values()),
                                                                  sum(playing.values()) / wall))
        for name, count in sorted(playing.items(), key=lambda kv: -kv[1])[:6]:
            print("  %-22s %8.1f a second" % (name, count / wall))
        rates = shown_rates(picture_log, start, end)
        for n, tile in enumerate(sorted(rates, key=lambda t: -rates[t])):
            print("tile %d shows:             %8.2f pictures/s" % (n + 1, rates[tile]))
        full = [r for r in rates.values() if r >= args.least_rate]
        if len(full) < 4:
            print("fail: %d of 4 windows showed %.1f pictures a second or more (see %s)" % (
                len(full), args.least_rate, picture_log), file=sys.stderr)
            return 1
        if not all(alive):
            print("warning: a decoder ended early: %s" % alive, file=sys.stderr)
            return 1
        if args.gone > 0:
            for p in decoders:
                p.terminate()
                p.wait(timeout=30)
            stop_peers(app)
            time.sleep(args.settle)
            gone_perf = None
            if args.perf:
                gone_perf = subprocess.Popen(["perf", "record", "-q", "-g", "-F", "999", "-o", args.perf + "-gone",
                                              "-p", str(client)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            cpu, switches, wall, by_name = measure_gone(client, args.gone)
            if gone_perf:
                gone_perf.send_signal(signal.SIGINT)
                gone_perf.wait(timeout=120)
            print("cameras gone:             %8.2f s  (%.4f cores) over %.1f s" % (cpu, cpu / wall, wall))
            print("context switches:         %8d    (%.1f a second)" % (switches, switches / wall))
            for name, count in sorted(by_name.items(), key=lambda kv: -kv[1])[:8]:
                if count:
                    print("  %-22s %8.1f a second" % (name, count / wall))
            if cpu / wall > args.gone_cores or switches / wall > args.gone_switches:
                print("fail: with the cameras gone the client is over %.3f cores or %.0f switches a second" % (
                    args.gone_cores, args.gone_switches), file=sys.stderr)
                return 1
        failed = False
        return 0
    finally:
        if perf and perf.poll() is None:
            perf.kill()
            perf.wait()
        for p in decoders:
            if p.poll() is None:
                p.terminate()
                p.wait(timeout=30)
        if demo.poll() is None:
            demo.send_signal(signal.SIGTERM)  # the demo passes it to the client and stops the cameras
            try:
                demo.wait(timeout=60)
            except subprocess.TimeoutExpired:
                demo.kill()
        out.close()
        server.close()
        if failed or args.keep:
            print("work folder kept: " + work, file=sys.stderr)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
