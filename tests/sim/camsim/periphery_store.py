"""The camera's periphery settings the remote configuration dialog writes (part of
--remote-config), layered over the network and OSD store:

- 0x80000028 (25 bytes: port byte, then protocol, baud, data bits, stop bits, parity and
  address as 32-bit words) replaces the RS232 settings of the device record (port 3, at
  212) or the RS485 settings (port 1, at 236); another port or length is ignored.
- 0x8000003C (5 bytes: mode, speed, display, low and high temperature as signed bytes)
  replaces the heating record's mode, speed, display and limits (at 1452); the current
  temperature stays.
The next device read (0x8000000F) shows them. The temperature unit (0x2771) lives in the
DSP record underneath. Every request is recorded by the recorder as it arrives.
"""
import struct

SET_UART_ATTR, SET_HEATING = 0x80000028, 0x8000003C
PORT_OFFSETS = {3: 212, 1: 236}  # port byte -> offset of its settings in the device record
HEATING_OFFSET = 1452


class PeripheryStore:
    def __init__(self, inner):
        self.inner = inner

    def __getattr__(self, name):
        return getattr(self.inner, name)

    def _device(self):
        # The configuration store at the bottom keeps the device record.
        store = self.inner
        while not hasattr(store, "device") and hasattr(store, "inner"):
            store = store.inner
        return store.device

    def request(self, code, payload):
        p = bytes(payload)
        if code == SET_UART_ATTR:
            if len(p) == 25 and p[0] in PORT_OFFSETS:
                struct.pack_into("<6I", self._device(), PORT_OFFSETS[p[0]], *struct.unpack_from("<6I", p, 1))
            return None
        if code == SET_HEATING:
            if len(p) == 5:
                mode, speed, display, low, high = struct.unpack("<BBBbb", p)
                struct.pack_into("<BBBii", self._device(), HEATING_OFFSET + 1, mode, speed, display, low, high)
            return None
        return self.inner.request(code, payload)
