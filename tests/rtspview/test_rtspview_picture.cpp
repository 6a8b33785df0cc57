// Colour conversion of decoded pictures.
#include "YuvToRgb.h"

#include <gtest/gtest.h>

#include <vector>

TEST(YuvToRgb, TableOfColours)
{
    struct Case
    {
        int y, u, v;
        bool redFirst;
        uint8_t b0, b1, b2;
    } cases[] = {
        {128, 128, 128, false, 130, 130, 130}, // mid-grey
        {16, 128, 128, false, 0, 0, 0},        // black
        {235, 128, 128, false, 254, 254, 254}, // white
        {0, 128, 128, false, 0, 0, 0},         // below black clamps
        {255, 128, 128, false, 255, 255, 255}, // above white clamps
        // Pure red (BT.601, limited range): R = 260488 >> 10 = 254, G and B below 0.
        {81, 90, 240, false, 0, 0, 254},
        {81, 90, 240, true, 254, 0, 0},
        // Arithmetic shift: R = (4768 - 1634) >> 10 = 3, G = 6; B = (4768 + 2065 * -3) >> 10 = -2 -> 0.
        {20, 125, 127, true, 3, 6, 0},
    };
    for (const Case &c : cases) {
        const uint8_t y[4] = {uint8_t(c.y), uint8_t(c.y), uint8_t(c.y), uint8_t(c.y)};
        const uint8_t u[1] = {uint8_t(c.u)}, v[1] = {uint8_t(c.v)};
        uint8_t rgb[12];
        yuvToRgb(y, u, v, 2, 1, 2, 2, c.redFirst, rgb);
        for (int px = 0; px < 4; ++px) {
            EXPECT_EQ(rgb[px * 3], c.b0) << c.y << "," << c.u << "," << c.v;
            EXPECT_EQ(rgb[px * 3 + 1], c.b1) << c.y << "," << c.u << "," << c.v;
            EXPECT_EQ(rgb[px * 3 + 2], c.b2) << c.y << "," << c.u << "," << c.v;
        }
    }
}

TEST(YuvToRgb, StridesAndOddSizesStayInsideThePlanes)
{
    // 5 x 3 picture: chroma planes of 3 x 2 with strides wider than the rows.
    const int w = 5, h = 3, ls = 8, cs = 4;
    std::vector<uint8_t> y(size_t(ls) * h, 0), u(size_t(cs) * 2, 128), v(size_t(cs) * 2, 128);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            y[size_t(i * ls + j)] = uint8_t(16 + 10 * (i * w + j));
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    yuvToRgb(y.data(), u.data(), v.data(), ls, cs, w, h, true, rgb.data());
    for (int k = 0; k < w * h; ++k)
        EXPECT_EQ(rgb[size_t(k) * 3], uint8_t(std::min(255, (1192 * 10 * k) >> 10))) << k;
}
