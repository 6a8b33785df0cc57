"""The maintenance store: a whole device record replaces the camera's, the resets bring back
the factory records (the simple one keeps the address part), and the upgrade result."""
import asyncio
import struct
import unittest

from camsim import config_store, maintenance as mt, remote_config_store as rcs


class FakeRecorder:
    def __init__(self):
        self.items = []

    def record(self, kind, event, data, **fields):
        self.items.append((kind, event, fields))


class FakeSender:
    def __init__(self):
        self.sent = []

    async def send(self, code, message):
        self.sent.append((code, message))


class MaintenanceStoreTest(unittest.TestCase):
    def setUp(self):
        self.recorder = FakeRecorder()
        self.store = mt.MaintenanceStore(rcs.RemoteConfigStore(config_store.ConfigStore()), self.recorder)

    def device(self):
        code, rec = self.store.request(0x8000000F, b"")
        self.assertEqual(code, 0x100F)
        return rec

    def dsp(self):
        return self.store.request(0x2769, b"")[1]

    def other_record(self):
        rec = bytearray(self.device())
        for i in range(4, len(rec)):
            rec[i] = (rec[i] + 1 + i) & 0xFF
        return bytes(rec)

    def test_set_dev_info_replaces_only_a_whole_record(self):
        factory = self.device()
        cases = [(b"\x01" * 10, factory), (self.other_record() + b"\x00", factory), (self.other_record(), None)]
        for payload, expected in cases:
            self.assertIsNone(self.store.request(mt.SET_DEV_INFO, payload))
            self.assertEqual(self.device(), expected if expected is not None else payload, len(payload))

    def test_resets_restore_factory_records(self):
        factory_device, factory_dsp = self.device(), self.dsp()
        first, last = mt.ADDRESS_PART
        for flag, keeps_address in ((b"\x00", True), (b"\x01", False)):
            changed = self.other_record()
            self.store.request(mt.SET_DEV_INFO, changed)
            self.store.request(0x2760, bytes(range(36)))
            self.assertNotEqual(self.dsp(), factory_dsp)
            self.assertIsNone(self.store.request(mt.RESTORE_DSP, b""))
            self.assertEqual(self.dsp(), factory_dsp)
            self.assertIsNone(self.store.request(mt.RESTORE_DEFAULT, flag))
            after = self.device()
            expected = bytearray(factory_device)
            if keeps_address:
                expected[first:last] = changed[first:last]
            self.assertEqual(after, bytes(expected), flag)

    def test_upgrade_result_only_for_a_whole_file(self):
        class Links:
            pass
        cases = [(0, 100, 100, [(0x1104, struct.pack("<i", 0))]), (-3, 100, 100, [(0x1104, struct.pack("<i", -3))]),
                 (None, 100, 100, []), (0, 50, 100, [])]
        for status, total, announced, expected in cases:
            links = Links()
            links.recorder = self.recorder
            links.upgrade_status = status
            links.command_sender = FakeSender()
            asyncio.run(mt.report_upgrade(links, total, announced))
            self.assertEqual(links.command_sender.sent, expected, (status, total))


if __name__ == "__main__":
    unittest.main()
