"""The kind-1 stream's packets against the layouts they must have."""
import struct
import unittest

from camsim import transfer_frame, udp_stream


class RealInfoPackets(unittest.TestCase):
    def test_directory_and_sections(self):
        block = udp_stream.realinfo(3, 2, 1, temps=4, markers=2, seq=2)
        tag, total, version, entries = struct.unpack_from("<4I", block)
        self.assertEqual((total, version, entries), (len(block), 1200, 7))
        dirs = [struct.unpack_from("<3I", block, 16 + 12 * i) for i in range(7)]
        self.assertEqual([d[0] for d in dirs], [0, 1, 2, 3, 4, 5, 6])
        self.assertEqual([d[2] for d in dirs], [180, 168, 84, 260, 108, 112, 208])
        for _, offset, length in dirs:
            self.assertLessEqual(offset + length, len(block))
        # First spot: temperature 20.5 + 0.25 x seq at byte 16 of the record.
        self.assertAlmostEqual(struct.unpack_from("<f", block, dirs[0][1] + 16)[0], 21.0)
        # Digital resolution of the image information.
        self.assertEqual(struct.unpack_from("<HH", block, dirs[3][1] + 12), (640, 480))

    def test_frames_of_a_raw_frame(self):
        frames = transfer_frame.cut(udp_stream.RAW, bytes(614400))
        self.assertTrue(all(len(f) <= 2048 for f in frames))
        self.assertEqual(len(frames), -(-614400 // (2048 - 44)))


if __name__ == "__main__":
    unittest.main()
