"""The camera's device information record (reply 0x100F, 1,704 bytes, little-endian),
built from its wire layout. Every named field gets a distinct value so a reader can tell
them apart; `variant` 1 gives a second, fully different record (for torn-read checks)."""
import struct

DEVICE_INFO_SIZE = 1704
REPLY_DEVICE_INFO = 0x100F


def _text(value, size):
    data = value.encode("utf-8")[:size - 1]
    return data + bytes(size - len(data))


def _port(protocol, baud, databits, stopbits, parity, address):
    return struct.pack("<IIIIc3xI", protocol, baud, databits, stopbits, parity.encode(), address)


def _video(base, rc):
    words = [0] + [base + i for i in range(1, 12)]
    return (struct.pack("<12I", *words) + struct.pack("<cB2x", rc.encode(), base & 0xFF)
            + struct.pack("<III", base + 20, base + 21, base + 22) + bytes(16))


def fields(variant=0):
    """The values a fixture record carries (documented for the tests)."""
    v = variant
    return {
        "magic": 0x51525642, "version": 0x0203 + v,
        "tcp_port": 4321 + v, "udp_port": 4322 + v,
        "sn": "SN-%d-0001-ABCDEF" % v, "soft_ver": "V2.3.%d build" % v, "dev_name": "Gate-%d" % v,
        "mac": bytes([0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0 + v]),
        "dev_type": 5, "rtsp_port": 554 + v, "onvif_port": 8000 + v, "http_port": 80 + v,
        "ip": bytes([198, 51, 100, 10 + v]), "netmask": bytes([255, 255, 255, 0]),
        "gateway": bytes([198, 51, 100, 1]), "dns": bytes([198, 51, 100, 2]),
        "use_dhcp": 1, "raw_fps": 25, "caps": 0x00, "send_timeout": 3000 + v,
        "rs485_address": 3 + v, "raw_width": 640, "raw_height": 512,
        "video_fps": None,  # None: the test value of the video records
    }


def device_info(variant=0, **over):
    f = fields(variant)
    f.update(over)
    rec = bytearray(DEVICE_INFO_SIZE)
    struct.pack_into("<IIHH", rec, 0, f["magic"], f["version"], f["tcp_port"], f["udp_port"])
    rec[12:108] = _text(f["sn"], 96)
    rec[108:140] = _text(f["soft_ver"], 32)
    rec[140:172] = _text(f["dev_name"], 32)
    rec[172:178] = f["mac"]
    struct.pack_into("<HHHHH", rec, 178, f["dev_type"], f["rtsp_port"], f["onvif_port"], f["http_port"], 1)
    rec[188:212] = _port(1, 9600, 8, 1, "N", 1)
    rec[212:236] = _port(2, 19200, 8, 1, "E", 2)
    rec[236:260] = _port(3, 2400, 8, 1, "O", f["rs485_address"])
    struct.pack_into("<IIIII", rec, 260, 0x51525642, 1, 2, 3, 4)  # OSD: tag, week, time, date, count
    rec[744:824] = _video(100 + 10 * variant, "v")
    rec[824:904] = _video(200 + 10 * variant, "f")
    if f["video_fps"] is not None:
        # FrameRate of both stream records: the rate the camera's stream really has.
        struct.pack_into("<I", rec, 744 + 32, f["video_fps"])
        struct.pack_into("<I", rec, 824 + 32, f["video_fps"])
    struct.pack_into("<III", rec, 996, 1280, 720, 66)
    # RAW_FRAME_CONFIG: -, Offset, width, height, frame rate, 12 bytes, u32Size, temp rate
    struct.pack_into("<IIIII", rec, 1040, 0, 7, f["raw_width"], f["raw_height"], f["raw_fps"])
    struct.pack_into("<II", rec, 1072, 655360, 9)
    struct.pack_into("<BBBBiii", rec, 1452, 0, 1, 2, 1, -50, 450, 215)
    struct.pack_into("<h", rec, 1632, f["use_dhcp"])
    rec[1634:1640] = f["mac"]
    rec[1640:1644] = f["ip"]
    rec[1644:1648] = f["netmask"]
    rec[1648:1652] = f["gateway"]
    rec[1652:1656] = f["dns"]
    rec[1656:1660] = f["dns"]
    struct.pack_into("<I", rec, 1660, 4)
    struct.pack_into("<II", rec, 1680, f["caps"], f["send_timeout"])
    return bytes(rec)


def parse_option(text):
    """"caps=0x80,devType=7,rawFps=25,rawWidth=384,rawHeight=288,rs485Address=5,videoFps=15,macLast=0xF1,size=1704"
    -> (overrides, size)."""
    names = {"caps": "caps", "devType": "dev_type", "rawFps": "raw_fps", "rawWidth": "raw_width",
             "rawHeight": "raw_height", "rs485Address": "rs485_address", "videoFps": "video_fps"}
    over, size = {}, DEVICE_INFO_SIZE
    for item in filter(None, (text or "").split(",")):
        key, value = item.split("=", 1)
        if key == "size":
            size = int(value, 0)
        elif key == "macLast":
            # Cameras of one run told apart by their MAC's last byte (AA-BB-CC-DD-EE-xx).
            over["mac"] = bytes([0xAA, 0xBB, 0xCC, 0xDD, 0xEE, int(value, 0) & 0xFF])
        else:
            over[names[key]] = int(value, 0)
    return over, size


def sized(record, size):
    """The record cut or padded to `size` bytes (for wrong-length replies)."""
    return record[:size] if size <= len(record) else record + bytes(size - len(record))
