"""MTS file chunks sent on request, and raw firmware bytes collected from the command stream."""
import asyncio
import os
import socket
import tempfile
import unittest

from camsim import firmware_collect, mo_frame, mts_files, request_frame
from camsim.recorder import Recorder


class MtsFilesTest(unittest.TestCase):
    def test_a_transfer_request_sends_distinct_chunks_over_udp_and_writes_each(self):
        with tempfile.TemporaryDirectory() as d:
            rx = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            rx.bind(("127.0.0.1", 0))
            rx.settimeout(5)
            files = mts_files.MtsFiles(Recorder(), 2, 3000, d, rx.getsockname()[1])
            asyncio.run(files.on_request(0x80000014, None, "127.0.0.1"))  # not a transfer request
            asyncio.run(files.on_request(mts_files.TRANS_MTSFILE, None, "127.0.0.1"))
            asyncio.run(files.on_request(mts_files.TRANS_MTSFILE, None, "127.0.0.1"))
            self.assertEqual(sorted(os.listdir(d)), ["chunk-1.bin", "chunk-2.bin", "chunk-3.bin", "chunk-4.bin"])
            chunks = [open(os.path.join(d, f"chunk-{n}.bin"), "rb").read() for n in range(1, 5)]
            self.assertEqual(len(set(chunks)), 4)
            self.assertTrue(all(len(c) == 3000 for c in chunks))
            payload = b""
            for _ in range(len(mo_frame.fragments(3, 1, chunks[0]))):
                payload += rx.recv(4096)
            self.assertEqual(payload, b"".join(mo_frame.fragments(3, 0x8001, chunks[0])))
            rx.close()


class FirmwareCollectTest(unittest.TestCase):
    def test_bytes_outside_frames_are_collected_in_order(self):
        firmware = bytes((i * 7 + 3) % 255 for i in range(70000))
        heartbeat = request_frame.build(0x80000103)
        stream = firmware[:1024] + heartbeat + firmware[1024:] + heartbeat
        scanner = request_frame.FrameScanner()
        with tempfile.TemporaryDirectory() as d:
            collector = firmware_collect.FirmwareCollector(d)
            frames = 0
            for i in range(0, len(stream), 4096):
                for kind, item in scanner.feed(stream[i:i + 4096]):
                    if kind == "garbage":
                        collector.add(1, item)
                    else:
                        frames += 1
            self.assertEqual(frames, 2)
            with open(collector.path(1), "rb") as f:
                self.assertEqual(f.read(), firmware)


if __name__ == "__main__":
    unittest.main()
