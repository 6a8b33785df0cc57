#!/usr/bin/env python3
"""Writes the seed corpus of the measurement-block fuzz target.

usage: make_block_seeds.py CALIBRATION_BLOCK OUTPUT_FOLDER
The calibration block comes from the measurement library's block generator
(mt_block_gen b-simple FILE). The seeds are small radiometric blocks built from the
layout alone: with and without a JPEG part, every section kind, odd size pairs.
"""
import os
import struct
import sys


def block(width, height, cal, spots=1, lines=1, boxes=1, info=b'', note=b'', pairs=None, unit=0):
    raw = b''.join(struct.pack('<h', 1000 + 37 * i) for i in range(width * height))
    header = bytearray(1024)
    struct.pack_into('<IIII', header, 0, 9083, 7382, 0, 0)
    p1, p2 = pairs or ((width, height), (width, height))
    struct.pack_into('<iiii', header, 16, p1[0], p1[1], p2[0], p2[1])
    struct.pack_into('<i', header, 32, 2)
    header[36:804] = bytes((i * 7) & 0xFF for i in range(768))
    struct.pack_into('<7f', header, 804, 0.95, 20.0, 1.5, 0.0, 0.0, 1.0, 0.5)
    struct.pack_into('<III', header, 832, 7, 1234, 1)
    header[844:863] = b'2021/02/03 09:05:00'
    body = bytearray(raw)
    pos = 1024 + len(body)
    struct.pack_into('<II', header, 912, 1024, len(raw))
    struct.pack_into('<II', header, 920, pos, len(cal))
    body += cal
    pos += len(cal)
    struct.pack_into('<I', header, 928, pos)
    for i in range(spots):
        rec = bytearray(68)
        struct.pack_into('<IIIHH', rec, 0, i, 0xFFFFFFFF, 1, i % width, i % height)
        body += rec
    struct.pack_into('<I', header, 932, 68 * spots)
    pos += 68 * spots
    for kind, count, field in (('line', lines, 936), ('box', boxes, 944)):
        struct.pack_into('<I', header, field, pos)
        for i in range(count):
            rec = bytearray(96)
            struct.pack_into('<IIIIHHHH', rec, 0, i, 0xFFFFFFFF, i % 5, 1, 0, 0, width - 1, height - 1)
            body += rec
        struct.pack_into('<I', header, field + 4, 96 * count)
        pos += 96 * count
    for text, field in ((info, 968), (note, 976)):
        if text:
            struct.pack_into('<II', header, field, pos, len(text))
            body += text
            pos += len(text)
    struct.pack_into('<I', header, 12, pos)
    header[984] = unit
    return bytes(header) + bytes(body)


def main():
    cal = open(sys.argv[1], 'rb').read()
    out = sys.argv[2]
    jpeg = bytes.fromhex('ffd8ffe000104a46494600010100000100010000ffd9')
    seeds = {
        'bare-block': block(8, 4, cal),
        'jpeg-and-block': jpeg + block(8, 4, cal, info='Site(^_^)A(^_^)'.encode(), note='北 note'.encode('gb18030')),
        'second-size-pair': block(6, 2, cal, pairs=((0, 0), (6, 2)), unit=1),
        'no-calibration': block(4, 4, b'', spots=0, lines=0, boxes=0),
        'many-items': block(16, 2, cal, spots=5, lines=3, boxes=3, unit=2),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    sys.exit(main())
