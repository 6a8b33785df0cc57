#include "SeqTestFiles.h"

#include "PictureFixture.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace SeqTestFiles {

QByteArray block(int width, int height, int palette, const QString &note, float emissivity)
{
    JpgPlusImg picture;
    PictureFixture::fill(picture, width, height, PictureFixture::rampFrame(width, height, 20.0f, 40.0f),
                         PictureFixture::calibrationBlock());
    MT_IMG_INFO info = picture.GetImageParams();
    info.stResolution[RESOLUTION_TYPE_DIGITAL].x = decltype(info.stResolution[0].x)(width);
    info.stResolution[RESOLUTION_TYPE_DIGITAL].y = decltype(info.stResolution[0].y)(height);
    picture.SetImageParams(info);
    picture.SetPalette(palette);
    picture.SetEmissivity(emissivity);
    picture.SetNote(note);
    int length = 0;
    const uint8_t *bytes = picture.BuildMeasureBlock(&length, nullptr);
    return QByteArray(reinterpret_cast<const char *>(bytes), length);
}

SeqFileHeader header(int32_t frameCount)
{
    SeqFileHeader h;
    InitSeqFileHeader(h.bytes);
    h.setFrameCount(frameCount);
    h.setPalette(-1);
    return h;
}

QByteArray sequence(const SeqFileHeader &h, const std::vector<QByteArray> &blocks)
{
    QByteArray out(reinterpret_cast<const char *>(h.bytes), int(SeqFileHeader::Size));
    for (const QByteArray &b : blocks)
        out += b;
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeSparse(const QString &path, int64_t size, const std::vector<std::pair<int64_t, QByteArray>> &parts)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    bool ok = ::ftruncate(fd, size) == 0;
    for (const auto &part : parts)
        ok = ok && ::pwrite(fd, part.second.constData(), size_t(part.second.size()), part.first) == part.second.size();
    ::close(fd);
    return ok;
}

} // namespace SeqTestFiles
