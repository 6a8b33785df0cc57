"""The camera's configuration store (--config-store): what the settings requests of the
command connection change, kept the way the camera keeps it and reported back.

- COMMAND_GET_IMAGE_CONFIG (0x80000022) is answered with the image record (reply 0x1108,
  100 bytes: the record tag, CSC brightness at 4, contrast at 8); COMMAND_SET_IMAGE_CSC_ATTR (0x8000001B,
  [stream, contrast, brightness]) changes it.
- The device record (reply 0x100F) carries the video entry of each stream and the raw
  rate: 0x80000008 (profile), 0x8000000A (frame rate), 0x80000025 (rate-control letter),
  0x80000009 (bit-rate level, 128 kbit/s each) and 0x80000007 (raw rate) change them.
- The real-time image record of the measurement packets carries the measurement parameters
  (0x271A emissivity, 0x271B reflected temperature, 0x271D distance, 0x271E humidity,
  0x2724 compensation, 0x2739 transmittance, 0x273A all at once), the image mode (0x8) and
  the whole-picture alarm (0x2736); 0x2738 restores the defaults.
"""
import struct

from . import device_records, records

GET_DEVICE_INFO = 0x8000000F
GET_IMAGE_CONFIG, REPLY_IMAGE_CONFIG, IMAGE_CONFIG_SIZE = 0x80000022, 0x1108, 100
SET_CSC = 0x8000001B
SET_VIDEO_PROFILE, SET_VIDEO_BITRATE, SET_VIDEO_FRAME_RATE = 0x80000008, 0x80000009, 0x8000000A
SET_BITRATE_MODE, SET_RAW_FRAME_RATE = 0x80000025, 0x80000007
SET_IMG_MODE = 0x8
EMISSIVITY, BK_TEMPER, DISTANT, HUMIDITY = 0x271A, 0x271B, 0x271D, 0x271E
TEMPER_REVISE, TRANSMITTANCE, ALL_PARAMETERS = 0x2724, 0x2739, 0x273A
IMAGE_ALARM, RESET_ALL = 0x2736, 0x2738

VIDEO_OFFSETS = (744, 824)
RAW_RATE_OFFSET = 1056
# VIDEO_CONFIG fields: name -> (offset in the entry, format)
VIDEO_FIELDS = {
    "StreamType": (8, "<I"), "VideoType": (12, "<I"), "EncodeType": (16, "<I"), "EncodeProfile": (20, "<I"),
    "EncodeWidth": (24, "<I"), "EncodeHeight": (28, "<I"), "FrameRate": (32, "<I"), "MaxBitRate": (40, "<I"),
    "cRcMode": (48, "<c"), "MaxFrameRate": (52, "<I"),
}
DEFAULT_VIDEO = (
    dict(StreamType=0, VideoType=0, EncodeType=0, EncodeProfile=1, EncodeWidth=640, EncodeHeight=480,
         FrameRate=25, MaxBitRate=2048, cRcMode=b"v", MaxFrameRate=25),
    dict(StreamType=1, VideoType=0, EncodeType=0, EncodeProfile=0, EncodeWidth=352, EncodeHeight=288,
         FrameRate=15, MaxBitRate=512, cRcMode=b"c", MaxFrameRate=25),
)
DEFAULT_CSC = (30, 70)  # brightness, contrast
RECORD_TAG = b"BVRQ"  # the camera's records start with it
# Measurement defaults of the real-time image record.
DEFAULT_IMAGE = dict(Emissivity=0.95, BKTemper=23.0, ObjDistX10=30, Hum=45, ReviseTemper=0.0, ftTransCoff=1.0,
                     AmbientTemper=23.0)
DEFAULT_ALARM = (4, 0, 1000.0, -273.5)
ALARM_OFFSET = 108
IMAGE_MODE_OFFSET = 188


