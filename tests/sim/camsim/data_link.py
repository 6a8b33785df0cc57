"""Messages the camera sends on its own, and the camera's side of the data links and of
the firmware upgrade.

On COMMAND_SET_DATA_STREAM_ATTR over the command connection the camera connects back to the
announced TCP port (transport 1) or sends datagrams to the announced UDP port (transport 0);
a close request (open 0) stops that stream. A connection to the command port whose first
request is that attribute with transport 2 is a data-server link: the stream goes back on
it, heart-beats are answered with 0x1102 and a re-sent open request changes the rate.
Every message sent is recorded with its SHA-256 ("data", "sent").

On COMMAND_BEGIN_UPGRADE the camera connects to the announced port (or never does) and
records the size and SHA-256 of what it reads ("upgrade", "received")."""
import asyncio
import hashlib
import struct

from . import maintenance, transfer_frame
from .faults import FaultWriter

SET_DATA_STREAM_ATTR = 0x8000003A
BEGIN_UPGRADE = 0x8000001E
HEARTBEAT, HEARTBEAT_REPLY = 0x80000103, 0x1102
# Reply code and default message size per link kind: real-time block, raw frame, JPEG.
KIND_CODES = {0: 4, 1: 1, 2: 0x1101}
KIND_SIZES = {0: 4096, 1: 614400, 2: 60000}


