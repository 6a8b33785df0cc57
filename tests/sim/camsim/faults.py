"""How the simulator writes its bytes: fault modes for the client's receive paths.

  none        frames written as they are
  silence     nothing is ever answered (requests are still read and recorded)
  disconnect  the connection is closed after the first request received
  garbage     random bytes (never holding a tag) before every transfer frame
  split       every byte written on its own (a split at every byte)
  oversized   before each message, headers with hostile sizes (frame size 0xFFFFFFFF,
              message size 5 MiB, offset past the message, zero sizes)
  slow-read   the client's bytes are read one at a time with a pause
  accept-close  every connection is closed as soon as it is accepted, before anything is read
"""
import asyncio
import random
import struct

from . import transfer_frame

MODES = ("none", "silence", "disconnect", "garbage", "split", "oversized", "slow-read", "accept-close")


def hostile_headers(code):
    tf = transfer_frame
    return [
        tf.header(code, 0xFFFFFFFF, 100, 1, 1, 0),
        tf.header(code, 100, 5 * 1024 * 1024, 1, 1, 0) + bytes(56),
        tf.header(code, 100, 100, 1, 1, 2 * 1024 * 1024) + bytes(56),
        tf.header(code, 0, 0, 0, 0, 0),
        tf.header(code, 60, 16, 1, 1, 0, header_size=0) + bytes(16),
        b"QJDX" + struct.pack("<10I", code, 0, 0, 44, 60, 0, 16, 1, 1, 0) + bytes(16),
    ]


class FaultWriter:
    def __init__(self, writer, mode="none", seed=1):
        self.writer = writer
        self.mode = mode
        self.rng = random.Random(seed)

    def _garbage(self):
        n = self.rng.randint(1, 64)
        return bytes(self.rng.choice([b for b in range(256) if b != ord("Q")]) for _ in range(n))

    async def send_message(self, code, message, max_frame):
        frames = transfer_frame.cut(code, message, max_frame)
        if self.mode == "oversized":
            frames = hostile_headers(code) + frames
        await self.send_frames(frames)

    async def send_frames(self, frames):
        for frame in frames:
            if self.mode == "garbage":
                frame = self._garbage() + frame
            await self.write(frame)

    async def write(self, data):
        if self.mode == "split":
            for i in range(len(data)):
                self.writer.write(data[i:i + 1])
                await self.writer.drain()
        else:
            self.writer.write(data)
            await self.writer.drain()
