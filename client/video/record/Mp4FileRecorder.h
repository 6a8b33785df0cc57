#pragma once
// Writes an Annex-B H.264 byte stream into a sequence of MP4 files, a new one every
// `segment minutes`. A worker thread drains a 3 MiB byte ring that one producer fills
// with PushBytes. Every file starts with a key frame (a due roll takes the first key frame
// once the time is up), carries the parameter sets and the size given at Start, and marks
// only key frames as sync samples. A file that can no longer be written (a full disk) ends
// the recording: it keeps its whole fragments and the low space is reported.
#include "JoinableWorker.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class H264AccessUnitBuilder;
class Mp4Writer;

class Mp4FileRecorder
{
public:
    static constexpr int kRingSize = 3145728;
    static constexpr int kTimeScale = 90000;

    Mp4FileRecorder();
    ~Mp4FileRecorder();
    Mp4FileRecorder(const Mp4FileRecorder &) = delete;
    Mp4FileRecorder &operator=(const Mp4FileRecorder &) = delete;

    // Only for an idle recorder: back to the state after construction.
    void Init();
    bool Start(const QString &folder, int segmentMinutes, int frameRate, int width, int height);
    // Producer: false (nothing taken) when not recording or when the bytes do not fit in
    // the ring's free room; unread data is never overwritten.
    bool PushBytes(const uint8_t *data, int length);
    bool IsRecording() const { return state.load() == kRecording; }
    // Lets the worker write what is buffered and end the file, for a bounded time; a worker
    // still writing then is left to it (a log line), and the next Stop or the destructor
    // closes the file.
    void Stop();

    // Converts a raw H.264 file into an MP4 file (25 fps, size from the caller).
    static bool ConvertH264File(const QString &source, const QString &target, int width = 352, int height = 288);

    QString CurrentPath() const;
    int BufferedBytes() const;
    uint64_t RefusedPushes() const { return refused.load(); }
    // Local time that names the files and decides the rolls (tests inject their own).
    void SetClock(std::function<QDateTime()> now) { clock = std::move(now); }

private:
    enum { kIdle = 0, kRecording = 1, kStopping = 2 };
    int freeRoom() const;
    bool openFile(const QDateTime &now);
    void workerLoop();
    void drain();

    std::function<QDateTime()> clock;
    int width = 0;
    int height = 0;
    int frameRate = 25;
    int segmentMinutes = 0;
    QString folder;
    QString currentPath;
    QDateTime fileStart;
    std::atomic<int> state{kIdle};
    JoinableWorker worker{"Mp4FileRecorder"};
    std::unique_ptr<Mp4Writer> writer;
    std::unique_ptr<H264AccessUnitBuilder> builder;
    int videoTrack = -1;
    bool fileStarted = false;  // the current file has its first key frame
    std::vector<uint8_t> sps;  // latest parameter sets, given to every new file
    std::vector<uint8_t> pps;
    std::vector<uint8_t> ring;
    std::atomic<int> writePos{0};
    std::atomic<int> readPos{0};
    std::atomic<uint64_t> refused{0};
    std::vector<uint8_t> chunk;
};
