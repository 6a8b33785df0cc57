#include "Mp4ThreadV1.h"

#include "Mp4Writer.h"
#include "RecordingSpaceNotice.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QFileInfo>

namespace {
// Longest wait for the writer to end after a stop: the frame in hand written, the file closed.
constexpr int kStopWaitMs = 5000;
} // namespace

Mp4ThreadV1::Mp4ThreadV1(QObject *parent) : QThread(parent), videoSlots(kQueueEntries) {}

Mp4ThreadV1::~Mp4ThreadV1()
{
    StopRecord();
    joinBeforeDestruction(*this, kStopWaitMs, "Mp4ThreadV1");
}

void Mp4ThreadV1::SetFilePath(const QString &path)
{
    std::lock_guard<std::mutex> lock(settingsLock);
    filePath = path;
}

QString Mp4ThreadV1::FilePath() const
{
    std::lock_guard<std::mutex> lock(settingsLock);
    return filePath;
}

void Mp4ThreadV1::SetVideoSize(int w, int h)
{
    std::lock_guard<std::mutex> lock(settingsLock);
    width = w;
    height = h;
}

void Mp4ThreadV1::StartRecord()
{
    if (runFlag.load())
        return;
    if (isRunning()) {
        beginPending.store(true);
        qDebug().noquote() << "Reruvere-VID: MP4 record begins once the last run has ended";
        return;
    }
    // Ended: its end is taken at once, before this run reuses what it left.
    stopThreadWithin(*this, 0, "Mp4ThreadV1");
    {
        std::lock_guard<std::mutex> lock(assemblerLock);
        ready.store(false);
        assembler.Reset();
    }
    runFlag.store(true);
    ++startedRuns;
    start(QThread::InheritPriority);
}

void Mp4ThreadV1::RequestStop()
{
    beginPending.store(false);
    runFlag.store(false);
}

void Mp4ThreadV1::StopRecord()
{
    const bool recording = runFlag.load();
    RequestStop();
    if (recording)
        stopThreadWithin(*this, kStopWaitMs, "Mp4ThreadV1");
}

void Mp4ThreadV1::runEnded(unsigned run)
{
    if (run != startedRuns.load())
        return;  // a newer run has begun since
    // Posted as the run's last step: only Qt's own last steps may be left.
    if (stopThreadWithin(*this, kStopWaitMs, "Mp4ThreadV1") && beginPending.exchange(false))
        StartRecord();
}

void Mp4ThreadV1::FeedVideoPacket(const char *datagram, int length)
{
    if (!runFlag.load() || !ready.load() || !datagram || length <= 0 || length >= kMaxDatagram)
        return;
    std::lock_guard<std::mutex> lock(assemblerLock);
    if (!ready.load())
        return;
    for (const H264FrameAssembler::Unit &u :
         assembler.Push(reinterpret_cast<const uint8_t *>(datagram), length)) {
        const int w = writeIndex.load(std::memory_order_relaxed);
        const int next = (w + 1) % kQueueEntries;
        if (next == readIndex.load(std::memory_order_acquire)) {
            // Full: the newest unit goes; pictures after a lost one would not decode, and a
            // lost parameter set is only handed out again after a Reset.
            droppedVideo.fetch_add(1);
            if (u.kind == H264FrameAssembler::KeyFrame || u.kind == H264FrameAssembler::Other)
                assembler.WaitForKeyFrame();
            else
                assembler.Reset();
            continue;
        }
        VideoSlot &slot = videoSlots[static_cast<size_t>(w)];
        slot.data.assign(u.data, u.data + u.length);
        slot.kind = u.kind;
        slot.timestamp = u.timestamp;
        writeIndex.store(next, std::memory_order_release);
    }
}

void Mp4ThreadV1::FeedAudioPacket(const char *datagram, int length)
{
    if (!runFlag.load() || !ready.load() || !datagram || length <= 12 || length >= kMaxDatagram)
        return;
    const auto *d = reinterpret_cast<const uint8_t *>(datagram);
    if ((d[0] & 0xC0) != 0x80 || (d[1] & 0x7F) != kAudioPayloadType)
        return;
    int start = 12 + 4 * (d[0] & 0x0F);
    int end = length;
    if (d[0] & 0x20)
        end -= d[length - 1];
    if (start >= end)
        return;
    const uint32_t ts = (uint32_t(d[4]) << 24) | (uint32_t(d[5]) << 16) | (uint32_t(d[6]) << 8) | d[7];
    audioQueue.Push(d + start, end - start, ts);
}

