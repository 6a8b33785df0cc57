"""LAN search responder: answers every search request with a device-information datagram
sent to the group. Runs only inside a network namespace made by a test."""
import asyncio
import socket

from . import search_frame


def open_socket(adapter, port, group):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("0.0.0.0", port))
    membership = socket.inet_aton(group) + socket.inet_aton(adapter)
    s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(adapter))
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 0)
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 1)
    s.setblocking(False)
    return s


class SearchResponder(asyncio.DatagramProtocol):
    def __init__(self, recorder, payload, group, port):
        self.recorder = recorder
        self.payload = payload
        self.group = group
        self.port = port
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, addr):
        request = search_frame.is_request(data)
        self.recorder.record("search", "request" if request else "datagram", data, peer=addr[0])
        if request:
            self.transport.sendto(search_frame.build(self.payload), (self.group, self.port))


async def start(recorder, adapter, payload, port=search_frame.PORT, group=search_frame.GROUP):
    loop = asyncio.get_running_loop()
    sock = open_socket(adapter, port, group)
    transport, _ = await loop.create_datagram_endpoint(
        lambda: SearchResponder(recorder, payload, group, port), sock=sock)
    return transport
