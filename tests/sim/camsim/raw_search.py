"""Raw-Ethernet search of the device-management page ("Mac-P"): frames with the EtherType
bytes 0x88 0x77 on an AF_PACKET socket. A search frame (broadcast, the asker's MAC, the
12-byte search header) is answered with a device-information frame to the asker's MAC; a
set-network frame (45 bytes) or datagram (31 bytes, to the group on port 20007) addressed to
the camera's MAC changes its address, mask, gateway and DHCP flag, a set-name datagram (50
bytes) its name; the next answer carries them. With move=1 the camera moves its interface to
the new address, as a camera does. The set-network datagram is answered on the group (port
20008) with a text. The UDP search request on the group is answered too, from the current
address. Every frame and datagram is recorded. Runs only inside a network namespace made by
a test.

Options (--raw-search-answer, comma-separated KEY=VALUE): those of device_search.py (name,
ip, mask, gw, mac, dhcp, ...; mac defaults to the interface's own), and late (seconds before
answering), size (cut or pad the answer frame to this many bytes), ethertype (hex, e.g.
8878: answer with another EtherType), twice (1), move (1), reply (text of the set-network
answer, default "Modify Ip Info OK"), noreply (1: apply a set-network over the group
without answering), repeat and every (N answers S seconds apart, each
from the next address)."""
import asyncio
import socket
import struct
import subprocess

from . import device_search, search_frame

ETHERTYPE = 0x8877
PACKET_OUTGOING = 4


def interface_mac(iface):
    with open("/sys/class/net/%s/address" % iface) as f:
        return bytes.fromhex(f.read().strip().replace(":", ""))


def parse_datagram(data):
    """(command, body) of a well-formed search datagram, else None."""
    if len(data) < search_frame.HEADER_SIZE or data[:4] != search_frame.TAG:
        return None
    command, total, length, checksum = struct.unpack_from("<HHHH", data, 4)
    body = bytes(data[search_frame.HEADER_SIZE:])
    if total != len(data) or length != len(body) or checksum != sum(body) & 0xFFFF:
        return None
    return command, body


