"""The camera's pan-tilt head: preset names, eight cruise paths and the Pelco-D frames the
client tunnels to the head's serial port.

  0x80000038 all preset names  -> 0x111D  JSON {"names": [{"id": N, "name": TEXT}, ...]}
  0x80000029 get path (1 byte) -> 0x110E  the 136-byte path record
  0x8000002A set path (136)    -> 0x110F  result 0; the record is stored
  0x8000002B run path (1 byte) -> 0x1110  result 0; 0 stops the running path
  0x8000001D Pelco-D tunnel    -> the usual acknowledgement; every frame is decoded

Path record, little-endian: cruiseId u32 (1..8), num u32 (0..64), then 64 pairs of bytes
{preset number, dwell seconds}, the first num in use.

Options: --ptz-head turns the head on; --ptz-preset N=NAME (repeatable) names a preset;
--ptz-path N=P:D,P:D,... (repeatable) fills path N; --ptz-churn SECONDS pushes renamed presets
and rewritten paths at that interval for as long as the client is connected.
"""
import asyncio
import json
import struct

from . import pelco_d, ptz_schedule

GET_ALL_PRESET_NAMES, REPLY_PRESET_NAMES = 0x80000038, 0x111D
GET_CRUISE_PATH, REPLY_CRUISE_PATH = 0x80000029, 0x110E
SET_CRUISE_PATH, REPLY_SET_CRUISE_PATH = 0x8000002A, 0x110F
DO_CRUISE_PATH, REPLY_DO_CRUISE_PATH = 0x8000002B, 0x1110
PTZ_TO_RS485 = 0x8000001D
PATHS, MAX_POINTS, PATH_BYTES = 8, 64, 136

DEFAULT_PRESETS = {1: "Gate", 2: "Tank farm", 5: "Transformer"}
DEFAULT_PATHS = {1: [(1, 10), (2, 15), (5, 20)], 2: [(5, 10), (7, 20)]}


def path_record(number, points):
    body = bytearray(2 * MAX_POINTS)
    for i, (preset, dwell) in enumerate(points[:MAX_POINTS]):
        body[2 * i], body[2 * i + 1] = preset & 0xFF, dwell & 0xFF
    return struct.pack("<II", number, len(points[:MAX_POINTS])) + bytes(body)


def parse_path(record):
    """(number, [(preset, dwell)...]) of a 136-byte record, or None."""
    if len(record) != PATH_BYTES:
        return None
    number, num = struct.unpack_from("<II", record)
    if num > MAX_POINTS:
        return None
    return number, [(record[8 + 2 * i], record[9 + 2 * i]) for i in range(num)]


def names_document(presets):
    return json.dumps({"names": [{"id": k, "name": v} for k, v in sorted(presets.items())]},
                      ensure_ascii=False).encode("utf-8")


class PtzHead:
    def __init__(self, recorder, presets=None, paths=None, churn=None):
        self.recorder = recorder
        self.presets = dict(DEFAULT_PRESETS if presets is None else presets)
        self.paths = {n: list((paths if paths is not None else DEFAULT_PATHS).get(n, [])) for n in range(1, PATHS + 1)}
        self.base_names = dict(self.presets)
        self.running = 0
        self.churn = churn
        self.generation = 0
        self.schedule = None  # ptz_schedule.PtzSchedule: the weekly timed tour

    def on_connect(self, link):
        """A task that rewrites names and paths and pushes them while the link lives."""
        if not self.churn:
            return None
        return asyncio.ensure_future(self._churn(link))

    async def _churn(self, link):
        try:
            while True:
                await asyncio.sleep(self.churn)
                self.generation += 1
                g = self.generation
                self.presets = {k: "%s %d" % (v, g) for k, v in self.base_names.items()}
                await link.send(REPLY_PRESET_NAMES, names_document(self.presets))
                for n in range(1, PATHS + 1):
                    self.paths[n] = [(1 + (g + i) % 64, 1 + (g * 7 + i) % 255) for i in range(g % 65)]
                    await link.send(REPLY_CRUISE_PATH, path_record(n, self.paths[n]))
        except (ConnectionError, asyncio.CancelledError):
            pass

    def reply_for(self, code, payload):
        if self.schedule:
            reply = self.schedule.reply_for(code, payload)
            if reply:
                return reply
        if code == GET_ALL_PRESET_NAMES:
            return REPLY_PRESET_NAMES, names_document(self.presets)
        if code == GET_CRUISE_PATH and payload:
            n = payload[0]
            self.recorder.record("ptz", "get_path", payload, path=n)
            if 1 <= n <= PATHS:
                return REPLY_CRUISE_PATH, path_record(n, self.paths[n])
            return None
        if code == SET_CRUISE_PATH:
            parsed = parse_path(bytes(payload))
            self.recorder.record("ptz", "set_path", payload, path=parsed[0] if parsed else None,
                                 points=[list(p) for p in parsed[1]] if parsed else None)
            if parsed and 1 <= parsed[0] <= PATHS:
                self.paths[parsed[0]] = parsed[1]
                return REPLY_SET_CRUISE_PATH, (0).to_bytes(4, "little")
            return REPLY_SET_CRUISE_PATH, (1).to_bytes(4, "little")
        if code == DO_CRUISE_PATH and payload:
            self.running = payload[0]
            self.recorder.record("ptz", "run_path", payload, path=self.running)
            return REPLY_DO_CRUISE_PATH, (0).to_bytes(4, "little")
        if code == PTZ_TO_RS485:
            self.on_serial(bytes(payload))
        return None

    def on_serial(self, data):
        for i in range(0, len(data) - len(data) % 7, 7):
            frame = data[i:i + 7]
            fields = pelco_d.decode(frame)
            if fields is None:
                self.recorder.record("ptz", "serial_garbage", frame)
                continue
            name, value = pelco_d.describe(fields)
            self.recorder.record("ptz", "pelco_d", frame, command=name, value=value, **fields)
            if name == "set_preset" and value not in self.presets:
                self.presets[value] = ""
            elif name == "clear_preset":
                self.presets.pop(value, None)


def add_arguments(p):
    p.add_argument("--ptz-head", action="store_true", help="serve a pan-tilt head: preset names and cruise paths")
    p.add_argument("--ptz-preset", action="append", default=[], help="N=NAME: a preset name (replaces the defaults)")
    p.add_argument("--ptz-path", action="append", default=[], help="N=P:D,P:D,...: cruise path N (replaces the defaults)")
    p.add_argument("--ptz-churn", type=float, default=None,
                   help="every SECONDS, push renamed presets and rewritten paths")
    ptz_schedule.add_arguments(p)


def from_args(recorder, args):
    if not args.ptz_head:
        return None
    presets = None
    if args.ptz_preset:
        presets = {}
        for item in args.ptz_preset:
            k, v = item.split("=", 1)
            presets[int(k, 0)] = v
    paths = None
    if args.ptz_path:
        paths = {}
        for item in args.ptz_path:
            k, v = item.split("=", 1)
            paths[int(k, 0)] = [tuple(int(x, 0) for x in pd.split(":")) for pd in v.split(",") if pd]
    head = PtzHead(recorder, presets, paths, args.ptz_churn)
    head.schedule = ptz_schedule.from_args(recorder, args)
    return head
