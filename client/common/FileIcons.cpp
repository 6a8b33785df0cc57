#include "FileIcons.h"

#include "FileHelpers.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

QIcon MakeFileIcon(const QString &path, int width, int height, int videoFlag)
{
    if (width <= 0 || height <= 0)
        return QIcon();
    cv::Mat picture;
    try {
        picture = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR);
    } catch (const cv::Exception &) {
        return QIcon();
    }
    if (picture.empty())
        return QIcon();
    cv::Mat scaled, rgb;
    cv::resize(picture, scaled, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    cv::cvtColor(scaled, rgb, cv::COLOR_BGR2RGB);
    QImage image = QImage(rgb.data, width, height, 3 * width, QImage::Format_RGB888).copy();
    if (videoFlag == 1)
        drawVideoFlag(&image, width, height);
    return QIcon(QPixmap::fromImage(image));
}

bool IsSeqFileHeader(const uint8_t *header)
{
    if (!header)
        return false;
    auto le32 = [header](int at) {
        return uint32_t(header[at]) | (uint32_t(header[at + 1]) << 8) | (uint32_t(header[at + 2]) << 16)
               | (uint32_t(header[at + 3]) << 24);
    };
    return le32(0) == 9084 && le32(4) == 8369;
}
