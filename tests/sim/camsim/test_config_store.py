"""The configuration store applies the settings requests and reports them back."""
import struct
import unittest

from camsim import config_store, records
from camsim.config_store import ConfigStore


class ConfigStoreTest(unittest.TestCase):
    def test_image_config_answer_and_csc(self):
        s = ConfigStore()
        code, rec = s.request(config_store.GET_IMAGE_CONFIG, b"")
        self.assertEqual((code, len(rec), rec[:4]), (0x1108, 100, b"BVRQ"))
        self.assertEqual(struct.unpack_from("<II", rec, 4), (30, 70))
        self.assertIsNone(s.request(config_store.SET_CSC, bytes([0, 100, 12])))
        self.assertEqual(struct.unpack_from("<II", s.request(config_store.GET_IMAGE_CONFIG, b"")[1], 4), (12, 100))

    def test_video_entry_follows_the_stream_named(self):
        s = ConfigStore()
        cases = [  # (code, payload, stream, field, value)
            (config_store.SET_VIDEO_PROFILE, bytes([2, 1]), 1, "EncodeProfile", 2),
            (config_store.SET_BITRATE_MODE, b"f\x01", 1, "cRcMode", b"f"),
            (config_store.SET_VIDEO_BITRATE, bytes([32, 1]), 1, "MaxBitRate", 4096),
            (config_store.SET_VIDEO_FRAME_RATE, bytes([10]), 1, "FrameRate", 10),
            (config_store.SET_VIDEO_PROFILE, bytes([0, 0]), 0, "EncodeProfile", 0),
        ]
        for code, payload, stream, field, value in cases:
            s.request(code, payload)
            self.assertEqual(s.video(stream, field), value, field)
        s.request(config_store.SET_RAW_FRAME_RATE, bytes([50]))
        _, rec = s.request(config_store.GET_DEVICE_INFO, b"")
        self.assertEqual(struct.unpack_from("<I", rec, config_store.RAW_RATE_OFFSET)[0], 50)
        self.assertEqual(struct.unpack_from("<I", rec, 824 + 40)[0], 4096)

    def test_measurement_parameters_reach_the_image_record_and_reset(self):
        s = ConfigStore()
        all_params = bytearray(28)
        all_params[3] = 60
        struct.pack_into("<fffI", all_params, 12, 0.5, 21.0, 20.0, 25)
        s.request(config_store.ALL_PARAMETERS, bytes(all_params))
        s.request(config_store.TEMPER_REVISE, struct.pack("<f", 2.0))
        s.request(config_store.IMAGE_ALARM, struct.pack("<IIff", 2, 0x30, 80.0, 20.0) + bytes(8))
        s.request(config_store.SET_IMG_MODE, struct.pack("<i", 2))
        image = s.patch_image(records.image_info())
        unpack = lambda name: struct.unpack_from(records.IMAGE_FIELDS[name][1], image, records.IMAGE_FIELDS[name][0])[0]
        self.assertEqual(unpack("Hum"), 60)
        self.assertEqual(unpack("ObjDistX10"), 25)
        self.assertAlmostEqual(unpack("Emissivity"), 0.5)
        self.assertAlmostEqual(unpack("ReviseTemper"), 2.0)
        self.assertEqual(struct.unpack_from("<IIff", image, 108), (2, 0x30, 80.0, 20.0))
        self.assertEqual(image[188], 2)
        s.request(config_store.RESET_ALL, b"")
        image = s.patch_image(records.image_info())
        self.assertAlmostEqual(unpack("Emissivity"), 0.95, places=5)
        self.assertEqual(struct.unpack_from("<I", image, 108)[0], 4)

    def test_short_requests_change_nothing(self):
        s = ConfigStore()
        before = (s.device_record(), bytes(s.image_config), dict(s.image), s.alarm)
        for code in (config_store.SET_CSC, config_store.SET_VIDEO_PROFILE, config_store.ALL_PARAMETERS,
                     config_store.IMAGE_ALARM, config_store.EMISSIVITY, config_store.SET_IMG_MODE):
            s.request(code, b"\x01")
        self.assertEqual(before, (s.device_record(), bytes(s.image_config), dict(s.image), s.alarm))


if __name__ == "__main__":
    unittest.main()