class RawCamera:
    def __init__(self, recorder, iface, options):
        self.recorder = recorder
        self.iface = iface
        self.o = dict(options)
        self.mac = interface_mac(iface)
        self.o.setdefault("mac", self.mac.hex("-").upper())
        self.camera_mac = bytes.fromhex(self.o["mac"].replace("-", ""))
        self.o.setdefault("ip", "198.51.100.63")
        self.raw = None
        self.udp = None

    # ---- answers ------------------------------------------------------------------------
    def answer_datagram(self):
        o = dict(self.o)
        return device_search.answer(o["ip"], o)

    def answer_frame(self, destination):
        ethertype = int(self.o.get("ethertype", "8877"), 16)
        frame = bytearray(destination + self.mac + struct.pack(">H", ethertype) + self.answer_datagram())
        size = int(self.o.get("size", "0"))
        if size:
            frame = frame[:size] + bytes(max(0, size - len(frame)))
        return bytes(frame)

    def send_answers(self, destination, left=None):
        if self.raw is None:
            return  # closed meanwhile
        frame = self.answer_frame(destination)
        for _ in range(2 if self.o.get("twice") == "1" else 1):
            self.raw.send(frame)
            self.recorder.record("raw-search", "answer", frame)
        # repeat=N,every=S: N answers S seconds apart, each from the next address.
        left = int(self.o.get("repeat", "1")) - 1 if left is None else left
        if left > 0:
            last = self.o["ip"].rsplit(".", 1)
            self.o["ip"] = "%s.%d" % (last[0], (int(last[1]) + 1) % 256)
            asyncio.get_running_loop().call_later(float(self.o.get("every", "0.1")), self.send_answers,
                                                  destination, left - 1)

    # ---- commands -----------------------------------------------------------------------
    def apply_network(self, body):
        if len(body) != 19 or body[:6] != self.camera_mac:
            return False
        ip, mask, gw = (socket.inet_ntoa(body[i:i + 4]) for i in (6, 10, 14))
        dhcp = body[18]
        self.o["dhcp"] = str(dhcp)
        if not dhcp:
            self.o.update(ip=ip, mask=mask, gw=gw)
            if self.o.get("move") == "1":
                prefix = bin(struct.unpack(">I", socket.inet_aton(mask))[0]).count("1")
                subprocess.run(["ip", "addr", "flush", "dev", self.iface], check=False)
                subprocess.run(["ip", "addr", "add", "%s/%d" % (ip, prefix), "dev", self.iface], check=False)
                subprocess.run(["ip", "route", "replace", "224.0.0.0/4", "dev", self.iface], check=False)
        print("camsim raw network %s dhcp=%d" % (self.o["ip"], dhcp), flush=True)
        return True

    def apply_name(self, body):
        if len(body) != 38 or body[:6] != self.camera_mac:
            return False
        self.o["name"] = body[6:38].split(b"\0", 1)[0].decode("gb18030", "replace")
        print("camsim raw name %s" % self.o["name"], flush=True)
        return True

    # ---- the raw socket -----------------------------------------------------------------
    def on_frame(self):
        try:
            data, address = self.raw.recvfrom(65536)
        except BlockingIOError:
            return
        if address[2] == PACKET_OUTGOING:
            return
        self.recorder.record("raw-search", "frame", data)
        if len(data) < 14:
            return
        parsed = parse_datagram(data[14:])
        if not parsed:
            return
        command, body = parsed
        if command == 0 and not body and data[:6] == b"\xff" * 6:
            self.recorder.record("raw-search", "request", data)
            late = float(self.o.get("late", "0"))
            asyncio.get_running_loop().call_later(late, self.send_answers, bytes(data[6:12]))
        elif command == 1 and data[:6] == self.camera_mac:
            if self.apply_network(body):
                self.recorder.record("raw-search", "set-network", data)

    # ---- the group ----------------------------------------------------------------------
    def on_datagram(self):
        try:
            data, peer = self.udp.recvfrom(65536)
        except BlockingIOError:
            return
        self.recorder.record("raw-search-udp", "datagram", data, peer=peer[0])
        parsed = parse_datagram(data)
        if not parsed:
            return
        command, body = parsed
        if command == 0 and not body:
            self.udp.sendto(self.answer_datagram(), (search_frame.GROUP, device_search.ANSWER_PORT))
        elif command == 1 and self.apply_network(body):
            self.recorder.record("raw-search-udp", "set-network", data)
            if self.o.get("noreply") != "1":
                reply = self.o.get("reply", "Modify Ip Info OK").encode() + b"\0"
                self.udp.sendto(reply, (search_frame.GROUP, device_search.ANSWER_PORT))
        elif command == 2 and self.apply_name(body):
            self.recorder.record("raw-search-udp", "set-name", data)

    def start(self):
        loop = asyncio.get_running_loop()
        self.raw = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETHERTYPE))
        self.raw.bind((self.iface, ETHERTYPE))
        self.raw.setblocking(False)
        loop.add_reader(self.raw.fileno(), self.on_frame)
        index = socket.if_nametoindex(self.iface)
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.udp.bind(("0.0.0.0", device_search.REQUEST_PORT))
        # By interface index: the membership and the sending interface survive a move.
        mreqn = socket.inet_aton(search_frame.GROUP) + socket.inet_aton("0.0.0.0") + struct.pack("@i", index)
        self.udp.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, mreqn)
        self.udp.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, mreqn)
        self.udp.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 0)
        self.udp.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 1)
        self.udp.setblocking(False)
        loop.add_reader(self.udp.fileno(), self.on_datagram)

    def close(self):
        loop = asyncio.get_running_loop()
        for s in (self.raw, self.udp):
            if s:
                loop.remove_reader(s.fileno())
                s.close()
        self.raw = self.udp = None


async def start(recorder, iface, options, udp=True):
    camera = RawCamera(recorder, iface, options)
    camera.start()
    return camera
