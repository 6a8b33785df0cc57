/*
 * Moves stream bytes from a producer through a ring to a worker, which frames them into access
 * units and writes them as MP4 samples. The builder's callbacks run inside Feed and Finish on the
 * worker, so once Start has returned the writer and parameter sets belong to that thread until
 * Stop has joined it. Only the atomic state and the two ring positions pass between producer and
 * worker. A separate static function converts a whole file on the caller's thread, without ring or
 * worker.
 */
#include "Mp4FileRecorder.h"

#include "H264AccessUnitBuilder.h"
#include "Mp4Writer.h"
#include "RecordingSpaceNotice.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
QString fileName(const QDateTime &t)
{
    return t.toString("yyyy-MM-dd_HH-mm-ss") + ".mp4";
}
}

Mp4FileRecorder::Mp4FileRecorder() : clock([] { return QDateTime::currentDateTime(); }) {}

namespace {
// A stop lets the worker write the ring's rest and the file's end; a disk that slow is
// left to finish on its own.
constexpr int kStopWaitMs = 10000;
} // namespace

// The first Stop can give up with the worker still writing; the second closes the file that was
// left to it.
Mp4FileRecorder::~Mp4FileRecorder()
{
    Stop();
    if (worker.joinable()) {
        // The worker writes through the writer to its end.
        worker.joinBeforeDestruction(kStopWaitMs);
        Stop();
    }
}

void Mp4FileRecorder::Init()
{
    if (state.load() != kIdle || worker.joinable())
        return;
    width = height = 0;
    frameRate = 25;
    segmentMinutes = 0;
    folder.clear();
    currentPath.clear();
    writePos = 0;
    readPos = 0;
}

QString Mp4FileRecorder::CurrentPath() const
{
    return currentPath;  // written by the worker only while it runs; read after Stop
}

// Called by Start for the first file and by the worker at each roll. On failure `writer` is empty
// and currentPath still names the file before.
bool Mp4FileRecorder::openFile(const QDateTime &now)
{
    QString path = QDir(folder).filePath(fileName(now));
    // Two files in the same second must not share a name.
    for (int n = 1; QFile::exists(path); ++n)
        path = QDir(folder).filePath(now.toString("yyyy-MM-dd_HH-mm-ss") + QString("_%1.mp4").arg(n));
    writer = std::make_unique<Mp4Writer>();
    if (!writer->Create(path, Mp4Writer::Container::Mp4)) {
        qDebug().noquote() << "ERROR:Open file failed." << path;
        writer.reset();
        return false;
    }
    videoTrack = writer->AddH264Track(kTimeScale, width, height);
    if (videoTrack < 0) {
        qDebug().noquote() << "add video track failed.";
        writer->Close();
        writer.reset();
        return false;
    }
    // Start clears both sets, so a first file gets them from the stream; a file opened at a roll
    // gets those already seen.
    if (!sps.empty())
        writer->AddSequenceParameterSet(sps.data(), static_cast<int>(sps.size()));
    if (!pps.empty())
        writer->AddPictureParameterSet(pps.data(), static_cast<int>(pps.size()));
    currentPath = path;
    fileStart = now;
    fileStarted = false;
    return true;
}

bool Mp4FileRecorder::Start(const QString &dir, int minutes, int fps, int w, int h)
{
    if (state.load() != kIdle || worker.joinable() || dir.isEmpty() || minutes < 1 || w < 1 || h < 1)
        return false;
    if (!QDir().mkpath(dir))
        return false;
    folder = dir;
    segmentMinutes = minutes;
    frameRate = fps > 0 ? fps : 25;
    width = w;
    height = h;
    sps.clear();
    pps.clear();
    if (ring.size() != static_cast<size_t>(kRingSize))
        ring.assign(kRingSize, 0);  // kept afterwards: a late producer never writes into freed memory
    writePos = 0;
    readPos = 0;
    builder = std::make_unique<H264AccessUnitBuilder>();
    builder->onSps = [this](const uint8_t *nal, int n) {
        sps.assign(nal, nal + n);
        if (writer)
            writer->AddSequenceParameterSet(nal, n);
    };
    builder->onPps = [this](const uint8_t *nal, int n) {
        pps.assign(nal, nal + n);
        if (writer)
            writer->AddPictureParameterSet(nal, n);
    };
    builder->onAccessUnit = [this](const H264AccessUnitBuilder::AccessUnit &au) {
        // Decided at each key frame, not between passes over the ring: a long piece of
        // stream framed in one pass still rolls at its first key frame past the time.
        if (au.key && writer && fileStarted) {
            const QDateTime now = clock();
            // With 10 minutes the limit is 600 seconds: a key frame at 599 stays in the old file,
            // one at 601 becomes the first sample of the new one.
            if (fileStart.secsTo(now) >= static_cast<qint64>(segmentMinutes) * 60) {
                writer->Close();
                if (!openFile(now))
                    return;
            }
        }
        if (!writer || (!fileStarted && !au.key))
            return;  // a file begins with a key frame
        // Each sample lasts a fixed time taken from the frame rate, not from its arrival: 90000 /
        // 25 = 3600 ticks.
        if (writer->WriteSample(videoTrack, au.sample.data(), static_cast<int>(au.sample.size()),
                                kTimeScale / frameRate, au.key)) {
            // A folder found full before has room again.
            if (!fileStarted)
                RecordingSpaceNotice::instance().report(folder, true);
            fileStarted = true;
        }
        if (writer->WriteFailed()) {
            // A full disk ends the recording; the file keeps its whole fragments.
            writer->Close();
            if (writer->OutOfSpace())
                RecordingSpaceNotice::instance().report(folder, false);
            writer.reset();
            int recording = kRecording;
            // Ends the worker loop and makes PushBytes refuse. The exchange acts only on a running
            // recording, so a state set by Stop is not overwritten. Stop must still be called to
            // become idle.
            state.compare_exchange_strong(recording, kStopping);
        }
    };
    if (!openFile(clock()))
        return false;
    // Must come before the worker starts, whose loop would otherwise end at once.
    state = kRecording;
    worker.start([this] { workerLoop(); });
    return true;
}

