"""Measurement records (little-endian, packed) and the real-time information block."""
import struct

ALARM_FMT = "<IIffB7x"            # 24 bytes
POINT_FMT = "<IHHHhIfff"          # 28 bytes, then the alarm block and 8 reserved bytes
LINE_FMT = "<IHHHHHhhhIfffffHHHH"  # 52 bytes, then the alarm block and 8 reserved bytes
HEAD_SIZE = 100
BLOCK_TAG = 0x11112222
POINT_SIZE, LINE_SIZE, IMAGE_SIZE, AUX_SIZE = 60, 84, 260, 108


def alarm(alarm_type=4, flag=0, high=1000.0, low=-273.5, io_out=0):
    return struct.pack(ALARM_FMT, alarm_type, flag, high, low, io_out)


def point(x=320, y=240, enabled=True, emiss_x1000=990, gray=0, dist_x10=50, temper=30.0,
          bk=30.0, revise=0.0, ctrl=None, alarm_block=None):
    ctrl = (1 if enabled else 0) if ctrl is None else ctrl
    rec = struct.pack(POINT_FMT, ctrl, x, y, emiss_x1000, gray, dist_x10, temper, bk, revise)
    return rec + (alarm_block or alarm()) + bytes(8)


def line(p1=(300, 220), p2=(340, 260), enabled=True, emiss_x1000=990, avg_gray=0, min_gray=0,
         max_gray=0, dist_x10=50, avg=30.0, mn=30.0, mx=30.0, bk=30.0, revise=0.0,
         max_pt=(0, 0), min_pt=(0, 0), ctrl=None, alarm_block=None):
    """An MT_LINE; an MT_RECT has the same layout (corners top-left and down-right)."""
    ctrl = (1 if enabled else 0) if ctrl is None else ctrl
    rec = struct.pack(LINE_FMT, ctrl, p1[0], p1[1], p2[0], p2[1], emiss_x1000, avg_gray, min_gray,
                      max_gray, dist_x10, avg, mn, mx, bk, revise, max_pt[0], max_pt[1],
                      min_pt[0], min_pt[1])
    return rec + (alarm_block or alarm()) + bytes(8)


rect = line

# MT_IMG_INFO fields that the tests set: name -> (offset, struct format)
IMAGE_FIELDS = {
    "CtrlFlag": (0, "<I"), "InstrumentType": (4, "<I"), "InstrumentID": (8, "<I"),
    "DigitalW": (12, "<H"), "DigitalH": (14, "<H"), "SimulateW": (16, "<H"), "SimulateH": (18, "<H"),
    "OriginalW": (20, "<H"), "OriginalH": (22, "<H"),
    "HistMaxTemper": (24, "<f"), "HistMinTemper": (28, "<f"), "MaxTemper": (32, "<f"),
    "MinTemper": (36, "<f"), "AvgTemper": (40, "<f"), "ReviseTemper": (44, "<f"),
    "AgcMode": (48, "<H"), "SCMode": (50, "<H"), "HistMaxGray": (52, "<h"), "HistMinGray": (54, "<h"),
    "MaxGray": (56, "<h"), "MinGray": (58, "<h"), "AvgGray": (60, "<h"),
    "MaxX": (64, "<H"), "MaxY": (66, "<H"), "MinX": (68, "<H"), "MinY": (70, "<H"),
    "enColorRule": (72, "<I"), "OriTransRatex10": (76, "<I"),
    "StallNo": (80, "<B"), "StallNum": (81, "<B"), "LensType": (82, "<B"), "Hum": (83, "<B"),
    "StallMaxTemper": (84, "<f"), "StallMinTemper": (88, "<f"), "Emissivity": (92, "<f"),
    "AmbientTemper": (96, "<f"), "BKTemper": (100, "<f"), "ObjDistX10": (104, "<I"),
    "ftTransCoff": (152, "<f"), "HighTempProtectEnable": (196, "<I"),
}


def image_info(**fields):
    rec = bytearray(IMAGE_SIZE)
    rec[108:132] = alarm()
    for name, value in fields.items():
        offset, fmt = IMAGE_FIELDS[name]
        struct.pack_into(fmt, rec, offset, value)
    return bytes(rec)


def stall_lens(ranges, lenses=(("25mm",),)):
    """The 108-byte range-and-lens part: `ranges` is (current, [(low, high), ...]) in degrees,
    `lenses` (current, name, ...) with at most three names."""
    current_range, bounds = ranges
    current_lens, names = (lenses[0], lenses[1:]) if isinstance(lenses[0], int) else (0, lenses[0])
    rec = bytearray(AUX_SIZE)
    struct.pack_into("<BBBB", rec, 0, len(names), current_lens, len(bounds), current_range)
    for i, (low, high) in enumerate(bounds[:6]):
        struct.pack_into("<h", rec, 4 + 2 * i, int(round(low * 10)))
        struct.pack_into("<h", rec, 16 + 2 * i, int(round(high * 10)))
    for i, name in enumerate(names[:3]):
        raw = name.encode("utf-8")[:16]
        rec[28 + 16 * i:28 + 16 * i + len(raw)] = raw
    return bytes(rec)


def realinfo_block(points=(), lines=(), rects=(), image=None, version=1000, entries=7, aux=None,
                   temp_points=b"", markers=b"", tag=BLOCK_TAG, directory=None):
    """A real-time information block: the 100-byte head, then the parts back to back.

    `directory` replaces the computed (type, offset, length) entries (for hostile blocks).
    """
    parts = [b"".join(points), b"".join(lines), b"".join(rects), image or image_info(),
             aux or b"", bytes(temp_points), bytes(markers)]
    body = bytearray()
    dirs = []
    for i, part in enumerate(parts):
        dirs.append((i, HEAD_SIZE + len(body), len(part)) if part or i < 4 else (0, 0, 0))
        body += part
    if directory is not None:
        dirs = list(directory) + [(0, 0, 0)] * (7 - len(directory))
    total = HEAD_SIZE + len(body)
    head = struct.pack("<IIII", tag, total, version, entries)
    head += b"".join(struct.pack("<III", *d) for d in dirs)
    return head + bytes(body)
