#pragma once
// Records the decoded picture of one video window into AVI files (MPEG-4 v2, "MP42") of
// VideoPacketMinute minutes each, optionally with the measurement overlay painted in.
// Before every file more than 2 GiB must be free on the target drive; the oldest *.avi
// files of the folder make room. Every finished file is announced with its own path. A disk
// that fills during a file ends the recording with that file whole (AviRecordingFile), and
// the low space is reported (RecordingSpaceNotice).
//
// The decoder configures it, calls BeginRecord, pushes every decoded BGR frame with
// PushFrame while IsWriterOpen, and calls StopRecord.
#include "MtItems.h"
#include "AviRecordingFile.h"

#include <mutex>
#include <QString>
#include <QThread>

#include <opencv2/core.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class FreeSpaceProvider;
class QDateTime;

class RecordThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kQueueEntries = 32;
    static constexpr int kOverlaySlots = 10;

    explicit RecordThread(QObject *parent = nullptr);
    ~RecordThread() override;

    // While the last run still ends, the new one begins once it has (on this object's thread).
    void BeginRecord();
    // Asks the run to end and waits for it within its bound.
    void StopRecord();
    // The same request without the wait: the run writes what is queued and closes its file
    // by itself.
    void RequestStop();
    bool IsRecording() const { return runFlag.load(); }
    bool IsWriterOpen() const { return writerOpen.load(); }

    // Deep copy of a BGR frame of the video size into the queue; a full queue drops it.
    void PushFrame(const cv::Mat &frame);
    int QueuedFrameCount() const;
    uint64_t DroppedFrames() const { return droppedFrames.load(); }

    void SetFilePath(const QString &path);
    QString FilePath() const;
    void SetVideoSize(int width, int height);
    void SetMeasureImageSize(int width, int height);
    void SetFps(int fps);
    void SetOverlayEnabled(bool enabled) { overlayEnabled.store(enabled); }
    void SetRecordSeconds(int seconds) { recordSeconds.store(seconds); }
    int RecordSeconds() const { return recordSeconds.load(); }
    void SetAlarmMark(bool mark) { alarmMark.store(mark); }
    bool AlarmMark() const { return alarmMark.load(); }
    void SetSpareValue(int value) { spareValue.store(value); }
    void SetMarkerInfo(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                       const std::vector<RectInfo> &boxes);

    // Paints the overlay into a BGR frame of the video size (nothing while any of the
    // sizes is unknown).
    void DrawOverlay(cv::Mat &frame);

    // Test seams: the free-space provider, a monotonic millisecond clock for the time limit
    // and the local time that names the files.
    void SetFreeSpaceProvider(FreeSpaceProvider *provider);
    void SetClock(std::function<int64_t()> monotonicMs);
    void SetLocalTime(std::function<QDateTime()> now);

signals:
    void signalAdd2History(QString path);

protected:
    void run() override;

private:
    template <typename T>
    struct Slot
    {
        T item{};
        bool valid = false;
    };
    struct Overlay
    {
        std::array<Slot<PointInfo>, kOverlaySlots> points;
        std::array<Slot<LineInfo>, kOverlaySlots> lines;
        std::array<Slot<RectInfo>, kOverlaySlots> boxes;
    };

    // On this object's thread once run `run` has ended.
    void runEnded(unsigned run);
    QString uniqueName(const QString &wanted) const;
    int writeQueued(AviRecordingFile &writer);

    mutable std::mutex overlayLock;  // the GUI and session threads write, the recorder paints
    Overlay overlay;
    std::atomic<int> spareValue{0};
    std::atomic<bool> runFlag{false};
    // A begin that came while the last run was still ending.
    std::atomic<bool> beginPending{false};
    // Runs begun; changed on this object's thread before each start, read by the run.
    std::atomic<unsigned> startedRuns{0};
    std::atomic<bool> writerOpen{false};
    std::atomic<bool> alarmMark{false};
    mutable std::mutex settingsLock;
    QString targetPath;
    std::vector<cv::Mat> frames;
    std::atomic<int> readIndex{0};
    std::atomic<int> writeIndex{0};
    std::atomic<uint64_t> droppedFrames{0};
    int frameRate = 24;
    int videoWidth = 640;
    int videoHeight = 480;
    int measureWidth = 384;
    int measureHeight = 288;
    std::atomic<bool> overlayEnabled{false};
    std::atomic<int> recordSeconds{0};
    FreeSpaceProvider *freeSpace = nullptr;
    std::function<int64_t()> clockMs;
    std::function<QDateTime()> localTime;
};
