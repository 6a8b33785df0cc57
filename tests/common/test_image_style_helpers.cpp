// Conversions between Qt images and OpenCV matrices, and the style-sheet helpers.
#include "ImageStyleHelpers.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

TEST(QImageToMat, FormatsByTheTable)
{
    QImage rgb(3, 2, QImage::Format_RGB888);
    rgb.fill(Qt::black);
    rgb.setPixelColor(0, 0, QColor(255, 0, 0));
    const cv::Mat bgr = qImageToMat(rgb);
    ASSERT_EQ(bgr.type(), CV_8UC3);
    // Red moves from byte 0 to byte 2, because OpenCV keeps the channels as blue, green, red.
    EXPECT_EQ(bgr.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(rgb.pixelColor(0, 0), QColor(255, 0, 0)) << "the image is never changed";
    EXPECT_NE(bgr.data, rgb.constBits());

    QImage indexed(5, 3, QImage::Format_Indexed8); // 5 bytes of pixels in 8-byte rows
    indexed.setColorCount(256);
    indexed.fill(3);
    const cv::Mat one = qImageToMat(indexed);
    EXPECT_EQ(one.type(), CV_8UC1);
    // The matrix borrows the image's memory here, so the image has to outlive it. A step of 5
    // instead of 8 would shift row 1 by three bytes.
    EXPECT_EQ(one.data, indexed.constBits());
    EXPECT_EQ(int(one.step), indexed.bytesPerLine());

    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage img(2, 2, format);
        // The pixel is the 32-bit value 0xFF0A141E; on a little-endian machine its bytes are 30,
        // 20, 10, 255. Full alpha gives premultiplied pixels the same values as plain ones.
        img.fill(qRgba(10, 20, 30, 255));
        const cv::Mat four = qImageToMat(img);
        EXPECT_EQ(four.type(), CV_8UC4);
        EXPECT_EQ(four.at<cv::Vec4b>(1, 1), cv::Vec4b(30, 20, 10, 255));
        EXPECT_EQ(four.data, img.constBits());
    }
    // An unconverted format gives an empty matrix, as a null image does, so callers have to test
    // empty() before using the result.
    EXPECT_TRUE(qImageToMat(QImage(8, 8, QImage::Format_Mono)).empty());
    EXPECT_TRUE(qImageToMat(QImage(8, 8, QImage::Format_RGB16)).empty());
    EXPECT_TRUE(qImageToMat(QImage()).empty());
}

TEST(MatToQImage, FormatsByTheTable)
{
    cv::Mat bgr(2, 2, CV_8UC3, cv::Scalar(10, 20, 30));
    const QImage rgb = matToQImage(bgr);
    ASSERT_EQ(rgb.format(), QImage::Format_RGB888);
    EXPECT_EQ(rgb.pixelColor(0, 0), QColor(30, 20, 10));

    // One channel with a row step larger than the width: the visible pixels only.
    cv::Mat wide(3, 8, CV_8UC1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 8; ++c)
            wide.at<uint8_t>(r, c) = uint8_t(r * 10 + c);
    const cv::Mat roi = wide(cv::Rect(0, 0, 5, 3));
    const QImage gray = matToQImage(roi);
    ASSERT_EQ(gray.format(), QImage::Format_Indexed8);
    ASSERT_EQ(gray.size(), QSize(5, 3));
    // Row 2, column 4 holds 2 * 10 + 4 = 24. Copying as if the rows were packed would take byte 14
    // of the parent, which is 16.
    EXPECT_EQ(gray.pixelIndex(4, 2), 24);
    EXPECT_EQ(gray.color(200), qRgba(200, 200, 200, 255));

    cv::Mat bgra(1, 1, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    const QImage argb = matToQImage(bgra);
    EXPECT_EQ(argb.format(), QImage::Format_ARGB32);
    EXPECT_EQ(argb.pixel(0, 0), qRgba(3, 2, 1, 4));
    EXPECT_NE(argb.constBits(), bgra.data);

    EXPECT_TRUE(matToQImage(cv::Mat(2, 2, CV_8UC2)).isNull());
    EXPECT_TRUE(matToQImage(cv::Mat(2, 2, CV_16UC1)).isNull());
    EXPECT_TRUE(matToQImage(cv::Mat()).isNull());
}

TEST(StyleSheets, ApplicationAndWidget)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("style.qss");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sheet is read up to the first zero byte, so the blue rule after it never reaches the
    // application.
    f.write(QByteArray("QLabel{color:red;}") + '\0' + QByteArray("QLabel{color:blue;}"));
    f.close();
    loadAppStyleSheet(path);
    EXPECT_EQ(qApp->styleSheet(), "QLabel{color:red;}");
    // A file that cannot be read clears the sheet set above instead of leaving the old one in
    // force.
    loadAppStyleSheet(dir.filePath("missing.qss"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    QWidget w;
    applyWidgetStyle(&w);
    EXPECT_TRUE(w.styleSheet().contains("#00BB9E"));
    EXPECT_TRUE(w.styleSheet().contains("#F5F5F5"));
    applyWidgetStyle(nullptr);
}
