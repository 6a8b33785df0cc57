/*
 * Records BGR frames into AVI files on a thread of its own. PushFrame copies frames into a ring of
 * slots while a file is open, and run drains it through writeQueued, which paints the overlay and
 * hands each frame to the writer. One run can produce several files, each written under a
 * temporary time-based name, then renamed and announced. The ring works without a lock for one
 * producer and one consumer; settings and overlay items each have a mutex. A begin that meets a
 * run still ending is held back until runEnded.
 */
#include "RecordThread.h"

#include "FreeSpaceProvider.h"
#include "ProgramSettings.h"
#include "RecordingSpaceGuard.h"
#include "RecordingSpaceNotice.h"
#include "ThreadStop.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>

#include <set>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {
const char kLog[] = "Reruvere-VID:";
// Longest wait for the writer to end after a stop: the frame in hand written, the file closed.
constexpr int kStopWaitMs = 5000;

// Milliseconds since the first call. The timer is started once, in a static initialiser that is
// thread-safe, and does not follow changes of the wall clock as localTime does.
int64_t steadyMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// Makes the table match the list: an item goes to the slot of its index, and slots the list does
// not name become invalid. With indexes 0 and 2 given, slot 1 is switched off. Indexes outside 0
// to N-1 are skipped, and of two items with one index the later stays.
template <typename Info, size_t N, typename Table>
void fillSlots(Table &table, const std::vector<Info> &items)
{
    std::array<bool, N> seen{};
    for (const Info &i : items) {
        if (i.index < 0 || i.index >= static_cast<int>(N))
            continue;
        table[static_cast<size_t>(i.index)].item = i;
        table[static_cast<size_t>(i.index)].valid = true;
        seen[static_cast<size_t>(i.index)] = true;
    }
    for (size_t n = 0; n < N; ++n)
        if (!seen[n])
            table[n].valid = false;
}

QString oneDecimal(float v)
{
    return QString::number(static_cast<double>(v), 'f', 1);
}
}

RecordThread::RecordThread(QObject *parent)
    : QThread(parent), frames(kQueueEntries), clockMs(steadyMs), localTime([] { return QDateTime::currentDateTime(); })
{
}

RecordThread::~RecordThread()
{
    // StopRecord only waits when the flag was still up, so the join after it also covers a run
    // that was already on its way out.
    StopRecord();
    joinBeforeDestruction(*this, kStopWaitMs, "RecordThread");
}

void RecordThread::SetFreeSpaceProvider(FreeSpaceProvider *provider)
{
    // Kept as a plain pointer and read by run without a lock: set it between runs, and let the
    // provider outlive the run. With null, run takes the system's own.
    freeSpace = provider;
}

void RecordThread::SetClock(std::function<int64_t()> monotonicMs)
{
    // Also unguarded, and called from the recording thread, so it has to be set before
    // BeginRecord.
    clockMs = std::move(monotonicMs);
}

void RecordThread::SetLocalTime(std::function<QDateTime()> now)
{
    localTime = std::move(now);
}

// Three cases: recording already, nothing to do; the flag is down but the thread still runs, so
// the begin is remembered for runEnded; otherwise a new run starts.
void RecordThread::BeginRecord()
{
    if (runFlag.load())
        return;
    if (isRunning()) {
        beginPending.store(true);
        qDebug().noquote() << kLog << "RecordThread::BeginRecord once the last run has ended";
        return;
    }
    // Raised here and not in run, so that a stop arriving before the thread gets going is not
    // undone.
    runFlag.store(true);
    writerOpen.store(false);
    // Counted before start, because run reads the number first and hands it back to runEnded.
    ++startedRuns;
    start(QThread::InheritPriority);
    qDebug().noquote() << kLog << "RecordThread::BeginRecord";
}

