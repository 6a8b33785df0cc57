"""Pelco-D frames, written from the public Pelco-D protocol: the camera tunnels them to the
pan-tilt heads and rail units on its serial ports.

  FF | address | command 1 | command 2 | data 1 | data 2 | sum of bytes 1..5 (mod 256)

Standard commands set bits of the command word (command 2 bit 1 pan right, bit 2 pan left,
bit 3 tilt up, bit 4 tilt down, bit 5 zoom tele, bit 6 zoom wide, bit 7 focus far; command 1
bit 0 focus near, bit 1 iris open, bit 2 iris close); data 1 is the pan speed and data 2 the
tilt speed. Extended commands carry an odd command 2 with command 1 zero: 0x03 set preset,
0x05 clear preset, 0x07 go to preset, 0x09 set auxiliary, 0x0B clear auxiliary, 0x1B zone
scan on, 0x1D zone scan off; their argument is data 2.

Command line, for tests that want the expected frames: one line of lower-case hex per
argument "NAME,ADDRESS[,VALUE]", e.g.

  python3 -m camsim.pelco_d right,1,32 goto_preset,1,3 set_aux,2,6
"""
import sys

SYNC = 0xFF

# Standard command bits: name -> (command 1, command 2, pan speed used, tilt speed used).
_STANDARD = {
    "stop": (0x00, 0x00, False, False),
    "right": (0x00, 0x02, True, False),
    "left": (0x00, 0x04, True, False),
    "up": (0x00, 0x08, False, True),
    "down": (0x00, 0x10, False, True),
    "up_left": (0x00, 0x0C, True, True),
    "down_left": (0x00, 0x14, True, True),
    "up_right": (0x00, 0x0A, True, True),
    "down_right": (0x00, 0x12, True, True),
    "zoom_tele": (0x00, 0x20, False, False),
    "zoom_wide": (0x00, 0x40, False, False),
    "focus_far": (0x00, 0x80, False, False),
    "focus_near": (0x01, 0x00, False, False),
    "iris_open": (0x02, 0x00, False, False),
    "iris_close": (0x04, 0x00, False, False),
}

# Extended commands: name -> command 2; the argument goes in data 2.
_EXTENDED = {
    "set_preset": 0x03,
    "clear_preset": 0x05,
    "goto_preset": 0x07,
    "set_aux": 0x09,
    "clear_aux": 0x0B,
    "zone_scan_on": 0x1B,
    "zone_scan_off": 0x1D,
}

NAMES = sorted(list(_STANDARD) + list(_EXTENDED))


def frame(address, command1, command2, data1, data2):
    body = bytes([address & 0xFF, command1 & 0xFF, command2 & 0xFF, data1 & 0xFF, data2 & 0xFF])
    return bytes([SYNC]) + body + bytes([sum(body) & 0xFF])


def encode(name, address, value=0):
    """The frame of a named command; `value` is the speed (standard moves) or the argument
    (extended commands: the head's preset or auxiliary number)."""
    if name in _STANDARD:
        c1, c2, pan, tilt = _STANDARD[name]
        return frame(address, c1, c2, value if pan else 0, value if tilt else 0)
    if name in _EXTENDED:
        return frame(address, 0, _EXTENDED[name], 0, value)
    raise ValueError("unknown Pelco-D command %r" % name)


def decode(data):
    """A 7-byte frame as a dict, or None when it is not a valid frame."""
    if len(data) != 7 or data[0] != SYNC or sum(data[1:6]) & 0xFF != data[6]:
        return None
    return {"address": data[1], "command1": data[2], "command2": data[3], "data1": data[4], "data2": data[5]}


def describe(fields):
    """(name, value) of a decoded frame: the command's name and its speed or argument; an
    unknown command word is ("unknown", 0)."""
    c1, c2 = fields["command1"], fields["command2"]
    for name, (s1, s2, pan, tilt) in _STANDARD.items():
        if (c1, c2) == (s1, s2):
            return name, fields["data1"] if pan else fields["data2"] if tilt else 0
    for name, code in _EXTENDED.items():
        if c1 == 0 and c2 == code:
            return name, fields["data2"]
    return "unknown", 0


def main(argv):
    for spec in argv:
        fields = spec.split(",")
        name, address = fields[0], int(fields[1], 0)
        value = int(fields[2], 0) if len(fields) > 2 else 0
        print(encode(name, address, value).hex(), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
