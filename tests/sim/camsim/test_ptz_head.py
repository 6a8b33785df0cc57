"""The pan-tilt head: path records byte for byte, the answers to the path and name requests,
and every tunnelled Pelco-D frame decoded into the record."""
import json
import os
import tempfile
import unittest

from camsim import pelco_d, ptz_head
from camsim.recorder import Recorder


class PtzHeadTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "rec.jsonl")
        self.recorder = Recorder(self.path)
        self.head = ptz_head.PtzHead(self.recorder, {1: "Gate", 5: "Tor Süd"}, {4: [(3, 15), (4, 20)]})

    def tearDown(self):
        self.recorder.close()
        self.dir.cleanup()

    def records(self):
        with open(self.path, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def test_path_record_layout(self):
        record = ptz_head.path_record(4, [(3, 15), (4, 20)])
        self.assertEqual(len(record), 136)
        self.assertEqual(record[:12], bytes.fromhex("04000000 02000000 030f 0414".replace(" ", "")))
        self.assertEqual(record[12:], bytes(124))
        self.assertEqual(ptz_head.parse_path(record), (4, [(3, 15), (4, 20)]))
        self.assertIsNone(ptz_head.parse_path(record[:135]))
        self.assertIsNone(ptz_head.parse_path(bytes.fromhex("01000000 41000000".replace(" ", "")) + bytes(128)))

    def test_requests(self):
        code, names = self.head.reply_for(ptz_head.GET_ALL_PRESET_NAMES, b"")
        self.assertEqual(code, 0x111D)
        self.assertEqual(json.loads(names.decode("utf-8")),
                         {"names": [{"id": 1, "name": "Gate"}, {"id": 5, "name": "Tor Süd"}]})
        self.assertEqual(self.head.reply_for(ptz_head.GET_CRUISE_PATH, b"\x04"),
                         (0x110E, ptz_head.path_record(4, [(3, 15), (4, 20)])))
        self.assertIsNone(self.head.reply_for(ptz_head.GET_CRUISE_PATH, b"\x09"))
        stored = ptz_head.path_record(2, [(6, 30)])
        self.assertEqual(self.head.reply_for(ptz_head.SET_CRUISE_PATH, stored), (0x110F, bytes(4)))
        self.assertEqual(self.head.reply_for(ptz_head.GET_CRUISE_PATH, b"\x02")[1], stored)
        self.assertEqual(self.head.reply_for(ptz_head.DO_CRUISE_PATH, b"\x02"), (0x1110, bytes(4)))
        self.assertEqual(self.head.running, 2)
        self.head.reply_for(ptz_head.DO_CRUISE_PATH, b"\x00")
        self.assertEqual(self.head.running, 0)
        kinds = [(r["kind"], r.get("path")) for r in self.records()]
        self.assertEqual(kinds, [("get_path", 4), ("get_path", 9), ("set_path", 2), ("get_path", 2),
                                 ("run_path", 2), ("run_path", 0)])

    def test_tunnelled_frames_are_decoded(self):
        frames = (pelco_d.encode("left", 1, 31) + pelco_d.encode("stop", 1)
                  + pelco_d.encode("set_aux", 250, 1) + bytes.fromhex("ff0100040000ff"))
        self.assertIsNone(self.head.reply_for(ptz_head.PTZ_TO_RS485, frames))
        got = [(r["kind"], r.get("command"), r.get("value"), r.get("address")) for r in self.records()]
        self.assertEqual(got, [("pelco_d", "left", 31, 1), ("pelco_d", "stop", 0, 1),
                               ("pelco_d", "set_aux", 1, 250), ("serial_garbage", None, None, None)])
        self.assertEqual(self.records()[0]["hex"], "ff0100041f0024")


if __name__ == "__main__":
    unittest.main()
