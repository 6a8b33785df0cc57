"""Device search of the client's device-management page: the request (the 12-byte search
header) arrives on the group 239.255.255.255 port 20007; the camera answers from its own
address to the group on port 20008 with a device-information answer: a 136-byte head,
optionally followed by the extension (tag "BVRQ" at body 116, texts from 128, HTTP port at
208). Answers can come late, twice or damaged. Runs only inside a network namespace made by
a test.

Options (--device-search-answer, comma-separated KEY=VALUE): name (GB18030), status
("1-0"), sysver, build, ip, mask, gw, mac ("AA-BB-.."), cmd, dhcp, model, onvif, rtsp,
ext (1: append the extension), hw, dsp, sn, http, body (body size, default 136 or 210),
late (seconds), twice (1), damage ("sum", "tag", "command", "total", "short")."""
import asyncio
import socket
import struct

from . import search_frame
from .search_link import open_socket

REQUEST_PORT = 20007
ANSWER_PORT = 20008


def _text(value, size, encoding="utf-8"):
    data = value.encode(encoding)[:size]
    return data + bytes(size - len(data))


def parse_options(text):
    options = {}
    for item in filter(None, (text or "").split(",")):
        key, _, value = item.partition("=")
        options[key] = value
    return options


def body(adapter, o):
    b = bytearray(136)
    b[0:32] = _text(o.get("name", "Cam-%s" % adapter.split(".")[-1]), 32, "gb18030")
    b[32:40] = _text(o.get("status", "1-0"), 8)
    b[40:56] = _text(o.get("sysver", "V1.2.3"), 16)
    b[56:88] = _text(o.get("build", "2026-01-02 03:04"), 32)
    b[88:92] = socket.inet_aton(o.get("ip", adapter))
    b[92:96] = socket.inet_aton(o.get("mask", "255.255.255.0"))
    b[96:100] = socket.inet_aton(o.get("gw", "192.0.2.254"))
    b[100:106] = bytes.fromhex(o.get("mac", "02-00-C0-00-02-%02X" % int(adapter.split(".")[-1])).replace("-", ""))
    struct.pack_into("<HHH", b, 106, int(o.get("cmd", "4321")), int(o.get("dhcp", "0")), int(o.get("model", "3")))
    struct.pack_into("<HH", b, 120, int(o.get("onvif", "8080")), int(o.get("rtsp", "554")))
    if o.get("ext", "0") == "1":
        b[116:120] = search_frame.TAG
        b.extend(bytes(210 - len(b)))
        b[128:160] = _text(o.get("hw", "HW-Ext"), 32)
        b[160:192] = _text(o.get("dsp", "DSP-1.0"), 32)
        b[192:208] = _text(o.get("sn", "SN0001"), 16)
        struct.pack_into("<H", b, 208, int(o.get("http", "80")))
    size = int(o.get("body", str(len(b))))
    if size > len(b):
        b.extend(bytes(size - len(b)))
    return bytes(b[:size])


def answer(adapter, o):
    data = bytearray(search_frame.build(body(adapter, o)))
    damage = o.get("damage")
    if damage == "sum":
        struct.pack_into("<H", data, 10, (struct.unpack_from("<H", data, 10)[0] + 1) & 0xFFFF)
    elif damage == "tag":
        data[0:4] = b"BVRX"
    elif damage == "command":
        struct.pack_into("<H", data, 4, 1)
    elif damage == "total":
        struct.pack_into("<H", data, 6, len(data) + 1)
    elif damage == "short":
        data = data[:-1]
    return bytes(data)


class DeviceSearchResponder(asyncio.DatagramProtocol):
    def __init__(self, recorder, adapter, options, group):
        self.recorder = recorder
        self.adapter = adapter
        self.options = options
        self.group = group
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, addr):
        request = search_frame.is_request(data)
        self.recorder.record("device-search", "request" if request else "datagram", data, peer=addr[0])
        if request:
            asyncio.get_running_loop().create_task(self.reply())

    async def reply(self):
        late = float(self.options.get("late", "0"))
        if late > 0:
            await asyncio.sleep(late)
        data = answer(self.adapter, self.options)
        for _ in range(2 if self.options.get("twice") == "1" else 1):
            self.transport.sendto(data, (self.group, ANSWER_PORT))
            self.recorder.record("device-search", "answer", data)


async def start(recorder, adapter, options, group=search_frame.GROUP):
    loop = asyncio.get_running_loop()
    sock = open_socket(adapter, REQUEST_PORT, group)
    transport, _ = await loop.create_datagram_endpoint(
        lambda: DeviceSearchResponder(recorder, adapter, options, group), sock=sock)
    return transport
