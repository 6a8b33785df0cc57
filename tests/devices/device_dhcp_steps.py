"""The "DHCP service" steps of device_tools_e2e.py: the client's own DHCP server, driven
through its dialog, leases addresses to busybox udhcpc and ISC dhclient in the camera
namespace; a MAC prefix they do not match gets them no offer (tshark); a taken UDP port 67
unticks the box."""
import os
import signal
import subprocess

from moravel_testkit import xvfb_harness as xh
from moravel_testkit.peers import capture_rows

DHCP_BOX = (166, 531)


def dialog_points(s):
    """Screen points of the dialog's fields and buttons, from where its window lies."""
    window = xh.xdo(s.display, "search", "--name", "^DHCP service$").split()[0]
    x, y, _, _ = xh.geometry(s.display, window)
    fields = [(x + 322, y + 68 + 30 * i) for i in range(4)]
    return {"start": fields[0], "mask": fields[1], "router": fields[2], "mac": fields[3],
            "save": (x + 112, y + 203), "button": (x + 332, y + 203), "close": (x + 436, y + 15)}


def run(ns, *args, timeout=30):
    return subprocess.run(["ip", "netns", "exec", ns] + list(args), capture_output=True, text=True,
                          timeout=timeout)


def port67_bound(ns):
    return ":67 " in run(ns, "ss", "-uln").stdout


def udhcpc(ns, link, work, name, tries=3):
    lease = os.path.join(work, name + ".lease")
    script = os.path.join(work, name + ".sh")
    with open(script, "w") as f:
        f.write('#!/bin/sh\n[ "$1" = bound ] || exit 0\n'
                'printf "%%s %%s %%s\\n" "$ip" "$subnet" "$router" > %s\n' % lease)
    os.chmod(script, 0o755)
    run(ns, "busybox", "udhcpc", "-f", "-q", "-n", "-i", link, "-t", str(tries), "-T", "1", "-s", script,
        timeout=tries * 3 + 10)
    return open(lease).read().split() if os.path.exists(lease) else None


def dhclient(ns, link, work):
    lease = os.path.join(work, "dhclient.lease")
    script = os.path.join(work, "dhclient.sh")
    with open(script, "w") as f:
        f.write('#!/bin/sh\ncase "$reason" in BOUND|RENEW|REBOOT)\n'
                'printf "%%s %%s %%s\\n" "$new_ip_address" "$new_subnet_mask" "$new_routers" > %s;; esac\n'
                'exit 0\n' % lease)
    os.chmod(script, 0o755)
    pidfile = os.path.join(work, "dhclient.pid")
    try:
        run(ns, "dhclient", "-1", "-lf", os.path.join(work, "dhclient.leases"), "-pf", pidfile, "-sf", script,
            link, timeout=40)
    finally:
        if os.path.exists(pidfile):
            try:
                os.kill(int(open(pidfile).read().strip()), signal.SIGTERM)
            except (ValueError, ProcessLookupError):
                pass
    return open(lease).read().split() if os.path.exists(lease) else None


def dhcp_source_ports(pcap):
    """The UDP source ports of the DHCP packets in a capture."""
    return [row[0] for row in capture_rows(pcap, "udp.srcport", display_filter="dhcp")]


def mac_text(mac):
    return " ".join(str(int(x, 16)) for x in mac.split(":"))


