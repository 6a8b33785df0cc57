// The holder of the latest decoded picture: shared pictures are never written over, the
// scaled preview is the picture Qt's nearest-pixel scaling shows, and a decoder storing
// frames while the GUI reads never hands out a torn picture.
#include "SourceFrameHolder.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 360;

// Solid 10 x 10 blocks, each of its own colour (chroma in aligned 5 x 5 blocks).
std::vector<uint8_t> blocks(int seed)
{
    std::vector<uint8_t> b(size_t(kW) * kH * 3 / 2);
    uint8_t *y = b.data();
    uint8_t *u = y + kW * kH;
    uint8_t *v = u + kW * kH / 4;
    for (int r = 0; r < kH; ++r)
        for (int c = 0; c < kW; ++c)
            y[r * kW + c] = uint8_t(16 + ((r / 10) * 37 + (c / 10) * 11 + seed * 53) % 220);
    for (int r = 0; r < kH / 2; ++r)
        for (int c = 0; c < kW / 2; ++c) {
            u[r * kW / 2 + c] = uint8_t(40 + ((r / 5) * 13 + (c / 5) * 29 + seed) % 170);
            v[r * kW / 2 + c] = uint8_t(40 + ((r / 5) * 31 + (c / 5) * 7 + seed * 3) % 170);
        }
    return b;
}

// One grey level over the whole picture.
std::vector<uint8_t> uniform(uint8_t level)
{
    std::vector<uint8_t> b(size_t(kW) * kH * 3 / 2, 128);
    std::memset(b.data(), level, size_t(kW) * kH);
    return b;
}

cv::Mat converted(const std::vector<uint8_t> &i420)
{
    cv::Mat rgb;
    cv::cvtColor(cv::Mat(kH * 3 / 2, kW, CV_8UC1, const_cast<uint8_t *>(i420.data())), rgb, cv::COLOR_YUV2RGB_I420);
    return rgb;
}

bool same(const cv::Mat &a, const cv::Mat &b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0.0;
}

// Every pixel as the first one (checked by OpenCV: quick under the sanitizers too).
bool isUniform(const cv::Mat &rgb)
{
    const cv::Vec3b p = rgb.at<cv::Vec3b>(0, 0);
    cv::Mat diff;
    cv::absdiff(rgb, cv::Scalar(p[0], p[1], p[2]), diff);
    return cv::norm(diff, cv::NORM_INF) == 0.0;
}

TEST(SourceFrameHolder, SharedPicturesAreNeverWrittenOverAndBuffersComeBack)
{
    SourceFrameHolder holder;
    holder.SetEnabled(true);
    std::vector<std::vector<uint8_t>> f;
    for (int i = 0; i < 4; ++i)
        f.push_back(blocks(i));

    holder.StoreYuvFrame(f[0].data(), kW, kH);
    cv::Mat first;
    holder.ShareMat(first);
    holder.StoreYuvFrame(f[1].data(), kW, kH);
    cv::Mat second;
    holder.ShareMat(second);
    EXPECT_NE(first.data, second.data);
    // Both buffers out: the next picture gets a third.
    holder.StoreYuvFrame(f[2].data(), kW, kH);
    holder.StoreYuvFrame(f[3].data(), kW, kH);
    cv::Mat latest;
    holder.CopyMat(latest);
    EXPECT_TRUE(same(first, converted(f[0])));
    EXPECT_TRUE(same(second, converted(f[1])));
    EXPECT_TRUE(same(latest, converted(f[3])));
    QImage picture;
    holder.CopyImage(picture);
    ASSERT_EQ(picture.size(), QSize(kW, kH));
    EXPECT_EQ(std::memcmp(picture.constBits(), latest.data, latest.total() * 3), 0);

    // Shared and let go of on every tick: the holder keeps to two buffers.
    first.release();
    second.release();
    std::set<const uint8_t *> buffers;
    for (int i = 0; i < 12; ++i) {
        holder.StoreYuvFrame(f[size_t(i) % 4].data(), kW, kH);
        cv::Mat tick;
        holder.ShareMat(tick);
        EXPECT_TRUE(same(tick, converted(f[size_t(i) % 4]))) << i;
        buffers.insert(tick.data);
    }
    EXPECT_LE(buffers.size(), 2u);
}

