#!/usr/bin/env python3
"""A DHCP test client written from RFC 2131/2132, for the exact cases real clients never send.

Run inside the client's network namespace:
    dhcp_probe.py --iface c0 --wait 0.4 HEX [HEX ...]
Each HEX is one datagram ("-" for a zero-length one) broadcast from port 68 to
255.255.255.255:67 through the interface; after each, replies are collected for --wait seconds.
Prints one JSON list per datagram with the decoded replies.

The module also builds requests for the test driver (build_request)."""
import argparse
import json
import select
import socket
import struct
import sys
import time

MAGIC = bytes([99, 130, 83, 99])


def build_request(mac, msg_type, xid=0x12345678, secs=0, options_first=True, cookie=MAGIC,
                  op=1, requested_ip=None, server_id=None, pad_to=300):
    """A BOOTREQUEST with option 53 (first unless options_first is False)."""
    chaddr = bytes(mac) + bytes(10)
    header = struct.pack('!BBBBIHH4s4s4s4s16s64s128s', op, 1, 6, 0, xid, secs, 0x8000,
                         bytes(4), bytes(4), bytes(4), bytes(4), chaddr, bytes(64), bytes(128))
    opts = b''
    type_opt = bytes([53, 1, msg_type])
    other = bytes([61, 7, 1]) + bytes(mac)  # client identifier
    if requested_ip:
        other += bytes([50, 4]) + bytes(requested_ip)
    if server_id:
        other += bytes([54, 4]) + bytes(server_id)
    opts = (type_opt + other) if options_first else (other + type_opt)
    pkt = header + cookie + opts + bytes([255])
    if len(pkt) < pad_to:
        pkt += bytes(pad_to - len(pkt))
    return pkt


def decode_reply(data):
    out = {'len': len(data)}
    if len(data) < 240:
        return out
    op, htype, hlen, hops, xid, secs, flags = struct.unpack('!BBBBIHH', data[:12])
    out.update(op=op, xid=xid, secs=secs, flags=flags,
               yiaddr=socket.inet_ntoa(data[16:20]),
               chaddr=data[28:34].hex(':'), cookie=data[236:240].hex())
    opts = {}
    i = 240
    while i < len(data):
        code = data[i]
        if code == 255:
            out['end_at'] = i
            break
        if code == 0:
            i += 1
            continue
        if i + 1 >= len(data):
            break
        ln = data[i + 1]
        opts[str(code)] = data[i + 2:i + 2 + ln].hex()
        i += 2 + ln
    out['options'] = opts
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--iface', required=True)
    ap.add_argument('--wait', type=float, default=0.4)
    ap.add_argument('datagrams', nargs='+')
    args = ap.parse_args()

    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BINDTODEVICE, args.iface.encode())
    s.bind(('', 68))
    results = []
    for hx in args.datagrams:
        payload = b'' if hx == '-' else bytes.fromhex(hx)
        s.sendto(payload, ('255.255.255.255', 67))
        replies = []
        deadline = time.monotonic() + args.wait
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            r, _, _ = select.select([s], [], [], left)
            if not r:
                break
            data, _ = s.recvfrom(65536)
            replies.append(decode_reply(data))
        results.append(replies)
    json.dump(results, sys.stdout)
    sys.stdout.write('\n')


if __name__ == '__main__':
    main()
