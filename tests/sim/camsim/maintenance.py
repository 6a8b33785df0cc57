"""What the remote configuration dialog's maintenance page changes on the camera
(--maintenance, on top of --remote-config or --config-store):

- COMMAND_SET_DEV_INFO 0x80000030 with a whole 1,704-byte record replaces the device record
  (a payload of another length is recorded and ignored);
- 0x2758 restores the factory DSP record (the one the camera started with);
- COMMAND_RESTORE_DEFAULT_CONFIG 0x8000001A restores the factory device record; with the byte 0
  (the simple reset) the address part (DHCP flag, MAC, address, mask, gateway, DNS) is kept;
- COMMAND_SET_REBOOT 0x8000000C drops the command connection (the camera restarts) and the
  next connection is taken as usual;
- --upgrade-status 0|-3|none: when an upgrade through the upgrade server ends with the whole
  announced file read, the camera answers 0x1104 with that status (int32), or nothing.

Each change is recorded as a "maintenance" record with the SHA-256 of the new record, and
each device record answered as "device-info-read" with its bytes.
"""
import hashlib
import struct

from . import config_records

GET_DEVICE_INFO = 0x8000000F
SET_DEV_INFO = 0x80000030
RESTORE_DSP = 0x2758
RESTORE_DEFAULT = 0x8000001A
REBOOT = 0x8000000C
RES_UPGRADE = 0x1104
DEVICE_INFO_SIZE = 1704
ADDRESS_PART = (1632, 1660)  # DHCP flag .. second DNS server: kept by the simple reset
RAW_RATE_OFFSET = 1056


def add_arguments(p):
    p.add_argument("--maintenance", action="store_true",
                   help="keep the maintenance page's writes (see camsim/maintenance.py)")
    p.add_argument("--upgrade-status", default="none",
                   help="status answered in 0x1104 when an upgrade ends (a number, or none)")


def status_option(text):
    return None if text == "none" else int(text, 0)


def base_store(store):
    """The configuration store holding the device record, under any wrapping stores."""
    while "device" not in vars(store) and "inner" in vars(store):
        store = vars(store)["inner"]
    return store


def dsp_store(store):
    """The store holding the DSP record, or None."""
    while store is not None:
        if "dsp" in vars(store):
            return store
        store = vars(store).get("inner")
    return None


class MaintenanceStore:
    def __init__(self, inner, recorder):
        self.inner = inner
        self.recorder = recorder
        base = base_store(inner)
        self.factory_device = bytes(base.device)
        self.factory_raw_rate = base.raw_rate
        dsp = dsp_store(inner)
        self.factory_dsp = bytes(dsp.dsp) if dsp else config_records.dsp_config()

    def __getattr__(self, name):
        return getattr(self.inner, name)

    def _set_device(self, record, how):
        base = base_store(self.inner)
        base.device = bytearray(record)
        base.raw_rate = struct.unpack_from("<I", record, RAW_RATE_OFFSET)[0]
        self.recorder.record("maintenance", how, b"", size=len(record),
                             sha256=hashlib.sha256(base.device_record()).hexdigest())

    def request(self, code, payload):
        p = bytes(payload)
        if code == SET_DEV_INFO:
            if len(p) == DEVICE_INFO_SIZE:
                self._set_device(p, "device-info-set")
            else:
                self.recorder.record("maintenance", "device-info-ignored", b"", size=len(p))
            return None
        if code == RESTORE_DSP:
            dsp = dsp_store(self.inner)
            if dsp:
                dsp.dsp = bytearray(self.factory_dsp)
            self.recorder.record("maintenance", "dsp-restored", b"",
                                 sha256=hashlib.sha256(self.factory_dsp).hexdigest())
            return None
        if code == RESTORE_DEFAULT and len(p) >= 1:
            record = bytearray(self.factory_device)
            struct.pack_into("<I", record, RAW_RATE_OFFSET, self.factory_raw_rate)
            if p[0] == 0:
                first, last = ADDRESS_PART
                record[first:last] = base_store(self.inner).device[first:last]
            self._set_device(bytes(record), "device-restored-full" if p[0] else "device-restored-simple")
            return None  # the usual acknowledgement follows
        reply = self.inner.request(code, payload)
        if code == GET_DEVICE_INFO and reply:
            # The record as answered, so a saved configuration file can be compared with it.
            self.recorder.record("maintenance", "device-info-read", reply[1])
        return reply


async def report_upgrade(links, total, announced):
    """The camera's upgrade result on its command connection once the whole file arrived."""
    status = getattr(links, "upgrade_status", None)
    sender = getattr(links, "command_sender", None)
    if status is None or sender is None or total != announced:
        return
    try:
        await sender.send(RES_UPGRADE, struct.pack("<i", status))
        links.recorder.record("upgrade", "result", b"", status=status)
    except (ConnectionError, OSError):
        links.recorder.record("upgrade", "result-lost", b"", status=status)
