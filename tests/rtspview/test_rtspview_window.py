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


def psnr(a, b):
    mse = numpy.mean((a.astype(numpy.float64) - b.astype(numpy.float64)) ** 2)
    return 99.0 if mse == 0 else 10 * numpy.log10(255.0 ** 2 / mse)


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
                    pictures = numpy.frombuffer(f.read(), dtype=numpy.uint8).reshape(-1, height, width, 3)
        finally:
            server.kill()
            server.wait()
            server.stdout.close()
        if colour == 0:
            pictures = pictures[:, :, :, ::-1]  # blue first in the callback; the screen is true colour
        wx, wy = window
        rows = (numpy.arange(wy) * height) // wy
        cols = (numpy.arange(wx) * width) // wx
        # The window shows one of the last callback pictures (the encoder refines a still
        # picture from frame to frame): nearly equal to it, and far from it with red and blue
        # exchanged.
        best = max(range(len(pictures)), key=lambda i: psnr(screen, pictures[i][rows][:, cols]))
        expected = pictures[best][rows][:, cols]
        self.assertEqual(screen.shape, expected.shape)
        self.assertGreaterEqual(psnr(screen, expected), 35.0, "colour %d" % colour)
        self.assertLess(psnr(screen, expected[:, :, ::-1]), 20.0, "colour %d" % colour)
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
