"""The camera's event record (0x111B, GUI_MD_AREA_BCK: 664 bytes, kind 0xABCD1001) built
from a small description (--event-areas, JSON text or @FILE):

  {"lines": [[[x, y], [x, y]], ...],      cross-border lines, at most five
   "intrusion": [[[x, y], ...], ...],     regional-invasion polygons (3..6 points), at most five
   "motion": [[[x, y], ...], ...],        motion polygons, at most five
   "markers": 1, "events": 1, "sensitivity": 3, "globalMotionDetection": 0}

Points are in the video's pixels. Layout: blocks at 4 (motion), 196 (invasion), 388 (cross
border), each with five 36-byte areas from 12 bytes in (used flag at 1, sensitivity at 2,
int32 point count at 8, six int16 x/y pairs from 12); the IO word at 580; the flag bytes
at 584: global motion detection, events enabled, markers shown, sensitivity.
"""
import json
import struct

SIZE, KIND = 664, 0xABCD1001
BLOCKS = {"motion": 4, "intrusion": 196, "lines": 388}
AREAS, AREA_BYTES, MAX_POINTS = 5, 36, 6
IO_AT, FLAGS_AT = 580, 584


def parse(text):
    """The description of --event-areas: JSON text, or @path of a file holding it."""
    if text.startswith("@"):
        with open(text[1:], encoding="utf-8") as f:
            text = f.read()
    desc = json.loads(text)
    if not isinstance(desc, dict):
        raise ValueError("--event-areas: a JSON object is needed")
    for kind in BLOCKS:
        areas = desc.get(kind, [])
        if len(areas) > AREAS:
            raise ValueError(f"--event-areas: at most {AREAS} {kind}")
        for points in areas:
            if not 2 <= len(points) <= MAX_POINTS:
                raise ValueError(f"--event-areas: {kind} need 2 to {MAX_POINTS} points")
    return desc


def record(desc, io=0):
    rec = bytearray(SIZE)
    struct.pack_into("<I", rec, 0, KIND)
    sensitivity = int(desc.get("sensitivity", 0)) & 0xFF
    for kind, block in BLOCKS.items():
        for i, points in enumerate(desc.get(kind, [])):
            a = block + 12 + AREA_BYTES * i
            rec[a + 1] = 1
            rec[a + 2] = sensitivity
            struct.pack_into("<i", rec, a + 8, len(points))
            for j, (x, y) in enumerate(points):
                struct.pack_into("<hh", rec, a + 12 + 4 * j, int(x), int(y))
    struct.pack_into("<I", rec, IO_AT, io & 0xFFFFFFFF)
    rec[FLAGS_AT] = 1 if desc.get("globalMotionDetection") else 0
    rec[FLAGS_AT + 1] = 1 if desc.get("events") else 0
    rec[FLAGS_AT + 2] = 1 if desc.get("markers") else 0
    rec[FLAGS_AT + 3] = sensitivity
    return bytes(rec)
