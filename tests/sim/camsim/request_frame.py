"""Request frames: FF | flag | u16 L | u32 code | payload | sum8(payload) | FF (little-endian)."""
import struct

START = 0xFF
END = 0xFF
OVERHEAD = 10
BUILD_MAX_PAYLOAD = 0xFC00
PART_DATA = 64500
KIND_START, KIND_INFO, KIND_END, KIND_FINAL = 0, 1, 0xFF00, 0xFF01


def sum8(data):
    return sum(data) & 0xFF


def build(code, payload=b"", flag=0, checksum=None):
    """One request frame; `checksum` overrides the sum byte (for hostile frames)."""
    if len(payload) > 0xFFFF:
        raise ValueError("payload does not fit the 16-bit length")
    cs = sum8(payload) if checksum is None else checksum
    return struct.pack("<BBHI", START, flag, len(payload), code) + bytes(payload) + bytes([cs, END])


def build_large(code, data):
    """The segmented stream: start, info, parts numbered from 2, end, final."""
    parts = (len(data) + PART_DATA - 1) // PART_DATA
    out = build(code, struct.pack("<H", KIND_START))
    out += build(code, struct.pack("<HHIH", KIND_INFO, parts, len(data), 0))
    for i in range(parts):
        chunk = data[i * PART_DATA:(i + 1) * PART_DATA]
        # the checksum of a part covers the data only, not the part number
        out += build(code, struct.pack("<H", i + 2) + chunk, checksum=sum8(chunk))
    out += build(code, struct.pack("<H", KIND_END))
    out += build(code, struct.pack("<H", KIND_FINAL))
    return out


class FrameScanner:
    """Cuts request frames out of a byte stream; bytes that form no frame are reported."""

    def __init__(self):
        self.buf = bytearray()

    def feed(self, data):
        """Returns a list of ("frame", bytes) and ("garbage", bytes) items in stream order."""
        self.buf += data
        items = []
        garbage = bytearray()
        while self.buf:
            if self.buf[0] != START:
                # the whole run up to the next possible frame start at once
                end = self.buf.find(START)
                end = len(self.buf) if end < 0 else end
                garbage += self.buf[:end]
                del self.buf[:end]
                continue
            if len(self.buf) < OVERHEAD:
                break
            length = struct.unpack_from("<H", self.buf, 2)[0]
            if len(self.buf) < length + OVERHEAD:
                break
            if self.buf[9 + length] != END:
                garbage.append(self.buf.pop(0))
                continue
            if garbage:
                items.append(("garbage", bytes(garbage)))
                garbage = bytearray()
            items.append(("frame", bytes(self.buf[:length + OVERHEAD])))
            del self.buf[:length + OVERHEAD]
        if garbage:
            items.append(("garbage", bytes(garbage)))
        return items


def parse(frame):
    """Fields of one complete frame as a dict."""
    _, flag, length, code = struct.unpack_from("<BBHI", frame, 0)
    payload = frame[8:8 + length]
    return {"flag": flag, "length": length, "code": code, "payload": payload,
            "sum_ok": frame[8 + length] == sum8(payload)}
