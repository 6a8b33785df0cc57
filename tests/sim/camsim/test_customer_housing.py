"""The customer housing's answers, laid out from the record tables independently of the
client: the 20-byte answer per sub-command, the kept outputs, set-points and position, and
the factory answers with the serial echo."""
import struct
import unittest

from camsim import customer_housing as ch


def record(sub, **fields):
    b = bytearray(64)
    struct.pack_into("<i", b, 0, sub)
    for offset, fmt, value in fields.get("at", ()):
        struct.pack_into(fmt, b, offset, value)
    return bytes(b)


class CustomerHousingTest(unittest.TestCase):
    def setUp(self):
        self.h = ch.CustomerHousing(None)

    def answer(self, payload):
        (code, body), = self.h.replies_for(ch.KOREAN_DAMBIRA, payload)
        self.assertEqual(code, 0x111C)
        self.assertEqual(len(body), 20)
        return body

    def test_answers_by_sub_command(self):
        cases = [
            ("stop", record(0), struct.pack("<ii", 0, 0) + bytes(12)),
            ("temperatures and outputs", record(14), struct.pack("<iibbb", 14, 0, 35, 30, 10) + bytes([1, 0, 1, 0, 1, 0, 1]) + bytes(2)),
            ("present position", record(16), struct.pack("<ii4h", 16, 0, 0, 0, 0, 0) + bytes(4)),
            ("minimum", record(17), struct.pack("<ii4h", 17, 0, -0x5A, -0xB4, 0, 0) + bytes(4)),
            ("maximum", record(18), struct.pack("<ii4h", 18, 0, 0x5A, 0xB4, 0x4000, 0x1000) + bytes(4)),
        ]
        for name, payload, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.answer(payload), expected)

    def test_outputs_set_points_and_position_are_kept(self):
        self.answer(record(13, at=[(8, "<i", 4), (24, "<i", 1)]))   # wiper off
        self.answer(record(13, at=[(8, "<i", 3), (24, "<i", 2)]))   # defrost on
        self.answer(record(13, at=[(8, "<i", 5), (24, "<i", 8), (28, "<B", 12), (29, "<B", 3)]))
        self.answer(record(15, at=[(32, "<h", -5), (34, "<h", 7), (36, "<h", 0x1A), (38, "<h", 0)]))
        self.assertEqual(self.answer(record(14))[8:18], bytes([35, 12, 3, 0, 1, 1, 0, 1, 0, 1]))
        self.assertEqual(struct.unpack_from("<4h", self.answer(record(16)), 8), (-5, 7, 0x1A, 0))

    def test_wrong_sized_records_and_other_codes_get_no_housing_answer(self):
        self.assertIsNone(self.h.replies_for(ch.KOREAN_DAMBIRA, bytes(63)))
        self.assertIsNone(self.h.replies_for(0x80000015, b"2024-01-01 00:00:00"))

    def test_flood_follows_each_answer(self):
        h = ch.CustomerHousing(None, flood=3)
        answers = h.replies_for(ch.KOREAN_DAMBIRA, record(16))
        self.assertEqual([struct.unpack_from("<i", a[1])[0] for a in answers], [16, 14, 14, 14])

    def test_factory_answers(self):
        for sd in (0, 13, 14):
            with self.subTest(sd=sd):
                h = ch.CustomerHousing(None, sd_result=sd)
                self.assertEqual(h.replies_for(0x80000031, bytes(83)), [(0x1117, struct.pack("<i", sd))])
        data = bytes.fromhex("0102030405a0b0c0e0f0")
        self.assertEqual(self.h.replies_for(0x80000033, data), [(0x1119, struct.pack("<i", 10)), (0x1118, data)])
        self.assertEqual(self.h.replies_for(0x80000034, b"\x01"), [(0x111A, struct.pack("<i", 1)), (0x1120, b"\x01")])
        self.assertEqual(self.h.replies_for(0x80000034, b""), [(0x111A, struct.pack("<i", 0))])
        h = ch.CustomerHousing(None, serial_result=0)
        self.assertEqual(h.replies_for(0x80000033, b"\x05")[0], (0x1119, struct.pack("<i", 0)))


if __name__ == "__main__":
    unittest.main()