def pattern(size, seed=7):
    """Deterministic message content: byte i is (i * 131 + seed) mod 256."""
    period = bytes((i * 131 + seed) & 0xFF for i in range(256))
    return (period * (size // 256 + 1))[:size]


class DataLinkSender:
    def __init__(self, fault_writer, max_frame):
        self.out = fault_writer
        self.max_frame = max_frame

    async def send(self, code, message):
        await self.out.send_message(code, message, self.max_frame)


def parse_stream_attr(payload):
    kind, open_, transport, rate, port_hi, port_lo = struct.unpack("6B", payload[:6])
    return kind, open_, transport, rate, (port_hi << 8) | port_lo


class DataLinks:
    def __init__(self, recorder, host, sizes=None, frames=None, silent_after=None, upgrade="connect",
                 udp_pace=16, max_frame=transfer_frame.MAX_FRAME, connect_delay=0.0, jpeg=None):
        self.recorder = recorder
        self.host = host
        self.sizes = dict(KIND_SIZES, **(sizes or {}))
        self.frames = frames              # messages per stream; None: until closed
        self.silent_after = silent_after  # first data-server connection falls silent after N messages
        self.upgrade = upgrade            # "connect" or "never"
        self.udp_pace = udp_pace          # datagrams between pauses
        self.max_frame = max_frame
        self.connect_delay = connect_delay  # seconds before connecting back (stream or upgrade)
        self.jpeg = jpeg                  # bytes of a JPEG picture each JPEG message carries, or None
        self.streams = {}                 # kind -> task of a transport 0/1 stream
        self.server_links = 0
        self.tasks = set()

    def _spawn(self, coro):
        task = asyncio.ensure_future(coro)
        self.tasks.add(task)
        task.add_done_callback(self.tasks.discard)
        return task

    def on_request(self, code, payload, peer_host):
        """A request of the command connection; starts or stops streams and upgrades."""
        if code == SET_DATA_STREAM_ATTR and len(payload) >= 6:
            kind, open_, transport, rate, port = parse_stream_attr(payload)
            old = self.streams.pop(kind, None)
            if old:
                old.cancel()
            if open_ and transport in (0, 1) and kind in KIND_CODES:
                run = self._tcp_stream if transport == 1 else self._udp_stream
                self.streams[kind] = self._spawn(run(kind, rate, peer_host, port))
        elif code == BEGIN_UPGRADE and len(payload) >= 6:
            port, size = struct.unpack_from("<HI", payload)
            self._spawn(self._upgrade(peer_host, port, size))

    async def _stream(self, kind, state, send, transport, conn=None):
        code = KIND_CODES[kind]
        base = pattern(self.sizes[kind], seed=kind)
        loop = asyncio.get_running_loop()
        seq = 0
        due = loop.time()
        while self.frames is None or seq < self.frames:
            if state.get("silent"):
                await asyncio.sleep(3600)
            if kind == 2 and self.jpeg is not None:
                message = self.jpeg       # a whole picture, as a camera sends it
            else:
                message = seq.to_bytes(4, "little") + base[4:]
            # Recorded before it goes, so a test never sees a message the record lacks.
            self.recorder.record("data", "sent", b"", stream=kind, code=code, seq=seq, size=len(message),
                                 sha256=hashlib.sha256(message).hexdigest(), transport=transport, conn=conn)
            await send(code, message)
            seq += 1
            if self.silent_after is not None and conn == 0 and seq >= self.silent_after:
                state["silent"] = True
            due += 1.0 / max(1, state["rate"])
            delay = due - loop.time()
            if delay > 0:
                await asyncio.sleep(delay)
            else:
                due = loop.time()

    async def _tcp_stream(self, kind, rate, host, port):
        await asyncio.sleep(self.connect_delay)
        try:
            reader, writer = await asyncio.open_connection(host, port, local_addr=(self.host, 0))
        except OSError as e:
            self.recorder.record("data", "connect-failed", b"", stream=kind, port=port, error=str(e))
            return
        self.recorder.record("data", "connect", b"", stream=kind, transport=1, port=port)
        out = DataLinkSender(FaultWriter(writer), self.max_frame)
        try:
            await self._stream(kind, {"rate": rate}, out.send, 1)
            await reader.read()  # idle until the client closes
        except (ConnectionError, OSError):
            pass
        finally:
            writer.close()
            self.recorder.record("data", "disconnect", b"", stream=kind, transport=1)

    async def _udp_stream(self, kind, rate, host, port):
        loop = asyncio.get_running_loop()
        transport, _ = await loop.create_datagram_endpoint(asyncio.DatagramProtocol, local_addr=(self.host, 0),
                                                           remote_addr=(host, port))
        self.recorder.record("data", "connect", b"", stream=kind, transport=0, port=port)
        await asyncio.sleep(self.connect_delay)

        async def send(code, message):
            for i, frame in enumerate(transfer_frame.cut(code, message, self.max_frame)):
                transport.sendto(frame)
                if self.udp_pace and i % self.udp_pace == self.udp_pace - 1:
                    await asyncio.sleep(0.0002)

        try:
            await self._stream(kind, {"rate": rate}, send, 0)
            await asyncio.sleep(3600)
        finally:
            transport.close()
            self.recorder.record("data", "disconnect", b"", stream=kind, transport=0)

    async def serve_data_server(self, reader, writer, first, scanner, parse):
        """A data-server link: `first` is the open request that began the connection."""
        kind, _, _, rate, _ = parse_stream_attr(first["payload"])
        conn = self.server_links
        self.server_links += 1
        self.recorder.record("data", "connect", b"", stream=kind, transport=2, conn=conn)
        state = {"rate": rate}
        out = DataLinkSender(FaultWriter(writer), self.max_frame)
        lock = asyncio.Lock()

        async def send(code, message):
            async with lock:  # a reply never lands between the pieces of a message
                await out.send(code, message)

        def record(f):
            self.recorder.record("data", "request", b"", code=f["code"], payload=f["payload"].hex(), conn=conn)

        record(first)
        task = self._spawn(self._stream(kind, state, send, 2, conn)) if kind in KIND_CODES else None
        try:
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                for what, item in scanner.feed(data):
                    if what != "frame":
                        continue
                    f = parse(item)
                    record(f)
                    if f["code"] == HEARTBEAT and not state.get("silent"):
                        await send(HEARTBEAT_REPLY, bytes(4))
                    elif f["code"] == SET_DATA_STREAM_ATTR and len(f["payload"]) >= 6:
                        _, open_, _, new_rate, _ = parse_stream_attr(f["payload"])
                        if open_:
                            state["rate"] = new_rate
                        elif task:
                            task.cancel()
        except (ConnectionError, OSError):
            pass
        finally:
            if task:
                task.cancel()
            writer.close()
            self.recorder.record("data", "disconnect", b"", stream=kind, transport=2, conn=conn)

    async def _upgrade(self, host, port, size):
        self.recorder.record("upgrade", "announced", b"", port=port, size=size)
        if self.upgrade == "never":
            return
        await asyncio.sleep(self.connect_delay)
        try:
            reader, writer = await asyncio.open_connection(host, port, local_addr=(self.host, 0))
        except OSError as e:
            self.recorder.record("upgrade", "connect-failed", b"", port=port, error=str(e))
            return
        digest = hashlib.sha256()
        total = 0
        try:
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                digest.update(data)
                total += len(data)
        except (ConnectionError, OSError):
            pass
        writer.close()
        self.recorder.record("upgrade", "received", b"", size=total, sha256=digest.hexdigest(), announced=size)
        await maintenance.report_upgrade(self, total, size)

    def close(self):
        for task in list(self.tasks):
            task.cancel()
