#include "SeqFileIcon.h"

#include "FileHelpers.h"
#include "FileIcons.h"
#include "JpgPlusImg.h"
#include "MeasureBlock.h"
#include "SeqFileFormat.h"

#include <QFile>

QIcon MakeSeqFileIcon(const QString &path, int width, int height)
{
    return thumbnailIcon(MakeSeqFileImage(path, width, height));
}

QImage MakeSeqFileImage(const QString &path, int width, int height)
{
    constexpr qint64 MaxRead = 5242880; // 5 MiB
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.read(MaxRead);
    file.close();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const int64_t size = bytes.size();
    const int64_t blockAt = int64_t(SeqFileHeader::Size);
    if (size <= blockAt || !IsSeqFileHeader(data) || size - blockAt < int64_t(JpgPlusHeader::Size)
        || !IsMeasureBlockHeader(data + blockAt))
        return QImage();
    // Kept for the thread's life: thumbnails of a whole folder reuse its buffers.
    thread_local JpgPlusImg shared;
    JpgPlusImg *picture = &shared;
    if (!picture->ParseMeasureBlock(data + blockAt, size_t(size - blockAt)))
        return QImage();
    return MakeJpgPlusImgImage(picture, width, height, 1);
}

void InstallSeqFileIcons() { setSeqFileIconMaker(&MakeSeqFileImage); }
