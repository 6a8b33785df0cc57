"""What a camera simulator started with --record wrote: one JSON object a line, read while the
simulator still writes (a line being written is skipped)."""
import json
import os


def entries(path, **fields):
    """The record's entries whose fields have these values, in order; none while the file is
    not there yet."""
    out = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    r = json.loads(line)
                except ValueError:
                    continue  # a line being written
                if all(r.get(k) == v for k, v in fields.items()):
                    out.append(r)
    return out


def requests(path, code):
    """The payloads (hex) of the requests with that command code the simulator received."""
    return [r["payload"] for r in entries(path, kind="request", code=code)]
