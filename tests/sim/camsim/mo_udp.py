"""The measurement stream of older cameras over UDP: each fragment frame of a message is one
datagram to the client's port. What is sent is a plan of items, in order:

  block:N          N measurement replies (real-time blocks) on channel 4
  raw:N            N raw frames (width x height x 2 pattern bytes) on channel 1
  cal:SIZE:N       N calibration blocks of SIZE pattern bytes on channel 2
  mts:SIZE:N       N MTS file chunks of SIZE bytes on channel 3, each distinct
  pause:MS         a pause
  stream:MS        from here on one measurement reply every MS milliseconds, until the end
"""
import asyncio
import os
import socket

from . import mo_frame, records
from .data_link import pattern


def parse_plan(text):
    items = []
    for item in filter(None, (text or "").split(",")):
        fields = item.split(":")
        items.append((fields[0], [int(f, 0) for f in fields[1:]]))
    return items


def reply_block(spots, lines, rects, width, height, alarm_flag=0):
    """A measurement reply with SPOTS, LINES, RECTS enabled objects of known values: spot i
    at 20 + i degrees, line/box i with max 36.26 + i, min 30 + i, avg 33.333 + i."""
    al = records.alarm(flag=alarm_flag)
    return records.realinfo_block(
        [records.point(x=1 + i, y=1 + i, temper=20.0 + i, alarm_block=al) for i in range(spots)],
        [records.line(p1=(i, i), p2=(i + 5, i + 5), mx=36.26 + i, mn=30.0 + i, avg=33.333 + i, alarm_block=al)
         for i in range(lines)],
        [records.rect(p1=(i, i), p2=(i + 8, i + 8), mx=36.26 + i, mn=30.0 + i, avg=33.333 + i, alarm_block=al)
         for i in range(rects)],
        records.image_info(InstrumentType=10600, DigitalW=width, DigitalH=height, SimulateW=width,
                           SimulateH=height, OriginalW=width, OriginalH=height, enColorRule=3,
                           StallMaxTemper=150.0, StallMinTemper=-20.0, MaxTemper=40.0, MinTemper=10.0))


def mts_chunk(size, number):
    return pattern(size, seed=number)


class UdpPlan:
    def __init__(self, recorder, port, plan, objects=(2, 1, 1), image=(32, 24), mts_dir=None,
                 limit=None, repeat=False):
        self.recorder = recorder
        self.port = port
        self.plan = plan
        self.objects = objects
        self.image = image
        self.mts_dir = mts_dir
        self.limit = limit
        self.repeat = repeat

    def messages(self):
        """(channel, bytes) in plan order."""
        w, h = self.image
        mts_number = 0
        for kind, args in self.plan:
            if kind == "block":
                for _ in range(args[0]):
                    yield 4, reply_block(*self.objects, w, h)
            elif kind == "raw":
                for _ in range(args[0]):
                    yield 1, pattern(w * h * 2)
            elif kind == "cal":
                for _ in range(args[1]):
                    yield 2, pattern(args[0])
            elif kind == "mts":
                for _ in range(args[1]):
                    mts_number += 1
                    chunk = mts_chunk(args[0], mts_number)
                    if self.mts_dir:
                        with open(os.path.join(self.mts_dir, f"chunk-{mts_number}.bin"), "wb") as f:
                            f.write(chunk)
                    yield 3, chunk
            elif kind == "pause":
                yield None, args[0]
            elif kind == "stream":
                while True:
                    yield 4, reply_block(*self.objects, w, h)
                    yield None, args[0]

    async def run(self, host):
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sent = 0
        message_id = 0
        try:
            while True:
                for channel, message in self.messages():
                    if channel is None:
                        await asyncio.sleep(message / 1000.0)
                        continue
                    message_id = (message_id + 1) & 0xFFFF
                    for frame in mo_frame.fragments(channel, message_id, message):
                        if self.limit is not None and sent >= self.limit:
                            return
                        sock.sendto(frame, (host, self.port))
                        sent += 1
                        self.recorder.record("measure", "udp", b"", channel=channel, number=sent)
                        if sent % 8 == 0:
                            await asyncio.sleep(0.002)
                if not self.repeat:
                    return
                await asyncio.sleep(0.01)
        finally:
            sock.close()