void Mp4ThreadV1::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    const unsigned run = startedRuns.load();
    // The flag was raised by StartRecord: raising it here again would undo a stop that came
    // before this thread got going, and the run would record on until the next one.
    ready.store(false);
    int w = 0;
    int h = 0;
    QString path;
    {
        std::lock_guard<std::mutex> lock(settingsLock);
        w = width;
        h = height;
        path = filePath;
    }
    // Leftovers of an earlier recording are not part of this one.
    readIndex.store(writeIndex.load(std::memory_order_acquire), std::memory_order_release);
    audioQueue.Clear();

    Mp4Writer writer;
    int videoTrack = -1;
    int audioTrack = -1;
    if (writer.Create(path, Mp4Writer::Container::Mov)) {
        videoTrack = writer.AddH264Track(kVideoTimeScale, w, h);
        audioTrack = writer.AddALawTrack(kAudioRate);
        if (videoTrack < 0 || audioTrack < 0)
            qDebug().noquote() << "Reruvere-VID: MP4 record tracks could not be added" << path;
    } else {
        qDebug().noquote() << "Reruvere-VID: MP4 record file could not be created" << path;
    }

    if (videoTrack >= 0 && audioTrack >= 0) {
        ready.store(true);
        const int64_t defaultVideoDuration = kVideoTimeScale / frameRate;
        int64_t lastVideoDuration = defaultVideoDuration;
        std::vector<uint8_t> pending;  // the newest access unit waits for the next one's timestamp
        uint32_t pendingTimestamp = 0;
        bool pendingSync = false;
        bool havePending = false;
        bool videoStarted = false;
        std::vector<uint8_t> audio;
        uint32_t audioTimestamp = 0;
        uint32_t nextAudioTimestamp = 0;
        bool audioStarted = false;
        const std::vector<uint8_t> silence(static_cast<size_t>(kAudioRate), 0xD5);

        auto writePending = [&](int64_t duration) {
            if (havePending && writer.WriteSample(videoTrack, pending.data(), static_cast<int>(pending.size()),
                                                  duration, pendingSync)) {
                // A folder found full before has room again.
                if (!videoStarted)
                    RecordingSpaceNotice::instance().report(QFileInfo(path).absolutePath(), true);
                videoStarted = true;
            }
            havePending = false;
        };

        while (runFlag.load()) {
            bool idle = true;
            const int r = readIndex.load(std::memory_order_relaxed);
            if (r != writeIndex.load(std::memory_order_acquire)) {
                idle = false;
                VideoSlot &slot = videoSlots[static_cast<size_t>(r)];
                const int n = static_cast<int>(slot.data.size());
                if (slot.kind == H264FrameAssembler::Sps) {
                    writer.AddSequenceParameterSet(slot.data.data(), n);
                } else if (slot.kind == H264FrameAssembler::Pps) {
                    writer.AddPictureParameterSet(slot.data.data(), n);
                } else if (videoStarted || havePending || slot.kind == H264FrameAssembler::KeyFrame) {
                    if (havePending) {
                        const int64_t d = static_cast<int32_t>(slot.timestamp - pendingTimestamp);
                        if (d > 0 && d <= 10 * kVideoTimeScale)
                            lastVideoDuration = d;
                        writePending(lastVideoDuration);
                    }
                    pending.swap(slot.data);
                    pendingTimestamp = slot.timestamp;
                    pendingSync = slot.kind == H264FrameAssembler::KeyFrame;
                    havePending = videoStarted || pendingSync;
                }
                readIndex.store((r + 1) % kQueueEntries, std::memory_order_release);
            }
            if (audioQueue.Pop(audio, audioTimestamp)) {
                idle = false;
                // Audio begins with the picture; each A-law byte is one 1/8000 s sample, and
                // a gap in the timestamps (lost packets) is filled with silence up to 1 s.
                if (writer.HeaderWritten()) {
                    const int64_t gap = static_cast<int32_t>(audioTimestamp - nextAudioTimestamp);
                    if (audioStarted && gap > 0 && gap <= kAudioRate)
                        writer.WriteSample(audioTrack, silence.data(), static_cast<int>(gap), gap, true);
                    if (writer.WriteSample(audioTrack, audio.data(), static_cast<int>(audio.size()),
                                           static_cast<int64_t>(audio.size()), true)) {
                        audioStarted = true;
                        nextAudioTimestamp = audioTimestamp + static_cast<uint32_t>(audio.size());
                    }
                }
            }
            // A file that can no longer be written (a full disk) ends the recording.
            if (writer.WriteFailed())
                break;
            if (idle)
                msleep(1);
        }
        writePending(lastVideoDuration);
    }

    ready.store(false);
    const bool kept = writer.Close();
    runFlag.store(false);
    if (writer.OutOfSpace())
        RecordingSpaceNotice::instance().report(QFileInfo(path).absolutePath(), false);
    if (kept)
        emit signalAdd2History(path);
    else
        qDebug().noquote() << "Reruvere-VID: MP4 record got no samples, nothing kept" << path;
    // A begin that came while this run ended follows on this object's thread.
    QMetaObject::invokeMethod(this, [this, run] { runEnded(run); }, Qt::QueuedConnection);
}
