#!/usr/bin/env python3
"""Independent check of a radiometric JPEG file: JPEG part, then the measurement block.

usage: check_measure_block.py FILE WIDTH HEIGHT SPOTS LINES BOXES CAL_LEN INFO_LEN NOTE_LEN
Finds the block header by its two magics, then checks every header offset and length
against the layout: sections back to back from byte 1,024, the block length the sum of
them, and the file ending with the block. Prints the block position and length.
"""
import struct
import sys


def fail(msg):
    print('FAIL:', msg)
    sys.exit(1)


def main():
    path = sys.argv[1]
    width, height, spots, lines, boxes, cal_len, info_len, note_len = map(int, sys.argv[2:10])
    data = open(path, 'rb').read()
    magic = struct.pack('<II', 9083, 7382)
    pos = data.find(magic)
    while pos >= 0:
        raw_len, = struct.unpack_from('<I', data, pos + 916)
        w, h = struct.unpack_from('<ii', data, pos + 16)
        if raw_len == 2 * w * h:
            break
        pos = data.find(magic, pos + 1)
    if pos < 0:
        fail('no block')
    jpeg = data[:pos]
    if pos and not (jpeg[:2] == b'\xff\xd8' and jpeg[-2:] == b'\xff\xd9'):
        fail('JPEG part does not run from SOI to EOI')
    b = data[pos:]
    u32 = lambda off: struct.unpack_from('<I', b, off)[0]
    i32 = lambda off: struct.unpack_from('<i', b, off)[0]
    if (i32(16), i32(20), i32(24), i32(28)) != (width, height, width, height):
        fail('sizes %r' % ((i32(16), i32(20), i32(24), i32(28)),))
    expect = 1024
    sections = [
        ('raw', 912, 916, 2 * width * height),
        ('calibration', 920, 924, cal_len),
        ('spots', 928, 932, 68 * spots),
        ('lines', 936, 940, 96 * lines),
        ('boxes', 944, 948, 96 * boxes),
    ]
    for name, off_field, len_field, length in sections:
        if u32(off_field) != expect:
            fail('%s offset %d, expected %d' % (name, u32(off_field), expect))
        if u32(len_field) != length:
            fail('%s length %d, expected %d' % (name, u32(len_field), length))
        expect += length
    for name, off_field, len_field, length in [('info', 968, 972, info_len), ('note', 976, 980, note_len)]:
        if length == 0:
            if (u32(off_field), u32(len_field)) != (0, 0):
                fail('%s present though empty' % name)
            continue
        if u32(off_field) != expect or u32(len_field) != length:
            fail('%s at %d+%d, expected %d+%d' % (name, u32(off_field), u32(len_field), expect, length))
        expect += length
    if u32(12) != expect:
        fail('block length %d, expected %d' % (u32(12), expect))
    if len(b) != expect:
        fail('file holds %d bytes after the header start, expected %d' % (len(b), expect))
    for k in range(spots):
        rec = u32(928) + 68 * k
        if struct.unpack_from('<II', b, rec) != (k, 0xFFFFFFFF):
            fail('spot record %d' % k)
    for k in range(lines):
        rec = u32(936) + 96 * k
        if struct.unpack_from('<II', b, rec) != (k, 0xFFFFFFFF):
            fail('line record %d' % k)
    created = b[844:868].split(b'\0')[0].decode('ascii')
    if len(created) != 19 or created[4] != '/' or created[10] != ' ':
        fail('creation text %r' % created)
    if b[36:804] != bytes(768) and not (0 <= i32(32) <= 14):
        fail('palette colours without a palette')
    print('block at %d, %d bytes, created %s' % (pos, expect, created))
    return 0


if __name__ == '__main__':
    sys.exit(main())
