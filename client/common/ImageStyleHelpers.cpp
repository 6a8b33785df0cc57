#include "ImageStyleHelpers.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <opencv2/imgproc.hpp>

static void registerStyleResources()
{
    Q_INIT_RESOURCE(style);
}

namespace {

QString utf8UpToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace

cv::Mat qImageToMat(const QImage &image)
{
    const auto step = size_t(image.bytesPerLine());
    // The matrix header sits over the image's pixels; constBits never detaches the image.
    auto *pixels = const_cast<uchar *>(image.constBits());
    switch (image.format()) {
    case QImage::Format_Indexed8:
        return cv::Mat(image.height(), image.width(), CV_8UC1, pixels, step);
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return cv::Mat(image.height(), image.width(), CV_8UC4, pixels, step);
    case QImage::Format_RGB888: {
        const cv::Mat rgb(image.height(), image.width(), CV_8UC3, pixels, step);
        cv::Mat bgr;
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        return bgr;
    }
    default:
        return cv::Mat();
    }
}

QImage matToQImage(const cv::Mat &mat)
{
    if (mat.depth() != CV_8U || mat.empty())
        return QImage();
    switch (mat.channels()) {
    case 1: {
        QImage image(mat.cols, mat.rows, QImage::Format_Indexed8);
        image.setColorCount(256);
        for (int i = 0; i < 256; ++i)
            image.setColor(i, qRgba(i, i, i, 255));
        for (int row = 0; row < mat.rows; ++row)
            memcpy(image.scanLine(row), mat.ptr(row), size_t(mat.cols));
        return image;
    }
    case 3: {
        const QImage wrapped(mat.data, mat.cols, mat.rows, int(mat.step), QImage::Format_RGB888);
        return wrapped.rgbSwapped();
    }
    case 4: {
        const QImage wrapped(mat.data, mat.cols, mat.rows, int(mat.step), QImage::Format_ARGB32);
        return wrapped.copy();
    }
    default:
        return QImage();
    }
}

void loadAppStyleSheet(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty text, which clears the style.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    qApp->setStyleSheet(utf8UpToZero(text));
}

void applyWidgetStyle(QWidget *widget)
{
    if (!widget)
        return;
    static QString cached;
    if (cached.isEmpty()) {
        registerStyleResources();
        QFile file(QStringLiteral(":/qss/uiQss"));
        if (file.open(QIODevice::ReadOnly))
            cached = utf8UpToZero(file.readAll());
    }
    widget->setStyleSheet(cached);
}
