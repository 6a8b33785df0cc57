"""A scene for the live raw frames (--udp-raw-scene=COOL,HOT[,WIDTHxHEIGHT]; the "=" lets a negative
COOL through): a cool background
at raw value COOL with a hot disc at raw value HOT moving round the picture, 16-bit signed
little-endian samples, row by row. The values are the calibration block's grays of the
wanted temperatures (scripts/demo asks the measurement library with mt_gray_of), so the
client reads them as those temperatures. Without the option the frames stay the numbered ramp
of raw_live.py."""
import array
import math

RADIUS_SHARE = 0.12  # the disc's radius as a share of the picture's height
STEPS = 120  # frames for one round


class RawScene:
    def __init__(self, cool, hot, width, height):
        for v in (cool, hot):
            if not -32768 <= v <= 32767:
                raise ValueError("a raw value takes -32768 to 32767: %d" % v)
        if width < 8 or height < 8:
            raise ValueError("the scene needs at least 8 x 8 samples")
        self.cool, self.hot, self.width, self.height = cool, hot, width, height
        self.radius = max(2, int(height * RADIUS_SHARE))
        self.background = array.array("h", [cool]) * (width * height)

    def centre(self, seq):
        """Where the disc is in frame seq: an ellipse round the middle, inside the picture."""
        a = 2 * math.pi * (seq % STEPS) / STEPS
        cx = self.width / 2 + (self.width / 2 - self.radius - 1) * math.cos(a)
        cy = self.height / 2 + (self.height / 2 - self.radius - 1) * math.sin(a)
        return int(round(cx)), int(round(cy))

    def frame(self, seq):
        samples = array.array("h", self.background)
        cx, cy = self.centre(seq)
        r = self.radius
        for y in range(max(0, cy - r), min(self.height, cy + r + 1)):
            half = int(math.sqrt(max(0, r * r - (y - cy) ** 2)))
            x0, x1 = max(0, cx - half), min(self.width, cx + half + 1)
            row = y * self.width
            samples[row + x0:row + x1] = array.array("h", [self.hot]) * (x1 - x0)
        if samples.itemsize != 2:
            raise RuntimeError("16-bit samples expected")
        if array.array("h", [1]).tobytes() != b"\x01\x00":
            samples.byteswap()
        return samples.tobytes()


def parse(text):
    """"COOL,HOT" or "COOL,HOT,WxH" to (cool, hot, width, height); 640 x 480 by default."""
    parts = text.split(",")
    if len(parts) not in (2, 3):
        raise ValueError("--udp-raw-scene takes COOL,HOT[,WIDTHxHEIGHT]")
    width, height = 640, 480
    if len(parts) == 3:
        width, height = (int(v) for v in parts[2].lower().split("x"))
    return int(parts[0]), int(parts[1]), width, height


def from_args(args):
    text = getattr(args, "udp_raw_scene", None)
    if not text:
        return None
    scene = RawScene(*parse(text))
    if scene.width * scene.height * 2 != args.udp_raw_size:
        raise SystemExit("camsim: --udp-raw-scene %dx%d does not fill --udp-raw-size %d bytes"
                         % (scene.width, scene.height, args.udp_raw_size))
    return scene


def add_arguments(p):
    p.add_argument("--udp-raw-scene", metavar="COOL,HOT[,WxH]",
                   help="live raw frames show a hot disc moving over a cool background (see camsim/raw_scene.py)")