def run_dhcp_steps(s, ns_cam, link_cam, ns_cli, link_cli, work):
    s.click(DHCP_BOX, 1.5)  # the dialog opens
    xh.wait_for(lambda: port67_bound(ns_cli), 10, "the server on UDP port 67")
    s.shot("20-dhcp-dialog.png")
    p = dialog_points(s)
    START_IP, MASK, ROUTER, MAC, SAVE, CLOSE = p["start"], p["mask"], p["router"], p["mac"], p["save"], p["close"]
    s.type_into(START_IP, "192.0.2.100")
    s.type_into(MASK, "255.255.255.0")
    s.type_into(ROUTER, "192.0.2.1")
    s.type_into(MAC, "")
    s.keys("BackSpace")
    s.click(SAVE)
    s.wait_log('"Enable Dhcp"', 4, timeout=10)
    s.shot("21-dhcp-saved.png")

    macs = ["02:00:00:00:55:01", "02:00:00:00:55:02"]
    run(ns_cam, "ip", "link", "set", link_cam, "address", macs[0])
    lease1 = udhcpc(ns_cam, link_cam, work, "udhcpc1")
    run(ns_cam, "ip", "link", "set", link_cam, "address", macs[1])
    lease2 = dhclient(ns_cam, link_cam, work)
    xh.check(lease1 == ["192.0.2.100", "255.255.255.0", "192.0.2.1"], "udhcpc got 192.0.2.100: %s" % lease1)
    xh.check(lease2 == ["192.0.2.101", "255.255.255.0", "192.0.2.1"], "dhclient got 192.0.2.101: %s" % lease2)
    log = s.log()
    for mac, ip in zip(macs, ["192 0 2 100", "192 0 2 101"]):
        xh.check(log.count("Reruvere-VID: Dhcp Ack Mac %s" % mac_text(mac)) >= 1, "Dhcp Ack Mac line for %s" % mac)
        xh.check(log.count("Reruvere-VID: Dhcp Ack Ip %s" % ip) >= 1, "Dhcp Ack Ip line for %s" % ip)
    xh.check(log.count("Reruvere-VID: Dhcp Ack SubNetMask 255 255 255 0") >= 2, "Dhcp Ack SubNetMask lines")
    xh.check(log.count("Reruvere-VID: Dhcp Ack Router 192 0 2 1") >= 2, "Dhcp Ack Router lines")

    # A prefix the cameras do not match: nobody gets an offer.
    s.type_into(MAC, "00-1A-2B")
    s.click(SAVE)
    s.wait_log('"Enable Dhcp"', 8, timeout=10)
    pcap = os.path.join(work, "dhcp-filter.pcap")
    cap = subprocess.Popen(["ip", "netns", "exec", ns_cli, "tshark", "-i", link_cli, "-w", pcap, "-f",
                            "udp port 67 or udp port 68"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # tshark writes the file's head once it captures.
    xh.wait_for(lambda: os.path.exists(pcap) and os.path.getsize(pcap) > 0, 60, "tshark capturing")
    run(ns_cam, "ip", "link", "set", link_cam, "address", "02:00:00:00:55:03")
    lease3 = udhcpc(ns_cam, link_cam, work, "udhcpc3", tries=2)
    # udhcpc waited its second after each DISCOVER, so an offer would be in already; what is
    # left is tshark writing the DISCOVERs before it ends.
    xh.wait_for(lambda: "68" in dhcp_source_ports(pcap), 30, "the client's DISCOVER in the capture", step=0.2)
    cap.terminate()
    cap.wait(timeout=10)
    xh.check(lease3 is None, "no lease outside the MAC prefix")
    fields = dhcp_source_ports(pcap)
    xh.check("68" in fields, "the client's discover was seen")
    xh.check("67" not in fields, "no offer from the server (%s)" % fields)

    # Unticking frees port 67.
    s.click(CLOSE, 1.0)  # the dialog closes
    s.click(DHCP_BOX)
    xh.wait_for(lambda: not port67_bound(ns_cli), 10, "port 67 freed")

    # With port 67 taken the box unticks and the log says why.
    holder = subprocess.Popen(["ip", "netns", "exec", ns_cli, "python3", "-c",
                               "import socket,time;s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM);"
                               "s.bind(('0.0.0.0',67));print('held',flush=True);time.sleep(120)"],
                              stdout=subprocess.PIPE, text=True)
    holder.stdout.readline()
    try:
        s.click(DHCP_BOX)
        s.wait_log("DHCP service could not start: UDP port 67 is in use or not permitted", 1, timeout=10)
        s.shot("22-dhcp-port-taken.png")
    finally:
        holder.terminate()
        holder.wait(timeout=10)
