"""The limit-polygon records of the real-time packets against their layout."""
import struct
import unittest

from camsim import polygon_markers, udp_stream
from camsim.demo_objects import DemoObjects


class PolygonMarkers(unittest.TestCase):
    def test_record_layout(self):
        r = polygon_markers.record(polygon_markers.parse("0,0 383,0 192,287"))
        self.assertEqual(len(r), 104)
        self.assertEqual(struct.unpack_from("<IHH6H", r), (1, 0, 3, 0, 0, 383, 0, 192, 287))
        self.assertEqual(r[20:], bytes(84))

    def test_vertex_count_bounds(self):
        for n in (2, 11):
            with self.assertRaises(ValueError):
                polygon_markers.record([(i, i) for i in range(n)])
        self.assertEqual(len(polygon_markers.record([(i, i) for i in range(10)])), 104)

    def test_packets_carry_real_polygons(self):
        block = udp_stream.realinfo(3, 2, 1, temps=4, markers=2, seq=2)
        markers = block[-208:]
        for i in range(2):
            valid, _, n = struct.unpack_from("<IHH", markers, 104 * i)
            self.assertEqual(valid, 1)
            self.assertIn(n, range(3, 11))

    def test_demo_block_ends_with_its_polygons(self):
        demo = DemoObjects(3, 1, 1)
        demo.markers = polygon_markers.records(["10,10 100,10 50,90", "200,200 300,200 300,300 200,300"])
        block = demo.block(0)
        self.assertEqual(block[-208:], demo.markers)


if __name__ == "__main__":
    unittest.main()
