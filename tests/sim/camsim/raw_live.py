"""Live raw frames on the kind-1 UDP measurement stream (--udp-raw-live): the camera sends
raw frames (--udp-raw-size bytes, 16-bit samples of a slowly moving ramp, the frame number in
the first four bytes) at the raw frame rate the client last set with COMMAND_SET_RAW_FRAME_RATE
(one byte, frames per second; 0 stops them), at most --udp-raw-live-max a second. A camera
whose client never sets a rate sends none."""
import array
import asyncio

from . import raw_scene

SET_RAW_FRAME_RATE = 0x80000007


class RawLive:
    def __init__(self, size, most, scene=None):
        self.rate = 0
        self.scene = scene  # a raw_scene.RawScene, or None for the ramp
        self.most = most
        samples = array.array("H", (7000 + (i % 640) * 4 + (i // 640) % 480 for i in range(max(size, 4) // 2)))
        self.base = samples.tobytes()[:size]

    def request(self, code, payload):
        if code == SET_RAW_FRAME_RATE and len(payload) >= 1:
            self.rate = min(payload[0], self.most)

    def frame(self, seq):
        if self.scene is not None:
            return self.scene.frame(seq)
        # The ramp moves two samples a frame, so consecutive frames differ.
        shift = (seq * 4) % len(self.base)
        picture = self.base[shift:] + self.base[:shift]
        return seq.to_bytes(4, "little") + picture[4:]

    async def run(self, send, raw_code):
        loop = asyncio.get_running_loop()
        seq = 0
        while True:
            if self.rate <= 0:
                await asyncio.sleep(0.05)
                continue
            due = loop.time() + 1.0 / self.rate
            await send(raw_code, self.frame(seq), seq=seq, live=True)
            seq += 1
            await asyncio.sleep(max(0.0, due - loop.time()))


def from_args(args):
    if not args.udp_raw_live:
        return None
    return RawLive(args.udp_raw_size, args.udp_raw_live_max, raw_scene.from_args(args))


def add_arguments(p):
    p.add_argument("--udp-raw-live", action="store_true",
                   help="send raw frames live at the rate the client sets (see camsim/raw_live.py)")
    p.add_argument("--udp-raw-live-max", type=int, default=25, help="live raw frames per second at most")
    raw_scene.add_arguments(p)
