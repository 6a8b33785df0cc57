"""The demo camera's object table: a real camera's room, the objects in use, and what the
position requests do to it."""
import struct
import unittest

from camsim import demo_objects, records


def sections(block):
    """(enabled flags, positions, temperatures) of the spots, lines and boxes of a block."""
    dirs = [struct.unpack_from("<3I", block, 16 + 12 * i) for i in range(3)]
    out = []
    for kind, (_, offset, length) in enumerate(dirs):
        size = records.POINT_SIZE if kind == 0 else records.LINE_SIZE
        items = []
        for at in range(offset, offset + length, size):
            if kind == 0:
                ctrl, x, y = struct.unpack_from("<IHH", block, at)
                temps = struct.unpack_from("<f", block, at + 16)
                items.append((ctrl, (x, y), temps))
            else:
                ctrl, x1, y1, x2, y2 = struct.unpack_from("<IHHHH", block, at)
                avg, mn, mx = struct.unpack_from("<fff", block, at + 24)
                items.append((ctrl, (x1, y1, x2, y2), (mn, avg, mx)))
        out.append(items)
    return out


def position(index, enabled, *coords):
    fmt = "<IHH" if len(coords) == 2 else "<IHHHH"
    return bytes([index]) + struct.pack(fmt, enabled, *coords) + bytes(48)


class DemoObjectTable(unittest.TestCase):
    def test_room_of_a_real_camera_with_a_few_in_use(self):
        spots, lines, rects = sections(demo_objects.DemoObjects(3, 1, 1).block(0))
        self.assertEqual([len(spots), len(lines), len(rects)], [10, 10, 10])
        self.assertEqual([s[0] for s in spots], [1, 1, 1] + [0] * 7)
        self.assertEqual([s[0] for s in lines], [1] + [0] * 9)
        self.assertEqual([s[0] for s in rects], [1] + [0] * 9)

    def test_temperatures_swing_within_the_demo_range(self):
        table = demo_objects.DemoObjects(3, 1, 1)
        seen = set()
        for seq in range(0, 200, 7):
            for items in sections(table.block(seq)):
                for _, _, temps in items:
                    for t in temps:
                        self.assertTrue(21.9 <= t <= 38.1, t)
                    seen.add(round(temps[0], 1))
        self.assertGreater(len(seen), 20)

    def test_position_requests(self):
        S, L, R = demo_objects.SET_POINT_POSITION, demo_objects.SET_LINE_POSITION, demo_objects.SET_RECT_POSITION
        cases = [  # (code, payload, kind, index, expected (enabled, position))
            (S, position(3, 1, 100, 200), 0, 3, (1, (100, 200))),
            (demo_objects.SET_POINT, position(9, 1, 320, 240), 0, 9, (1, (320, 240))),
            (S, position(0, 0, 10, 10), 0, 0, (0, (10, 10))),
            (L, position(1, 1, 50, 60, 300, 60), 1, 1, (1, (50, 60, 300, 60))),
            (R, position(2, 1, 400, 100, 500, 200), 2, 2, (1, (400, 100, 500, 200))),
            (R, position(0, 0, 10, 10, 20, 20), 2, 0, (0, (10, 10, 20, 20))),
        ]
        for code, payload, kind, index, expected in cases:
            table = demo_objects.DemoObjects(3, 1, 1)
            self.assertTrue(table.request(code, payload))
            item = sections(table.block(1))[kind][index]
            self.assertEqual(item[:2], expected, (code, index))

    def test_bad_requests_change_nothing(self):
        table = demo_objects.DemoObjects(3, 1, 1)
        before = table.block(5)
        for code, payload in [(demo_objects.SET_POINT_POSITION, b"\x01\x01"),
                              (demo_objects.SET_POINT_POSITION, position(10, 1, 5, 5)),
                              (demo_objects.SET_LINE_POSITION, position(200, 1, 1, 2, 3, 4)),
                              (demo_objects.SET_RECT_POSITION, b"")]:
            self.assertTrue(table.request(code, payload))
        self.assertFalse(table.request(0x80000012, b"\x00\x10"))
        self.assertEqual(table.block(5), before)


if __name__ == "__main__":
    unittest.main()
