#pragma once

#include "MtRecords.h"

#include <QByteArray>
#include <QString>

#include <memory>

class JpgPlusImg;

// The session's radiometric picture, kept behind a small facade: the picture's headers and
// the command channel's marker headers both declare the overlay item records, so no source
// file may see both.
class SessionImage
{
public:
    SessionImage();
    ~SessionImage();

    void SetSize(int width, int height);
    void GetSize(int *width, int *height) const;
    void SetRawData(const void *data, int length);
    QByteArray rawData() const;
    void SetMtData(const void *data, int length);
    void SetImageParams(const MT_IMG_INFO &info);
    bool IsValid() const;
    void SaveAsync(const QString &path);

private:
    std::unique_ptr<JpgPlusImg> m_image;
};
