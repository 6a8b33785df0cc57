"""The raw scene: a cool background and a hot disc at the given raw values, moving from frame
to frame, 16-bit signed little-endian; bad options refused."""
import argparse
import array
import unittest

from camsim import raw_live, raw_scene


def samples(frame):
    a = array.array("h")
    a.frombytes(frame)
    if array.array("h", [1]).tobytes() != b"\x01\x00":
        a.byteswap()
    return a


class RawSceneFrames(unittest.TestCase):
    def test_two_levels_and_a_moving_disc(self):
        for cool, hot, w, h in [(-29, 87, 640, 480), (7000, 9000, 384, 288), (-32768, 32767, 16, 12)]:
            scene = raw_scene.RawScene(cool, hot, w, h)
            first, later = scene.frame(0), scene.frame(10)
            self.assertEqual(len(first), w * h * 2)
            s = samples(first)
            self.assertEqual(set(s), {cool, hot}, (cool, hot))
            cx, cy = scene.centre(0)
            self.assertEqual(s[cy * w + cx], hot)  # the disc's middle
            self.assertEqual(s[0], cool)  # a corner is background
            hot_share = s.count(hot) / len(s)
            self.assertGreater(hot_share, 0.01)
            self.assertLess(hot_share, 0.2)
            self.assertNotEqual(first, later)  # it moves
            self.assertEqual(scene.frame(raw_scene.STEPS), first)  # and comes round
            for seq in range(0, raw_scene.STEPS, 7):  # always wholly inside the picture
                x, y = scene.centre(seq)
                self.assertTrue(scene.radius <= x < w - scene.radius and scene.radius <= y < h - scene.radius)

    def test_options(self):
        p = argparse.ArgumentParser()
        p.add_argument("--udp-raw-size", type=int, default=640 * 480 * 2)
        raw_live.add_arguments(p)
        live = raw_live.from_args(p.parse_args(["--udp-raw-live", "--udp-raw-scene=-29,87"]))
        self.assertEqual((live.scene.cool, live.scene.hot, live.scene.width), (-29, 87, 640))
        self.assertEqual(live.frame(3), live.scene.frame(3))  # the scene replaces the ramp
        self.assertIsNone(raw_live.from_args(p.parse_args(["--udp-raw-live"])).scene)
        self.assertEqual(raw_scene.parse("1,2,384X288"), (1, 2, 384, 288))
        for bad in ["1", "1,2,3,4", "a,2", "1,2,10"]:
            with self.assertRaises(ValueError, msg=bad):
                raw_scene.parse(bad)
        with self.assertRaises(ValueError):
            raw_scene.RawScene(0, 40000, 640, 480)
        with self.assertRaises(SystemExit):  # a scene that does not fill the frame
            raw_live.from_args(p.parse_args(["--udp-raw-live", "--udp-raw-scene", "1,2,384x288"]))


if __name__ == "__main__":
    unittest.main()
