#!/usr/bin/env python3
"""Checks palette bitmaps against the palette table, independently of the program.

usage: check_palette_bitmaps.py table.bin p00.bmp ... p14.bmp
The table holds 15 x 256 entries of blue, green, red. Each bitmap must be a 24-bit
Windows bitmap of 80 x 256 pixels, every row one colour, entry k in row 255 - k.
"""
import struct
import sys


def read_bmp(path):
    data = open(path, 'rb').read()
    if data[:2] != b'BM':
        raise ValueError('not a bitmap')
    pixel_offset, = struct.unpack_from('<I', data, 10)
    header_size, width, height, planes, bpp, compression = struct.unpack_from('<IiiHHI', data, 14)
    if (width, abs(height), bpp, compression) != (80, 256, 24, 0):
        raise ValueError('unexpected format %r' % ((width, height, bpp, compression),))
    stride = (width * 3 + 3) & ~3
    rows = []  # image rows, top first
    for r in range(256):
        stored = 255 - r if height > 0 else r
        start = pixel_offset + stored * stride
        rows.append(data[start:start + width * 3])
    return rows


def main():
    table = open(sys.argv[1], 'rb').read()
    if len(table) != 15 * 256 * 3:
        print('table size', len(table))
        return 1
    bad = 0
    for p, path in enumerate(sys.argv[2:]):
        rows = read_bmp(path)
        for k in range(256):
            row = rows[255 - k]
            want = table[(p * 256 + k) * 3:(p * 256 + k) * 3 + 3]
            if any(row[x * 3:x * 3 + 3] != want for x in range(80)):
                print('palette %d entry %d differs' % (p, k))
                bad += 1
    if len(sys.argv) - 2 != 15:
        print('expected 15 bitmaps')
        return 1
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
