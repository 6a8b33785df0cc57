#!/usr/bin/python3
"""The player draws into a host's X11 window (run under xvfb-run): the screenshot of the
window matches the callback's picture, stretched, in true colours in either colour order."""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import unittest

import numpy

ARGS = None
SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sim", "rtsp_server.py")


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    w, h = int(m.group(1)), int(m.group(2))
    return numpy.frombuffer(data[m.end():m.end() + w * h * 3], dtype=numpy.uint8).reshape(h, w, 3)


class WindowDrawing(unittest.TestCase):
    def run_case(self, width, height, window, colour):
        server = subprocess.Popen(["/usr/bin/python3", SERVER, "--auth", "digest", "--no-audio", "--pattern", "smpte",
                                   "--width", str(width), "--height", str(height)],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            port = int(re.match(r"PORT (\d+)", server.stdout.readline().decode()).group(1))
            with tempfile.TemporaryDirectory() as tmp:
                shot, raw = os.path.join(tmp, "shot.ppm"), os.path.join(tmp, "frame.rgb")
                done = subprocess.run([ARGS.host, "rtsp://127.0.0.1:%d/mainstream" % port, str(window[0]),
                                       str(window[1]), str(colour), shot, raw],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
                out = done.stdout.decode()
                self.assertEqual(done.returncode, 0, out + done.stderr.decode()[-2000:])
                self.assertIn("picture %d %d import 0" % (width, height), out)
                after = int(re.search(r"after-destroy (\d+) connected 1", out).group(1))
                self.assertGreaterEqual(after, 10, out)
                screen = read_ppm(shot)
                with open(raw, "rb") as f:
                    picture = numpy.frombuffer(f.read(), dtype=numpy.uint8).reshape(height, width, 3)
        finally:
            server.kill()
            server.wait()
            server.stdout.close()
        if colour == 0:
            picture = picture[:, :, ::-1]  # blue first in the callback; the screen is true colour
        wx, wy = window
        rows = (numpy.arange(wy) * height) // wy
        cols = (numpy.arange(wx) * width) // wx
        expected = picture[rows][:, cols]
        self.assertEqual(screen.shape, expected.shape)
        self.assertTrue(numpy.array_equal(screen, expected), "drawn picture differs")
        self.assertGreater(int(screen.max()), 100)  # not a black window

    def test_same_size_both_colour_orders(self):
        for colour in (0, 1):
            with self.subTest(colour=colour):
                self.run_case(320, 240, (320, 240), colour)

    def test_stretched_and_odd_row_length(self):
        # 322 pixels: rows of 966 bytes, not a multiple of 4.
        self.run_case(322, 240, (161, 360), 1)


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", required=True)
    ARGS, rest = ap.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
