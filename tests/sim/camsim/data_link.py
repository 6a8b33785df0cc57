"""Messages the camera sends on its own: cut into transfer frames and written with the
connection's fault mode. Later links (temperature, raw and JPEG data links) reuse it."""


def pattern(size, seed=7):
    """Deterministic message content: byte i is (i * 131 + seed) mod 256."""
    period = bytes((i * 131 + seed) & 0xFF for i in range(256))
    return (period * (size // 256 + 1))[:size]


class DataLinkSender:
    def __init__(self, fault_writer, max_frame):
        self.out = fault_writer
        self.max_frame = max_frame

    async def send(self, code, message):
        await self.out.send_message(code, message, self.max_frame)
