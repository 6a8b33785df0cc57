#pragma once
// Scheduled recording of one video window: its own RTSP connection over TCP through
// libavformat, video only, copied unchanged into one MP4 file of at most
// VideoPacketMinute minutes in <ScheduledRecordingDir>/<device IP>/. The window's
// scheduled-recording tick starts the next file whenever none is being written.
// The file is fragmented MP4 (index up front, a fragment per key frame or per second), so
// a crash loses at most the last fragment, and it is finished whatever ended the recording.
#include <QByteArray>
#include <QDateTime>
#include <mutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>

class FreeSpaceProvider;

// Intervals of the remux; tests shrink them.
struct RemuxTiming
{
    int64_t packetLimitMs = -1;           // length of one file; -1: VideoPacketMinute minutes
    int64_t socketTimeoutUs = 3000000;    // RTSP socket time-out
    int64_t finishTimeoutMs = 5000;       // longest wait for the file's last fragment and index
    int stopWaitMs = 10000;               // longest wait for the thread after a stop: above both
};

class FFmpeg2MP4 : public QThread
{
    Q_OBJECT
public:
    explicit FFmpeg2MP4(QObject *parent = nullptr);
    ~FFmpeg2MP4() override;

    // A URL shorter than 7 characters or without "://" is refused (nothing to record).
    void SetRecordParams(const QString &name, const QString &url, const QString &user, const QString &password);
    void StartRecord();
    // Asks the run to end (an opening input is interrupted, the file is finished) and waits
    // for it within the timing's bound.
    void StopRecord();
    // The same request without the wait: the run ends by itself, its file finished.
    void RequestStop();
    bool IsRecording() const { return runFlag.load(); }

    // The stream URL with user and password percent-encoded after "scheme://"; empty
    // when the URL is refused.
    static QByteArray InputUrl(const QString &url, const QString &user, const QString &password);

    void SetTiming(const RemuxTiming &t) { timing = t; }
    void SetFreeSpaceProvider(FreeSpaceProvider *provider) { freeSpace = provider; }
    void SetLocalTime(std::function<QDateTime()> now) { localTime = std::move(now); }
    // The file of the last run ("" when none was opened).
    QString LastFilePath() const;

protected:
    void run() override;

private:
    static int interruptCallback(void *opaque);
    static int outputInterruptCallback(void *opaque);

    std::atomic<bool> runFlag{false};
    std::atomic<bool> stopRequested{false};
    // Steady-clock milliseconds after which writing the file gives up; 0 while recording.
    std::atomic<int64_t> outputDeadlineMs{0};
    mutable std::mutex paramsLock;
    QByteArray inputUrl;
    QString logUrl;  // without user information
    QString name;
    QString lastFile;
    RemuxTiming timing;
    FreeSpaceProvider *freeSpace = nullptr;
    std::function<QDateTime()> localTime;
};
