"""The remote-configuration store: the seven reads, the DSP writes at their offsets, and the
flood after a DSP read."""
import json
import struct
import unittest

from camsim import config_store, remote_config_store as rcs


class RemoteConfigStoreTest(unittest.TestCase):
    def setUp(self):
        self.store = rcs.RemoteConfigStore(config_store.ConfigStore(), event_io=0x80000000, onvif_alarm=5, flood=2)

    def dsp(self):
        code, rec = self.store.request(rcs.GET_DSP, b"")
        self.assertEqual(code, 0x1124)
        return rec

    def test_reads(self):
        cases = [(0x80000024, 0x110A, 484), (0x8000000F, 0x100F, None), (0x80000018, 0x1018, 136),
                 (0x2769, 0x1124, 164), (0x274C, 0x111B, 664), (0x8000003F, 0x112A, None), (0x80000046, 0x112F, 4)]
        for request, reply, size in cases:
            code, payload = self.store.request(request, b"")
            self.assertEqual(code, reply, hex(request))
            if size:
                self.assertEqual(len(payload), size, hex(request))
        _, event = self.store.request(0x274C, b"")
        self.assertEqual(struct.unpack_from("<II", event, 0)[0], 0xABCD1001)
        self.assertEqual(struct.unpack_from("<I", event, 580)[0], 0x80000000)
        self.assertEqual(self.store.request(0x80000046, b"")[1], struct.pack("<i", 5))
        self.assertIn("MainStreamName", json.loads(self.store.request(0x8000003F, b"")[1]))

    def test_writes_land_at_their_offsets_and_nothing_else_changes(self):
        before = bytearray(self.dsp())
        cases = [(0x2760, 40, bytes(range(36))), (0x276A, 76, bytes(range(12))), (0x2761, 88, bytes(range(16))),
                 (0x2762, 104, bytes(range(12))), (0x2763, 116, bytes(range(12))), (0x2768, 156, bytes(range(8)))]
        for code, offset, payload in cases:
            self.assertIsNone(self.store.request(code, payload))
            before[offset:offset + len(payload)] = payload
        self.store.request(0x275E, b"\x03")
        self.store.request(0x275F, struct.pack("<f", 0.5))
        self.store.request(0x271F, b"\x01")
        self.store.request(0x2771, b"\x02")
        struct.pack_into("<IfH", before, 8, 3, 0.5, 1)
        struct.pack_into("<H", before, 26, 2)
        self.assertEqual(self.dsp(), bytes(before))

    def test_wrong_length_is_ignored(self):
        before = self.dsp()
        self.store.request(0x2760, bytes(35))
        self.store.request(0x275F, bytes(3))
        self.assertEqual(self.dsp(), before)

    def test_flood_follows_each_dsp_read_once(self):
        self.dsp()
        pushed = self.store.pending()
        self.assertEqual([c for c, _ in pushed], [0x100F, 0x1124, 0x100F, 0x1124])
        self.assertEqual(struct.unpack_from("<I", pushed[3][1], 4)[0], 1)
        self.assertEqual(self.store.pending(), [])


if __name__ == "__main__":
    unittest.main()
