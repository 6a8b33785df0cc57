#include "H264TestStreams.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <random>

namespace H264TestStreams {

static bool run(const QStringList &args, QByteArray *out, QString *error)
{
    QProcess p;
    p.start("ffmpeg", args);
    if (!p.waitForStarted(30000) || !p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        if (error)
            *error = "ffmpeg " + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError().right(800));
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

QString make(const QString &dir, int width, int height, int frames, const QStringList &extra, QString *error)
{
    const QString path = QString("%1/s_%2x%3_%4%5.h264")
                             .arg(dir)
                             .arg(width)
                             .arg(height)
                             .arg(frames)
                             .arg(extra.isEmpty() ? QString() : "_" + QString::number(qHash(extra.join(' '))));
    if (QFile::exists(path))
        return path;
    QStringList args{"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     QString("testsrc2=size=%1x%2:rate=25").arg(width).arg(height), "-frames:v",
                     QString::number(frames), "-c:v", "libx264", "-pix_fmt", "yuv420p"};
    // Tests running side by side may make the same stream: each writes its own file and
    // renames it into place.
    const QString part = QString("%1.%2.part").arg(path).arg(QCoreApplication::applicationPid());
    args << extra << "-f" << "h264" << part;
    if (!run(args, nullptr, error))
        return QString();
    if (std::rename(part.toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0) {
        QFile::remove(part);
        return QString();
    }
    return path;
}

QStringList frameMd5s(const QString &path, QString *error)
{
    QByteArray out;
    if (!run({"-nostdin", "-hide_banner", "-loglevel", "error", "-i", path, "-f", "framemd5", "-pix_fmt", "yuv420p", "-"},
             &out, error))
        return {};
    QStringList md5s;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(',');
        md5s << QString::fromLatin1(fields.last().trimmed());
    }
    return md5s;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::vector<QByteArray> rawI420Frames(const QString &path, int width, int height, QString *error)
{
    QByteArray out;
    if (!run({"-nostdin", "-hide_banner", "-loglevel", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "yuv420p", "-"},
             &out, error))
        return {};
    const int size = width * height * 3 / 2;
    std::vector<QByteArray> frames;
    for (int at = 0; at + size <= out.size(); at += size)
        frames.push_back(out.mid(at, size));
    return frames;
}

std::vector<int> pictureOffsets(const QByteArray &stream)
{
    std::vector<int> offsets;
    for (int i = 0; i + 3 < stream.size(); ++i) {
        if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1) {
            const int type = stream[i + 3] & 0x1F;
            if (type == 1 || type == 5)
                offsets.push_back(i > 0 && stream[i - 1] == 0 ? i - 1 : i);
            i += 2;
        }
    }
    return offsets;
}

QString md5Hex(const uint8_t *bytes, size_t size)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), static_cast<int>(size)),
                                 QCryptographicHash::Md5)
            .toHex());
}

std::vector<uint8_t> packI420(const uint8_t *y, const uint8_t *u, const uint8_t *v, int width, int height,
                              int lumaStride, int chromaStride)
{
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    std::vector<uint8_t> out(static_cast<size_t>(width) * height + 2 * static_cast<size_t>(cw) * ch);
    uint8_t *d = out.data();
    for (int r = 0; r < height; ++r, d += width)
        std::memcpy(d, y + static_cast<ptrdiff_t>(r) * lumaStride, static_cast<size_t>(width));
    for (const uint8_t *plane : {u, v})
        for (int r = 0; r < ch; ++r, d += cw)
            std::memcpy(d, plane + static_cast<ptrdiff_t>(r) * chromaStride, static_cast<size_t>(cw));
    return out;
}

std::vector<int> randomChunks(size_t total, int largest, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<int> sizes;
    size_t covered = 0;
    while (covered < total) {
        // Mostly small pieces, now and then a large one, so pictures straddle chunks.
        int n = (rng() % 4 == 0) ? static_cast<int>(rng() % static_cast<unsigned>(largest)) + 1
                                 : static_cast<int>(rng() % 2000) + 1;
        n = static_cast<int>(std::min<size_t>(static_cast<size_t>(n), total - covered));
        sizes.push_back(n);
        covered += static_cast<size_t>(n);
    }
    return sizes;
}

} // namespace H264TestStreams
