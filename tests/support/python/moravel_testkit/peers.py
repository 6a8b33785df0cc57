"""Two network namespaces joined by a veth pair, one for the simulated cameras and one for the
built client, and the programs started in them: peers that print a line once they listen,
and the client."""
import os
import subprocess
import tempfile
import time

from moravel_testkit.xvfb_harness import SKIP, missing_tool, private_user_folders


def prepare(argv, prefix, tools=()):
    """What a script run as `SCRIPT BUILD_DIR SHOT_DIR` needs before its namespaces: root, the
    programs `tools` and the built client; then the shots folder and a work folder (prefix)
    with app/ in it. (build, shots, work, app), or the exit code when it cannot run (SKIP, or 1
    when the client is not built), the reason printed."""
    if os.geteuid() != 0:
        print("SKIP: network namespaces need root")
        return SKIP
    if tools and missing_tool(tools):
        return SKIP
    build, shots = argv[1], argv[2]
    if not os.access(os.path.join(build, "client/app/client"), os.X_OK):
        print("FAIL: %s/client/app/client is not built" % build)
        return 1
    os.makedirs(shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix=prefix)
    app = os.path.join(work, "app")
    os.makedirs(app)
    return build, shots, work, app


def sh(*args, check=True):
    return subprocess.run(list(args), check=check, capture_output=True, text=True)


def capture_rows(pcap, *fields, display_filter=None):
    """The fields of each packet in a capture file, as lists of strings (tshark -T fields). A
    file still being written reads up to its last whole packet."""
    args = ["tshark", "-r", pcap] + (["-Y", display_filter] if display_filter else [])
    args += ["-T", "fields"] + [a for f in fields for a in ("-e", f)]
    out = sh(*args, check=False).stdout
    return [line.split("\t") for line in out.splitlines() if line.strip()]


def make_namespaces(ns_cam, link_cam, cam_ips, ns_cli, link_cli, client_ip, multicast=True):
    """The two namespaces, the cameras' addresses (/24) on one end of the link and the
    client's on the other, both ends up; with `multicast`, multicast leaves by the link."""
    sh("ip", "netns", "add", ns_cam)
    sh("ip", "netns", "add", ns_cli)
    sh("ip", "link", "add", link_cam, "netns", ns_cam, "type", "veth", "peer", "name", link_cli, "netns", ns_cli)
    for ip in cam_ips:
        sh("ip", "-n", ns_cam, "addr", "add", ip + "/24", "dev", link_cam)
    sh("ip", "-n", ns_cli, "addr", "add", client_ip + "/24", "dev", link_cli)
    for ns, link in ((ns_cam, link_cam), (ns_cli, link_cli)):
        sh("ip", "-n", ns, "link", "set", "lo", "up")
        sh("ip", "-n", ns, "link", "set", link, "up")
        if multicast:
            sh("ip", "-n", ns, "route", "add", "224.0.0.0/4", "dev", link)


def remove_namespaces(*names):
    for ns in names:
        sh("ip", "netns", "del", ns, check=False)


def end(proc):
    """Ends a process that still runs: SIGTERM, and SIGKILL when it is still there 10 s later."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()


class Peer:
    """A program in namespace `ns`, its output in work/NAME.out; `ready` is the start of the
    line it prints once listening, whose `field` is its port (0 when field is None)."""

    def __init__(self, ns, name, args, ready, field, work, env=None):
        self.out = open(os.path.join(work, name + ".out"), "w+")
        self.proc = subprocess.Popen(["ip", "netns", "exec", ns] + args, stdout=self.out,
                                     stderr=subprocess.STDOUT, env=env)
        self.port = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and self.port is None:
            self.out.seek(0)
            for line in self.out.read().splitlines():
                if line.startswith(ready):
                    self.port = int(line.split()[field]) if field is not None else 0
                    break
            if self.proc.poll() is not None:
                break
            time.sleep(0.1)
        if self.port is None:
            raise RuntimeError("%s did not start" % name)

    def output(self):
        self.out.seek(0)
        return self.out.read()

    def stop(self):
        end(self.proc)


def start_client(ns, build, app, display, log):
    """The built client in namespace `ns` on `display` (its name), with the application folder
    `app` and the user's folders and the DHCP server's folder beside it; output to log."""
    env = private_user_folders(dict(os.environ, DISPLAY=display, MORAVEL_APP_DIR=app,
                                    DUZ_DHCP_DIR=os.path.dirname(app)), os.path.dirname(app))
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.Popen(["ip", "netns", "exec", ns, os.path.join(build, "client/app/client")],
                            env=env, stdout=log, stderr=subprocess.STDOUT)
