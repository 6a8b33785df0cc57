#include "SeqVideoThread.h"

#include "CaptureFileNames.h"
#include "DlgWarning.h"
#include "OwnedDialog.h"
#include "ProgramSettings.h"
#include "SeqStorage.h"
#include "ThreadStop.h"
#include "UiTextTable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>

namespace {
void logLine(const QString &text) { qWarning().noquote() << text; }
} // namespace

SeqVideoTiming &SeqVideoThread::timing()
{
    static SeqVideoTiming t;
    return t;
}

SeqVideoThread::SeqVideoThread(QObject *parent) : QThread(parent)
{
    InitSeqFileHeader(m_header.bytes);
    connect(this, &SeqVideoThread::signal_ProcessWarning, this, &SeqVideoThread::slot_ProcessWarning,
            Qt::QueuedConnection);
}

SeqVideoThread::~SeqVideoThread()
{
    StopRecord();
    joinBeforeDestruction(*this, timing().stopWaitMs, "SeqVideoThread");
}

void SeqVideoThread::SetDeviceName(const QString &name) { m_deviceName = name; }

QString SeqVideoThread::GetRecordPath() const { return m_recordPath; }

void SeqVideoThread::SetImageSize(int width, int height)
{
    std::lock_guard<std::mutex> guard(m_headerLock);
    m_width = width;
    m_height = height;
}

void SeqVideoThread::SetPalette(unsigned int index)
{
    if (index > 8)
        return;
    std::lock_guard<std::mutex> guard(m_headerLock);
    m_palette = int(index);
    m_header.setPalette(int32_t(index));
}

void SeqVideoThread::SetMeasureParams(const MT_IMG_INFO &info)
{
    std::lock_guard<std::mutex> guard(m_headerLock);
    m_header.setPalette(int32_t(info.enColorRule));
    m_header.setEmissivity(info.stMtPara.Emissivity);
    m_header.setReflected(info.stMtPara.BKTemper);
    m_header.setDistance(int32_t(info.stMtPara.ObjDistX10));
}

SeqFileHeader SeqVideoThread::HeaderCopy() const
{
    std::lock_guard<std::mutex> guard(m_headerLock);
    return m_header;
}

void SeqVideoThread::StartRecord(const QString &path)
{
    if (m_running.load() || isRunning())
        return;
    m_recordPath = path;
    m_read.store(0);
    m_write.store(0);
    m_episodeDrops = 0;
    {
        std::lock_guard<std::mutex> guard(m_headerLock);
        InitSeqFileHeader(m_header.bytes);
        m_header.setWidth(m_width);
        m_header.setHeight(m_height);
        m_header.setPalette(m_palette);
    }
    // Set before the thread starts so that the first blocks pushed are not ignored.
    m_running.store(true);
    start(QThread::InheritPriority);
}

void SeqVideoThread::StopRecord()
{
    if (m_running.exchange(false) || isRunning())
        stopThreadWithin(*this, timing().stopWaitMs, "SeqVideoThread");
}

void SeqVideoThread::PushFrame(const void *data, int length)
{
    if (!m_running.load() || !data || length <= 0)
        return;
    const int w = m_write.load(std::memory_order_relaxed);
    const int next = (w + 1) % RingSlots;
    if (next == m_read.load(std::memory_order_acquire)) {
        // Every other slot still waits for the writer: this block is dropped, never a waiting one.
        if (m_episodeDrops++ == 0)
            logLine(QStringLiteral("Reruvere-VID: Sequence ring full, dropping frames: %1").arg(m_deviceName));
        m_dropped.fetch_add(1);
        return;
    }
    if (m_episodeDrops > 0) {
        logLine(QStringLiteral("Reruvere-VID: Sequence recording resumed after %1 dropped frames: %2")
                    .arg(m_episodeDrops)
                    .arg(m_deviceName));
        m_episodeDrops = 0;
    }
    std::vector<uint8_t> &slot = m_ring[size_t(w)];
    slot.assign(static_cast<const uint8_t *>(data), static_cast<const uint8_t *>(data) + length);
    m_write.store(next, std::memory_order_release);
}

