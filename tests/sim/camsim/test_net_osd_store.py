"""The network, firmware and OSD layer of the remote-configuration store: the JSON text kept
between write and read, the run-time answer, the firmware record's sum check and the OSD
items applied to the record."""
import json
import struct
import unittest

from camsim import config_records, config_store, net_osd_store as nos, remote_config_store as rcs


def item_payload(index, enable, x, y, text, week=0, tf=1, df=9, tag=nos.TAG):
    item = bytearray(nos.OSD_ITEM)
    struct.pack_into("<Iii", item, 0, enable, x, y)
    item[12:12 + len(text)] = text
    struct.pack_into("<I", item, 108, 1)
    return tag + struct.pack("<IIIII", index, week, tf, df, 4) + bytes(item)


class NetOsdStoreTest(unittest.TestCase):
    def setUp(self):
        self.store = nos.NetOsdStore(rcs.RemoteConfigStore(config_store.ConfigStore()))

    def test_json_has_the_seven_keys_and_keeps_what_is_written(self):
        code, text = self.store.request(nos.GET_JSON, b"")
        self.assertEqual(code, 0x112A)
        obj = json.loads(text)
        for key in ("rtsp", "tcpserver", "onvif", "http", "mainstream", "substream", "rawdata", "vendor"):
            self.assertIn(key, obj)
        written = b'{"http":81,"rtsp":555}'
        self.assertIsNone(self.store.request(nos.SET_JSON, written))
        self.assertEqual(self.store.request(nos.GET_JSON, b""), (0x112A, written))

    def test_runtime_answers_index_two_only(self):
        cases = [(b"\x00", None), (b"\x01", None), (b"\x02", (0x112B, nos.RUNTIME_TEXT.encode())), (b"", None)]
        for payload, want in cases:
            self.assertEqual(self.store.request(nos.GET_RUNTIME, payload), want, payload)

    def test_firmware_kept_only_with_its_tag_and_sum(self):
        good = bytearray(config_records.firmware_info())
        good[70] = 1
        struct.pack_into("<H", good, 8, config_records.firmware_sum(good))
        bad_sum = bytearray(good)
        bad_sum[70] = 0
        untagged = bytearray(good)
        untagged[0:4] = b"QRVB"
        for record in (bytes(bad_sum), bytes(untagged), bytes(good[:135])):
            self.store.request(nos.SET_FIRMWARE, record)
        self.assertEqual(self.store.refused_firmware, 3)
        self.assertEqual(self.store.request(0x80000018, b"")[1], config_records.firmware_info())
        self.store.request(nos.SET_FIRMWARE, bytes(good))
        self.assertEqual(self.store.request(0x80000018, b""), (0x1018, bytes(good)))

    def test_osd_record_positions_are_distinct_and_one_text_has_no_zero(self):
        code, rec = self.store.request(nos.GET_OSD, b"")
        self.assertEqual((code, len(rec), rec[0:4]), (0x110A, 484, b"BVRQ"))
        positions = [struct.unpack_from("<ii", rec, 20 + 112 * i + 4) for i in range(4)]
        self.assertEqual(len(set(positions)), 4)
        self.assertNotIn(0, rec[20 + 112 * 2 + 12:20 + 112 * 2 + 108])

    def test_osd_items_replace_their_item_and_header(self):
        cases = [(0, 1, 0, 0, b""), (1, 0, 719, 575, "Ünïcode".encode()), (3, 1, 5, 6, b"x" * 95)]
        for index, enable, x, y, text in cases:
            self.store.request(nos.SET_OSD_ITEM, item_payload(index, enable, x, y, text))
        _, rec = self.store.request(nos.GET_OSD, b"")
        self.assertEqual(struct.unpack_from("<IIII", rec, 4), (0, 1, 9, 4))
        for index, enable, x, y, text in cases:
            at = 20 + 112 * index
            self.assertEqual(struct.unpack_from("<Iii", rec, at), (enable, x, y))
            self.assertEqual(rec[at + 12:at + 108].rstrip(b"\0"), text)
        # The untouched item stays; a bad index, tag or length changes nothing.
        self.assertEqual(rec[20 + 112 * 2 + 12:20 + 112 * 2 + 108], nos.FULL_TEXT)
        for bad in (item_payload(4, 1, 1, 1, b"a"), item_payload(1, 1, 1, 1, b"a", tag=b"XXXX"),
                    item_payload(1, 1, 1, 1, b"a")[:135]):
            self.store.request(nos.SET_OSD_ITEM, bad)
        self.assertEqual(self.store.request(nos.GET_OSD, b"")[1], rec)

    def test_everything_else_goes_to_the_store_underneath(self):
        self.assertEqual(self.store.request(0x2769, b"")[0], 0x1124)
        self.assertEqual(self.store.request(0x8000000F, b"")[0], 0x100F)


if __name__ == "__main__":
    unittest.main()
