"""The event record built from a description, checked against its byte layout."""
import json
import os
import struct
import tempfile
import unittest

from camsim import event_areas

DESC = {"lines": [[[1, 2], [300, 400]], [[5, 6], [7, 8]]],
        "intrusion": [[[0, 0], [10, 0], [10, 10]], [[1, 1], [2, 1], [2, 2], [1, 2]], [[9, 9], [19, 9], [9, 19]]],
        "motion": [[[-3, 4], [600, 4], [600, 470], [5, 470], [2, 200], [1, 100]]],
        "markers": 1, "events": 1, "sensitivity": 3, "globalMotionDetection": 1}


def area(rec, block, i):
    a = block + 12 + 36 * i
    used, sens = rec[a + 1], rec[a + 2]
    count = struct.unpack_from("<i", rec, a + 8)[0]
    points = [list(struct.unpack_from("<hh", rec, a + 12 + 4 * j)) for j in range(max(count, 0))]
    return used, sens, count, points


class EventAreasTest(unittest.TestCase):
    def test_layout(self):
        rec = event_areas.record(event_areas.parse(json.dumps(DESC)), io=0x12345678)
        self.assertEqual(len(rec), 664)
        self.assertEqual(struct.unpack_from("<I", rec, 0)[0], 0xABCD1001)
        for kind, block in (("motion", 4), ("intrusion", 196), ("lines", 388)):
            for i in range(5):
                used, sens, count, points = area(rec, block, i)
                if i < len(DESC[kind]):
                    self.assertEqual((used, sens, count, points), (1, 3, len(DESC[kind][i]), DESC[kind][i]))
                else:
                    self.assertEqual((used, count), (0, 0))
        self.assertEqual(struct.unpack_from("<I", rec, 580)[0], 0x12345678)
        self.assertEqual(list(rec[584:588]), [1, 1, 1, 3])

    def test_flags_off_and_file(self):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump({"sensitivity": 0}, f)
        try:
            rec = event_areas.record(event_areas.parse("@" + f.name))
        finally:
            os.unlink(f.name)
        self.assertEqual(list(rec[584:588]), [0, 0, 0, 0])
        self.assertEqual(set(rec[4:580]), {0})

    def test_bad_descriptions(self):
        for text in ("[1, 2]", json.dumps({"lines": [[[1, 2]]]}), json.dumps({"motion": [[[0, 0]] * 7]}),
                     json.dumps({"intrusion": [[[0, 0], [1, 0], [1, 1]]] * 6})):
            with self.subTest(text=text), self.assertRaises(ValueError):
                event_areas.parse(text)


if __name__ == "__main__":
    unittest.main()
