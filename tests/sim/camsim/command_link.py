"""The camera's TCP command connection: reads request frames, records them, answers with
transfer frames."""
import asyncio

from . import request_frame
from .data_link import DataLinkSender, pattern
from .measure_link import default_block
from .faults import FaultWriter

# Requests 0x80000005 .. 0x8000001D are answered with 0x1000 + (code & 0xFFF).
ACK_FIRST, ACK_LAST = 0x80000005, 0x8000001D


def ack_code(code):
    return 0x1000 + (code & 0xFFF) if ACK_FIRST <= code <= ACK_LAST else None


class CommandLink:
    def __init__(self, recorder, fault="none", replies=None, pushes=(), max_frame=2048, seed=1,
                 slow_delay=0.01, block=None):
        self.recorder = recorder
        self.fault = fault
        self.replies = dict(replies or {})  # request code -> (reply code, payload)
        self.pushes = list(pushes)          # (code, size, count) sent on connect
        self.max_frame = max_frame
        self.seed = seed
        self.slow_delay = slow_delay
        self.block = block                  # (spots, lines, rects): real-time block, code 4
        self.connections = 0

    def reply_for(self, code):
        if code in self.replies:
            return self.replies[code]
        ack = ack_code(code)
        if ack is not None:
            return ack, (0).to_bytes(4, "little", signed=True)  # result 0: success
        return None

    async def handle(self, reader, writer):
        self.connections += 1
        peer = writer.get_extra_info("peername")
        self.recorder.record("command", "connect", b"", peer=str(peer))
        out = FaultWriter(writer, self.fault, self.seed)
        link = DataLinkSender(out, self.max_frame)
        scanner = request_frame.FrameScanner()
        try:
            for code, size, count in self.pushes:
                for _ in range(count):
                    await link.send(code, pattern(size))
            if self.block:
                await link.send(4, default_block(*self.block))
            while True:
                if self.fault == "slow-read":
                    data = await reader.read(1)
                    await asyncio.sleep(self.slow_delay)
                else:
                    data = await reader.read(65536)
                if not data:
                    break
                for kind, item in scanner.feed(data):
                    if kind == "garbage":
                        self.recorder.record("command", "garbage", item)
                        continue
                    f = request_frame.parse(item)
                    self.recorder.record("command", "request", item, code=f["code"], flag=f["flag"],
                                         payload=f["payload"].hex(), sum_ok=f["sum_ok"])
                    if self.fault == "disconnect":
                        return
                    if self.fault == "silence":
                        continue
                    reply = self.reply_for(f["code"])
                    if reply:
                        await link.send(reply[0], reply[1])
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            self.recorder.record("command", "disconnect", b"")
            writer.close()
