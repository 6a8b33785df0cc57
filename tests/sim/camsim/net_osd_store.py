"""The network, firmware and OSD settings the remote configuration dialog reads and writes
(part of --remote-config), layered over the remote-configuration store:

- 0x8000003F -> 0x112A with the JSON network text: the seven keys the dialog uses and one
  it does not know ("vendor"), or the --net-config text; 0x8000003E keeps its payload as the
  text of the next read.
- 0x80000040 with index 2 -> 0x112B with a run-time text; indexes 0 and 1 (printing off and
  on) get no answer.
- 0x80000019 keeps the 136-byte firmware record when its tag is "BVRQ" and the 16-bit sum at
  bytes 8-9 matches bytes 10..135; the next 0x80000018 answers with it. A bad record is kept
  out (and counted in `refused_firmware`).
- 0x80000024 -> 0x110A with the OSD record (484 bytes): every item at its own position, the
  first free text filling all 96 bytes without a zero; each 0x80000017 item (136 bytes: tag,
  index, week, time format, date format, 4, the 112-byte item) replaces its item and the
  record's header fields.
Every request is recorded by the recorder as it arrives (address, account and clock
payloads included).
"""
import json
import struct

from . import config_records

GET_JSON, REPLY_JSON, SET_JSON = 0x8000003F, 0x112A, 0x8000003E
GET_RUNTIME, REPLY_RUNTIME = 0x80000040, 0x112B
GET_OSD, REPLY_OSD, SET_OSD_ITEM = 0x80000024, 0x110A, 0x80000017
SET_FIRMWARE = 0x80000019
OSD_SIZE, OSD_ITEM, OSD_ITEMS_AT, OSD_ITEM_PAYLOAD = 484, 112, 20, 136
TAG = config_records.TAG

NET_CONFIG = {"rtsp": 554, "tcpserver": 4321, "onvif": 8000, "http": 80, "mainstream": "stream/main",
              "substream": "stream/sub", "rawdata": {"port": 6000, "on": 1}, "vendor": "camsim"}
RUNTIME_TEXT = "uptime 3600 s, load 0.25, free memory 48 MiB"
# The first free text: 96 characters, no zero inside the field.
FULL_TEXT = ("Camsim-free-text-" * 6)[:96].encode()
OSD_ITEMS = (
    (1, 16, 24, b""),                 # date and time
    (1, 40, 500, b"Camsim Channel"),  # channel title
    (1, 360, 300, FULL_TEXT),         # first free text
    (0, 600, 120, b"Second text"),    # second free text
)


def osd_record(week=1, time_format=2, date_format=3):
    rec = bytearray(OSD_SIZE)
    rec[0:4] = TAG
    struct.pack_into("<IIII", rec, 4, week, time_format, date_format, len(OSD_ITEMS))
    for i, (enable, x, y, text) in enumerate(OSD_ITEMS):
        at = OSD_ITEMS_AT + OSD_ITEM * i
        struct.pack_into("<Iii", rec, at, enable, x, y)
        rec[at + 12:at + 12 + len(text)] = text
        struct.pack_into("<I", rec, at + 108, 0)
    return rec


def parse_net_config(value):
    """--net-config: a JSON text, or @FILE."""
    if value.startswith("@"):
        with open(value[1:], "rb") as f:
            return f.read()
    return value.encode()


class NetOsdStore:
    def __init__(self, inner, net_config=None):
        self.inner = inner
        self.net_config = net_config if net_config is not None else json.dumps(NET_CONFIG).encode()
        self.osd = osd_record()
        self.firmware = None  # the last accepted firmware record, or None
        self.refused_firmware = 0

    def __getattr__(self, name):
        return getattr(self.inner, name)

    def request(self, code, payload):
        p = bytes(payload)
        if code == GET_JSON:
            return REPLY_JSON, self.net_config
        if code == SET_JSON:
            if p:
                self.net_config = p
            return None
        if code == GET_RUNTIME:
            if p[:1] == b"\x02":
                return REPLY_RUNTIME, RUNTIME_TEXT.encode()
            return None
        if code == SET_FIRMWARE:
            if (len(p) == config_records.FIRMWARE_INFO_SIZE and p[0:4] == TAG
                    and struct.unpack_from("<H", p, 8)[0] == config_records.firmware_sum(p)):
                self.firmware = p
            else:
                self.refused_firmware += 1
            return None
        if code == config_records.GET_FIRMWARE_INFO and self.firmware is not None:
            return config_records.REPLY_FIRMWARE_INFO, self.firmware
        if code == GET_OSD:
            return REPLY_OSD, bytes(self.osd)
        if code == SET_OSD_ITEM:
            self.apply_osd_item(p)
            return None
        return self.inner.request(code, payload)

    def apply_osd_item(self, p):
        if len(p) != OSD_ITEM_PAYLOAD or p[0:4] != TAG:
            return
        index, week, time_format, date_format, count = struct.unpack_from("<IIIII", p, 4)
        if index > 3:
            return
        struct.pack_into("<IIII", self.osd, 4, week, time_format, date_format, count)
        at = OSD_ITEMS_AT + OSD_ITEM * index
        self.osd[at:at + OSD_ITEM] = p[24:24 + OSD_ITEM]
