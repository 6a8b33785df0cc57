#pragma once

#include "MtRecords.h"
#include "SeqFileFormat.h"

class QDialog;

#include <QPointer>
#include <QString>
#include <QThread>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// Pauses of the recorder; tests shrink them.
struct SeqVideoTiming
{
    int pollMs = 1;           // between passes over the ring
    int createRetryMs = 1000; // before trying again when a sequence file cannot be created
    // Bytes written between two requests to the kernel to start writing the file out (0:
    // never): the disk then works while the recorder writes, instead of all at once when
    // the page cache fills or the file is closed.
    int64_t writeBehindBytes = 8 << 20;
    // Longest wait for the recorder to end after a stop: the frames in hand written out.
    int stopWaitMs = 10000;
};

// Records a camera's measurement blocks into ".seq" files: the session's thread pushes one
// block per frame into a 25-slot ring, the recorder's own thread writes them, rolls over to a
// new file at SeqPacketSize MiB and keeps the folder under its quota.
//
// The ring is single-producer single-consumer: a slot is refilled only after the writer has
// written it and moved the read index past it; a block that finds every other slot still
// waiting is dropped and counted. Header fields set during a recording sit behind a lock so
// the file gets them as one set.
class SeqVideoThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int RingSlots = 25;
    static SeqVideoTiming &timing();

    explicit SeqVideoThread(QObject *parent = nullptr);
    ~SeqVideoThread() override;

    void SetDeviceName(const QString &name);
    QString GetRecordPath() const;
    void SetImageSize(int width, int height);
    void SetPalette(unsigned int index);
    void SetMeasureParams(const MT_IMG_INFO &info);
    void StartRecord(const QString &path);
    void StopRecord();
    void PushFrame(const void *data, int length);

    bool IsRecording() const { return m_running.load(); }
    uint64_t DroppedFrames() const { return m_dropped.load(); }
    int WaitingBlocks() const { return (m_write.load() - m_read.load() + RingSlots) % RingSlots; }
    SeqFileHeader HeaderCopy() const;

    // Test seams: the name of each new file (seqFileName by default) and a call at the start
    // of every pass of the writer.
    using FileNamer = std::function<QString(const QString &tag)>;
    void setFileNamer(FileNamer namer) { m_namer = std::move(namer); }
    void setPassHook(std::function<void()> hook) { m_passHook = std::move(hook); }

signals:
    void signalAdd2History(QString path);
    void signal_ProcessWarning(int code);

public slots:
    void slot_ProcessWarning(int code);

protected:
    void run() override;

private:
    enum class FileEnd { Stopped, Full, CreateFailed, WriteFailed };
    FileEnd recordOneFile(const QString &path);
    bool makeRoom(const QString &folder, bool *quotaFull);
    void pause(int ms);

    std::atomic<bool> m_running{false};
    QString m_recordPath;
    QString m_deviceName;
    std::array<std::vector<uint8_t>, RingSlots> m_ring;
    std::atomic<int> m_read{0};
    std::atomic<int> m_write{0};
    mutable std::mutex m_headerLock;
    SeqFileHeader m_header{};
    // Set by the session's thread, read when a recording starts; under m_headerLock.
    int m_width = 0;
    int m_height = 0;
    int m_palette = 0;
    std::atomic<uint64_t> m_dropped{0};
    uint64_t m_episodeDrops = 0; // producer only
    FileNamer m_namer;
    std::function<void()> m_passHook;
    QPointer<QDialog> m_warningDialog; // the quota warning while it is open
};