// A waiting begin is cancelled even when no run is active. With the flag already down it returns
// without a wait.
void RecordThread::StopRecord()
{
    beginPending.store(false);
    if (!runFlag.load())
        return;
    qDebug().noquote() << kLog << "RecordThread::StopRecord";
    runFlag.store(false);
    stopThreadWithin(*this, kStopWaitMs, "RecordThread");
}

void RecordThread::RequestStop()
{
    beginPending.store(false);
    // The exchange lets just one of several callers see the flag go down, so the request is logged
    // once.
    if (!runFlag.exchange(false))
        return;
    qDebug().noquote() << kLog << "RecordThread::RequestStop";
}

void RecordThread::runEnded(unsigned run)
{
    if (run != startedRuns.load())
        return;  // a newer run has begun since
    // Posted as the run's last step: only Qt's own last steps may be left. This also takes
    // the run's end before the next run reuses what it left.
    if (stopThreadWithin(*this, kStopWaitMs, "RecordThread") && beginPending.exchange(false))
        BeginRecord();
}

// Meant for a single producer thread, as only the consumer side moves readIndex. Frames that come
// while no file is open are ignored and not counted as dropped.
void RecordThread::PushFrame(const cv::Mat &frame)
{
    if (!writerOpen.load())
        return;
    int w = 0;
    int h = 0;
    {
        std::lock_guard<std::mutex> lock(settingsLock);
        w = videoWidth;
        h = videoHeight;
    }
    if (frame.empty() || frame.type() != CV_8UC3 || frame.cols != w || frame.rows != h) {
        droppedFrames.fetch_add(1);  // a frame of another size would corrupt the file
        return;
    }
    const int at = writeIndex.load(std::memory_order_relaxed);
    const int next = (at + 1) % kQueueEntries;
    // Equal indexes mean an empty queue, so one slot stays unused and at most kQueueEntries - 1
    // frames wait. When it is full the new frame is dropped and the caller is not held up.
    if (next == readIndex.load(std::memory_order_acquire)) {
        droppedFrames.fetch_add(1);
        return;
    }
    // The pixels are copied, so the caller may reuse its frame at once. The release store comes
    // after the copy, and the consumer's acquire load therefore sees a complete picture.
    frame.copyTo(frames[static_cast<size_t>(at)]);
    writeIndex.store(next, std::memory_order_release);
}

int RecordThread::QueuedFrameCount() const
{
    // Adding kQueueEntries keeps the difference from going negative after the write index has
    // wrapped.
    return (writeIndex.load() - readIndex.load() + kQueueEntries) % kQueueEntries;
}

void RecordThread::SetFilePath(const QString &path)
{
    std::lock_guard<std::mutex> lock(settingsLock);
    targetPath = path;
}

QString RecordThread::FilePath() const
{
    std::lock_guard<std::mutex> lock(settingsLock);
    return targetPath;
}

void RecordThread::SetVideoSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(settingsLock);
    videoWidth = width;
    videoHeight = height;
}

void RecordThread::SetMeasureImageSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(settingsLock);
    measureWidth = width;
    measureHeight = height;
}

void RecordThread::SetFps(int fps)
{
    qDebug().noquote() << "Record FPS: " << fps;
    std::lock_guard<std::mutex> lock(settingsLock);
    // Taken over when the next file is opened; run replaces a value below 1 with 25.
    frameRate = fps;
}

void RecordThread::SetMarkerInfo(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                 const std::vector<RectInfo> &boxes)
{
    // One lock over all three tables, so DrawOverlay cannot copy new points together with old
    // lines.
    std::lock_guard<std::mutex> lock(overlayLock);
    fillSlots<PointInfo, kOverlaySlots>(overlay.points, points);
    fillSlots<LineInfo, kOverlaySlots>(overlay.lines, lines);
    fillSlots<RectInfo, kOverlaySlots>(overlay.boxes, boxes);
}