TEST(SourceFrameHolder, ScaledPreviewIsWhatQtsNearestPixelScalingShows)
{
    SourceFrameHolder holder;
    holder.SetEnabled(true);
    QImage out;
    holder.CopyScaledImage(out, QSize(128, 72));
    EXPECT_TRUE(out.isNull()); // nothing stored yet

    const std::vector<uint8_t> f = blocks(5);
    holder.StoreYuvFrame(f.data(), kW, kH);
    QImage full;
    holder.CopyImage(full);
    const struct
    {
        QSize size;
        QSize expected;
    } cases[] = {
        {QSize(128, 72), QSize(128, 72)},   // a fifth
        {QSize(64, 36), QSize(64, 36)},     // a tenth
        {QSize(320, 180), QSize(320, 180)}, // a half
        {QSize(kW, kH), QSize(kW, kH)},     // the label as large as the picture
        {QSize(), QSize(kW, kH)},           // no label size yet: the whole picture
        {QSize(0, 50), QSize(kW, kH)},
    };
    for (const auto &c : cases) {
        holder.CopyScaledImage(out, c.size);
        ASSERT_EQ(out.size(), c.expected) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(out.format(), QImage::Format_RGB888);
        const QImage qt = c.size.isEmpty() ? full : full.scaled(c.size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_EQ(out, qt) << c.size.width() << "x" << c.size.height();
    }

    // The preview's buffer is reused per tick; one still shown elsewhere is left alone.
    holder.CopyScaledImage(out, QSize(128, 72));
    const uchar *bits = out.constBits();
    const std::vector<uint8_t> g = blocks(6);
    holder.StoreYuvFrame(g.data(), kW, kH);
    holder.CopyScaledImage(out, QSize(128, 72));
    EXPECT_EQ(out.constBits(), bits);
    const QImage shown = out;
    const QImage shownCopy = shown.copy();
    holder.StoreYuvFrame(f.data(), kW, kH);
    holder.CopyScaledImage(out, QSize(128, 72));
    EXPECT_EQ(shown, shownCopy);
    EXPECT_NE(out, shown);
}

TEST(SourceFrameHolder, PictureSetDirectlyIsScaledToo)
{
    SourceFrameHolder holder;
    QImage set(200, 100, QImage::Format_RGB888);
    set.fill(QColor(10, 200, 30));
    holder.SetImage(set); // disabled: ignored
    QImage out;
    holder.CopyScaledImage(out, QSize(50, 25));
    EXPECT_TRUE(out.isNull());
    holder.SetEnabled(true);
    holder.SetImage(set);
    holder.CopyScaledImage(out, QSize(50, 25));
    ASSERT_EQ(out.size(), QSize(50, 25));
    EXPECT_EQ(out.pixelColor(20, 10), QColor(10, 200, 30));
}

TEST(SourceFrameHolder, DecoderStoringWhileTheGuiReadsHandsOutNoTornPicture)
{
    SourceFrameHolder holder;
    holder.SetEnabled(true);
    std::vector<std::vector<uint8_t>> levels;
    for (int i = 0; i < 8; ++i)
        levels.push_back(uniform(uint8_t(30 + i * 25)));
    holder.StoreYuvFrame(levels[0].data(), kW, kH);

    std::atomic<bool> stop{false};
    std::thread decoder([&] {
        for (size_t i = 0; !stop.load(); ++i)
            holder.StoreYuvFrame(levels[i % levels.size()].data(), kW, kH);
    });
    QImage preview;
    int torn = 0;
    std::set<int> seen;
    // At least 300 reads, and on until the pictures have changed meanwhile.
    for (int i = 0; i < 300 || (seen.size() < 3 && i < 200000); ++i) {
        cv::Mat shared;
        holder.ShareMat(shared);
        ASSERT_FALSE(shared.empty());
        seen.insert(shared.data[0]);
        std::this_thread::yield(); // the decoder moves on while the picture is held
        if (!isUniform(shared))
            ++torn;
        holder.CopyScaledImage(preview, QSize(160, 90));
        ASSERT_EQ(preview.size(), QSize(160, 90));
        if (!isUniform(cv::Mat(90, 160, CV_8UC3, const_cast<uchar *>(preview.constBits()), size_t(preview.bytesPerLine()))))
            ++torn;
    }
    stop.store(true);
    decoder.join();
    EXPECT_EQ(torn, 0);
    EXPECT_GE(seen.size(), 3u);
}

} // namespace
