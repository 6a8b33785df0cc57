"""The camera's TCP command connection: reads request frames, records them, answers with
transfer frames."""
import asyncio

from . import data_link, device_records, request_frame
from .data_link import DataLinkSender, pattern
from .measure_link import default_block
from .faults import FaultWriter

# Requests 0x80000005 .. 0x8000001D are answered with 0x1000 + (code & 0xFFF).
ACK_FIRST, ACK_LAST = 0x80000005, 0x8000001D
HEARTBEAT, HEARTBEAT_REPLY = 0x80000103, 0x1102
GET_DEVICE_INFO = 0x8000000F


def ack_code(code):
    return 0x1000 + (code & 0xFFF) if ACK_FIRST <= code <= ACK_LAST else None


class CommandLink:
    def __init__(self, recorder, fault="none", replies=None, pushes=(), max_frame=2048, seed=1,
                 slow_delay=0.01, block=None, heartbeat="answer", device_info=None, flood=0, close_on=(),
                 on_connect=(), data=None, udp=None, ptz=None, store=None):
        self.recorder = recorder
        self.fault = fault
        self.replies = dict(replies or {})  # request code -> (reply code, payload)
        self.pushes = list(pushes)          # (code, size, count) sent on connect
        self.max_frame = max_frame
        self.seed = seed
        self.slow_delay = slow_delay
        self.block = block                  # (spots, lines, rects): real-time block, code 4
        self.connections = 0
        # "answer": every heart-beat gets 0x1102; "silent": none; a number N: only the N-th
        # heart-beat of each connection is answered.
        self.heartbeat = heartbeat
        self.device_info = device_info      # bytes answered to COMMAND_GET_DEVICE_INFO
        # device records pushed on connect, variants 0/1 alternating; negative: until the
        # client closes the connection
        self.flood = flood
        self.close_on = set(close_on)       # request codes after which the connection is closed
        self.on_connect = list(on_connect)  # (code, payload) messages pushed on connect, after the flood
        self.data = data                    # data_link.DataLinks: streams and upgrades
        self.udp = udp                      # udp_stream.UdpStream: the kind-1 measurement stream
        self.firmware = None                # firmware_collect.FirmwareCollector: raw firmware bytes
        self.customer = None                # customer_housing.CustomerHousing: housing and factory answers
        self.ptz = ptz                      # ptz_head.PtzHead: presets, cruise paths, Pelco-D
        self.store = store                  # config_store.ConfigStore: settings the requests change
        self.device_info_delay = 0.0        # seconds the first device record of a connection waits

    def heartbeat_reply(self, nth):
        if self.heartbeat == "answer" or (self.heartbeat.isdigit() and int(self.heartbeat) == nth):
            return HEARTBEAT_REPLY, bytes(4)
        return None

    def reply_for(self, code):
        if code == GET_DEVICE_INFO and self.device_info is not None:
            return device_records.REPLY_DEVICE_INFO, self.device_info
        if code in self.replies:
            return self.replies[code]
        ack = ack_code(code)
        if ack is not None:
            return ack, (0).to_bytes(4, "little", signed=True)  # result 0: success
        return None

    async def handle(self, reader, writer):
        self.connections += 1
        connection = self.connections
        peer = writer.get_extra_info("peername")
        self.recorder.record("command", "connect", b"", peer=str(peer))
        if self.fault == "accept-close":
            self.recorder.record("command", "disconnect", b"")
            writer.close()
            return
        out = FaultWriter(writer, self.fault, self.seed)
        link = DataLinkSender(out, self.max_frame)
        if self.data is not None:
            self.data.command_sender = link  # the upgrade result goes out on the newest connection
        scanner = request_frame.FrameScanner()
        churn = None
        try:
            for code, size, count in self.pushes:
                for _ in range(count):
                    await link.send(code, pattern(size))
            if self.block:
                await link.send(4, default_block(*self.block))
            i = 0
            while self.flood < 0 or i < self.flood:
                await link.send(device_records.REPLY_DEVICE_INFO, device_records.device_info(i % 2))
                i += 1
            for code, message in self.on_connect:
                await link.send(code, message)
            churn = self.ptz.on_connect(link) if self.ptz else None
            heartbeats = 0
            first = True
            info_delay = self.device_info_delay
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
                        if self.firmware:
                            self.firmware.add(connection, item)
                        else:
                            self.recorder.record("command", "garbage", item)
                        continue
                    f = request_frame.parse(item)
                    if (first and self.data and f["code"] == data_link.SET_DATA_STREAM_ATTR
                            and len(f["payload"]) >= 6 and f["payload"][2] == 2):
                        # The client's data-server link: this connection carries a stream.
                        await self.data.serve_data_server(reader, writer, f, scanner, request_frame.parse)
                        return
                    first = False
                    self.recorder.record("command", "request", item, code=f["code"], flag=f["flag"],
                                         payload=f["payload"].hex(), sum_ok=f["sum_ok"])
                    if self.data:
                        self.data.on_request(f["code"], f["payload"], peer[0])
                    if self.fault == "disconnect":
                        return
                    if f["code"] in self.close_on:
                        return
                    if self.fault == "silence":
                        continue
                    followups = []
                    if f["code"] == HEARTBEAT:
                        heartbeats += 1
                        reply = self.heartbeat_reply(heartbeats)
                    else:
                        reply = self.store.request(f["code"], f["payload"]) if self.store else None
                        reply = reply or (await self.udp.reply_for(f["code"], f["payload"], peer[0]) if self.udp else None)
                        reply = reply or (self.ptz.reply_for(f["code"], f["payload"]) if self.ptz else None)
                        if not reply and self.customer:
                            answers = self.customer.replies_for(f["code"], f["payload"]) or []
                            reply, followups = (answers[0], answers[1:]) if answers else (None, [])
                        reply = reply or self.reply_for(f["code"])
                    if reply:
                        if reply[0] == device_records.REPLY_DEVICE_INFO and info_delay > 0:
                            await asyncio.sleep(info_delay)
                            info_delay = 0.0
                        await link.send(reply[0], reply[1])
                        for extra in followups:
                            await link.send(extra[0], extra[1])
                        # A store may follow its answer with more records (a flood).
                        for extra in getattr(self.store, "pending", lambda: ())():
                            await link.send(extra[0], extra[1])
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            if self.ptz and churn:
                churn.cancel()
            self.recorder.record("command", "disconnect", b"")
            writer.close()
