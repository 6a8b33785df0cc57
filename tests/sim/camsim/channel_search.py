"""LAN search of the device channel library: the probe arrives on UDP port 20007 (the group
239.255.255.255) and the answers go to the group on port 20008. Each probe is answered by a
scripted series of datagrams, then the good answer again every 20 ms for two seconds (a
camera that keeps answering). Runs only inside a network namespace made by a test.

Answer kinds: "good" (a device record), "badsum" (the same with a wrong sum field),
"tag116" (a device record carrying the tag at payload byte 116, the newer layout)."""
import asyncio
import struct

from . import search_frame
from .search_link import open_socket

PROBE_PORT = 20007
ANSWER_PORT = 20008


def record_payload(kind):
    """A 220-byte device record whose byte i is i mod 251; "tag116" puts the tag at 116."""
    payload = bytearray(i % 251 for i in range(220))
    if kind == "tag116":
        payload[116:120] = search_frame.TAG
    return bytes(payload)


def answer(kind):
    data = bytearray(search_frame.build(record_payload(kind)))
    if kind == "badsum":
        struct.pack_into("<H", data, 10, (struct.unpack_from("<H", data, 10)[0] + 1) & 0xFFFF)
    return bytes(data)


class ChannelSearchResponder(asyncio.DatagramProtocol):
    def __init__(self, recorder, kinds, group):
        self.recorder = recorder
        self.kinds = kinds
        self.group = group
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, addr):
        request = search_frame.is_request(data)
        self.recorder.record("channel-search", "request" if request else "datagram", data, peer=addr[0])
        if request:
            asyncio.get_running_loop().create_task(self.reply())

    async def reply(self):
        for kind in self.kinds:
            self.transport.sendto(answer(kind), (self.group, ANSWER_PORT))
            self.recorder.record("channel-search", "answer", b"", answer=kind)
        good = answer(self.kinds[-1] if self.kinds else "good")
        for _ in range(100):
            await asyncio.sleep(0.02)
            self.transport.sendto(good, (self.group, ANSWER_PORT))


async def start(recorder, adapter, kinds, group=search_frame.GROUP):
    loop = asyncio.get_running_loop()
    sock = open_socket(adapter, PROBE_PORT, group)
    transport, _ = await loop.create_datagram_endpoint(
        lambda: ChannelSearchResponder(recorder, kinds, group), sock=sock)
    return transport
