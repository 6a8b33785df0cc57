"""LAN search header: "BVRQ" | u16 0 | u16 total length | u16 payload length | u16 sum16(payload)."""
import struct

TAG = b"BVRQ"
HEADER_SIZE = 12
GROUP = "239.255.255.255"
PORT = 20008


def build(payload=b""):
    total = HEADER_SIZE + len(payload)
    return TAG + struct.pack("<HHHH", 0, total, len(payload), sum(payload) & 0xFFFF) + bytes(payload)


REQUEST = build()


def is_answer(data):
    if len(data) < HEADER_SIZE or data[:4] != TAG:
        return False
    zero, total, length, checksum = struct.unpack_from("<HHHH", data, 4)
    return (zero == 0 and total == len(data) and length == len(data) - HEADER_SIZE
            and checksum == sum(data[HEADER_SIZE:]) & 0xFFFF)


def is_request(data):
    return bytes(data) == REQUEST
