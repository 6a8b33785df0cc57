import struct
import unittest

from . import demo_objects, image_series, records


def image_record(block):
    _, offset, length = struct.unpack_from("<3I", block, 16 + 12 * 3)
    return block[offset:offset + length]


class ImageSeriesInPackets(unittest.TestCase):
    def test_each_packet_carries_its_own_values(self):
        table = demo_objects.DemoObjects(3, 1, 1)
        for seq in (0, 1, 7, 123):
            with self.subTest(seq=seq):
                image = image_record(table.block(seq))
                for name, value in image_series.fields(seq).items():
                    offset, fmt = records.IMAGE_FIELDS[name]
                    self.assertAlmostEqual(struct.unpack_from(fmt, image, offset)[0], value, places=4)

    def test_neighbouring_packets_differ_in_every_field(self):
        for seq in (0, 1, 5, 6):
            a, b = image_series.fields(seq), image_series.fields(seq + 1)
            for name in a:
                with self.subTest(seq=seq, field=name):
                    self.assertNotEqual(a[name], b[name])

    def test_a_row_is_traced_back_to_its_packet(self):
        self.assertEqual(image_series.match(image_series.fields(321)), [321])
        self.assertEqual(image_series.match(dict(MaxTemper=1.0)), [])

    def test_packet_zero_spans_the_demo_picture(self):
        f = image_series.fields(0)
        self.assertEqual((f["MinTemper"], f["MaxTemper"]), (18.0, 42.0))


if __name__ == "__main__":
    unittest.main()
