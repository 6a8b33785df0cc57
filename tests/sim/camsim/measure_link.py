"""The measurement connection of older cameras: everything the camera sends is cut into
measurement-object fragment frames on channels 1..5; the client's requests are ordinary
request frames, recorded like on the command link."""
import asyncio

from . import mo_frame, records, request_frame
from .data_link import pattern
from .faults import FaultWriter


def default_block(spots, lines, rects):
    return records.realinfo_block(
        [records.point(x=10 * i, y=i, temper=20.0 + i) for i in range(spots)],
        [records.line(p1=(i, i), p2=(i + 10, i + 10)) for i in range(lines)],
        [records.rect(p1=(i, i), p2=(i + 20, i + 20)) for i in range(rects)],
        records.image_info(InstrumentType=10600, OriginalW=640, OriginalH=480))


class MeasureLink:
    def __init__(self, recorder, fault="none", pushes=(), block=None, seed=1, udp=None, close_once=None):
        self.udp = udp              # mo_udp.UdpPlan: the stream sent to the client's UDP port
        self.close_once = close_once  # request code after which the first connection is closed
        self.connections = 0
        self.recorder = recorder
        self.fault = fault
        self.pushes = list(pushes)  # (channel, size, count)
        self.block = block          # (spots, lines, rects) sent on channel 4
        self.seed = seed
        self.mts = None             # mts_files.MtsFiles: answers the MTS transfer request

    async def handle(self, reader, writer):
        self.recorder.record("measure", "connect", b"", peer=str(writer.get_extra_info("peername")))
        out = FaultWriter(writer, self.fault, self.seed)
        scanner = request_frame.FrameScanner()
        message_id = 0
        self.connections += 1
        first_connection = self.connections == 1
        sender = None
        peer_host = writer.get_extra_info("peername")[0]
        try:
            for channel, size, count in self.pushes:
                for _ in range(count):
                    message_id += 1
                    await out.send_frames(mo_frame.fragments(channel, message_id, pattern(size)))
            if self.block:
                message_id += 1
                await out.send_frames(mo_frame.fragments(4, message_id, default_block(*self.block)))
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                for kind, item in scanner.feed(data):
                    if kind == "garbage":
                        self.recorder.record("measure", kind, item)
                        continue
                    f = request_frame.parse(item)
                    self.recorder.record("measure", "request", item, code=f["code"], flag=f["flag"],
                                         payload=f["payload"].hex(), sum_ok=f["sum_ok"])
                    # The stream starts with the first device-information request: by then the
                    # client has bound its UDP port.
                    if self.udp and sender is None and f["code"] == 0x80000014:
                        sender = asyncio.create_task(self.udp.run(peer_host))
                    if self.mts:
                        await self.mts.on_request(f["code"], out, peer_host)
                    if first_connection and self.close_once is not None and f["code"] == self.close_once:
                        raise ConnectionResetError("closed by the camera")
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            if sender:
                sender.cancel()
            self.recorder.record("measure", "disconnect", b"")
            writer.close()
