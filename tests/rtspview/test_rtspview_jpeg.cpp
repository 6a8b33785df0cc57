// The snapshot encoder: headers, the bit writer on crafted blocks, bounds and edge blocks.
#include "JpegEncoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
// Packs a string of '0'/'1' as the coded data must look: fill bits of one, a 0x00 after
// every 0xFF byte.
std::vector<uint8_t> pack(std::string bits)
{
    bits.append(size_t((8 - bits.size() % 8) % 8), '1');
    std::vector<uint8_t> out;
    for (size_t i = 0; i < bits.size(); i += 8) {
        const uint8_t b = uint8_t(std::stoi(bits.substr(i, 8), nullptr, 2));
        out.push_back(b);
        if (b == 0xFF)
            out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> packWithFill(const std::string &bits)
{
    // The writer always adds (position + 1) one bits: a whole 0xFF byte when aligned.
    return pack(bits.size() % 8 == 0 ? bits + "11111111" : bits);
}

std::vector<uint8_t> code(const std::vector<std::array<int, 64>> &blocks, bool chroma = false)
{
    JpegEncoder encoder;
    std::vector<uint8_t> out(4096);
    const long n = encoder.codeBlocks(out.data(), reinterpret_cast<const int(*)[64]>(blocks.data()), int(blocks.size()),
                                      chroma);
    out.resize(size_t(n));
    return out;
}

std::array<int, 64> block(std::initializer_list<std::pair<int, int>> values)
{
    std::array<int, 64> b{};
    for (auto [at, v] : values)
        b[size_t(at)] = v;
    return b;
}

// Standard luminance codes (ITU-T T.81 Tables K.3 and K.5) used below.
const std::string dc0 = "00", dc2 = "011", eob = "1010", ac01 = "00", zrl = "11111111001", ac41 = "111011";

long findMarker(const std::vector<uint8_t> &jpg, uint8_t marker)
{
    for (size_t i = 0; i + 1 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == marker)
            return long(i);
    return -1;
}
}

TEST(JpegBits, CraftedBlocks)
{
    std::string all63 = dc0;
    for (int i = 1; i < 64; ++i)
        all63 += ac01 + "1";
    struct Case
    {
        const char *name;
        std::vector<std::array<int, 64>> blocks;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"DC only: DC code of category 0, end of block", {block({})}, packWithFill(dc0 + eob)},
        {"20 zeros: one ZRL, then run 4", {block({{21, 1}})}, packWithFill(dc0 + zrl + ac41 + "1" + eob)},
        {"ZRL on a byte boundary: 0xFF is stuffed", {block({{0, 2}, {1, 1}, {22, 1}})},
         packWithFill(dc2 + "10" + ac01 + "1" + zrl + ac41 + "1" + eob)},
        {"position 63 set: no end of block", {[] { std::array<int, 64> b; b.fill(1); b[0] = 0; return b; }()},
         packWithFill(all63)},
        {"DC predictor: second equal block codes difference 0", {block({{0, 2}}), block({{0, 2}})},
         packWithFill(dc2 + "10" + eob + dc0 + eob)},
        {"negative value: ones' complement bits", {block({{0, -2}})}, packWithFill(dc2 + "01" + eob)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(code(c.blocks), c.expected) << c.name;
    // The fixture's own rule: 0x28 0x00 would be wrong; a 16-bit stream gets a whole 0xFF 0x00.
    EXPECT_EQ(packWithFill("0010100000000000"), (std::vector<uint8_t>{0x28, 0x00, 0xFF, 0x00}));
}

TEST(JpegImage, HeadersAndOneColourPicture)
{
    JpegEncoder encoder;
    const int w = 16, h = 8;
    std::vector<uint8_t> grey(size_t(w) * h * 3, 128);
    std::vector<uint8_t> out(size_t(JpegEncoder::bound(w, h)));
    const long n = encoder.encode(out.data(), grey.data(), w, h, false);
    ASSERT_GT(n, 0);
    out.resize(size_t(n));
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xD8);
    const long dqt = findMarker(out, 0xDB);
    ASSERT_GT(dqt, 0);
    EXPECT_EQ(out[size_t(dqt) + 4], 0x00);
    EXPECT_EQ(out[size_t(dqt) + 5], 8); // luminance position 0: (16 + 1) / 2
    EXPECT_EQ(out[size_t(dqt) + 69], 0x01);
    EXPECT_EQ(out[size_t(dqt) + 70], 9); // chrominance position 0: (17 + 1) / 2
    const long sof = findMarker(out, 0xC0);
    ASSERT_GT(sof, 0);
    EXPECT_EQ((out[size_t(sof) + 5] << 8) | out[size_t(sof) + 6], h);
    EXPECT_EQ((out[size_t(sof) + 7] << 8) | out[size_t(sof) + 8], w);
    const long sos = findMarker(out, 0xDA);
    ASSERT_GT(sos, 0);
    // Grey 128 is 0 in every component: per MCU Y "00"+"1010", Cb and Cr "00"+"00" each.
    const std::string mcu = "00" "1010" "00" "00" "00" "00";
    std::vector<uint8_t> scan(out.begin() + sos + 14, out.end() - 2);
    EXPECT_EQ(scan, packWithFill(mcu + mcu));
    EXPECT_EQ(out[out.size() - 2], 0xFF);
    EXPECT_EQ(out[out.size() - 1], 0xD9);
}

TEST(JpegImage, EdgeBlocksAndBoundOnNoise)
{
    // 322 x 241: the right and bottom blocks reach past the picture; the allocation is exact
    // so AddressSanitizer sees any read outside. Noise is the worst case for the size.
    const int w = 322, h = 241;
    std::vector<uint8_t> noise(size_t(w) * h * 3);
    std::mt19937 random(7);
    for (auto &b : noise)
        b = uint8_t(random());
    const long bound = JpegEncoder::bound(w, h);
    std::vector<uint8_t> out(size_t(bound) + 64, 0xA5);
    JpegEncoder encoder;
    const long n = encoder.encode(out.data(), noise.data(), w, h, true);
    ASSERT_GT(n, 0);
    EXPECT_LE(n, bound);
    for (size_t i = size_t(n); i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xA5) << "written past the count at " << i;
    // Extremes alternating per pixel push the coefficients to their largest values.
    std::vector<uint8_t> checker(size_t(w) * h * 3);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            for (int k = 0; k < 3; ++k)
                checker[(size_t(i) * w + j) * 3 + k] = ((i + j + k) & 1) ? 255 : 0;
    EXPECT_LE(encoder.encode(out.data(), checker.data(), w, h, false), bound);
}

TEST(JpegImage, RejectsEmptyPictures)
{
    JpegEncoder encoder;
    uint8_t out[4096];
    uint8_t px[3] = {1, 2, 3};
    EXPECT_EQ(encoder.encode(out, px, 0, 1, false), 0);
    EXPECT_EQ(encoder.encode(out, px, 1, 0, false), 0);
    EXPECT_EQ(encoder.encode(out, nullptr, 1, 1, false), 0);
    EXPECT_GT(encoder.encode(out, px, 1, 1, false), 0);
}
