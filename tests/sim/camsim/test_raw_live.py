"""Live raw frames: sent at the rate the client sets, stopped by rate 0, each frame numbered
and distinct."""
import asyncio
import unittest

from camsim import raw_live


class RawLiveFrames(unittest.TestCase):
    def test_rate_follows_the_requests(self):
        live = raw_live.RawLive(640 * 480 * 2, 25)
        self.assertEqual(live.rate, 0)  # nothing until the client asks
        cases = [(raw_live.SET_RAW_FRAME_RATE, b"\x01", 1), (0x80000008, b"\x05", 1),
                 (raw_live.SET_RAW_FRAME_RATE, b"", 1), (raw_live.SET_RAW_FRAME_RATE, b"\xc8", 25),
                 (raw_live.SET_RAW_FRAME_RATE, b"\x00", 0)]
        for code, payload, rate in cases:
            live.request(code, payload)
            self.assertEqual(live.rate, rate, (hex(code), payload))

    def test_frames_are_numbered_and_differ(self):
        live = raw_live.RawLive(640 * 480 * 2, 25)
        a, b = live.frame(0), live.frame(1)
        self.assertEqual(len(a), 614400)
        self.assertEqual(int.from_bytes(b[:4], "little"), 1)
        self.assertNotEqual(a[4:], b[4:])
        self.assertEqual(live.frame(1), b)  # the same number, the same picture

    def test_sends_only_while_asked(self):
        live = raw_live.RawLive(64, 25)
        sent = []

        async def send(code, message, **extra):
            sent.append((code, extra["seq"]))

        async def scenario():
            task = asyncio.ensure_future(live.run(send, 1))
            await asyncio.sleep(0.15)
            idle = len(sent)
            live.request(raw_live.SET_RAW_FRAME_RATE, b"\x19")
            for _ in range(500):  # 5 s at most
                if len(sent) >= 3:
                    break
                await asyncio.sleep(0.01)
            live.request(raw_live.SET_RAW_FRAME_RATE, b"\x00")
            await asyncio.sleep(0.1)
            stopped = len(sent)
            await asyncio.sleep(0.15)
            task.cancel()
            return idle, stopped
        idle, stopped = asyncio.run(scenario())
        self.assertEqual(idle, 0)
        self.assertGreaterEqual(stopped, 3)
        self.assertEqual(len(sent), stopped)
        self.assertEqual([s for _, s in sent], list(range(len(sent))))


if __name__ == "__main__":
    unittest.main()