int Mp4FileRecorder::BufferedBytes() const
{
    // Adding the ring size keeps the difference positive after a wrap: write 100 and read 3145700
    // give 128 bytes.
    return (writePos.load(std::memory_order_acquire) - readPos.load(std::memory_order_acquire) + kRingSize)
           % kRingSize;
}

int Mp4FileRecorder::freeRoom() const
{
    const int used = (writePos.load(std::memory_order_relaxed) - readPos.load(std::memory_order_acquire) + kRingSize)
                     % kRingSize;
    // One byte always stays unused, since equal positions mean an empty ring and a full one would
    // look the same.
    return kRingSize - 1 - used;
}

bool Mp4FileRecorder::PushBytes(const uint8_t *data, int length)
{
    if (state.load() != kRecording || !data || length < 1)
        return false;
    if (length > freeRoom()) {
        refused.fetch_add(1);
        return false;
    }
    const int w = writePos.load(std::memory_order_relaxed);
    // A push of 20 bytes at position 3145720 puts 8 at the end and 12 at the beginning, leaving
    // the write position at 12.
    const int first = std::min(length, kRingSize - w);
    std::memcpy(ring.data() + w, data, static_cast<size_t>(first));
    if (length > first)
        std::memcpy(ring.data(), data + first, static_cast<size_t>(length - first));
    // The release store comes after the copies, so a worker that sees the new position also sees
    // the bytes.
    writePos.store((w + length) % kRingSize, std::memory_order_release);
    return true;
}

void Mp4FileRecorder::drain()
{
    const int r = readPos.load(std::memory_order_relaxed);
    const int w = writePos.load(std::memory_order_acquire);
    if (r == w)
        return;
    if (r < w) {
        builder->Feed(ring.data() + r, static_cast<size_t>(w - r));
    } else {
        // The builder keeps an unfinished unit between calls, so one that spans the end of the
        // ring is joined again.
        builder->Feed(ring.data() + r, static_cast<size_t>(kRingSize - r));
        builder->Feed(ring.data(), static_cast<size_t>(w));
    }
    // The room is released only after Feed has copied the bytes; earlier, the producer could
    // overwrite them.
    readPos.store(w, std::memory_order_release);
}

void Mp4FileRecorder::workerLoop()
{
    while (state.load() == kRecording) {
        const int before = readPos.load(std::memory_order_relaxed);
        drain();
        if (readPos.load(std::memory_order_relaxed) == before)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Takes what was pushed after the loop's last pass; Finish then completes the last unit, which
    // no start code follows.
    drain();
    builder->Finish();
}

// If the wait runs out, the state stays kStopping, so Start and Init do nothing until a later Stop
// succeeds.
void Mp4FileRecorder::Stop()
{
    if (state.load() == kIdle && !worker.joinable())
        return;
    state = kStopping;
    // Still writing when the bound is reached: the file stays the worker's, and the next
    // Stop (or the destructor) closes it.
    if (!worker.joinWithin(kStopWaitMs))
        return;
    if (writer) {
        writer->Close();
        writer.reset();
    }
    state = kIdle;
}

bool Mp4FileRecorder::ConvertH264File(const QString &source, const QString &target, int w, int h)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "ERROR:open file failed!" << source;
        return false;
    }
    Mp4Writer out;
    if (!out.Create(target, Mp4Writer::Container::Mp4)) {
        qDebug().noquote() << "ERROR:Create file failed!" << target;
        return false;
    }
    const int track = out.AddH264Track(kTimeScale, w, h);
    bool started = false;
    H264AccessUnitBuilder b;
    b.onSps = [&](const uint8_t *nal, int n) { out.AddSequenceParameterSet(nal, n); };
    b.onPps = [&](const uint8_t *nal, int n) { out.AddPictureParameterSet(nal, n); };
    b.onAccessUnit = [&](const H264AccessUnitBuilder::AccessUnit &au) {
        // Pictures before the first key frame are skipped, as they cannot be decoded on their own.
        if (!started && !au.key)
            return;
        if (out.WriteSample(track, au.sample.data(), static_cast<int>(au.sample.size()), kTimeScale / 25, au.key))
            started = true;
    };
    std::vector<uint8_t> buffer(kRingSize);
    for (;;) {
        const qint64 n = in.read(reinterpret_cast<char *>(buffer.data()), static_cast<qint64>(buffer.size()));
        if (n <= 0)
            break;
        b.Feed(buffer.data(), static_cast<size_t>(n));
    }
    // Writes the last picture, so it has to come before Close.
    b.Finish();
    return out.Close();
}
