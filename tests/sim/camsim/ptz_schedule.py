"""The pan-tilt head's weekly timed tour, kept as the camera keeps it: one JSON text.

  0x80000042 set schedule (text)  -> 0x1130  result 0 (or the --ptz-schedule-result code);
                                              on 0 the text is kept
  0x80000043 get schedule         -> 0x112D  the kept text, or the scripted --ptz-schedule text

Options (with --ptz-head): --ptz-schedule TEXT answers every read with TEXT ("@FILE" reads it
from FILE; the bytes are sent as they are, so broken JSON can be scripted);
--ptz-schedule-result N answers every write with result N and keeps nothing unless N is 0.
Every request is recorded (link "ptz", kinds "get_schedule" and "set_schedule" with "text").
"""

SET_PTZ_SCHEDULE, REPLY_SET_PTZ_SCHEDULE = 0x80000042, 0x1130
GET_PTZ_SCHEDULE, REPLY_GET_PTZ_SCHEDULE = 0x80000043, 0x112D


def _fresh_week():
    day = ",".join(['{"id":1,"time":"00:00:00","type":0}'] * 6)
    return ('{"TimeSection":[' + ",".join(["[" + day + "]"] * 7) + "]}").encode()


class PtzSchedule:
    def __init__(self, recorder, scripted=None, result=0):
        self.recorder = recorder
        self.scripted = scripted
        self.result = result
        self.text = _fresh_week()

    def reply_for(self, code, payload):
        if code == GET_PTZ_SCHEDULE:
            self.recorder.record("ptz", "get_schedule", payload)
            return REPLY_GET_PTZ_SCHEDULE, self.scripted if self.scripted is not None else self.text
        if code == SET_PTZ_SCHEDULE:
            data = bytes(payload)
            self.recorder.record("ptz", "set_schedule", data, text=data.decode("utf-8", "replace"),
                                 result=self.result)
            if self.result == 0:
                self.text = data
            return REPLY_SET_PTZ_SCHEDULE, (self.result & 0xFFFFFFFF).to_bytes(4, "little")
        return None


def add_arguments(p):
    p.add_argument("--ptz-schedule", default=None,
                   help="TEXT or @FILE: the answer to every schedule read (with --ptz-head)")
    p.add_argument("--ptz-schedule-result", type=int, default=0,
                   help="result code of every schedule write (0: kept)")


def from_args(recorder, args):
    scripted = None
    if args.ptz_schedule is not None:
        if args.ptz_schedule.startswith("@"):
            with open(args.ptz_schedule[1:], "rb") as f:
                scripted = f.read()
        else:
            scripted = args.ptz_schedule.encode("utf-8")
    return PtzSchedule(recorder, scripted, args.ptz_schedule_result)
