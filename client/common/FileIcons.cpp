/*
 * Decodes a picture file, scales it, swaps BGR to RGB and marks it on request. Paths ending in
 * ".seq" go to a registered function instead.
 */
#include "FileIcons.h"

#include "FileHelpers.h"
#include "OpenCvCodecs.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <opencv2/imgproc.hpp>

#include <atomic>

namespace {
// Atomic because thumbnails may be made on other threads than the one that registers the maker.
std::atomic<SeqFileIconMaker> seqIconMaker{nullptr};
} // namespace

void setSeqFileIconMaker(SeqFileIconMaker maker) { seqIconMaker.store(maker); }

QIcon MakeFileIcon(const QString &path, int width, int height, int videoFlag)
{
    return thumbnailIcon(MakeFileImage(path, width, height, videoFlag));
}

QImage MakeFileImage(const QString &path, int width, int height, int videoFlag)
{
    if (width <= 0 || height <= 0)
        return QImage();
    if (path.endsWith(QLatin1String(".seq"), Qt::CaseInsensitive)) {
        // Loaded once, so the null test and the call use the same pointer.
        const SeqFileIconMaker maker = seqIconMaker.load();
        return maker ? maker(path, width, height) : QImage();
    }
    cv::Mat picture;
    try {
        picture = OpenCvCodecs::imread(QFile::encodeName(path).toStdString(), OpenCvCodecs::kReadColor);
    } catch (const cv::Exception &) {
        return QImage();
    }
    if (picture.empty())
        return QImage();
    cv::Mat scaled, rgb;
    cv::resize(picture, scaled, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    cv::cvtColor(scaled, rgb, cv::COLOR_BGR2RGB);
    // The copy gives the image its own pixels before the matrix releases them.
    QImage image = QImage(rgb.data, width, height, 3 * width, QImage::Format_RGB888).copy();
    if (videoFlag == 1)
        drawVideoFlag(&image, width, height);
    return image;
}

