#pragma once
// Records the camera stream of one window into one MP4 file: the camera's own H.264 (no
// re-encoding) from the RTP receiver's datagrams and its G.711 A-law audio from the audio
// receiver's datagrams. Sample durations follow the RTP timestamps. The file is announced
// with signalAdd2History only when it holds samples. A file that can no longer be written
// (a full disk) ends the recording: it keeps its whole fragments and the low space is
// reported (RecordingSpaceNotice).
#include "AlawSampleQueue.h"
#include "H264FrameAssembler.h"
#include "RtpPacketRecorder.h"

#include <mutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <vector>

class Mp4ThreadV1 : public QThread, public RtpPacketRecorder
{
    Q_OBJECT
public:
    static constexpr int kQueueEntries = 25;
    static constexpr int kMaxDatagram = 1048576;
    static constexpr int kVideoTimeScale = 90000;
    static constexpr int kAudioRate = 8000;
    static constexpr int kAudioPayloadType = 97;

    explicit Mp4ThreadV1(QObject *parent = nullptr);
    ~Mp4ThreadV1() override;

    void SetFilePath(const QString &path);
    QString FilePath() const;
    void SetVideoSize(int width, int height);

    // While the last run still ends, the new one begins once it has (on this object's thread).
    void StartRecord();
    // Asks the thread to end and returns at once; the thread finishes its file on its way out.
    // A begin still waiting for the last run is cancelled.
    void RequestStop();
    // The same request, and a wait for the run within its bound.
    void StopRecord() override;
    bool IsRecording() const override { return runFlag.load(); }
    bool IsRecorderRunning() const override { return isRunning(); }
    void FeedVideoPacket(const char *datagram, int length) override;
    void FeedAudioPacket(const char *datagram, int length) override;

    // Units and payloads dropped because a queue was full.
    uint64_t DroppedVideoUnits() const { return droppedVideo.load(); }
    uint64_t DroppedAudioPayloads() const { return audioQueue.Dropped(); }
    bool IsReady() const { return ready.load(); }
    int QueuedVideoUnits() const
    {
        return (writeIndex.load() - readIndex.load() + kQueueEntries) % kQueueEntries;
    }

signals:
    void signalAdd2History(QString path);

protected:
    void run() override;

private:
    // On this object's thread once run `run` has ended.
    void runEnded(unsigned run);

    struct VideoSlot
    {
        std::vector<uint8_t> data;
        int kind = 0;
        uint32_t timestamp = 0;
    };

    std::atomic<bool> runFlag{false};
    // A begin that came while the last run was still ending.
    std::atomic<bool> beginPending{false};
    // Runs begun; changed on this object's thread before each start, read by the run.
    std::atomic<unsigned> startedRuns{0};
    int frameRate = 25;
    mutable std::mutex settingsLock;
    int width = 720;
    int height = 576;
    QString filePath;

    std::mutex assemblerLock;  // the video receiver feeds, StartRecord resets
    H264FrameAssembler assembler;
    std::atomic<bool> ready{false};
    std::vector<VideoSlot> videoSlots;
    std::atomic<int> writeIndex{0};
    std::atomic<int> readIndex{0};
    std::atomic<uint64_t> droppedVideo{0};
    AlawSampleQueue audioQueue;
};
