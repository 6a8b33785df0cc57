"""Per-packet whole-picture values of the demo camera's image record.

Each packet carries its own maximum, minimum and average temperature, gray values and hottest
and coldest points, every field on its own cycle, so a measurement log row can be traced back
to the packet it came from. Packet 0 keeps the demo picture's span of 18 to 42 degrees.
"""


def fields(seq):
    """The image-record fields (names of records.IMAGE_FIELDS) of packet number SEQ."""
    return dict(
        MaxTemper=42.0 - 0.25 * (seq % 8),
        MinTemper=18.0 + 0.125 * (seq % 8),
        AvgTemper=26.0 + 0.0625 * (seq % 16),
        MaxGray=9000 + seq % 1000,
        MinGray=3000 + (seq * 3) % 1000,
        AvgGray=5000 + (seq * 7) % 1000,
        MaxX=100 + seq % 100,
        MaxY=50 + seq % 60,
        MinX=10 + seq % 50,
        MinY=200 + seq % 40,
    )


def match(values):
    """The packet numbers below 1000 whose fields equal VALUES (a dict of some of them)."""
    return [seq for seq in range(1000)
            if all(abs(fields(seq)[k] - v) < 1e-4 for k, v in values.items())]
