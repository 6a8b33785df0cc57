"""What the remote configuration dialog reads and writes (--remote-config): the seven
records it asks for when it opens, and the DSP configuration its pages change.

- 0x80000024 -> OSD record 0x110A (484 bytes, tagged); 0x80000018 -> firmware record 0x1018;
  0x2769 -> the DSP configuration 0x1124 (164 bytes, every byte distinct at start);
  0x274C -> the event record 0x111B (664 bytes, kind 0xABCD1001, `IO` word at 580 from
  --event-io); 0x8000003F -> 0x112A with the JSON network text; 0x80000046 -> 0x112F with
  the ONVIF alarm word (--onvif-alarm). The device record comes from the configuration
  store underneath (camsim/config_store.py), which answers everything else.
- DSP writes change the stored record at their offsets: 0x275E language (u32 at 8, from
  one byte), 0x275F accuracy (f32 at 12), 0x271F temperature markers (u16 at 16, from one
  byte), 0x2771 unit (u16 at 26, from one byte), and the parts 0x2760 image (40, 36 bytes),
  0x276A alarm (76, 12), 0x2761 focus (88, 16), 0x2762 zoom (104, 12), 0x2763 protection
  (116, 12), 0x2768 cross cursor (156, 8). A write of the wrong length is ignored.
- COMMAND_SET_IMG_MODE (0x8, u32) also sets the image mode of the DSP record's image part
  (u32 at 40); --dsp-image-mode N is the mode the camera starts with (otherwise the
  distinct byte pattern, which is no mode).
- --flood-config COUNT: each DSP read is followed by COUNT device and COUNT DSP records,
  interleaved (the DSP word at 4 counting), while the dialog is still filling.
- --event-areas DESC: the event record's areas and flags from a description
  (camsim/event_areas.py).
"""
import json
import struct

from . import config_records, config_store, device_records, event_areas

GET_OSD, REPLY_OSD, OSD_SIZE = 0x80000024, 0x110A, 484
GET_EVENT, REPLY_EVENT, EVENT_SIZE, EVENT_KIND, EVENT_IO_OFFSET = 0x274C, 0x111B, 664, 0xABCD1001, 580
GET_JSON, REPLY_JSON = 0x8000003F, 0x112A
GET_ONVIF_ALARM, REPLY_ONVIF_ALARM = 0x80000046, 0x112F
GET_DSP = config_records.GET_DSP_CONFIG

# Writes of whole parts: code -> (offset, size).
DSP_PARTS = {0x2760: (40, 36), 0x276A: (76, 12), 0x2761: (88, 16), 0x2762: (104, 12), 0x2763: (116, 12),
             0x2768: (156, 8)}
# Writes of one field: code -> (offset, format of the stored field, size of the payload).
DSP_FIELDS = {0x275E: (8, "<I", 1), 0x275F: (12, "<f", 4), 0x271F: (16, "<H", 1), 0x2771: (26, "<H", 1)}

# The image mode of the DSP record's image part ("Default", "HDR", "Sky-land mode", "Normal mode").
DSP_IMAGE_MODE_OFFSET = 40

NET_CONFIG = {"MainStreamName": "main", "SubStreamName": "sub", "RtspPort": 554, "OnvifPort": 80, "HttpPort": 80}


def osd_record():
    rec = bytearray(OSD_SIZE)
    rec[0:4] = config_store.RECORD_TAG
    return bytes(rec)


def event_record(io):
    rec = bytearray(EVENT_SIZE)
    struct.pack_into("<I", rec, 0, EVENT_KIND)
    struct.pack_into("<I", rec, EVENT_IO_OFFSET, io)
    return bytes(rec)


class RemoteConfigStore:
    def __init__(self, inner, event_io=0, onvif_alarm=0, flood=0, areas=None, image_mode=None):
        self.inner = inner
        self.flood = flood  # device and DSP records pushed after each DSP read (--flood-config)
        self._pending = []
        self.dsp = bytearray(config_records.dsp_config())
        self.event_io = event_io
        self.onvif_alarm = onvif_alarm
        self.areas = areas  # the event record's description (--event-areas), or None
        if image_mode is not None:
            struct.pack_into("<I", self.dsp, DSP_IMAGE_MODE_OFFSET, image_mode)

    def pending(self):
        """Records to push after the answer just given, once."""
        out, self._pending = self._pending, []
        return out

    def __getattr__(self, name):
        # Everything else (the real-time records' patching) is the configuration store's.
        return getattr(self.inner, name)

    def request(self, code, payload):
        p = bytes(payload)
        if code == GET_OSD:
            return REPLY_OSD, osd_record()
        if code == config_records.GET_FIRMWARE_INFO:
            return config_records.REPLY_FIRMWARE_INFO, config_records.firmware_info()
        if code == GET_DSP:
            for i in range(self.flood):
                self._pending.append((device_records.REPLY_DEVICE_INFO, self.inner.device_record()))
                variant = bytearray(self.dsp)
                struct.pack_into("<I", variant, 4, i)  # the word the channel logs
                self._pending.append((config_records.REPLY_DSP_CONFIG, bytes(variant)))
            return config_records.REPLY_DSP_CONFIG, bytes(self.dsp)
        if code == GET_EVENT:
            if self.areas is not None:
                return REPLY_EVENT, event_areas.record(self.areas, self.event_io)
            return REPLY_EVENT, event_record(self.event_io)
        if code == GET_JSON:
            return REPLY_JSON, json.dumps(NET_CONFIG).encode()
        if code == GET_ONVIF_ALARM:
            return REPLY_ONVIF_ALARM, struct.pack("<i", self.onvif_alarm)
        if code in DSP_PARTS:
            offset, size = DSP_PARTS[code]
            if len(p) == size:
                self.dsp[offset:offset + size] = p
            return None
        if code in DSP_FIELDS:
            offset, fmt, size = DSP_FIELDS[code]
            if len(p) == size:
                value = struct.unpack_from("<f", p)[0] if fmt == "<f" else p[0]
                struct.pack_into(fmt, self.dsp, offset, value)
            return None
        if code == config_store.SET_IMG_MODE and len(p) >= 4:
            self.dsp[DSP_IMAGE_MODE_OFFSET:DSP_IMAGE_MODE_OFFSET + 4] = p[:4]
        return self.inner.request(code, payload)
