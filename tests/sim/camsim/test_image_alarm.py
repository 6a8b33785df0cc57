"""The demo camera's picture alarm in its real-time packets: rule and thresholds as given,
the alarm bit by the picture's temperatures, and the option's checks."""
import argparse
import struct
import unittest

from camsim import demo_objects, image_alarm, records, udp_stream


def image_record(block):
    """The image record of a real-time block (directory entry 3)."""
    _, offset, length = struct.unpack_from("<3I", block, 16 + 12 * 3)
    return block[offset:offset + length]


def alarm_fields(image):
    return struct.unpack_from("<IIff", image, image_alarm.ALARM_OFFSET)


class ImageAlarmInPackets(unittest.TestCase):
    def test_rule_thresholds_and_bit_by_the_picture(self):
        # The demo picture spans 18 to 42 degrees.
        cases = [
            ("0,30", (0, 1, 30.0, -273.5)),
            ("0,50", (0, 0, 50.0, -273.5)),
            ("1,0,20", (1, 1, 0.0, 20.0)),
            ("2,45,40", (2, 1, 45.0, 40.0)),
            ("3,45,40", (3, 0, 45.0, 40.0)),
        ]
        for text, expected in cases:
            with self.subTest(text):
                table = demo_objects.DemoObjects(3, 1, 1, image_alarm=image_alarm.parse(text))
                got = alarm_fields(image_record(table.block(0)))
                self.assertEqual(got[:2], expected[:2])
                self.assertAlmostEqual(got[2], expected[2], places=3)
                self.assertAlmostEqual(got[3], expected[3], places=3)

    def test_without_the_option_the_alarm_is_off(self):
        got = alarm_fields(image_record(demo_objects.DemoObjects(3, 1, 1).block(0)))
        self.assertEqual(got[0], 4)
        self.assertEqual(got[1], 0)

    def test_the_rest_of_the_block_is_unchanged(self):
        plain = demo_objects.DemoObjects(3, 1, 1).block(5)
        alarmed = demo_objects.DemoObjects(3, 1, 1, image_alarm=image_alarm.parse("0,30")).block(5)
        self.assertEqual(len(plain), len(alarmed))
        start = plain.index(image_record(plain)) + image_alarm.ALARM_OFFSET
        self.assertEqual(plain[:start], alarmed[:start])
        self.assertEqual(plain[start + 24:], alarmed[start + 24:])
        self.assertEqual(len(records.alarm()), 24)

    def test_option_checks(self):
        p = argparse.ArgumentParser()
        udp_stream.add_arguments(p)
        self.assertEqual(p.parse_args(["--image-alarm", "0,30"]).image_alarm.high, 30.0)
        self.assertIsNone(p.parse_args([]).image_alarm)
        for bad in ("5,30", "0", "0,x", "0,1,2,3"):
            with self.subTest(bad):
                with self.assertRaises(SystemExit):
                    p.parse_args(["--image-alarm", bad])


if __name__ == "__main__":
    unittest.main()
