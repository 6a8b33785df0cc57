"""The demo camera's measurement object table: room for as many spots, lines and boxes as a
real camera (10 each), a few of them in use. The operator's drawings arrive as position
requests on the command connection; the table keeps them and the real-time packets report
every object with slowly swinging temperatures, so drawn objects get values too."""
import math
import struct

from . import records

SET_POINT = 10001
SET_POINT_POSITION = 10028
SET_RECT_POSITION = 10030
SET_LINE_POSITION = 10032

CAPACITY = 10
WIDTH, HEIGHT = 640, 480


class DemoObjects:
    def __init__(self, spots=3, lines=1, rects=1, image_alarm=None):
        self.image_alarm = image_alarm
        # (enabled, x, y) per spot; (enabled, (x1, y1), (x2, y2)) per line and box.
        self.spots = [[False, 10, 10] for _ in range(CAPACITY)]
        self.lines = [[False, (10, 10), (20, 20)] for _ in range(CAPACITY)]
        self.rects = [[False, (10, 10), (20, 20)] for _ in range(CAPACITY)]
        for i in range(spots):
            x = 80 + (480 * i) // max(1, spots - 1) if spots > 1 else 320
            self.spots[i] = [True, x, 240]
        for i in range(lines):
            self.lines[i] = [True, (100, 120 + 40 * i), (540, 120 + 40 * i)]
        for i in range(rects):
            self.rects[i] = [True, (240 + 30 * i, 300), (400 + 30 * i, 420)]

    def request(self, code, payload):
        """Applies a position request; whether the code was one of them."""
        if code in (SET_POINT_POSITION, SET_POINT):
            if len(payload) < 1 + 8:
                return True
            index = payload[0]
            ctrl, x, y = struct.unpack_from("<IHH", payload, 1)
            if index < CAPACITY:
                self.spots[index] = [ctrl == 1, x, y]
            return True
        if code in (SET_LINE_POSITION, SET_RECT_POSITION):
            if len(payload) < 1 + 12:
                return True
            index = payload[0]
            ctrl, x1, y1, x2, y2 = struct.unpack_from("<IHHHH", payload, 1)
            table = self.lines if code == SET_LINE_POSITION else self.rects
            if index < CAPACITY:
                table[index] = [ctrl == 1, (x1, y1), (x2, y2)]
            return True
        return False

    def block(self, seq):
        """The real-time block of packet number SEQ: every object between about 22 and 38
        degrees, each in its own phase."""
        spots = [records.point(x=x, y=y, enabled=on, temper=30.0 + 8.0 * math.sin(seq / 8.0 + i * 1.3))
                 for i, (on, x, y) in enumerate(self.spots)]

        def span(table, phase):
            out = []
            for i, (on, p1, p2) in enumerate(table):
                avg = 30.0 + 5.0 * math.sin(seq / 9.0 + i * 0.7 + phase)
                out.append(records.line(p1=p1, p2=p2, enabled=on, avg=avg, mn=avg - 3.0, mx=avg + 3.0,
                                        max_pt=p2, min_pt=p1))
            return out
        # The picture's hottest, mean and coolest values swing too (slower than the objects),
        # starting at 42, 26 and 18 degrees and never beyond 42 or below 18.
        hot = 42.0 - 2.0 * (1.0 - math.cos(seq / 25.0))
        mean = 26.0 + 2.0 * math.sin(seq / 30.0)
        cool = 18.0 + 1.5 * (1.0 - math.cos(seq / 20.0))
        image = records.image_info(DigitalW=WIDTH, DigitalH=HEIGHT, MaxTemper=hot, MinTemper=cool, AvgTemper=mean,
                                   enColorRule=3, HistMaxTemper=42.0, HistMinTemper=18.0, StallMaxTemper=120.0,
                                   StallMinTemper=-20.0, StallNum=1, AgcMode=1, Emissivity=0.95,
                                   AmbientTemper=23.0, BKTemper=23.0, ObjDistX10=30, Hum=45, ftTransCoff=1.0)
        if self.image_alarm is not None:
            image = self.image_alarm.apply(image)
        return records.realinfo_block(spots, span(self.lines, 0.5), span(self.rects, 2.0), image,
                                      version=1000, entries=7, markers=getattr(self, "markers", b""))
