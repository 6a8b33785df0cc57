"""What the camera collects of a firmware file streamed raw into its command connection: every
byte that forms no request frame, in arrival order, appended to DIR/firmware-N.bin for the N-th
connection (framed upgrade packets are recorded as requests like any other frame)."""
import os


class FirmwareCollector:
    def __init__(self, folder):
        self.folder = folder

    def path(self, connection):
        return os.path.join(self.folder, f"firmware-{connection}.bin")

    def add(self, connection, data):
        with open(self.path(connection), "ab") as f:
            f.write(data)
