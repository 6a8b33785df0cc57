"""Records every frame the simulator receives as one JSON object per line."""
import json
import threading
import time


class Recorder:
    def __init__(self, path=None):
        self._file = open(path, "a", encoding="utf-8") if path else None
        self._lock = threading.Lock()

    def record(self, link, kind, data, **extra):
        if not self._file:
            return
        entry = {"t": round(time.time(), 6), "link": link, "kind": kind, "hex": bytes(data).hex()}
        entry.update(extra)
        with self._lock:
            self._file.write(json.dumps(entry, sort_keys=True) + "\n")
            self._file.flush()

    def close(self):
        if self._file:
            self._file.close()
            self._file = None
