"""The camera's whole-picture temperature alarm as the real-time packets report it: the rule
(0 maximum above the high threshold, 1 minimum below the low one, 2 maximum inside the
range, 3 maximum outside it) with its thresholds, and the alarm bit set while the picture's
temperatures meet the rule.

  --image-alarm TYPE,HIGH[,LOW]   e.g. 0,30 (alarm while the maximum is above 30 degrees)
"""
import struct

from . import records

# The alarm block inside the 200-byte image record.
ALARM_OFFSET = 108
MAX_OFFSET, MIN_OFFSET = 32, 36


class ImageAlarm:
    def __init__(self, alarm_type, high, low):
        self.alarm_type = alarm_type
        self.high = high
        self.low = low

    def raised(self, max_t, min_t):
        if self.alarm_type == 0:
            return max_t > self.high
        if self.alarm_type == 1:
            return min_t < self.low
        if self.alarm_type == 2:
            return self.low <= max_t <= self.high
        if self.alarm_type == 3:
            return max_t > self.high or max_t < self.low
        return False

    def apply(self, image):
        """The image record with this alarm in its alarm block."""
        rec = bytearray(image)
        max_t, = struct.unpack_from("<f", rec, MAX_OFFSET)
        min_t, = struct.unpack_from("<f", rec, MIN_OFFSET)
        flag = 1 if self.raised(max_t, min_t) else 0
        rec[ALARM_OFFSET:ALARM_OFFSET + 24] = records.alarm(self.alarm_type, flag, self.high, self.low)
        return bytes(rec)


def parse(text):
    """TYPE,HIGH[,LOW]; ValueError for anything else."""
    fields = text.split(",")
    if len(fields) not in (2, 3):
        raise ValueError("--image-alarm takes TYPE,HIGH[,LOW]")
    alarm_type = int(fields[0])
    if alarm_type not in (0, 1, 2, 3):
        raise ValueError("--image-alarm TYPE is 0 to 3")
    high = float(fields[1])
    low = float(fields[2]) if len(fields) == 3 else -273.5
    return ImageAlarm(alarm_type, high, low)


def option(text):
    import argparse
    try:
        return parse(text)
    except ValueError as e:
        raise argparse.ArgumentTypeError(str(e))


def add_arguments(p):
    p.add_argument("--image-alarm", type=option, default=None, metavar="TYPE,HIGH[,LOW]",
                   help="the demo camera's picture alarm: rule 0-3 and thresholds in its real-time packets")
