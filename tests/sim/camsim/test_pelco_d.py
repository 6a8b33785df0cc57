"""The simulator's Pelco-D encoder checked against the byte examples of the protocol."""
import subprocess
import sys
import os
import unittest

from camsim import pelco_d


class PelcoDTest(unittest.TestCase):
    def test_goldens(self):
        cases = [
            (("right", 1, 0x20), "FF 01 00 02 20 00 23"),
            (("stop", 1), "FF 01 00 00 00 00 01"),
            (("goto_preset", 1, 3), "FF 01 00 07 00 03 0B"),
            (("set_aux", 2, 6), "FF 02 00 09 00 06 11"),
            (("goto_preset", 1, 5), "FF 01 00 07 00 05 0D"),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(pelco_d.encode(*args), bytes.fromhex(expected))

    def test_speed_bytes_follow_the_axes(self):
        self.assertEqual(pelco_d.encode("up", 3, 0x10)[4:6], bytes([0, 0x10]))
        self.assertEqual(pelco_d.encode("down_left", 3, 0x10)[2:6], bytes([0, 0x14, 0x10, 0x10]))
        self.assertEqual(pelco_d.encode("zoom_tele", 3, 0x10)[4:6], bytes(2))

    def test_checksum_wraps_and_decode_round_trips(self):
        f = pelco_d.encode("down_right", 0xFE, 0x3F)
        self.assertEqual(f[6], (0xFE + 0x12 + 0x3F + 0x3F) & 0xFF)
        self.assertEqual(pelco_d.decode(f)["address"], 0xFE)
        self.assertIsNone(pelco_d.decode(f[:6] + bytes([f[6] ^ 1])))
        with self.assertRaises(ValueError):
            pelco_d.encode("spin", 1)

    def test_command_line_prints_one_frame_a_line(self):
        here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        out = subprocess.run([sys.executable, "-B", "-m", "camsim.pelco_d", "right,1,32", "clear_aux,2,6"],
                             cwd=here, check=True, capture_output=True, text=True).stdout.split()
        self.assertEqual(out, ["ff010002200023", "ff02000b000613"])


if __name__ == "__main__":
    unittest.main()
