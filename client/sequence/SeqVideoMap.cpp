#include "SeqVideoMap.h"

#include "AbandonedWorkers.h"
#include "SeqFileWriter.h"
#include "TipDialogRef.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <cstring>

namespace {

// The last rewrite posted its end as its last step; a thread still not gone after this is
// stuck, and a new rewrite is refused.
constexpr int kRewriteEndMs = 2000;

void logLine(const QString &text) { qWarning().noquote() << text; }

// Runs `call` on the GUI thread when the map is still there.
template <typename Call>
void toMap(const QPointer<SeqVideoMap> &map, Call call)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [map, call = std::move(call)] {
            if (map)
                call(map.data());
        }, Qt::QueuedConnection);
}
} // namespace

SeqVideoMap::SeqVideoMap(QObject *parent) : QObject(parent) { Close(); }

SeqVideoMap::SeqVideoMap(bool quiet) : m_quiet(quiet) { Close(); }

SeqVideoMap::~SeqVideoMap()
{
    // A rewrite still running finishes on its own copies; its end finds this map gone.
    AbandonedWorkers::add(std::move(m_worker));
    closeNow();
    if (!m_quiet)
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
    const bool success = listFile(path, [this](int done, int count) { reportProgress(done, count, false); });
    if (m_windowCount > 0)
        MapSegment(0);
    return success;
}

bool SeqVideoMap::listFile(const QString &path, const Progress &progress)
{
    m_file.setFileName(path);
    // Read and write: the editor saves back to where it opened, so a read-only file is refused now.
    if (!m_file.open(QIODevice::ReadWrite))
        return false;
    m_fileSize = m_file.size();
    m_windowCount = int((m_fileSize + WindowStride - 1) / WindowStride);
    bool success = false;
    for (int i = 0; i < m_windowCount; ++i) {
        MapSegment(i);
        progress(i + 1, m_windowCount);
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
    m_header.setFrameCount(int32_t(m_offsets.size()));
    return success;
}

SeqVideoMap::Listing SeqVideoMap::listing() const
{
    Listing l;
    l.path = m_file.fileName();
    std::memcpy(l.header.bytes, m_header.bytes, SeqFileHeader::Size);
    l.offsets = m_offsets;
    l.fileSize = m_fileSize;
    l.windowCount = m_windowCount;
    l.currentFrame = m_currentFrame;
    l.currentWindow = m_currentWindow;
    return l;
}

bool SeqVideoMap::adopt(const Listing &from)
{
    closeNow();
    m_file.setFileName(from.path);
    if (!m_file.open(QIODevice::ReadWrite))
        return false;
    std::memcpy(m_header.bytes, from.header.bytes, SeqFileHeader::Size);
    m_offsets = from.offsets;
    m_fileSize = from.fileSize;
    m_windowCount = from.windowCount;
    m_currentFrame = from.currentFrame;
    return true;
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

void SeqVideoMap::reportProgress(int done, int count, bool tip)
{
    emit signal_CurrentProgress(double(done) / count);
    if (tip && tipDialog())
        showTip(QString::asprintf("%d%%", int(done * 100.0 / count + 0.5)));
}

bool SeqVideoMap::WriteSeqFile(const QString &path, JpgPlusImg *image)
{
    // A slot of the progress signal could start another save of this object.
    if (m_rewriting) {
        logLine(QStringLiteral("Reruvere-VID: Write SEQ File refused: a rewrite is running"));
        return false;
    }
    m_rewriting = true;
    const bool ok = rewrite(*this, path, image, [this](int done, int count) { reportProgress(done, count, true); });
    m_rewriting = false;
    return ok;
}

bool SeqVideoMap::rewrite(SeqVideoMap &reader, const QString &path, const JpgPlusImg *image,
                          const Progress &progress)
{
    const int count = reader.GetFrameCount();
    SeqFileWriter writer(path);
    if (!writer.open(reader.m_header))
        return false;
    logLine(QStringLiteral("Reruvere-VID: Write SEQ File FrameCount: %1 %2").arg(reader.m_header.frameCount()).arg(count));
    for (int i = 0; i < count; ++i) {
        JpgPlusImg *frame = reader.FrameAt(i);
        progress(i + 1, count);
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
    reader.closeNow();
    QString error;
    const bool ok = written && writer.commit(&error);
    if (!ok)
        logLine(QStringLiteral("Reruvere-VID: Write SEQ File failed, original kept: %1 %2").arg(path, error));
    return ok;
}

bool SeqVideoMap::StartWriteSeqFile(const QString &path, const JpgPlusImg *image)
{
    if (m_rewriting) {
        logLine(QStringLiteral("Reruvere-VID: Write SEQ File refused: a rewrite is running"));
        return false;
    }
    m_rewriting = true;
    // Everything the worker needs is copied here: the header with the editor's settings, the
    // frame list and the items.
    const Listing from = listing();
    auto items = std::make_shared<JpgPlusImg>();
    if (image)
        items->SetMtObjects(image->Spots(), image->Lines(), image->Boxes());
    const bool withItems = image != nullptr;
    const QPointer<SeqVideoMap> self(this);
    // The last rewrite's end was taken in: its thread has only its return left.
    if (m_worker && !m_worker->joinWithin(kRewriteEndMs)) {
        m_rewriting = false;
        return false;
    }
    m_worker = std::make_unique<JoinableWorker>("SeqVideoMap rewrite");
    m_worker->start([from, items, withItems, path, self] {
        const auto progress = [self](bool tip) -> Progress {
            return [self, tip](int done, int count) {
                toMap(self, [done, count, tip](SeqVideoMap *map) { map->reportProgress(done, count, tip); });
            };
        };
        bool written = false;
        {
            SeqVideoMap reader(true);
            if (reader.adopt(from)) {
                if (from.currentWindow >= 0)
                    reader.MapSegment(from.currentWindow);
                written = rewrite(reader, path, withItems ? items.get() : nullptr, progress(true));
            } else {
                logLine(QStringLiteral("Reruvere-VID: Write SEQ File failed, original kept: %1 %2")
                            .arg(path, reader.m_file.errorString()));
            }
        }
        // Whichever file is there now is listed here, so the map only has to map it.
        SeqVideoMap again(true);
        const bool readable = again.listFile(path, progress(false));
        const Listing after = again.listing();
        toMap(self, [written, readable, after](SeqVideoMap *map) { map->rewriteEnded(written, readable, after); });
    });
    return true;
}

void SeqVideoMap::rewriteEnded(bool written, bool readable, const Listing &after)
{
    const bool opened = adopt(after);
    if (opened && m_windowCount > 0)
        MapSegment(0);
    m_rewriting = false;
    emit signal_SeqFileWritten(written, readable && opened);
}
