#include "SeqVideoMap.h"

#include "SeqFileWriter.h"
#include "TipDialogRef.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>

#include <algorithm>
#include <cstring>

namespace {
void logLine(const QString &text) { qWarning().noquote() << text; }
} // namespace

SeqVideoMap::SeqVideoMap(QObject *parent) : QObject(parent) { Close(); }

SeqVideoMap::~SeqVideoMap()
{
    closeNow();
    logLine(QStringLiteral("Reruvere-VID: SeqVideoMap destruct"));
}

void SeqVideoMap::unmapWindow()
{
    if (m_mapped)
        m_file.unmap(m_mapped);
    m_mapped = nullptr;
    m_mappedLength = 0;
}

void SeqVideoMap::Close()
{
    // A rewrite in progress reads from the mapping until it has written the last frame.
    if (m_rewriting) {
        logLine(QStringLiteral("Reruvere-VID: SEQ File close deferred: a rewrite is running"));
        return;
    }
    closeNow();
}

void SeqVideoMap::closeNow()
{
    unmapWindow();
    m_file.close();
    m_fileSize = 0;
    m_currentWindow = -1;
    m_windowCount = 0;
    m_currentFrame = -1;
    m_offsets.clear();
    std::memset(m_header.bytes, 0, SeqFileHeader::Size);
}

int SeqVideoMap::SetCurrentIndex(int index)
{
    if (index >= 0 && index < GetFrameCount())
        m_currentFrame = index;
    return index;
}

void SeqVideoMap::MapSegment(int index)
{
    unmapWindow();
    const int64_t start = int64_t(index) * WindowStride;
    const int64_t length = std::min(WindowSize, m_fileSize - start);
    m_currentWindow = index;
    if (index >= 0 && length > 0)
        // Private: the editor never writes through the mapping, and a private map cannot
        // carry stray writes back into the recording.
        m_mapped = m_file.map(start, length, QFileDevice::MapPrivateOption);
    if (m_mapped)
        m_mappedLength = int(length);
    logLine(QStringLiteral("Reruvere-VID: SEQ File: ConvertSegmentation: %1 %2 %3")
                .arg(index)
                .arg(quintptr(m_mapped), 0, 16)
                .arg(m_mappedLength));
    if (!m_mapped)
        logLine(QStringLiteral("Reruvere-VID: Error Map SEQ File: %1 %2").arg(int(m_file.error())).arg(m_file.errorString()));
}

void SeqVideoMap::listWindow(int64_t position, bool *success)
{
    const int64_t windowStart = int64_t(m_currentWindow) * WindowStride;
    const int64_t stopAt = std::min<int64_t>(m_mappedLength, WindowStride);
    ListSeqBlocks(m_mapped, m_mappedLength, position, stopAt, [&](int64_t p, uint32_t length) {
        if (m_offsets.empty() && m_currentWindow == 0) {
            if (m_frame.ParseMeasureBlock(m_mapped + p, size_t(length))) {
                ApplySeqHeader(m_header, &m_frame);
                m_currentFrame = 0;
                *success = true;
            }
        }
        if (windowStart + p >= m_fileSize)
            return false;
        m_offsets.push_back(windowStart + p);
        return true;
    });
}

bool SeqVideoMap::OpenSeqFile(const QString &path)
{
    if (m_rewriting)
        return false;
    Close();
    m_file.setFileName(path);
    // Read and write: the editor saves back to where it opened, so a read-only file is refused now.
    if (!m_file.open(QIODevice::ReadWrite))
        return false;
    m_fileSize = m_file.size();
    m_windowCount = int((m_fileSize + WindowStride - 1) / WindowStride);
    bool success = false;
    for (int i = 0; i < m_windowCount; ++i) {
        MapSegment(i);
        emit signal_CurrentProgress(double(i + 1) / m_windowCount);
        if (!m_mapped)
            continue;
        if (i == 0) {
            if (m_mappedLength <= int(SeqFileHeader::Size) || !IsSeqFileHeader(m_mapped))
                break;
            std::memcpy(m_header.bytes, m_mapped, SeqFileHeader::Size);
            listWindow(SeqFileHeader::Size, &success);
        } else {
            const int64_t first = FindSeqBlock(m_mapped, m_mappedLength);
            if (first < 0 || first >= WindowStride)
                continue;
            // Blocks already listed from the previous window's overlap are not listed twice.
            const int64_t fileOffset = int64_t(i) * WindowStride + first;
            if (!m_offsets.empty() && fileOffset <= m_offsets.back())
                continue;
            listWindow(first, &success);
        }
    }
    if (m_windowCount > 0)
        MapSegment(0);
    m_header.setFrameCount(int32_t(m_offsets.size()));
    return success;
}

JpgPlusImg *SeqVideoMap::FrameAt(int index)
{
    if (index < 0 || index >= GetFrameCount() || !m_mapped || m_currentWindow < 0)
        return nullptr;
    const int64_t offset = m_offsets[size_t(index)];
    const int64_t w = offset / WindowStride;
    if (w < 0 || w >= m_windowCount)
        return nullptr;
    if (w != m_currentWindow) {
        MapSegment(int(w));
        if (!m_mapped)
            return nullptr;
    }
    const int64_t local = offset - w * WindowStride;
    if (local >= m_mappedLength)
        return nullptr;
    if (!m_frame.ParseMeasureBlock(m_mapped + local, size_t(m_mappedLength - local)))
        return nullptr;
    ApplySeqHeader(m_header, &m_frame);
    return &m_frame;
}

bool SeqVideoMap::WriteSeqFile(const QString &path, JpgPlusImg *image)
{
    // processEvents below could let the editor start another save of this object.
    if (m_rewriting) {
        logLine(QStringLiteral("Reruvere-VID: Write SEQ File refused: a rewrite is running"));
        return false;
    }
    m_rewriting = true;
    const int count = GetFrameCount();
    SeqFileWriter writer(path);
    if (!writer.open(m_header)) {
        m_rewriting = false;
        return false;
    }
    logLine(QStringLiteral("Reruvere-VID: Write SEQ File FrameCount: %1 %2").arg(m_header.frameCount()).arg(count));
    for (int i = 0; i < count; ++i) {
        JpgPlusImg *frame = FrameAt(i);
        emit signal_CurrentProgress(double(i + 1) / count);
        if (tipDialog()) {
            showTip(QString::asprintf("%d%%", int((i + 1) * 100.0 / count + 0.5)));
            // Only non-input events: the operator cannot close or re-save the editor mid-write.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (!frame)
            continue;
        if (i == 0 && image)
            frame->SetMtObjects(image->Spots(), image->Lines(), image->Boxes());
        int length = 0;
        const uint8_t *block = frame->BuildMeasureBlock(&length, nullptr);
        if (!block || length <= 0)
            continue;
        if (!writer.append(block, length))
            break;
    }
    const bool written = writer.finish();
    // The original goes only by the rename, and only after its mapping is released.
    closeNow();
    QString error;
    const bool ok = written && writer.commit(&error);
    if (!ok)
        logLine(QStringLiteral("Reruvere-VID: Write SEQ File failed, original kept: %1 %2").arg(path, error));
    m_rewriting = false;
    return ok;
}