// Paints into the frame itself. Item positions are in pixels of the measuring image and are scaled
// to the video: with 320 measured and 640 video columns, x = 100 lands on 200. A size that is not
// positive would make the scale useless, so the frame is then left unpainted.
void RecordThread::DrawOverlay(cv::Mat &frame)
{
    int vw, vh, mw, mh;
    {
        std::lock_guard<std::mutex> lock(settingsLock);
        vw = videoWidth;
        vh = videoHeight;
        mw = measureWidth;
        mh = measureHeight;
    }
    if (vw <= 0 || vh <= 0 || mw <= 0 || mh <= 0 || frame.empty() || frame.type() != CV_8UC3)
        return;
    Overlay items;
    {
        // One consistent set of items per frame.
        std::lock_guard<std::mutex> lock(overlayLock);
        // Painting works on this copy, so SetMarkerInfo is not held up while text and lines are
        // drawn.
        items = overlay;
    }
    // The image shares the frame's pixels with its real row stride.
    QImage image(frame.data, frame.cols, frame.rows, static_cast<int>(frame.step), QImage::Format_BGR888);
    QPainter painter(&image);
    QPen pen(QColor(255, 255, 255, 255));
    pen.setWidth(1);
    const float sx = static_cast<float>(vw) / static_cast<float>(mw);
    const float sy = static_cast<float>(vh) / static_cast<float>(mh);
    auto X = [sx](float v) { return static_cast<int>(v * sx); };
    auto Y = [sy](float v) { return static_cast<int>(v * sy); };
    // Labels count from 1 and slots from 0: the point in slot 0 is shown as Sp1.
    for (int n = 1; n <= kOverlaySlots; ++n) {
        const size_t s = static_cast<size_t>(n - 1);
        if (items.points[s].valid) {
            const PointInfo &p = items.points[s].item;
            pen.setColor(p.colour);
            painter.setPen(pen);
            const int x = X(p.spot.stPt.x);
            const int y = Y(p.spot.stPt.y);
            painter.drawLine(x + 5, y, x - 5, y);
            painter.drawLine(x, y + 5, x, y - 5);
            painter.drawText(x, y - 10, oneDecimal(p.spot.Temper));
            painter.drawText(x, y - 25, QString("Sp%1").arg(n));
        }
        if (items.lines[s].valid) {
            const LineInfo &l = items.lines[s].item;
            pen.setColor(l.colour);
            painter.setPen(pen);
            const int x0 = X(l.line.StartPt.x);
            const int y0 = Y(l.line.StartPt.y);
            painter.drawLine(x0, y0, X(l.line.EndPt.x), Y(l.line.EndPt.y));
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawText(x0, y0 - 5, "Max " + oneDecimal(l.line.MaxTemper));
            painter.drawText(x0, y0 - 20, QString("Li%1").arg(n));
        }
        if (items.boxes[s].valid) {
            const RectInfo &b = items.boxes[s].item;
            pen.setColor(b.colour);
            painter.setPen(pen);
            const int left = X(b.box.TopLeft.x);
            const int top = Y(b.box.TopLeft.y);
            // The difference of the corners is scaled: 10 and 50 at a scale of 2 give a width of
            // 80.
            const int width = static_cast<int>((static_cast<float>(b.box.DownRight.x) - b.box.TopLeft.x) * sx);
            const int height = static_cast<int>((static_cast<float>(b.box.DownRight.y) - b.box.TopLeft.y) * sy);
            painter.drawRect(left, top, width, height);
            painter.drawText(left, top - 5, "Max " + oneDecimal(b.box.MaxTemper));
            painter.drawText(left, top - 20, QString("Bx%1").arg(n));
        }
    }
    painter.end();
}

