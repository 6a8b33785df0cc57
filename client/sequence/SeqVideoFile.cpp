#include "SeqVideoFile.h"

#include "MeasureBlock.h"
#include "SeqFileWriter.h"

#include <QDebug>
#include <QFileInfo>

#include <cstring>

namespace {
void logLine(const QString &text) { qWarning().noquote() << text; }
} // namespace

SeqVideoFile::SeqVideoFile() { std::memset(m_header.bytes, 0, SeqFileHeader::Size); }

SeqVideoFile::~SeqVideoFile() { release(); }

void SeqVideoFile::Clear()
{
    m_currentFrame = -1;
    m_frames.clear();
}

void SeqVideoFile::release()
{
    Clear();
    if (m_mapping)
        m_file.unmap(m_mapping);
    m_mapping = nullptr;
    m_file.close();
    m_loaded = QByteArray();
}

void SeqVideoFile::SetCurrentIndex(int index)
{
    if (index >= 0 && index < GetFrameCount())
        m_currentFrame = index;
}

void SeqVideoFile::listFrames(const uint8_t *data, int64_t size)
{
    const int64_t headerSize = int64_t(JpgPlusHeader::Size);
    int64_t p = SeqFileHeader::Size;
    // The length word is read from every position, valid block or not, as long as it lies
    // inside the data; a whole block header is needed before a position is tested.
    while (p + int64_t(JpgPlusHeader::OffBlockLength) + 4 <= size) {
        const uint32_t length = SeqBlockLength(data + p);
        if (p + headerSize <= size && IsMeasureBlockHeader(data + p)) {
            if (int64_t(length) < headerSize || int64_t(length) > size - p)
                break; // cut short or not moving on: the rest is not trusted
            if (m_frames.empty() && m_frame.ParseMeasureBlock(data + p, length)) {
                ApplySeqHeader(m_header, &m_frame);
                m_currentFrame = 0;
            }
            m_frames.push_back({data + p, length});
        }
        if (length == 0)
            break;
        p += length;
    }
}

bool SeqVideoFile::LoadFile(const QString &path)
{
    release();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_loaded = file.readAll();
    file.close();
    if (!IsSeqFileData(m_loaded))
        return false;
    std::memcpy(m_header.bytes, m_loaded.constData(), SeqFileHeader::Size);
    listFrames(reinterpret_cast<const uint8_t *>(m_loaded.constData()), m_loaded.size());
    if (m_header.frameCount() < 1)
        m_header.setFrameCount(GetFrameCount());
    logLine(QStringLiteral("Reruvere-VID ReadFile: %1 %2").arg(m_header.frameCount()).arg(GetFrameCount()));
    return m_header.frameCount() > 0;
}

bool SeqVideoFile::MapFile(const QString &path)
{
    release();
    m_file.setFileName(path);
    logLine(QStringLiteral("Infrared-Debug: Ready Read %1").arg(path));
    if (!m_file.open(QIODevice::ReadWrite))
        return false;
    const int64_t size = m_file.size();
    logLine(QStringLiteral("Infrared-Debug: open Success  mapSize %1").arg(size));
    if (size > 0)
        m_mapping = m_file.map(0, size, QFileDevice::MapPrivateOption);
    if (!m_mapping) {
        logLine(QStringLiteral("Infrared-Debug: Error File Map %1").arg(int(m_file.error())));
        return false;
    }
    logLine(QStringLiteral("Infrared-Debug: IsSeqVideoFile ??? %1").arg(path));
    if (!IsSeqVideoFile(m_mapping, size))
        return false;
    logLine(QStringLiteral("Infrared-Debug: IsSeqVideoFile OK %1").arg(path));
    std::memcpy(m_header.bytes, m_mapping, SeqFileHeader::Size);
    listFrames(m_mapping, size);
    m_header.setFrameCount(GetFrameCount());
    logLine(QStringLiteral("Infrared-Debug: totalFrameCount %1").arg(GetFrameCount()));
    return GetFrameCount() > 0;
}

JpgPlusImg *SeqVideoFile::FrameAt(int index)
{
    if (index < 0 || index >= GetFrameCount())
        return nullptr;
    const Frame &f = m_frames[size_t(index)];
    if (!m_frame.ParseMeasureBlock(f.block, f.length))
        return nullptr;
    ApplySeqHeader(m_header, &m_frame);
    return &m_frame;
}

bool SeqVideoFile::WriteSeqFile(const QString &path, JpgPlusImg *image)
{
    // Written beside the target and renamed over it: the target may be the file mapped here.
    SeqFileWriter writer(path);
    if (!writer.open(m_header))
        return false;
    for (int i = 0; i < GetFrameCount(); ++i) {
        JpgPlusImg *frame = FrameAt(i);
        if (!frame)
            continue;
        if (i == 0 && image)
            frame->SetMtObjects(image->Spots(), image->Lines(), image->Boxes());
        int length = 0;
        const uint8_t *block = frame->BuildMeasureBlock(&length, nullptr);
        if (block && length > 0 && !writer.append(block, length))
            break;
    }
    const bool written = writer.finish();
    // A mapping of the file being replaced is released before the rename.
    const bool mapsTarget = m_mapping && QFileInfo(m_file.fileName()).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
    if (mapsTarget)
        release();
    QString error;
    const bool ok = written && writer.commit(&error);
    if (!ok)
        logLine(QStringLiteral("Reruvere-VID: Write SEQ File failed, original kept: %1 %2").arg(path, error));
    return ok;
}
