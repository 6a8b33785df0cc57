"""Measurement-object fragment frames (older cameras), camera to client:

  FF | channel 1..5 | u16 L (whole frame) | u16 message id | u16 fragment | data | sum8(data) | FF

Fragment 0 is the message header frame: bytes 8-9 hold the frame count (header included)
and byte 14 is FF. Data fragment a carries message bytes (a - 1) x 1,280 onward.
"""
import struct

DATA_PER_FRAGMENT = 1280


def frame(channel, message_id, number, data):
    return (struct.pack("<BBHHH", 0xFF, channel, len(data) + 10, message_id, number) + bytes(data)
            + bytes([sum(data) & 0xFF, 0xFF]))


def header_frame(channel, message_id, frame_count):
    # bytes 8-15 of the frame: frame count, four free bytes, the FF marker, one free byte
    return frame(channel, message_id, 0, struct.pack("<H4xBx", frame_count, 0xFF))


def fragments(channel, message_id, message):
    pieces = (len(message) + DATA_PER_FRAGMENT - 1) // DATA_PER_FRAGMENT
    frames = [header_frame(channel, message_id, pieces + 1)]
    for i in range(pieces):
        frames.append(frame(channel, message_id, i + 1,
                            message[i * DATA_PER_FRAGMENT:(i + 1) * DATA_PER_FRAGMENT]))
    return frames
