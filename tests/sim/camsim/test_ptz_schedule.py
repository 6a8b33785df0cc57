"""The head's weekly timed tour: a write is kept on result 0 only, a read answers the kept or
the scripted text, and both are recorded."""
import json
import os
import tempfile
import unittest

from camsim import ptz_schedule
from camsim.recorder import Recorder


class PtzScheduleTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "rec.jsonl")
        self.recorder = Recorder(self.path)

    def tearDown(self):
        self.recorder.close()
        self.dir.cleanup()

    def records(self):
        with open(self.path, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def test_kept_text(self):
        s = ptz_schedule.PtzSchedule(self.recorder)
        code, text = s.reply_for(ptz_schedule.GET_PTZ_SCHEDULE, b"")
        week = json.loads(text)["TimeSection"]
        self.assertEqual((code, len(week), {len(d) for d in week}), (0x112D, 7, {6}))
        self.assertEqual(s.reply_for(ptz_schedule.SET_PTZ_SCHEDULE, b'{"TimeSection":[]}'),
                         (0x1130, bytes(4)))
        self.assertEqual(s.reply_for(ptz_schedule.GET_PTZ_SCHEDULE, b""), (0x112D, b'{"TimeSection":[]}'))
        self.assertEqual([(r["kind"], r.get("text")) for r in self.records()],
                         [("get_schedule", None), ("set_schedule", '{"TimeSection":[]}'), ("get_schedule", None)])

    def test_failure_code_keeps_nothing_and_script_wins(self):
        s = ptz_schedule.PtzSchedule(self.recorder, scripted=b"{broken", result=-3)
        self.assertEqual(s.reply_for(ptz_schedule.SET_PTZ_SCHEDULE, b"x"), (0x1130, (-3 & 0xFFFFFFFF).to_bytes(4, "little")))
        self.assertEqual(s.reply_for(ptz_schedule.GET_PTZ_SCHEDULE, b""), (0x112D, b"{broken"))
        self.assertIsNone(s.reply_for(0x80000038, b""))


if __name__ == "__main__":
    unittest.main()
