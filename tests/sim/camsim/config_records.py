"""The camera's firmware record (reply 0x1018, 136 bytes) and DSP configuration record
(reply 0x1124, 164 bytes), built from their wire layouts, and the record flood that mixes
device and firmware records (for torn-record checks)."""
import struct

from . import device_records

FIRMWARE_INFO_SIZE = 136
REPLY_FIRMWARE_INFO = 0x1018
GET_FIRMWARE_INFO = 0x80000018
FIRMWARE_FORMAT_OFFSET = 70

DSP_CONFIG_SIZE = 164
REPLY_DSP_CONFIG = 0x1124
GET_DSP_CONFIG = 10089

TAG = b"BVRQ"


def firmware_sum(record):
    """The record's check sum: bytes 10..135 added, modulo 65,536."""
    return sum(record[10:FIRMWARE_INFO_SIZE]) & 0xFFFF


def firmware_info(variant=0, tagged=True):
    """Bytes 10..135 are 1 + variant, except the video format at 70, which is 0; byte 4
    carries the variant; the check sum at 8 is right."""
    rec = bytearray([1 + variant]) * FIRMWARE_INFO_SIZE
    rec[0:4] = TAG if tagged else b"QRVB"
    rec[4:8] = struct.pack("<I", variant)
    rec[FIRMWARE_FORMAT_OFFSET] = 0
    struct.pack_into("<H", rec, 8, firmware_sum(rec))
    return bytes(rec)


def dsp_config():
    """Every byte distinct: byte i is (7 i + 3) mod 256 (7 is odd, so no two of the 164
    bytes are equal)."""
    return bytes((7 * i + 3) & 0xFF for i in range(DSP_CONFIG_SIZE))


# Temperature units of the DSP configuration record (u16 at byte 26).
DSP_TEMP_UNIT_OFFSET = 26
DSP_UNITS = {"celsius": 0, "fahrenheit": 1, "kelvin": 2}


def dsp_config_with_unit(unit):
    """The distinct-bytes record with the temperature unit set."""
    rec = bytearray(dsp_config())
    struct.pack_into("<H", rec, DSP_TEMP_UNIT_OFFSET, unit)
    return bytes(rec)


def replies(firmware=None, dsp=None):
    """Request code -> (reply code, payload) for the --firmware-info and --dsp-config options."""
    out = {}
    if firmware == "ones":
        out[GET_FIRMWARE_INFO] = (REPLY_FIRMWARE_INFO, firmware_info())
    elif firmware == "untagged":
        out[GET_FIRMWARE_INFO] = (REPLY_FIRMWARE_INFO, firmware_info(tagged=False))
    if dsp == "distinct":
        out[GET_DSP_CONFIG] = (REPLY_DSP_CONFIG, dsp_config())
    elif dsp in DSP_UNITS:
        out[GET_DSP_CONFIG] = (REPLY_DSP_CONFIG, dsp_config_with_unit(DSP_UNITS[dsp]))
    return out


def record_flood(count):
    """`count` device records and `count` firmware records, interleaved, the variants
    alternating 0 and 1."""
    messages = []
    for i in range(count):
        messages.append((device_records.REPLY_DEVICE_INFO, device_records.device_info(i % 2)))
        messages.append((REPLY_FIRMWARE_INFO, firmware_info(i % 2)))
    return messages
