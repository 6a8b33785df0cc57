// The banded conversion gives byte for byte the picture of one cvtColor over the whole
// frame, for sizes below, at and across the band height and OpenCV's parallel threshold;
// its 32-bit pictures are the 24-bit ones with the bytes the tile's RGB32 wants.
#include "I420BandConverter.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>
#include <vector>

TEST(I420BandConverter, EqualsOneConversionOfTheWholePicture)
{
    struct Size
    {
        int w, h;
    };
    const Size sizes[] = {{2, 2}, {6, 10}, {640, 480}, {1920, 1080}, {1280, 722}, {352, 288}, {4000, 6}, {2, 1000}};
    std::mt19937 rng(77);
    I420BandConverter converter;
    for (const Size &s : sizes) {
        std::vector<uint8_t> i420(size_t(s.w) * size_t(s.h) * 3 / 2);
        for (uint8_t &b : i420)
            b = uint8_t(rng());
        const struct
        {
            int code, type;
        } codes[] = {{cv::COLOR_YUV2RGB_I420, CV_8UC3}, {cv::COLOR_YUV2BGR_I420, CV_8UC3}, {cv::COLOR_YUV2BGRA_I420, CV_8UC4}};
        for (const auto &c : codes) {
            const int code = c.code;
            const cv::Mat whole = [&] {
                cv::Mat out;
                cv::cvtColor(cv::Mat(s.h * 3 / 2, s.w, CV_8UC1, i420.data()), out, code);
                return out;
            }();
            cv::Mat banded;
            converter.convert(i420.data(), s.w, s.h, code, banded);
            ASSERT_EQ(banded.rows, s.h);
            ASSERT_EQ(banded.cols, s.w);
            ASSERT_EQ(banded.type(), c.type);
            EXPECT_EQ(cv::norm(whole, banded, cv::NORM_INF), 0.0) << s.w << "x" << s.h << " code " << code;
        }
    }
}

// The tile takes the 32-bit picture as a QImage::Format_RGB32 (0xffRRGGBB, so B, G, R, 255
// in memory here): each pixel must hold the 24-bit conversion's colour, opaque.
TEST(I420BandConverter, ThirtyTwoBitPicturesAreTheRgbPicturesInRgb32Order)
{
    std::mt19937 rng(78);
    I420BandConverter converter;
    for (const auto &s : {std::pair<int, int>{640, 480}, {6, 10}, {1280, 722}}) {
        std::vector<uint8_t> i420(size_t(s.first) * size_t(s.second) * 3 / 2);
        for (uint8_t &b : i420)
            b = uint8_t(rng());
        cv::Mat rgb, bgra;
        converter.convert(i420.data(), s.first, s.second, cv::COLOR_YUV2RGB_I420, rgb);
        converter.convert(i420.data(), s.first, s.second, cv::COLOR_YUV2BGRA_I420, bgra);
        ASSERT_EQ(bgra.type(), CV_8UC4);
        int wrong = 0;
        for (int y = 0; y < s.second; ++y)
            for (int x = 0; x < s.first; ++x) {
                const cv::Vec3b p = rgb.at<cv::Vec3b>(y, x);
                const cv::Vec4b q = bgra.at<cv::Vec4b>(y, x);
                wrong += q[0] != p[2] || q[1] != p[1] || q[2] != p[0] || q[3] != 255;
            }
        EXPECT_EQ(wrong, 0) << s.first << "x" << s.second;
    }
}

TEST(I420BandConverter, BandsStayBelowTheParallelThresholdInWholeChromaRows)
{
    struct Case
    {
        int width, rows;
    };
    // The most rows of whole chroma pairs below 76,800 pixels; 4 for pictures too wide.
    const Case cases[] = {{2, 38396}, {640, 116}, {1920, 36}, {4096, 16}, {30000, 4}};
    for (const Case &c : cases) {
        const int rows = I420BandConverter::bandRows(c.width);
        EXPECT_EQ(rows, c.rows) << c.width;
        if (c.width * 4 <= I420BandConverter::SerialPixels) {
            EXPECT_LE(c.width * rows, I420BandConverter::SerialPixels) << c.width;
        }
    }
}