void SeqVideoThread::slot_ProcessWarning(int code)
{
    if (code != 1 || m_warningDialog)
        return;
    auto *dialog = new DlgWarning;
    dialog->setMainText(UiTextTable::text(919)); // "SEQ storage quota is full"
    m_warningDialog = dialog;
    openOwnedDialog(dialog, this);
}

void SeqVideoThread::pause(int ms)
{
    // In short steps, so a stop is not held up by a long retry pause.
    for (int waited = 0; waited < ms && m_running.load(); waited += 10)
        QThread::msleep(unsigned(std::min(10, ms - waited)));
}

bool SeqVideoThread::makeRoom(const QString &folder, bool *quotaFull)
{
    // The settings as the file about to be written starts.
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    if (!settings->EnableSeqStorageQuota)
        return true;
    const uint64_t quota = uint64_t(std::max(settings->SeqStorageQuota, 0)) << 30;
    const uint64_t used = GetDirFileSize(folder);
    if (used <= quota)
        return true;
    logLine(QStringLiteral("GetDirFileSize(dir) :%1").arg(used));
    logLine(QStringLiteral("nSeqStorageQuota :%1 %2").arg(settings->SeqStorageQuota).arg(quota));
    if (!settings->EnableSeqOverwrite) {
        *quotaFull = true;
        return false;
    }
    // Names begin with "yyyyMMdd_hhmmss": name order is age order. One file per new file.
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.seq")},
                                            QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Name);
    if (!names.isEmpty()) {
        const QString oldest = dir.filePath(names.first());
        if (QFile::exists(oldest)) {
            const bool removed = QFile::remove(oldest);
            logLine(QStringLiteral("Reruvere-VID: Sequence quota: %1 %2").arg(removed ? "deleted" : "cannot delete", oldest));
        }
    }
    return true;
}

SeqVideoThread::FileEnd SeqVideoThread::recordOneFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logLine(QStringLiteral("Reruvere-VID: Sequence File Open Failed %1 (%2)").arg(path, file.errorString()));
        return FileEnd::CreateFailed;
    }
    const int64_t limit = int64_t(std::max(ProgramSettings::snapshot()->SeqPacketSize, 0)) * 1048576;
    logLine(QStringLiteral("Reruvere-VID: Sequence File Open Success %1 Seq Max:%2 Bytes").arg(path).arg(limit));
    SeqFileHeader header = HeaderCopy();
    header.setFrameCount(0);
    // The header goes to the file at once: a recording cut short before its first frame (the
    // program killed) still leaves a sequence that reads, not an empty file.
    bool ok = file.write(reinterpret_cast<const char *>(header.bytes), SeqFileHeader::Size) == qint64(SeqFileHeader::Size)
              && file.flush();
    int32_t frames = 0;
    int64_t remaining = limit;
    // Write-behind: the range written since the last request is handed to the kernel's
    // writeback without waiting for it.
    const int64_t writeBehind = timing().writeBehindBytes;
    int64_t written = SeqFileHeader::Size;
    int64_t flushedTo = 0;
    FileEnd end = FileEnd::Stopped;
    if (!ok) {
        logLine(QStringLiteral("Reruvere-VID: Sequence File Write Error %1 (%2)").arg(path, file.errorString()));
        end = FileEnd::WriteFailed;
    }
    while (ok) {
        const bool stopping = !m_running.load();
        if (m_passHook)
            m_passHook();
        int r = m_read.load(std::memory_order_relaxed);
        const int w = m_write.load(std::memory_order_acquire);
        // Blocks after the one that crosses the limit stay in the ring for the next file.
        while (r != w && remaining >= 0) {
            const std::vector<uint8_t> &slot = m_ring[size_t(r)];
            if (file.write(reinterpret_cast<const char *>(slot.data()), qint64(slot.size())) != qint64(slot.size())) {
                ok = false;
                break;
            }
            ++frames;
            remaining -= int64_t(slot.size());
            written += int64_t(slot.size());
            if (writeBehind > 0 && written - flushedTo >= writeBehind && file.flush()) {
                ::sync_file_range(file.handle(), flushedTo, written - flushedTo, SYNC_FILE_RANGE_WRITE);
                flushedTo = written;
            }
            r = (r + 1) % RingSlots;
            m_read.store(r, std::memory_order_release);
        }
        if (!ok) {
            logLine(QStringLiteral("Reruvere-VID: Sequence File Write Error %1 (%2)").arg(path, file.errorString()));
            end = FileEnd::WriteFailed;
            break;
        }
        if (remaining < 0) {
            end = FileEnd::Full;
            break;
        }
        // Everything pushed before the stop has been written.
        if (stopping && r == w)
            break;
        QThread::msleep(unsigned(std::max(timing().pollMs, 0)));
    }
    logLine(QStringLiteral("Reruvere-VID: Sequence File Stop Write ir2 "));
    header = HeaderCopy();
    header.setFrameCount(frames);
    if (!file.seek(0)
        || file.write(reinterpret_cast<const char *>(header.bytes), SeqFileHeader::Size) != qint64(SeqFileHeader::Size))
        logLine(QStringLiteral("Reruvere-VID: Sequence File header not rewritten %1 (%2)").arg(path, file.errorString()));
    file.close();
    emit signalAdd2History(path);
    return end;
}

void SeqVideoThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    logLine(QStringLiteral("Reruvere-VID: Sequence Task In %1").arg(m_recordPath));
    const QString folder = QFileInfo(m_recordPath).absolutePath();
    const uint64_t quota = uint64_t(std::max(ProgramSettings::snapshot()->SeqStorageQuota, 0)) << 30;
    logLine(QStringLiteral("Reruvere-VID: Sequence- nSeqStorageQuota: %1").arg(quota));
    bool quotaFull = false;
    bool rolledOver = false;
    // The first file takes the name the recording was started with (the window already
    // showed it); the files after a roll-over get new names.
    bool startNameUnused = !m_namer && !m_recordPath.isEmpty();
    for (;;) {
        const bool pending = m_read.load() != m_write.load();
        if (!m_running.load() && !pending)
            break;
        // After a roll-over the next file waits for its first block, so a stop right after
        // a full file leaves no empty file behind.
        if (rolledOver && !pending) {
            QThread::msleep(unsigned(std::max(timing().pollMs, 1)));
            continue;
        }
        if (!QFileInfo(folder).isDir()) {
            logLine(QStringLiteral("Reruvere-VID: Sequence Task Error: Directory does not exist! %1").arg(m_recordPath));
            break;
        }
        if (!makeRoom(folder, &quotaFull))
            break;
        const QString path = startNameUnused ? m_recordPath
                             : m_namer       ? m_namer(m_deviceName)
                                             : seqFileName(m_deviceName);
        startNameUnused = false;
        const FileEnd end = recordOneFile(path);
        rolledOver = end == FileEnd::Full;
        if (end == FileEnd::WriteFailed)
            break;
        if (end == FileEnd::CreateFailed) {
            if (!m_running.load())
                break; // stopping: the blocks still waiting have nowhere to go
            pause(timing().createRetryMs);
        }
    }
    if (m_read.load() != m_write.load())
        logLine(QStringLiteral("Reruvere-VID: Sequence blocks not written: %1")
                    .arg((m_write.load() - m_read.load() + RingSlots) % RingSlots));
    m_running.store(false);
    logLine(QStringLiteral("Reruvere-VID: Sequence Task Out %1").arg(quintptr(QThread::currentThreadId())));
    if (quotaFull)
        emit signal_ProcessWarning(1);
}
