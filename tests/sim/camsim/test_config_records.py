"""The firmware and DSP configuration records checked against their wire layouts."""
import struct
import unittest

from camsim import cli, config_records


class FirmwareRecordTest(unittest.TestCase):
    def test_layout(self):
        rec = config_records.firmware_info()
        self.assertEqual(len(rec), 136)
        self.assertEqual(rec[:4], b"BVRQ")
        self.assertEqual(rec[70], 0)
        self.assertEqual(set(rec[10:70] + rec[71:]), {1})
        # 125 bytes of 1 (byte 70 is 0)
        self.assertEqual(struct.unpack_from("<H", rec, 8)[0], 125)

    def test_variants_differ_everywhere_but_the_format(self):
        a, b = config_records.firmware_info(0), config_records.firmware_info(1)
        self.assertEqual(struct.unpack_from("<I", b, 4)[0], 1)
        self.assertEqual(set(b[10:70] + b[71:]), {2})
        self.assertEqual(struct.unpack_from("<H", b, 8)[0], 250)
        self.assertNotEqual(a, b)

    def test_untagged(self):
        self.assertNotEqual(config_records.firmware_info(tagged=False)[:4], b"BVRQ")


class DspRecordTest(unittest.TestCase):
    def test_distinct_bytes(self):
        rec = config_records.dsp_config()
        self.assertEqual(len(rec), 164)
        self.assertEqual(len(set(rec)), 164)

    def test_temperature_unit(self):
        for name, unit in (("celsius", 0), ("fahrenheit", 1), ("kelvin", 2)):
            code, rec = config_records.replies(None, name)[10089]
            self.assertEqual(code, 0x1124)
            self.assertEqual(len(rec), 164)
            self.assertEqual(struct.unpack_from("<H", rec, 26)[0], unit)
            self.assertEqual(rec[:26], config_records.dsp_config()[:26])


class OptionsTest(unittest.TestCase):
    def test_replies(self):
        r = config_records.replies("ones", "distinct")
        self.assertEqual(r[0x80000018][0], 0x1018)
        self.assertEqual(r[10089], (0x1124, config_records.dsp_config()))
        self.assertEqual(config_records.replies(), {})

    def test_flood_interleaves(self):
        codes = [c for c, _ in config_records.record_flood(3)]
        self.assertEqual(codes, [0x100F, 0x1018] * 3)

    def test_cli_accepts_the_options(self):
        args = cli.parse_args(["--firmware-info", "untagged", "--dsp-config", "distinct", "--flood-records", "4"])
        self.assertEqual((args.firmware_info, args.dsp_config, args.flood_records), ("untagged", "distinct", 4))


if __name__ == "__main__":
    unittest.main()
