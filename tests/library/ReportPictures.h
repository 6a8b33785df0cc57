#pragma once

// Picture files for the report's tests: a radiometric picture with a spot, a line, a box, a
// note and label/value pairs, and a plain JPEG.
#include "JpgPlusImg.h"
#include "PictureFixture.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <future>

namespace reporttest {

constexpr int PictureWidth = 384;
constexpr int PictureHeight = 288;

inline void fillRadiometric(JpgPlusImg &p)
{
    PictureFixture::fill(p, PictureWidth, PictureHeight,
                         PictureFixture::rampFrame(PictureWidth, PictureHeight, 20.0f, 60.0f),
                         PictureFixture::calibrationBlock());
    MT_IMG_INFO info = p.GetImageParams();
    info.stResolution[RESOLUTION_TYPE_DIGITAL].x = PictureWidth;
    info.stResolution[RESOLUTION_TYPE_DIGITAL].y = PictureHeight;
    p.SetImageParams(info);
    p.SetPalette(2);
    p.SetMtObjects({PictureFixture::spot(0, 60, 60)}, {PictureFixture::line(0, 20, 250, 360, 250)},
                   {PictureFixture::box(0, 200, 60, 330, 200)});
    p.SetNote(QStringLiteral("bearing 3 warm"));
    p.SetInfoPairs(QStringLiteral("Site(^_^)North hall(^_^)Operator(^_^)Ann"));
    p.RefreshTemperatures();
}

// Writes the radiometric picture to `path`; true when the write reached the disk.
inline bool writeRadiometric(const QString &path)
{
    JpgPlusImg p;
    fillRadiometric(p);
    std::shared_future<bool> written;
    return p.Save(path, false, &written) && written.get();
}

inline bool writePlain(const QString &path, const char *format = "JPG", QColor colour = QColor(30, 140, 60))
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(colour);
    return img.save(path, format);
}

} // namespace reporttest
