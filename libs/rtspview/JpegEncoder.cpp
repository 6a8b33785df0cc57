#include "JpegEncoder.h"

#include <cmath>
#include <cstring>

namespace {
const uint8_t kZigZag[64] = {0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42,
                             3,  8,  12, 17, 25, 30, 41, 43, 9,  11, 18, 24, 31, 40, 44, 53,
                             10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60,
                             21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};
const uint8_t kLumaBase[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                               14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                               18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                               49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const uint8_t kChromaBase[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
const uint8_t kDcLumaCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kDcChromaCounts[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const uint8_t kAcLumaCounts[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const uint8_t kAcChromaCounts[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const int32_t kCoefficients[9] = {19595, 38470, 7471, -11058, -21708, 32768, 32768, -27438, -5328};
const double kAanScale[8] = {1.0, 1.387039845, 1.306562965, 1.175875602, 1.0, 0.785694958, 0.541196100, 0.275899379};

// Floating-point AAN forward DCT of 8 values `stride` apart.
void fdct8(float *d, int stride)
{
    float *p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = d + i * stride;
    const float t0 = *p[0] + *p[7], t7 = *p[0] - *p[7];
    const float t1 = *p[1] + *p[6], t6 = *p[1] - *p[6];
    const float t2 = *p[2] + *p[5], t5 = *p[2] - *p[5];
    const float t3 = *p[3] + *p[4], t4 = *p[3] - *p[4];
    float t10 = t0 + t3, t13 = t0 - t3, t11 = t1 + t2, t12 = t1 - t2;
    *p[0] = t10 + t11;
    *p[4] = t10 - t11;
    const float z1 = (t12 + t13) * 0.707106781f;
    *p[2] = t13 + z1;
    *p[6] = t13 - z1;
    t10 = t4 + t5;
    t11 = t5 + t6;
    t12 = t6 + t7;
    const float z5 = (t10 - t12) * 0.382683433f;
    const float z2 = 0.541196100f * t10 + z5;
    const float z4 = 1.306562965f * t12 + z5;
    const float z3 = t11 * 0.707106781f;
    const float z11 = t7 + z3, z13 = t7 - z3;
    *p[5] = z13 + z2;
    *p[3] = z13 - z2;
    *p[1] = z11 + z4;
    *p[7] = z11 - z4;
}
}

JpegEncoder::JpegEncoder()
{
    for (int i = 0; i < 64; ++i) {
        int q = ((kLumaBase[i] + 1) * 50) / 100;
        q = q < 1 ? 1 : (q > 255 ? 255 : q);
        lumaQ[kZigZag[i]] = uint8_t(q);
        int c = ((kChromaBase[i] + 1) * 50) / 100;
        c = c < 1 ? 1 : (c > 255 ? 255 : c);
        chromaQ[kZigZag[i]] = uint8_t(c);
    }
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const int i = r * 8 + c;
            lumaDiv[i] = float(1.0 / (lumaQ[kZigZag[i]] * kAanScale[r] * kAanScale[c] * 8.0));
            chromaDiv[i] = float(1.0 / (chromaQ[kZigZag[i]] * kAanScale[r] * kAanScale[c] * 8.0));
        }
    buildCodes(kDcLumaCounts, kDcValues, lumaDc);
    buildCodes(kDcChromaCounts, kDcValues, chromaDc);
    buildCodes(kAcLumaCounts, kAcLumaValues, lumaAc);
    buildCodes(kAcChromaCounts, kAcChromaValues, chromaAc);
    for (int k = 0; k < 9; ++k)
        for (int v = 0; v < 256; ++v)
            colour[k][v] = kCoefficients[k] * v;
}

void JpegEncoder::buildCodes(const uint8_t *counts, const uint8_t *values, Code *codes)
{
    int code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < counts[length - 1]; ++i) {
            codes[values[k]].length = uint16_t(length);
            codes[values[k]].bits = uint16_t(code);
            ++code;
            ++k;
        }
        code <<= 1;
    }
}

JpegEncoder::Code JpegEncoder::valueBits(int v)
{
    int magnitude = v < 0 ? -v : v;
    Code c;
    while (magnitude) {
        ++c.length;
        magnitude >>= 1;
    }
    c.bits = uint16_t(v > 0 ? v : ((1 << c.length) - 1) + v);
    return c;
}

long JpegEncoder::bound(int width, int height)
{
    // Headers take 623 bytes. A block codes at most a 11-bit DC code with 11 value bits and
    // 63 AC codes of up to 16 bits with 10 value bits: 1660 bits; stuffing can double it.
    return 2048L + ((long(width) + 7) / 8) * ((long(height) + 7) / 8) * 1260L;
}

void JpegEncoder::putByte(uint8_t b)
{
    *cursor++ = b;
    ++count;
}

void JpegEncoder::put16(int value)
{
    putByte(uint8_t(value >> 8));
    putByte(uint8_t(value));
}

void JpegEncoder::writeBits(Code code)
{
    for (int i = code.length - 1; i >= 0; --i) {
        if ((code.bits >> i) & 1)
            pending |= 1 << bitPos;
        if (--bitPos < 0) {
            putByte(uint8_t(pending));
            if (pending == 0xFF)
                putByte(0);
            pending = 0;
            bitPos = 7;
        }
    }
}

void JpegEncoder::writeHeaders(int width, int height)
{
    putByte(0xFF), putByte(0xD8);
    put16(0xFFE0), put16(16);
    for (char ch : {'J', 'F', 'I', 'F', '\0'})
        putByte(uint8_t(ch));
    putByte(1), putByte(1), putByte(0), put16(1), put16(1), putByte(0), putByte(0);
    put16(0xFFDB), put16(132);
    putByte(0);
    for (uint8_t q : lumaQ)
        putByte(q);
    putByte(1);
    for (uint8_t q : chromaQ)
        putByte(q);
    put16(0xFFC0), put16(17), putByte(8), put16(height), put16(width), putByte(3);
    putByte(1), putByte(0x11), putByte(0);
    putByte(2), putByte(0x11), putByte(1);
    putByte(3), putByte(0x11), putByte(1);
    put16(0xFFC4), put16(418);
    auto table = [this](uint8_t id, const uint8_t *counts, const uint8_t *values, int n) {
        putByte(id);
        for (int i = 0; i < 16; ++i)
            putByte(counts[i]);
        for (int i = 0; i < n; ++i)
            putByte(values[i]);
    };
    table(0x00, kDcLumaCounts, kDcValues, 12);
    table(0x10, kAcLumaCounts, kAcLumaValues, 162);
    table(0x01, kDcChromaCounts, kDcValues, 12);
    table(0x11, kAcChromaCounts, kAcChromaValues, 162);
    put16(0xFFDA), put16(12), putByte(3);
    putByte(1), putByte(0x00), putByte(2), putByte(0x11), putByte(3), putByte(0x11);
    putByte(0), putByte(63), putByte(0);
}

void JpegEncoder::encodeBlock(float *s, const float *divisors, Code *dc, Code *ac, int *predictor)
{
    for (int r = 0; r < 8; ++r)
        fdct8(s + r * 8, 1);
    for (int c = 0; c < 8; ++c)
        fdct8(s + c, 8);
    int zz[64];
    for (int i = 0; i < 64; ++i)
        zz[kZigZag[i]] = int(s[i] * divisors[i] + 16384.5f) - 16384;
    codeBlock(zz, dc, ac, predictor);
}

void JpegEncoder::codeBlock(const int *zz, Code *dc, Code *ac, int *predictor)
{
    // Baseline limits: DC differences of category 11 at most, AC values of category 10.
    int diff = zz[0] - *predictor;
    diff = diff < -2047 ? -2047 : (diff > 2047 ? 2047 : diff);
    *predictor += diff; // what the decoder will hold
    if (diff == 0) {
        writeBits(dc[0]);
    } else {
        const Code v = valueBits(diff);
        writeBits(dc[v.length]);
        writeBits(v);
    }
    int last = 63;
    while (last > 0 && zz[last] == 0)
        --last;
    int run = 0;
    for (int i = 1; i <= last; ++i) {
        if (zz[i] == 0) {
            ++run;
            continue;
        }
        while (run >= 16) {
            writeBits(ac[0xF0]);
            run -= 16;
        }
        const Code v = valueBits(zz[i] < -1023 ? -1023 : (zz[i] > 1023 ? 1023 : zz[i]));
        writeBits(ac[run * 16 + v.length]);
        writeBits(v);
        run = 0;
    }
    if (last != 63)
        writeBits(ac[0x00]);
}

long JpegEncoder::encode(uint8_t *out, const uint8_t *rgb, int width, int height, bool redFirst)
{
    if (!out || !rgb || width < 1 || height < 1 || width > 65535 || height > 65535)
        return 0;
    cursor = out;
    count = 0;
    pending = 0;
    bitPos = 7;
    writeHeaders(width, height);

    const int ri = redFirst ? 0 : 2, bi = redFirst ? 2 : 0;
    int predictors[3] = {0, 0, 0};
    float y[64], cb[64], cr[64];
    for (int by = 0; by < height; by += 8) {
        for (int bx = 0; bx < width; bx += 8) {
            for (int r = 0; r < 8; ++r) {
                // Edge blocks repeat the last row and column: nothing outside is read.
                const int row = by + r < height ? by + r : height - 1;
                for (int c = 0; c < 8; ++c) {
                    const int col = bx + c < width ? bx + c : width - 1;
                    const uint8_t *px = rgb + (size_t(row) * size_t(width) + size_t(col)) * 3;
                    const int R = px[ri], G = px[1], B = px[bi];
                    const int k = r * 8 + c;
                    y[k] = float(((colour[0][R] + colour[1][G] + colour[2][B]) >> 16) - 128);
                    cb[k] = float((colour[3][R] + colour[4][G] + colour[5][B]) >> 16);
                    cr[k] = float((colour[6][R] + colour[7][G] + colour[8][B]) >> 16);
                }
            }
            encodeBlock(y, lumaDiv, lumaDc, lumaAc, &predictors[0]);
            encodeBlock(cb, chromaDiv, chromaDc, chromaAc, &predictors[1]);
            encodeBlock(cr, chromaDiv, chromaDc, chromaAc, &predictors[2]);
        }
    }
    finishBits();
    putByte(0xFF), putByte(0xD9);
    return count;
}

void JpegEncoder::finishBits()
{
    writeBits(Code{uint16_t(bitPos + 1), uint16_t((1 << (bitPos + 1)) - 1)});
}

long JpegEncoder::codeBlocks(uint8_t *out, const int (*blocks)[64], int n, bool chroma)
{
    cursor = out;
    count = 0;
    pending = 0;
    bitPos = 7;
    int predictor = 0;
    for (int i = 0; i < n; ++i)
        codeBlock(blocks[i], chroma ? chromaDc : lumaDc, chroma ? chromaAc : lumaAc, &predictor);
    finishBits();
    return count;
}