class ConfigStore:
    def __init__(self, device_overrides=None):
        self.device = bytearray(device_records.device_info(**(device_overrides or {})))
        for stream, fields in enumerate(DEFAULT_VIDEO):
            for name, value in fields.items():
                self._set_video(stream, name, value)
        # The stream the last stream-bearing request named.
        self.selected = 0
        self.image_config = bytearray(IMAGE_CONFIG_SIZE)
        self.image_config[0:4] = RECORD_TAG
        struct.pack_into("<II", self.image_config, 4, *DEFAULT_CSC)
        self.raw_rate = struct.unpack_from("<I", self.device, RAW_RATE_OFFSET)[0]
        self.reset()

    def reset(self):
        self.image = dict(DEFAULT_IMAGE)
        self.image_mode = 0
        self.alarm = DEFAULT_ALARM

    # ---- records ----

    def _set_video(self, stream, name, value):
        offset, fmt = VIDEO_FIELDS[name]
        struct.pack_into(fmt, self.device, VIDEO_OFFSETS[stream] + offset, value)

    def video(self, stream, name):
        offset, fmt = VIDEO_FIELDS[name]
        return struct.unpack_from(fmt, self.device, VIDEO_OFFSETS[stream] + offset)[0]

    def device_record(self):
        rec = bytearray(self.device)
        struct.pack_into("<I", rec, RAW_RATE_OFFSET, self.raw_rate)
        return bytes(rec)

    def patch_image(self, image):
        """The real-time image record `image` (260 bytes) with the stored values."""
        rec = bytearray(image)
        for name, value in self.image.items():
            offset, fmt = records.IMAGE_FIELDS[name]
            struct.pack_into(fmt, rec, offset, value)
        struct.pack_into("<I", rec, 76, self.raw_rate * 10)  # OriTransRatex10
        struct.pack_into("<IIff", rec, ALARM_OFFSET, *self.alarm)
        rec[IMAGE_MODE_OFFSET] = self.image_mode & 0xFF
        return bytes(rec)

    def patch_block(self, block):
        """A real-time information block with its image part (directory entry 3) patched."""
        _, offset, length = struct.unpack_from("<III", block, 16 + 12 * 3)
        if length < records.IMAGE_SIZE or offset + length > len(block):
            return block
        out = bytearray(block)
        out[offset:offset + records.IMAGE_SIZE] = self.patch_image(block[offset:offset + records.IMAGE_SIZE])
        return bytes(out)

    # ---- requests ----

    def _stream(self, payload, at):
        if len(payload) > at and payload[at] in (0, 1):
            self.selected = payload[at]
        return self.selected

    def request(self, code, payload):
        """Applies a request; a reply (code, payload) replacing the default one, or None."""
        p = bytes(payload)
        if code == GET_DEVICE_INFO:
            return device_records.REPLY_DEVICE_INFO, self.device_record()
        if code == GET_IMAGE_CONFIG:
            return REPLY_IMAGE_CONFIG, bytes(self.image_config)
        if code == SET_CSC and len(p) >= 3:
            self._stream(p, 0)
            struct.pack_into("<II", self.image_config, 4, p[2], p[1])
        elif code == SET_VIDEO_PROFILE and len(p) >= 2:
            self._set_video(self._stream(p, 1), "EncodeProfile", p[0])
        elif code == SET_VIDEO_BITRATE and len(p) >= 2:
            self._set_video(self._stream(p, 1), "MaxBitRate", p[0] * 128)
        elif code == SET_BITRATE_MODE and len(p) >= 2:
            self._set_video(self._stream(p, 1), "cRcMode", p[0:1])
        elif code == SET_VIDEO_FRAME_RATE and len(p) >= 1:
            self._set_video(self.selected, "FrameRate", p[0])
        elif code == SET_RAW_FRAME_RATE and len(p) >= 1:
            self.raw_rate = p[0]
        elif code == SET_IMG_MODE and len(p) >= 4:
            self.image_mode = struct.unpack_from("<i", p)[0]
        elif code in (EMISSIVITY, BK_TEMPER, TEMPER_REVISE, TRANSMITTANCE) and len(p) >= 4:
            name = {EMISSIVITY: "Emissivity", BK_TEMPER: "BKTemper", TEMPER_REVISE: "ReviseTemper",
                    TRANSMITTANCE: "ftTransCoff"}[code]
            self.image[name] = struct.unpack_from("<f", p)[0]
        elif code == DISTANT and len(p) >= 4:
            self.image["ObjDistX10"] = struct.unpack_from("<I", p)[0]
        elif code == HUMIDITY and len(p) >= 1:
            self.image["Hum"] = p[0]
        elif code == ALL_PARAMETERS and len(p) >= 28:
            hum = p[3]
            emissivity, ambient, bk, distance = struct.unpack_from("<fffI", p, 12)
            self.image.update(Hum=hum, Emissivity=emissivity, AmbientTemper=ambient, BKTemper=bk,
                              ObjDistX10=distance)
        elif code == IMAGE_ALARM and len(p) >= 16:
            self.alarm = struct.unpack_from("<IIff", p)
        elif code == RESET_ALL:
            self.reset()
        return None
