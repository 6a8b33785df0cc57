"""Reply transfer frames: a 44-byte header of eleven little-endian u32 words, then a piece.

Words: tag "QJDF", reply code, reserved, reserved, header size 44, transfer frame size
(header included, at most 2,048), reserved, message size (at most 1 MiB), piece count,
piece number (from 1), offset of the piece in the message.
"""
import binascii
import struct

TAG = b"QJDF"
HEADER_SIZE = 44
MAX_FRAME = 2048
MAX_MESSAGE = 1024 * 1024


def header(code, frame_size, message_size, total, current, offset, header_size=HEADER_SIZE, tag=TAG):
    return tag + struct.pack("<10I", code, 0, 0, header_size, frame_size, 0, message_size,
                             total, current, offset)


def cut(code, message, max_frame=MAX_FRAME):
    """The transfer frames of one message, each at most `max_frame` bytes."""
    if max_frame <= HEADER_SIZE:
        raise ValueError("a transfer frame must hold more than its header")
    piece = max_frame - HEADER_SIZE
    total = max(1, (len(message) + piece - 1) // piece)
    frames = []
    for i in range(total):
        chunk = message[i * piece:(i + 1) * piece]
        frames.append(header(code, HEADER_SIZE + len(chunk), len(message), total, i + 1, i * piece) + chunk)
    return frames


def parse_header(data):
    words = struct.unpack_from("<10I", data, 4)
    return {"tag": bytes(data[:4]), "code": words[0], "header_size": words[3], "frame_size": words[4],
            "message_size": words[6], "total": words[7], "current": words[8], "offset": words[9]}


def crc16(data):
    """CRC-16/XMODEM (polynomial 0x1021, initial 0): what binascii.crc_hqx computes."""
    return binascii.crc_hqx(bytes(data), 0)
