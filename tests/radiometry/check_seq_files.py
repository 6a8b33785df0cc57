#!/usr/bin/env python3
"""Walks ".seq" files with struct alone: checks the header magic, counts the blocks by their
length words and prints one line per file: name, header frame count, blocks found."""
import struct
import sys

for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        data = f.read()
    magic1, magic2 = struct.unpack_from('<II', data, 0)
    if len(data) <= 256 or (magic1, magic2) != (9084, 8369):
        print(path, 'not-a-sequence')
        continue
    count = struct.unpack_from('<i', data, 24)[0]
    pos, blocks = 256, 0
    while pos + 1024 <= len(data):
        m1, m2, _, length = struct.unpack_from('<IIII', data, pos)
        if (m1, m2) != (9083, 7382) or length < 1024 or pos + length > len(data):
            break
        blocks += 1
        pos += length
    print(path, count, blocks, 'end' if pos == len(data) else 'trailing')
