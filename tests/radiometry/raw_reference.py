#!/usr/bin/env python3
"""Whole-frame reference of the raw-frame pipeline in NumPy, written from the processing
rules and not from the C++ code, so the two can be compared byte for byte.

Input file: a sequence of packets, each u32 width, u32 height, then width x height u16
(little-endian). Output file: the grey picture (width x height bytes) of every picture frame
that is processed, one after another. Arguments: input output agc_mode detail_strength.
"""
import struct
import sys

import numpy as np

I64 = np.int64


def tdiv(a, b):
    """Integer division truncating toward zero (b > 0)."""
    a = np.asarray(a, dtype=I64)
    q = np.abs(a) // b
    return np.where(a < 0, -q, q)


def sat16(a):
    return np.clip(a, -32768, 32767).astype(I64)


class Reference:
    def __init__(self, agc_mode, strength):
        self.agc_mode = agc_mode
        self.strength = min(strength, 16)
        self.gain = None
        self.offset = None
        self.acc = None
        self.count = 0
        self.last_shutter = 50
        self.bad = None
        self.prev = None
        self.stretch = False
        self.history = [128] * 10

    def ensure(self, n):
        if self.gain is None:
            self.gain = np.full(n, 16384, I64)
            self.offset = np.zeros(n, I64)
            self.acc = np.zeros(n, I64)
            self.bad = np.zeros(n, I64)
            self.prev = np.zeros(n, I64)

    def packet(self, w, h, words):
        n = w * h
        self.ensure(n)
        number = int(np.int16(np.uint16(words[0])))
        kind = int(words[1])
        if kind == 0:
            self.count = 0
            if number - self.last_shutter > 3:
                return self.picture(w, h, words.astype(I64))
        elif kind == 1:
            if number >= 1 and self.count > 0:
                self.acc += words
                self.count += 1
                self.offset = self.acc // self.count
            else:
                self.count = 1
                self.acc = words.astype(I64).copy()
                self.offset = words.astype(I64).copy()
            self.last_shutter = number
        elif kind == 2:
            self.bad = words.astype(I64).copy()
        elif kind == 3:
            self.gain = words.astype(np.uint16).view(np.int16).astype(I64)
        elif kind == 5:
            self.stretch = True
        return None

    # --- the steps -------------------------------------------------------------------
    def picture(self, w, h, raw):
        f = sat16((self.gain * (raw - self.offset)) >> 14)
        f[0:18] = f[w:w + 18]
        d = f - self.prev
        f = np.where(np.abs(d) <= 11, (f + self.prev) >> 1, f)
        self.prev = f.copy()
        f = f.reshape(h, w)
        self.bad_pixels(f, self.bad.reshape(h, w))
        f = self.stripes(f, 6)
        f = self.smooth(f)
        if self.stretch:
            f = self.stretch_columns(f)
        mn, mx, centre, lut = self.agc(f.ravel())
        detail = self.detail(f)
        grey = self.grey(f, detail, mn, mx, centre, lut)
        return self.brightness(grey)

    @staticmethod
    def bad_pixels(f, bad):
        h, w = f.shape
        L, R, A, B = (0, -1), (0, 1), (-1, 0), (1, 0)
        AL, AR, BL, BR = (-1, -1), (-1, 1), (1, -1), (1, 1)
        for y, x in zip(*np.nonzero(bad)):
            if (y in (0, h - 1)) and (x in (0, w - 1)):
                continue
            if y == 0:
                order, other = [L, R, B, BL, BR], L
            elif y == h - 1:
                order, other = [L, A, R, AL, AR], L
            elif x == 0:
                order, other = [AR, R, B, BR], A
            elif x == w - 1:
                order, other = [L, A, B, AL, BL], L
            else:
                order, other = [L, A, R, B, AL, AR, BL, BR], L
            pick = next((o for o in order if bad[y + o[0], x + o[1]] == 0), other)
            f[y, x] = f[y + pick[0], x + pick[1]]

    @staticmethod
    def stripes(f, limit):
        h, w = f.shape
        inner = f[1:h - 1]
        csum = np.concatenate([np.zeros((h - 2, 1), I64), np.cumsum(inner, axis=1)], axis=1)
        j = np.arange(w)
        lo = np.clip(j - 7, 0, w - 16)
        hi = lo + 16
        mean = tdiv(csum[:, hi] - csum[:, lo], 16)
        g = inner - mean
        edge = (j < 8) | (j >= w - 8)
        a = np.abs(g)
        middle = np.where(a <= limit, g, np.where(a <= 11, np.sign(g) * limit, 0))
        res = np.where(edge, np.clip(g, -limit, limit), middle)
        colmean = tdiv(res.sum(axis=0), h - 2)
        r = np.zeros((h, w), I64)
        r[1:h - 1] = res
        m = np.broadcast_to(colmean, (h, w))
        s = np.where(((r >= 1) & (r < m)) | ((r <= 0) & (m < r)), r, m)
        return sat16(f - s)

    @staticmethod
    def smooth(f):
        out = f.copy()
        out[1:-1, 1:-1] = tdiv(f[1:-1, 1:-1] + f[:-2, 1:-1] + f[2:, 1:-1] + f[1:-1, :-2] + f[1:-1, 2:], 5)
        return out

    @staticmethod
    def stretch_columns(f):
        h, w = f.shape
        every = (w - 10) // 10
        src, mean = [], []
        copied = 0
        for m in range(10, w):
            if len(src) == w:
                break
            src.append(m)
            mean.append(False)
            copied += 1
            if copied == every:
                copied = 0
                if len(src) < w:
                    mean[-1] = True
                    src.append(m)
                    mean.append(False)
        src, mean = np.array(src), np.array(mean)
        out = f[:, src].copy()
        means = tdiv(f[:, src] + f[:, src - 1], 2)
        out[:, mean] = means[:, mean]
        return out

    @staticmethod
    def agc(f):
        samples = f[4::8][:65536]
        centre = int(tdiv(samples.sum(), len(samples)))
        bins = np.clip(16384 - centre + f[2::2], 0, 32767)
        hist = np.minimum(np.bincount(bins, minlength=32768), 65530)
        up = 1 + np.cumsum(hist[1:])
        hits = np.nonzero(up > 100)[0]
        low = int(hits[0]) + 1 if len(hits) else 32768
        down = 1 + np.cumsum(hist[32766::-1])
        hits = np.nonzero(down > 400)[0]
        high = 32766 - int(hits[0]) if len(hits) else None
        if high is None or low >= high:
            low, high = 0, 32767
        lim = np.minimum(hist, 16)
        g = 2 + int(lim.sum())
        hits = np.nonzero(2 + np.cumsum(lim) >= g // 2)[0]
        median = int(hits[0]) if len(hits) else 0
        o = 128
        if g <= 1599:
            o = g // 25 + 64
            g = 1600
        lut = np.zeros(32768, I64)
        if median >= 1:
            t = np.cumsum(lim[median:0:-1])
            lut[median:0:-1] = np.maximum(0, o - t * 220 // g)
        t = np.cumsum(lim[median + 1:])
        lut[median + 1:] = np.minimum(255, o + t * 265 // g)
        return centre + low - 16384, centre + high - 16384, centre, lut

    def detail(self, f):
        d = np.zeros_like(f)
        if self.strength == 0:
            return d
        c = f[1:-1, 1:-1]
        s8 = (f[:-2, :-2] + f[:-2, 1:-1] + f[:-2, 2:] + f[1:-1, :-2] + f[1:-1, 2:]
              + f[2:, :-2] + f[2:, 1:-1] + f[2:, 2:])
        d[1:-1, 1:-1] = np.clip((self.strength * (c - (s8 >> 3))) >> 3, -40, 40)
        return d

    def grey(self, f, detail, mn, mx, centre, lut):
        if self.agc_mode == 0:
            k = np.clip(f - centre + 16384, 0, 32767)
            return np.clip(lut[k] + detail, 0, 255)
        span = mx - mn
        if span <= 89:
            offset, gain = int(tdiv(mx + mn, 2)) - 45, 668
        else:
            gain = 60160 // span
            if self.agc_mode == 2:
                gain = max(gain, 128)
                offset = mn - min(span, 470) // 10
            else:
                offset = mn - span // 10
        return np.clip((((f - offset) * gain) >> 8) + detail, 0, 255)

    def brightness(self, grey):
        t = int(grey.sum()) // grey.size
        self.history = self.history[1:] + [t]
        correction = t - sum(self.history) // 10
        return np.clip(grey - correction, 0, 255).astype(np.uint8)


def main():
    source, target, agc_mode, strength = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    data = open(source, 'rb').read()
    ref = Reference(agc_mode, strength)
    out = bytearray()
    at = 0
    while at < len(data):
        w, h = struct.unpack_from('<II', data, at)
        at += 8
        words = np.frombuffer(data, dtype='<u2', count=w * h, offset=at).astype(I64)
        at += w * h * 2
        grey = ref.packet(w, h, words)
        if grey is not None:
            out += grey.tobytes()
    open(target, 'wb').write(bytes(out))


if __name__ == '__main__':
    main()
