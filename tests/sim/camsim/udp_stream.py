"""The kind-1 UDP measurement stream: after COMMAND_SET_UDP_PORT the camera sends its
measurement packets as transfer frames (at most 2,048 bytes each) to that port of the
client; COMMAND_SET_RAW_DATA_SPEED is answered with the port of a socket that records
what the client sends there (its firewall-opening datagram)."""
import asyncio
import hashlib
import os
import struct

from . import records, transfer_frame
from . import image_alarm, raw_live
from . import polygon_markers
from .demo_objects import DemoObjects
from .data_link import pattern

SET_UDP_PORT = 0x80000012
SET_RAW_DATA_SPEED = 0x80000013
RAW_SPEED_REPLY = 0x1013

RAW = 1
CALIBRATION = 2
MTS = 3
REALINFO = 4
JPEG = 0x1101
EVENT = 0x111B


def realinfo(points, lines, rects, temps=0, markers=0, seq=0, spot=None, aux=None):
    """A real-time information block with chosen objects, temperature points and markers;
    `spot` (x, y, temperature) places spot 0; `aux` replaces the range-and-lens part."""
    spots = [records.point(x=10 + 20 * i, y=10 + i, temper=20.5 + i + 0.25 * seq) for i in range(points)]
    if spot is not None and spots:
        spots[0] = records.point(x=int(spot[0]), y=int(spot[1]), temper=float(spot[2]))
    return records.realinfo_block(
        spots,
        [records.line(p1=(i, i), p2=(i + 10, i + 10), mx=40.0 + i) for i in range(lines)],
        [records.rect(p1=(i, i), p2=(i + 20, i + 20), mx=60.0 + i) for i in range(rects)],
        records.image_info(DigitalW=640, DigitalH=480, MaxTemper=55.5, MinTemper=12.25, enColorRule=3,
                           HistMaxTemper=80.0, HistMinTemper=10.0, StallMaxTemper=120.0,
                           StallMinTemper=-20.0, AgcMode=1),
        version=1200, entries=7, aux=aux or pattern(108, seed=5),
        temp_points=pattern(28 * temps, seed=6), markers=polygon_markers.default(markers))


class _PassProtocol(asyncio.DatagramProtocol):
    def __init__(self, recorder):
        self.recorder = recorder

    def datagram_received(self, data, addr):
        self.recorder.record("udp-pass", "received", data, peer=addr[0], port=addr[1])


class UdpStream:
    def __init__(self, recorder, args):
        self.recorder = recorder
        self.args = args
        self.host = args.host
        self.pass_port = None
        self.tasks = set()
        # The demo camera's object table outlives its connections, as a camera's does.
        self.demo = (DemoObjects(*(int(n) for n in args.udp_demo_objects.split(",")),
                                 image_alarm=getattr(args, "image_alarm", None))
                     if args.udp_demo_objects else None)
        if self.demo is not None:
            self.demo.markers = polygon_markers.records(getattr(args, "udp_polygon", []))
        self.store = None  # config_store.ConfigStore: its values go into the real-time image record
        self.raw_live = raw_live.from_args(args)  # raw frames at the rate the client sets, or None

    def _spawn(self, coro):
        task = asyncio.ensure_future(coro)
        self.tasks.add(task)
        task.add_done_callback(self.tasks.discard)

    async def _pass_socket(self):
        if self.pass_port is None:
            loop = asyncio.get_running_loop()
            transport, _ = await loop.create_datagram_endpoint(lambda: _PassProtocol(self.recorder),
                                                               local_addr=(self.host, 0))
            self.pass_port = transport.get_extra_info("sockname")[1]
        return self.pass_port

    async def reply_for(self, code, payload, peer_host):
        """A reply that replaces the default acknowledgement, or None."""
        if self.raw_live is not None:
            self.raw_live.request(code, payload)
        if self.demo is not None and self.demo.request(code, payload):
            return None
        if code == SET_UDP_PORT and len(payload) >= 2:
            port = struct.unpack_from("<H", payload)[0]
            self._spawn(self._send_all(peer_host, port))
        elif code == SET_RAW_DATA_SPEED:
            port = await self._pass_socket()
            return RAW_SPEED_REPLY, struct.pack("<i", port)
        return None

    async def _send_all(self, host, port):
        a = self.args
        loop = asyncio.get_running_loop()
        # From the camera's own address: the client takes measurements from its camera only.
        transport, _ = await loop.create_datagram_endpoint(asyncio.DatagramProtocol, local_addr=(self.host, 0),
                                                           remote_addr=(host, port))
        sent = [0]
        # The camera never interleaves the frames of two messages on one stream.
        one_message = asyncio.Lock()

        async def send(code, message, **extra):
            async with one_message:
                self.recorder.record("udp", "sent", b"", code=code, size=len(message),
                                     sha256=hashlib.sha256(message).hexdigest(), **extra)
                for frame in transfer_frame.cut(code, message, a.max_frame):
                    transport.sendto(frame)
                    sent[0] += 1
                    if sent[0] % a.udp_pace == 0:
                        await asyncio.sleep(0.0005)

        try:
            await asyncio.sleep(a.udp_delay)
            if a.udp_calibration:
                with open(a.udp_calibration, "rb") as fh:
                    await send(CALIBRATION, fh.read())

            async def raw_frames():
                base = pattern(a.udp_raw_size, seed=1)
                due = loop.time()
                for seq in range(a.udp_raw):
                    await send(RAW, seq.to_bytes(4, "little") + base[4:], seq=seq)
                    due += 1.0 / a.udp_raw_rate
                    await asyncio.sleep(max(0.0, due - loop.time()))

            async def realinfo_packets():
                if not a.udp_realinfo and self.demo is None:
                    return
                counts = [int(n) for n in (a.udp_realinfo or "0").split(",")] + [0, 0]
                due = loop.time()
                for seq in range(a.udp_realinfo_count):
                    spot = a.udp_spot.split(",") if a.udp_spot else None
                    block = (self.demo.block(seq) if self.demo is not None
                             else realinfo(*counts[:5], seq=seq, spot=spot, aux=stall_lens_part(a)))
                    if self.store is not None:
                        block = self.store.patch_block(block)
                    await send(REALINFO, block, seq=seq)
                    due += 1.0 / a.udp_realinfo_rate
                    await asyncio.sleep(max(0.0, due - loop.time()))

            live = [self.raw_live.run(send, RAW)] if self.raw_live is not None else []
            await asyncio.gather(raw_frames(), realinfo_packets(), *live)
            for i, size in enumerate(a.udp_mts):
                chunk = pattern(size, seed=20 + i)
                if a.udp_dump:
                    with open(os.path.join(a.udp_dump, "sent-%d.MTC" % (i + 1)), "wb") as fh:
                        fh.write(chunk)
                await send(MTS, chunk, seq=i)
            if a.udp_jpeg:
                with open(a.udp_jpeg, "rb") as fh:
                    await send(JPEG, fh.read())
            for text in a.udp_event:
                await send(EVENT, bytes.fromhex(text))
            self.recorder.record("udp", "done", b"", datagrams=sent[0])
        finally:
            transport.close()