// Writes the frames queued at the moment of the call and returns how many went in; later ones wait
// for the next call. A failed write returns early, with that frame still in the queue.
int RecordThread::writeQueued(AviRecordingFile &writer)
{
    const int r0 = readIndex.load(std::memory_order_relaxed);
    // With 10 entries, reading at 8 and writing at 1, this gives (1 - 8 + 10) % 10 = 3 frames.
    const int k = (writeIndex.load(std::memory_order_acquire) - r0 + kQueueEntries) % kQueueEntries;
    const bool paint = overlayEnabled.load();
    int r = r0;
    for (int i = 0; i < k; ++i) {
        cv::Mat &frame = frames[static_cast<size_t>(r)];
        if (paint)
            DrawOverlay(frame);
        if (!writer.Write(frame))
            return i;  // the disk is full: this file ends
        r = (r + 1) % kQueueEntries;
        // The slot is given back only after the write, since the frame is painted and read in
        // place and PushFrame could otherwise overwrite it.
        readIndex.store(r, std::memory_order_release);
    }
    return k;
}

// If clip.avi exists, tries clip_1.avi, clip_2.avi and so on. Only the disk is looked at, and
// nothing is reserved: a name chosen but not yet created is not noticed here.
QString RecordThread::uniqueName(const QString &wanted) const
{
    if (!QFile::exists(wanted))
        return wanted;
    const QFileInfo info(wanted);
    const QString stem = info.absolutePath() + "/" + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    for (int n = 1;; ++n) {
        const QString name = QString("%1_%2%3").arg(stem).arg(n).arg(suffix);
        if (!QFile::exists(name))
            return name;
    }
}

namespace {

// Temporary file names in use by the recorders of this process: two windows that start in
// the same second must not write into one file.
std::mutex claimedLock;
std::set<QString> claimedNames;

// Holds a temporary name for one recording; the name is free again when it goes.
struct TempNameClaim
{
    QString name;
    // In run the claim is declared before the writer, so the writer is destroyed first and the
    // name is given up after the file has been closed and renamed.
    ~TempNameClaim()
    {
        std::lock_guard<std::mutex> lock(claimedLock);
        claimedNames.erase(name);
    }
};

} // namespace

void RecordThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    const unsigned run = startedRuns.load();
    qDebug().noquote() << kLog << "Start Record Task ";
    // The target is read once, so all files of this run share it even if SetFilePath is called
    // meanwhile.
    const QString target = FilePath();
    const QString folder = QFileInfo(target).absolutePath();
    FreeSpaceProvider &provider = freeSpace ? *freeSpace : FreeSpaceProvider::System();
    RecordingSpaceGuard guard(provider);
    // Frames left from an earlier recording do not belong to this one.
    readIndex.store(writeIndex.load(std::memory_order_acquire), std::memory_order_release);

    // Each pass makes one file. Reaching the frame limit leads to another pass, while a stop, a
    // lack of room or a file that does not open ends the run.
    while (runFlag.load()) {
        const bool room = guard.Ensure(folder, "*.avi", {target});
        RecordingSpaceNotice::instance().report(folder, room);
        if (!room) {
            qDebug().noquote() << "Error Save Video: not enough storage space ";
            break;
        }
        TempNameClaim claim;
        {
            const QString wanted = folder + "/" + localTime().toString("yyyy-MM-dd_hhmmss");
            // Held over both the search and the insert, so two recorders cannot settle on the same
            // name between the two steps. The set covers names whose files do not exist yet, which
            // uniqueName cannot see.
            std::lock_guard<std::mutex> lock(claimedLock);
            QString name = uniqueName(wanted + ".avi");
            for (int n = 1; claimedNames.count(name); ++n)
                name = uniqueName(QString("%1_%2.avi").arg(wanted).arg(n));
            claimedNames.insert(name);
            claim.name = name;
        }
        const QString tempName = QDir::toNativeSeparators(claim.name);
        qDebug().noquote() << "Start Record Task ";
        int fps, width, height;
        {
            std::lock_guard<std::mutex> lock(settingsLock);
            // The default is stored back into the shared setting, under its lock.
            if (frameRate < 1)
                frameRate = 25;
            fps = frameRate;
            width = videoWidth;
            height = videoHeight;
        }
        // The limit is counted in frames: 10 minutes at 25 frames per second are 15000. A setting
        // below 1 counts as one minute.
        int frameLimit = std::max(1, ProgramSettings::snapshot()->VideoPacketMinute) * 60 * fps;

        writerOpen.store(false);
        AviRecordingFile writer;
        writer.Open(tempName, fps, width, height);
        if (!writer.IsOpen()) {
            qDebug().noquote() << "Video File Open Failure fps:" << fps << " RunFlag:"
                               << (runFlag.load() ? "true" : "false") << " nMaxVideoFrame" << frameLimit << " width"
                               << width << " height" << height << " Path " << tempName;
            // Nothing could be recorded: the recording ends rather than pretend to run.
            QFile::remove(tempName);
            break;
        }
        // The time limit counts from here; the writer is reported open only after, so a caller
        // that waits for it never moves the clock before the count has begun.
        const bool timeLimited = recordSeconds.load() > 0;
        int64_t timerStart = clockMs();
        writerOpen.store(true);
        qDebug().noquote() << "Video File Open Success fps:" << fps << " RunFlag:"
                           << (runFlag.load() ? "true" : "false") << " nMaxVideoFrame" << frameLimit << " width"
                           << width << " height" << height;
        int written = 0;
        while (frameLimit > 0 && runFlag.load() && !writer.OutOfSpace()) {
            const int n = writeQueued(writer);
            written += n;
            // A batch is written whole, so a file may run a few frames past its limit.
            frameLimit -= n;
            // Checked on each pass, with or without new frames, so the limit also ends a recording
            // that receives no pictures.
            if (timeLimited) {
                const int64_t now = clockMs();
                if (static_cast<double>(now - timerStart) / 1000.0 > 1.0) {
                    recordSeconds.fetch_sub(1);
                    timerStart = now;
                }
                if (recordSeconds.load() < 0) {
                    // Lowering the flag ends the outer loop as well; the break alone would only
                    // end this file.
                    runFlag.store(false);
                    break;
                }
            }
            if (n == 0)
                msleep(1);
        }
        writerOpen.store(false);
        // Frames that arrived before the writer was told to stop still go in.
        written += writeQueued(writer);
        writer.Close();
        // Asked after Close, so that a shortage met while the last frames go in or the file is
        // closed is handled too.
        if (writer.OutOfSpace()) {
            // The recording ends here, and the operator is told.
            runFlag.store(false);
            RecordingSpaceNotice::instance().report(folder, false);
            // The writer's own count replaces the running one; if it is 0, the file is removed
            // below.
            written = static_cast<int>(writer.Pictures());
        }

        // An empty file is deleted without being announced, and the loop condition decides whether
        // another pass follows.
        if (written == 0) {
            QFile::remove(tempName);
            continue;
        }
        // Chosen only now, when the file is complete. Several files of one run with the target
        // clip.avi become clip.avi, clip_1.avi and clip_2.avi.
        const QString finalName = uniqueName(target);
        QString announced = tempName;
        // If the rename fails, the recording stays under its temporary name and is announced with
        // that.
        if (QFile::rename(tempName, finalName))
            announced = finalName;
        else
            qDebug().noquote() << kLog << "Record file keeps its name " << tempName;
        emit signalAdd2History(announced);
    }

    // The breaks above leave the flag up; without this, BeginRecord would take the ended run for a
    // live one and do nothing.
    runFlag.store(false);
    writerOpen.store(false);
    // Frames left over are discarded by moving the read index up to the write index.
    readIndex.store(writeIndex.load(std::memory_order_acquire), std::memory_order_release);
    qDebug().noquote() << kLog << "Stop Record Task ";
    // A begin that came while this run ended follows on this object's thread.
    QMetaObject::invokeMethod(this, [this, run] { runEnded(run); }, Qt::QueuedConnection);
}
