"""Answers of the device-management search, checked against the device-information layout."""
import struct
import unittest

from camsim import device_search, search_frame


class DeviceSearchAnswers(unittest.TestCase):
    def test_head_fields(self):
        data = device_search.answer("192.0.2.7", device_search.parse_options("name=测温,cmd=4321,rtsp=8554,onvif=0"))
        self.assertTrue(search_frame.is_answer(data))
        body = data[12:]
        self.assertEqual(len(body), 136)
        self.assertEqual(body[:6], "测温".encode("gb18030") + b"\0\0")
        self.assertEqual(body[32:35], b"1-0")
        self.assertEqual(body[88:92], bytes([192, 0, 2, 7]))
        self.assertEqual(body[100:106], bytes([2, 0, 0xC0, 0, 2, 7]))
        self.assertEqual(struct.unpack_from("<HHH", body, 106), (4321, 0, 3))
        self.assertEqual(struct.unpack_from("<HH", body, 120), (0, 8554))

    def test_extension_and_body_size(self):
        full = device_search.answer("192.0.2.7", device_search.parse_options("ext=1,http=8081"))[12:]
        self.assertEqual(len(full), 210)
        self.assertEqual(full[116:120], b"BVRQ")
        self.assertEqual(struct.unpack_from("<H", full, 208)[0], 8081)
        cut = device_search.answer("192.0.2.7", device_search.parse_options("ext=1,body=209"))
        self.assertTrue(search_frame.is_answer(cut))
        self.assertEqual(len(cut), 12 + 209)

    def test_damage_breaks_only_the_named_field(self):
        good = device_search.answer("192.0.2.7", {})
        for damage in ("sum", "tag", "command", "total", "short"):
            with self.subTest(damage=damage):
                bad = device_search.answer("192.0.2.7", {"damage": damage})
                self.assertFalse(search_frame.is_answer(bad) and bad[4:6] == b"\0\0")
                self.assertEqual(bad[12:12 + 100], good[12:12 + 100])


if __name__ == "__main__":
    unittest.main()