def stall_lens_part(a):
    """--udp-ranges CURRENT:LOW/HIGH,LOW/HIGH... with --udp-lens NAME[,NAME...]."""
    if not a.udp_ranges:
        return None
    current, _, spans = a.udp_ranges.partition(":")
    bounds = [tuple(float(v) for v in span.split("/")) for span in spans.split(",") if span]
    names = tuple(a.udp_lens.split(",")) if a.udp_lens else ("25mm",)
    return records.stall_lens((int(current), bounds), (names,))


def add_arguments(p):
    image_alarm.add_arguments(p)
    raw_live.add_arguments(p)
    polygon_markers.add_arguments(p)
    p.add_argument("--udp-raw", type=int, default=0, help="raw frames sent after COMMAND_SET_UDP_PORT")
    p.add_argument("--udp-raw-rate", type=float, default=25.0, help="raw frames per second")
    p.add_argument("--udp-raw-size", type=int, default=640 * 480 * 2)
    p.add_argument("--udp-calibration", default=None, help="file sent first as the calibration block")
    p.add_argument("--udp-realinfo", default=None, help="POINTS,LINES,RECTS[,TEMPS[,MARKERS]] of real-time packets")
    p.add_argument("--udp-realinfo-count", type=int, default=1)
    p.add_argument("--udp-realinfo-rate", type=float, default=10.0)
    p.add_argument("--udp-mts", action="append", type=int, default=[], help="size of an MTS chunk sent last")
    p.add_argument("--udp-jpeg", default=None, help="file sent as one JPEG frame")
    p.add_argument("--udp-event", action="append", default=[], help="hex of an event packet")
    p.add_argument("--udp-dump", default=None, help="folder for copies of the MTS chunks sent")
    p.add_argument("--udp-pace", type=int, default=32, help="datagrams between short pauses")
    p.add_argument("--udp-delay", type=float, default=0.0, help="seconds before the stream begins")
    p.add_argument("--udp-demo-objects", default=None, metavar="SPOTS,LINES,RECTS",
                   help="the demo camera: real-time packets carry room for 10 spots, lines and boxes, the "
                        "first SPOTS, LINES, RECTS in use, with swinging temperatures; position requests "
                        "move, add and remove objects")
    p.add_argument("--udp-ranges", default=None,
                   help="CURRENT:LOW/HIGH,... measuring ranges in the range-and-lens part of real-time packets")
    p.add_argument("--udp-lens", default=None, help="NAME[,NAME...] lenses of the range-and-lens part")
    p.add_argument("--udp-spot", default=None, help="X,Y,TEMPERATURE of spot 0 in the real-time packets")
