"""The camera's measurement-data (MTS) files: on the client's transfer request (0x1) on the
measurement connection the camera sends its file as chunks on channel 3 of the measurement
stream, each written to --mo-mts-dir as chunk-N.bin (N counted from 1 over the run) so tests
compare the client's files with what was sent."""
import os
import socket

from . import mo_frame
from .data_link import pattern

TRANS_MTSFILE = 0x1


def parse_option(text):
    """COUNT:SIZE, the chunks sent per transfer request and their size."""
    count, size = text.split(":", 1)
    return int(count, 0), int(size, 0)


class MtsFiles:
    def __init__(self, recorder, count, size, mts_dir=None, udp_port=None):
        self.recorder = recorder
        self.count = count
        self.size = size
        self.mts_dir = mts_dir
        self.udp_port = udp_port
        self.number = 0           # chunks sent over the run
        self.message_id = 0x8000  # apart from the stream's own message numbers

    def chunks(self):
        for _ in range(self.count):
            self.number += 1
            chunk = pattern(self.size, seed=1000 + self.number)
            if self.mts_dir:
                with open(os.path.join(self.mts_dir, f"chunk-{self.number}.bin"), "wb") as f:
                    f.write(chunk)
            yield chunk

    async def on_request(self, code, out, peer_host):
        """Answers a transfer request: over the client's UDP port when the stream goes there,
        else on the measurement connection `out`."""
        if code != TRANS_MTSFILE:
            return
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM) if self.udp_port else None
        try:
            for chunk in self.chunks():
                self.message_id = (self.message_id + 1) & 0xFFFF
                frames = mo_frame.fragments(3, self.message_id, chunk)
                if sock:
                    for frame in frames:
                        sock.sendto(frame, (peer_host, self.udp_port))
                else:
                    await out.send_frames(frames)
                self.recorder.record("measure", "mts", b"", number=self.number, size=len(chunk))
        finally:
            if sock:
                sock.close()
