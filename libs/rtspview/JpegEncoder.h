#pragma once
// Baseline sequential JPEG (JFIF, Huffman tables of ITU-T T.81 Annex K, 4:4:4, quality 50)
// of a 24-bit picture. One encoding at a time per encoder.
#include <cstdint>
#include <vector>

class JpegEncoder
{
public:
    JpegEncoder();

    // Largest image encode() writes for a picture of width x height.
    static long bound(int width, int height);

    // Encodes width x height pixels of 3 bytes (rows top to bottom, no gap); `redFirst`
    // tells the byte order (false: blue, green, red). Writes at most bound() bytes and
    // returns the byte count (0 for an empty or oversized picture).
    long encode(uint8_t *out, const uint8_t *rgb, int width, int height, bool redFirst);

    // Entropy-codes quantised blocks given in zig-zag order (all as luminance or all as
    // chrominance) and the final fill bits, as encode() does after its headers: the coded
    // data alone, for checking the bit writer. Returns the byte count.
    long codeBlocks(uint8_t *out, const int (*zigzagBlocks)[64], int count, bool chroma);

private:
    struct Code
    {
        uint16_t length = 0;
        uint16_t bits = 0;
    };

    void put16(int value);
    void putByte(uint8_t b);
    void writeBits(Code code);
    void writeHeaders(int width, int height);
    void encodeBlock(float *samples, const float *divisors, Code *dc, Code *ac, int *predictor);
    void codeBlock(const int *zz, Code *dc, Code *ac, int *predictor);
    void finishBits();
    static void buildCodes(const uint8_t *counts, const uint8_t *values, Code *codes);
    static Code valueBits(int v);

    uint8_t lumaQ[64], chromaQ[64];       // zig-zag order, as written
    float lumaDiv[64], chromaDiv[64];     // natural order
    Code lumaDc[12], chromaDc[12], lumaAc[256], chromaAc[256];
    int32_t colour[9][256];

    uint8_t *cursor = nullptr;
    long count = 0;
    int pending = 0;
    int bitPos = 7;
};
