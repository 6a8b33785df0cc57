"""The periphery layer of the remote-configuration store: serial-port and heating writes
land in the device record the next device read shows."""
import struct
import unittest

from camsim import config_store, device_records, net_osd_store, periphery_store as ps, remote_config_store as rcs


def port_payload(port, words):
    return bytes([port]) + struct.pack("<6I", *words)


class PeripheryStoreTest(unittest.TestCase):
    def setUp(self):
        self.store = ps.PeripheryStore(net_osd_store.NetOsdStore(rcs.RemoteConfigStore(config_store.ConfigStore())))

    def device(self):
        code, rec = self.store.request(config_store.GET_DEVICE_INFO, b"")
        self.assertEqual(code, device_records.REPLY_DEVICE_INFO)
        return rec

    def test_serial_ports(self):
        before = self.device()
        cases = [
            (3, (2, 9600, 8, 1, ord("E"), 2), 212),
            (1, (3, 115200, 7, 2, ord("O"), 17), 236),
        ]
        for port, words, at in cases:
            with self.subTest(port=port):
                self.assertIsNone(self.store.request(ps.SET_UART_ATTR, port_payload(port, words)))
                rec = self.device()
                self.assertEqual(struct.unpack_from("<6I", rec, at), words)
        # Another port, or a short payload, changes nothing.
        rec = self.device()
        for bad in (port_payload(2, (9, 9, 9, 9, 9, 9)), port_payload(3, (1, 2, 3, 4, 5, 6))[:24]):
            self.store.request(ps.SET_UART_ATTR, bad)
        self.assertEqual(self.device(), rec)
        self.assertEqual(rec[188:212], before[188:212])  # the input port is not one of them

    def test_heating(self):
        cases = [(bytes([2, 1, 0, 0xF6, 0x2D]), (2, 1, 0, -10, 45)),
                 (bytes([0, 0, 1, 0x80, 0x7F]), (0, 0, 1, -128, 127))]
        for payload, expected in cases:
            with self.subTest(payload=payload.hex()):
                self.store.request(ps.SET_HEATING, payload)
                rec = self.device()
                self.assertEqual(struct.unpack_from("<BBBii", rec, ps.HEATING_OFFSET + 1), expected)
                self.assertEqual(struct.unpack_from("<i", rec, ps.HEATING_OFFSET + 12)[0], 215)
        rec = self.device()
        self.store.request(ps.SET_HEATING, b"\x01\x01\x01\x01")
        self.assertEqual(self.device(), rec)

    def test_unit_reaches_the_dsp_record(self):
        self.store.request(0x2771, b"\x02")
        code, dsp = self.store.request(rcs.GET_DSP, b"")
        self.assertEqual(struct.unpack_from("<H", dsp, 26)[0], 2)


if __name__ == "__main__":
    unittest.main()
