"""The older cameras' UDP measurement stream: plan items and their fragment frames."""
import asyncio
import socket
import struct
import tempfile
import unittest

from camsim import mo_udp, records
from camsim.recorder import Recorder


def reassemble(frames):
    """Message bytes per (channel, id) from fragment frames, checking every frame's framing."""
    messages = {}
    for f in frames:
        assert f[0] == 0xFF and f[-1] == 0xFF
        channel, length, message_id, number = struct.unpack_from("<BHHH", f, 1)
        assert length == len(f)
        data = f[8:-2]
        assert f[-2] == sum(data) & 0xFF
        if number:
            messages.setdefault((channel, message_id), {})[number] = data
    return {k: b"".join(v[n] for n in sorted(v)) for k, v in messages.items()}


class UdpPlanTest(unittest.TestCase):
    def test_plan_parsing(self):
        self.assertEqual(mo_udp.parse_plan("block:3,mts:3000:40,stream:2"),
                         [("block", [3]), ("mts", [3000, 40]), ("stream", [2])])

    def test_reply_block_values(self):
        block = mo_udp.reply_block(2, 1, 1, 32, 24)
        dirs = [struct.unpack_from("<3I", block, 16 + 12 * i) for i in range(4)]
        self.assertEqual([d[2] for d in dirs], [2 * records.POINT_SIZE, records.LINE_SIZE, records.LINE_SIZE,
                                                records.IMAGE_SIZE])
        self.assertAlmostEqual(struct.unpack_from("<f", block, dirs[0][1] + records.POINT_SIZE + 16)[0], 21.0)
        self.assertEqual(struct.unpack_from("<HH", block, dirs[3][1] + 12), (32, 24))

    def test_datagrams_carry_the_plan(self):
        rx = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        rx.bind(("127.0.0.1", 0))
        rx.settimeout(10)
        with tempfile.TemporaryDirectory() as d:
            plan = mo_udp.UdpPlan(Recorder(), rx.getsockname()[1], mo_udp.parse_plan("raw:1,mts:3000:2"),
                                  image=(32, 24), mts_dir=d)
            asyncio.run(plan.run("127.0.0.1"))
            frames = [rx.recv(4096) for _ in range(3 + 4 + 4)]
            got = reassemble(frames)
            self.assertEqual(sorted(k[0] for k in got), [1, 3, 3])
            chunks = [v for k, v in sorted(got.items()) if k[0] == 3]
            for n, chunk in enumerate(chunks, 1):
                with open(f"{d}/chunk-{n}.bin", "rb") as f:
                    self.assertEqual(f.read(), chunk)
            self.assertNotEqual(chunks[0], chunks[1])
        rx.close()


if __name__ == "__main__":
    unittest.main()
