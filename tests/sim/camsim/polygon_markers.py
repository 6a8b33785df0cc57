"""Limit polygons in the real-time packets: 104-byte records (valid flag u32 = 1, u16 0,
u16 vertex count 3..10, then x, y as u16 pairs in picture pixels, zero padding for 24)."""
import struct

SIZE = 104
MAX_VERTICES = 10


def record(vertices):
    """One polygon record; 3 to 10 (x, y) vertices of 0..65535."""
    if not 3 <= len(vertices) <= MAX_VERTICES:
        raise ValueError("a limit polygon has 3 to 10 vertices")
    body = struct.pack("<IHH", 1, 0, len(vertices))
    body += b"".join(struct.pack("<HH", int(x), int(y)) for x, y in vertices)
    return body + bytes(SIZE - len(body))


def parse(text):
    """'X,Y X,Y X,Y ...' as a vertex list."""
    return [tuple(int(v) for v in pair.split(",")) for pair in text.split()]


def records(specs):
    return b"".join(record(parse(s)) for s in specs or [])


def default(count):
    """COUNT distinct triangles and squares inside a 640 x 480 picture."""
    out = []
    for i in range(count):
        x, y = 40 + 60 * (i % 8), 40 + 60 * (i // 8 % 6)
        shape = [(x, y), (x + 40, y), (x + 20, y + 40)] if i % 2 == 0 else \
            [(x, y), (x + 40, y), (x + 40, y + 40), (x, y + 40)]
        out.append(record(shape))
    return b"".join(out)


def add_arguments(p):
    p.add_argument("--udp-polygon", action="append", default=[], metavar="'X,Y X,Y X,Y ...'",
                   help="a limit polygon (3 to 10 vertices) carried in the demo camera's real-time packets")
