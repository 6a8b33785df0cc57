#!/usr/bin/env python3
"""The end-to-end scripts' X helpers against an X server of their own: a window of known
name, place, size and colour (PyQt5, no window manager) is found, measured and photographed
as the scripts rely on."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

from moravel_testkit.xvfb_harness import Display, dialogs, geometry, grab, screenshot, wait_for, windows, xdo

# A plain top-level window: without a window manager it lands where it asks to.
WINDOW = r"""
import sys
from PyQt5.QtGui import QColor
from PyQt5.QtWidgets import QApplication, QWidget
app = QApplication(sys.argv)
w = QWidget()
w.setWindowTitle(sys.argv[1])
palette = w.palette()
palette.setColor(w.backgroundRole(), QColor(10, 200, 30))
w.setPalette(palette)
w.setAutoFillBackground(True)
w.setGeometry(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
w.show()
app.exec_()
"""
PLACE = (100, 80, 320, 200)
GREEN = (10, 200, 30)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


class XHelpers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = Display(640, 480)
        env = dict(os.environ, DISPLAY=cls.display.name, QT_QPA_PLATFORM="xcb")
        cls.window = subprocess.Popen([sys.executable, "-c", WINDOW, "Dialog"] + [str(v) for v in PLACE], env=env)
        cls.id = wait_for(lambda: windows(cls.display, "--name", "^Dialog$"), 60, "the PyQt5 window")[0]
        # Mapped is not yet drawn: wait for the background to reach the screen.
        centre = (PLACE[1] + PLACE[3] // 2, PLACE[0] + PLACE[2] // 2)
        wait_for(lambda: tuple(int(v) for v in grab(cls.display)[centre]) == GREEN, 60, "the window drawn")
        cls.folder = tempfile.mkdtemp(prefix="testkit-shots-")

    @classmethod
    def tearDownClass(cls):
        cls.window.terminate()
        cls.window.wait(timeout=60)
        cls.display.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_window_found_and_measured(self):
        self.assertEqual(windows(self.display, "--name", "^Dialog$"), [self.id])
        self.assertEqual(windows(self.display, "--name", "^No such window$"), [])
        self.assertEqual(geometry(self.display, self.id), PLACE)

    def test_dialogs_by_size(self):
        for size, expected in (((320, 200), [(100, 80)]), ((321, 200), []), ((320, 199), [])):
            with self.subTest(size=size):
                self.assertEqual(dialogs(self.display, size), expected)

    def test_grab_whole_cut_and_saved(self):
        whole = grab(self.display)
        self.assertEqual(whole.shape, (480, 640, 3))
        cut = grab(self.display, self.folder, "cut", PLACE)
        self.assertEqual(cut.shape, (200, 320, 3))
        self.assertEqual({tuple(int(v) for v in cut[y, x]) for y, x in ((2, 2), (100, 160), (197, 317))}, {GREEN})
        self.assertEqual(png_size(os.path.join(self.folder, "cut.png")), (320, 200))

    def test_screenshot_is_the_whole_screen(self):
        path = screenshot(self.display, os.path.join(self.folder, "sub"), "screen")
        self.assertEqual(path, os.path.join(self.folder, "sub", "screen.png"))
        self.assertEqual(png_size(path), (640, 480))

    def test_xdo_output_and_failure(self):
        self.assertEqual(xdo(self.display, "getwindowname", self.id).strip(), "Dialog")
        self.assertEqual(xdo(self.display, "getwindowname", "12345678"), "")
        with self.assertRaises(subprocess.CalledProcessError):
            xdo(self.display, "getwindowname", "12345678", check=True)


if __name__ == "__main__":
    unittest.main()
