#!/usr/bin/env python3
"""Writes device-list files ("config") of older format versions, byte by byte from the
file's layout (Qt data stream: big-endian, texts as UTF-16BE with a byte count, 0xFFFFFFFF
for a null text), independently of the client's own writer.

usage: make_config.py CASE OUT
"""
import struct
import sys


def i32(v):
    return struct.pack('>i', v)


def u32(v):
    return struct.pack('>I', v)


def text(s):
    if s is None:
        return u32(0xFFFFFFFF)
    b = s.encode('utf-16-be')
    return u32(len(b)) + b


def boolean(v):
    return b'\x01' if v else b'\x00'


def blob(b):
    return u32(len(b)) + b


def record(version, ip, **f):
    out = b''
    for t in ['', 'http://%s:8080/onvif/device_service' % ip, 'http://%s:8080/onvif/Media' % ip,
              'http://%s:8080/onvif/PTZ' % ip, '', ip, f.get('name', 'cam-' + ip)]:
        out += text(t)
    if version > 1:
        out += text(f.get('model', 'IR-640'))
    out += text(f.get('user', 'admin')) + text(f.get('password', 'plainpw'))
    chans = f.get('channels', [('rtsp://%s:8554/mainstream' % ip, '', 'x3', 'Channel0'),
                               ('rtsp://%s:8554/substream' % ip, '', 'y3', 'Channel1')])
    out += i32(len(chans))
    for url, second, third, display in chans:
        out += text(url) + text(second) + text(display)
        if version > 4:
            out += text(third)
    if version < 3:
        return out
    out += i32(19200) + i32(3) + i32(2)
    out += i32(1) + i32(5) + text('gate')
    out += i32(1) + i32(1) + i32(1) + i32(4) + text('door') + i32(12)
    out += i32(1) + i32(7) + i32(70)
    if version < 4:
        return out
    out += bytes(range(136))
    if version < 5:
        return out
    out += text('http://%s:8080/onvif/Imaging' % ip)
    if version < 6:
        return out
    out += i32(f.get('stream_mode', 0))
    if version < 7:
        return out
    out += i32(1)
    if version < 8:
        return out
    out += i32(5000) + i32(554) + i32(80)
    if version < 9:
        return out
    out += i32(f.get('kind', 2))
    texts = [''] * 23
    texts[20] = ip
    texts[21] = 'onvifuser'
    texts[22] = f.get('onvif_password', 'onvifpw')
    texts[1] = 'x' * f.get('long_text', 10)
    for t in texts:
        out += text(t)
    for i in range(256):
        if i == 3:
            out += i32(1) + text('p3') + text('t3')
        else:
            out += i32(0) + text('') + text('')
    if version < 10:
        return out
    sched = bytearray(f.get('schedule_len', 1008))
    if len(sched) > 5:
        sched[5] = 1
    out += boolean(True) + boolean(False) + boolean(True) + boolean(False) + blob(bytes(sched))
    if version < 11:
        return out
    out += i32(7)
    if version < 12:
        return out
    out += boolean(True)
    if version < 13:
        return out
    out += struct.pack('>d', 35.5)
    return out


def config(version, records, count=None):
    out = text('qrvb.devices.db') + i32(version) + i32(len(records) if count is None else count)
    for r in records:
        out += r
    return out


CASES = {
    'v1': lambda: config(1, [record(1, '192.0.2.10')]),
    'v4': lambda: config(4, [record(4, '192.0.2.20')]),
    'v13': lambda: config(13, [record(13, '192.0.2.30')]),
    'duplicate': lambda: config(13, [record(13, '192.0.2.40', name='first'), record(13, '', name='noip'),
                                     record(13, '192.0.2.40', name='second')]),
    'kind6': lambda: config(13, [record(13, '192.0.2.50', kind=6), record(13, '192.0.2.51', kind=-1)]),
    'schedule1007': lambda: config(13, [record(13, '192.0.2.60', schedule_len=1007)]),
    'huge_count': lambda: config(13, [record(13, '192.0.2.70')], count=2**31 - 1),
    'long_onvif_text': lambda: config(13, [record(13, '192.0.2.80', long_text=1024),
                                           record(13, '192.0.2.81', long_text=1023)]),
    'other_marker': lambda: text('qrvb.devices.dB') + i32(13) + i32(1) + record(13, '192.0.2.90'),
}

if __name__ == '__main__':
    case, path = sys.argv[1], sys.argv[2]
    with open(path, 'wb') as fh:
        fh.write(CASES[case]())
