"""Answers of the channel library's LAN search, checked against the search header layout."""
import struct
import unittest

from camsim import channel_search, search_frame


class ChannelSearchAnswers(unittest.TestCase):
    def test_good_answer_is_well_formed(self):
        data = channel_search.answer("good")
        self.assertTrue(search_frame.is_answer(data))
        self.assertEqual(len(data), 12 + 220)
        self.assertEqual(data[12 + 116:12 + 120], bytes(116 % 251 + i for i in range(4)))

    def test_bad_sum_differs_only_in_the_sum(self):
        good, bad = channel_search.answer("good"), channel_search.answer("badsum")
        self.assertFalse(search_frame.is_answer(bad))
        self.assertEqual(good[:10] + good[12:], bad[:10] + bad[12:])
        self.assertEqual(struct.unpack_from("<H", bad, 10)[0], (struct.unpack_from("<H", good, 10)[0] + 1) & 0xFFFF)

    def test_newer_layout_carries_the_tag_at_116(self):
        data = channel_search.answer("tag116")
        self.assertTrue(search_frame.is_answer(data))
        self.assertEqual(data[12 + 116:12 + 120], b"BVRQ")


if __name__ == "__main__":
    unittest.main()
