/*
 * Holds a session's measurement state and feeds it from real-time packets, raw frames and
 * calibration blocks. A packet is checked and bounded, copied into the object table under the
 * mutex, and then announced by signals and drawn on the tile from copies once the lock is gone.
 * Changes to the shared state end by publishing a fresh immutable snapshot, while the picture, raw
 * frame and log sample stay behind the mutex. Methods whose names end in Locked expect the caller
 * to hold that mutex already.
 */
#include "SessionMeasurement.h"

#include "JpgPlusImg.h"
#include "PyranoThread.h"
#include "RawFrameSize.h"
#include "RealInfoBlock.h"
#include "SessionDecoder.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {
// Assembles the value byte by byte, lowest first, so neither alignment nor the host's byte order
// matters: 10 02 00 00 gives 0x210. The cast to unsigned bytes keeps high values from being
// sign-extended.
uint32_t word(const char *data, int offset)
{
    const auto *p = reinterpret_cast<const uint8_t *>(data) + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The head names its four sections in a fixed order; anything else is no real-time packet.
bool realInfoTypesValid(const char *data)
{
    // The type words lie 12 bytes apart and the last read ends at byte 56, so the caller has to
    // check the length of the head first.
    const uint32_t types[4] = {word(data, 16), word(data, 28), word(data, 40), word(data, 52)};
    if (types[0] == MT_OBJ_TYPE_POINT && types[1] == MT_OBJ_TYPE_LINE && types[2] == MT_OBJ_TYPE_RECT
        && types[3] == MT_OBJ_TYPE_IMG_INFO)
        return true;
    qDebug() << "Reruvere-VID: RealInfo Error";
    qDebug() << QString::asprintf("pRealInfoHead->pointObjType == MT_OBJ_TYPE_POINT %x", types[0]);
    qDebug() << QString::asprintf("pRealInfoHead->lineObjType == MT_OBJ_TYPE_LINE %x", types[1]);
    qDebug() << QString::asprintf("pRealInfoHead->rectObjType == MT_OBJ_TYPE_RECT %x", types[2]);
    qDebug() << QString::asprintf("pRealInfoHead->imginfoType == MT_OBJ_TYPE_IMG_INFO %x", types[3]);
    return false;
}

struct ObjectCounts
{
    int points, lines, rects;
};

// Section lengths are in bytes and the division drops a partial record: with records of 40 bytes,
// a length of 130 would count as 3.
ObjectCounts countsOf(const RealInfoBlock &block)
{
    return {int(block.head.pointObjType.length / MT_POINT::kSize), int(block.head.lineObjType.length / MT_LINE::kSize),
            int(block.head.rectObjType.length / MT_RECT::kSize)};
}

// Copies as many records as both sides hold and never resizes the target. Twelve read into a table
// of ten keep the first ten; three read into ten leave the rows from index 3 on as they were.
template<typename Record>
void copyRead(const std::vector<Record> &from, std::vector<Record> &to)
{
    std::copy(from.begin(), from.begin() + std::min(from.size(), to.size()), to.begin());
}
} // namespace

// Waits for the mutex and holds it for this object's lifetime. It is a plain std::mutex, so code
// holding one of these must not call a method that locks again on the same thread.
SessionMeasurement::Locked::Locked(SessionMeasurement &owner, bool publish)
    : m_owner(owner), m_lock(owner.m_mutex), m_publish(publish)
{
}

// The body runs before the lock member is destroyed, so the snapshot is still made and stored
// under the mutex.
SessionMeasurement::Locked::~Locked()
{
    if (m_publish)
        m_owner.publishLocked();
}

// Starts with an empty snapshot in place, so a reader that comes before the first edit finds an
// object rather than null.
SessionMeasurement::SessionMeasurement(PyranoThread &session)
    : m_session(session), m_published(std::make_shared<const MeasurementSnapshot>()),
      m_image(std::make_unique<JpgPlusImg>())
{
}

SessionMeasurement::~SessionMeasurement() = default;

// Under m_mutex, so snapshots are published in the order of the edits.
void SessionMeasurement::publishLocked()
{
    // The state is copied whole and the pointer swapped atomically. A reader that holds the
    // previous snapshot keeps it unchanged for as long as it needs.
    std::atomic_store(&m_published, std::shared_ptr<const MeasurementSnapshot>(std::make_shared<MeasurementSnapshot>(m_state)));
}

// ---- the real-time information packet ----

void SessionMeasurement::checkRealInfo(const char *data, int length)
{
    // Runs ahead of the checks, so packets that are dropped below count towards the rate too.
    logRealInfoRate(length);
    RealInfoBlock block;
    if (!readRealInfoBlock(data, length, block))
        return;
    bool publishFirst = false;
    // Returns a copy of the image information, so the steps after it work without the mutex.
    const MT_IMG_INFO info = storeRealInfo(block, publishFirst);
    announceRealInfo(info, publishFirst);
    showRealInfoOnTile(block, info);
    m_session.checkCameraAlarms();
}

void SessionMeasurement::logRealInfoRate(int length)
{
    QString ip;
    int commandPort = 0;
    m_session.GetDeviceAddress(ip, commandPort);
    // The call that logs sets the counter to 0 and leaves it at 1, so with no other change to it
    // the next line comes 76 packets later.
    if (m_flags.realInfoCounter.load() > 75) {
        m_flags.realInfoCounter.store(0);
        qDebug() << "Reruvere-VID: Update_RealInfo_To_AllStruct " << ip << length;
    }
    m_flags.realInfoCounter.fetch_add(1);
}

// Every section is bounded by the bytes received before anything is copied.
bool SessionMeasurement::readRealInfoBlock(const char *data, int length, RealInfoBlock &block)
{
    // Has to come before the type check, which reads from the head without looking at the length.
    if (!data || length < int(RealInfoHead::kSize)) {
        qWarning() << "Reruvere-VID: RealInfo dropped: packet of" << length << "bytes is shorter than its head";
        return false;
    }
    if (!realInfoTypesValid(data))
        return false;
    QString error;
    if (!RealInfoBlock::read(reinterpret_cast<const uint8_t *>(data), size_t(length), block, &error)) {
        qWarning() << "Reruvere-VID: RealInfo dropped:" << error;
        return false;
    }
    const ObjectCounts n = countsOf(block);
    // Caps each table at 65535 records before the counts are used to allocate one.
    if (n.points > 0xFFFF || n.lines > 0xFFFF || n.rects > 0xFFFF) {
        qWarning() << "Reruvere-VID: RealInfo dropped: object counts" << n.points << n.lines << n.rects;
        return false;
    }
    return true;
}

// The packet's objects and image information into the table; publishFirst is set when the
// objects are to be shown for the first time.
MT_IMG_INFO SessionMeasurement::storeRealInfo(const RealInfoBlock &block, bool &publishFirst)
{
    const ObjectCounts n = countsOf(block);
    Locked m = edit();
    // Must precede the copies: std::copy writes through begin() without a bound, so the read
    // tables need room for the packet's counts first.
    fitRealInfoTableLocked(n.points, n.lines, n.rects);
    std::copy(block.points.begin(), block.points.begin() + n.points, m->readPoints.begin());
    std::copy(block.lines.begin(), block.lines.begin() + n.lines, m->readLines.begin());
    std::copy(block.rects.begin(), block.rects.begin() + n.rects, m->readRects.begin());
    m->points = m->readPoints;
    m->lines = m->readLines;
    m->rects = m->readRects;
    storeRealInfoImageLocked(block);
    // Tested before the flag is raised, so the packet that finds no valid information yet starts
    // the delay measured below.
    if (!m->imgInfoValid)
        m_realInfoTimer.start();
    m->imgInfoValid = true;
    // The first packet to arrive after the delay publishes the objects. With a delay of 1000 ms,
    // one at 1000 is still too early and one at 1001 is not. Later packets find the flag set and
    // leave publishFirst alone.
    if (!m->objectsPublished && m_realInfoTimer.elapsed() > m_session.m_run.timing().firstPublishMs) {
        m->objectsPublished = true;
        publishFirst = true;
    }
    // The copy is made before the lock object is destroyed, so it belongs to the packet just
    // stored.
    return m->imgInfo;
}

void SessionMeasurement::fitRealInfoTableLocked(int np, int nl, int nr)
{
    const MtObjectCount &count = m_state.objectCount;
    if (!count.valid()) {
        m_state.createTable(size_t(np), size_t(nl), size_t(nr));
        qDebug() << "Reruvere-VID: Construct MT_POINT MT_LINE MT_RECT";
    } else if (count.points != np || count.lines != nl || count.rects != nr) {
        // The operator changed the camera's objects: take the new table rather than
        // refusing every later packet.
        qDebug() << "Reruvere-VID: Fatal error " << count.points << np << count.lines << nl << count.rects << nr;
        m_state.createTable(size_t(np), size_t(nl), size_t(nr));
        // Lowering the flag and restarting the timer sends the new table through the same delay
        // and first announcement as the original one.
        m_state.objectsPublished = false;
        m_realInfoTimer.start();
        qDebug() << "Reruvere-VID: object table rebuilt with" << np << nl << nr;
    }
}

void SessionMeasurement::storeRealInfoImageLocked(const RealInfoBlock &block)
{
    m_state.imgInfo = block.imageInfo;
    // This second copy is what takeLogSample hands out, and the flag set next lets it go out once.
    m_snapshotRecord.setImgInfo(block.imageInfo);
    m_logSampleFresh = true;
    // The copy length is that of the target array. Without the extra block the array is zeroed, so
    // bytes from an earlier packet do not linger.
    if (block.hasAux)
        std::memcpy(m_state.realInfoHead.data(), block.aux.bytes, m_state.realInfoHead.size());
    else
        m_state.realInfoHead.fill(0);
    // This size also becomes the one against which rawFrameSizeAccepted measures later raw frames.
    const MtXY size = m_state.imgInfo.stResolution[RESOLUTION_TYPE_DIGITAL];
    setImageSizeLocked(size.x, size.y);
    m_image->SetImageParams(m_state.imgInfo);
    m_session.m_recordings.recorder().SetMeasureParams(m_state.imgInfo);
}

// Works on the caller's copy with no lock held, so a directly connected slot may call back into
// methods that take the mutex.
void SessionMeasurement::announceRealInfo(const MT_IMG_INFO &info, bool publishFirst)
{
    PyranoThread &s = m_session;
    s.m_commandChannel.setImageSize(info.stResolution[RESOLUTION_TYPE_DIGITAL].x,
                                    info.stResolution[RESOLUTION_TYPE_DIGITAL].y);
    emit s.signal_updateRulerIndex(int(info.enColorRule));
    emit s.signal_UpdateStallValue(info.stMtPara.StallMinTemper, info.stMtPara.StallMaxTemper);
    emit s.signalImgMaxMinTemper(info.MaxTemper, info.MinTemper);
    // Narrows the histogram's range to the limits of the measuring range: a maximum of 160 with a
    // limit of 150 is sent as 150, a minimum of -30 with a limit of -20 as -20.
    emit s.signalAgcModeAndHistMaxMinTemper(int(info.AgcMode), std::min(info.HistMaxTemper, info.stMtPara.StallMaxTemper),
                                            std::max(info.HistMinTemper, info.stMtPara.StallMinTemper));
    if (publishFirst) {
        emit s.signal_UpdateTempObj2View();
        qDebug() << "Reruvere-VID: Construct Signal UpdateTempObj2View";
    }
}

// The packet's markers and temperature points onto the video tile, and its mirror's.
void SessionMeasurement::showRealInfoOnTile(const RealInfoBlock &block, const MT_IMG_INFO &info)
{
    const int w = info.stResolution[RESOLUTION_TYPE_DIGITAL].x;
    const int h = info.stResolution[RESOLUTION_TYPE_DIGITAL].y;
    SessionDecoder *d = m_session.decoder();
    if (!d || !d->HasTile())
        return;
    const int markers = block.markers.size() / int(kRealInfoMarkerSize);
    // A packet without markers makes no call, so the tile is not told to drop those it has.
    if (markers > 0) {
        d->TileSetFrameSize(w, h);
        d->TileSetMarkers(block.markers.constData(), markers);
    }
    const int temps = block.tempPoints.size() / int(kRealInfoTempPointSize);
    // The mirror is reached only past this return, and it is given temperature points but no
    // markers.
    if (temps <= 0)
        return;
    d->TileSetFrameSize(w, h);
    d->TileSetTempPoints(block.tempPoints.constData(), temps);
    if (SessionDecoder *mirror = m_session.m_attached.mirrorDecoder()) {
        const QSize size = d->GetVideoSize();
        mirror->TileSetImageSize(size.width(), size.height());
        mirror->TileSetFrameSize(w, h);
        mirror->TileSetTempPoints(block.tempPoints.constData(), temps);
    }
}

// Keeps the size in the state, the picture and the recorder equal, so change it here rather than
// in one of them.
void SessionMeasurement::setImageSizeLocked(int width, int height)
{
    m_state.imageWidth = width;
    m_state.imageHeight = height;
    m_image->SetSize(width, height);
    m_session.m_recordings.recorder().SetImageSize(width, height);
}

// ---- raw frames and the calibration block ----

// A raw frame of the stream: drawn by the decoder in its raw modes, stored for the picture.
void SessionMeasurement::storeRawPacket(const char *data, int length)
{
    SessionDecoder *d = m_session.decoder();
    int w = 0, h = 0;
    // The size is told from the byte count alone. Any other length leaves 0 x 0, which skips
    // rendering but still goes on to be stored below.
    if (length == PyranoThread::kRawBytes640) {
        w = 640;
        h = 480;
    } else if (length == PyranoThread::kRawBytes384) {
        w = 384;
        h = 288;
    }
    // The AGC path just draws, so its frame is stored further down. The raw stream path does its
    // own storing and returns, unless the decoder refuses the frame, which then falls through.
    if (d && d->IsRawAgcMode())
        renderRawAgc(d, data, w, h);
    else if (d && d->IsRawStreamMode() && w && storeRenderedRawFrame(d, data, length, w, h))
        return;
    Locked m = locked();
    storeRawFrameLocked(data, length);
    m_flags.hasNewMtData.store(true);
}

void SessionMeasurement::renderRawAgc(SessionDecoder *d, const char *data, int width, int height)
{
    if (!width)
        return;
    // The palette comes from the published snapshot, so drawing does not hold the mutex.
    const int rule = int(snapshot()->imgInfo.enColorRule);
    d->renderRawFrameAgc(data, width, height, rule);
}

// The decoder renders the frame into the analysis copy; false when it did not.
bool SessionMeasurement::storeRenderedRawFrame(SessionDecoder *d, const char *data, int length, int width, int height)
{
    Locked m = edit();
    // Read once, so that the decoder and the storing step below act on the same answer even if the
    // analysis ends in between.
    const bool busy = m_flags.analysisBusy.load();
    if (!d->renderRawFrame(data, width, height, &m_rawFrame, busy))
        return false;
    m->rawFrameWidth = width;
    m->rawFrameHeight = height;
    // With no table yet, one of ten points, ten lines and ten boxes is made. A later packet with
    // other counts has it rebuilt in fitRealInfoTableLocked.
    if (!m->objectCount.valid()) {
        m->createTable(10, 10, 10);
        qDebug() << "Reruvere-VID: Construct MT_POINT MT_LINE MT_RECT";
    }
    // Set before the frame is stored, because the store checks the byte count against the
    // picture's size.
    setImageSizeLocked(width, height);
    if (!busy && m_rawFrame.size() >= length)
        storeRawFrameLocked(m_rawFrame.constData(), length);
    m_flags.hasNewMtData.store(true);
    return true;
}

void SessionMeasurement::storeRawFrame(const char *data, int length)
{
    Locked m = locked();
    storeRawFrameLocked(data, length);
}

void SessionMeasurement::storeRawFrameLocked(const char *data, int length)
{
    // Counts the frames that arrive, including those refused just below.
    m_flags.rawFrameCount.fetch_add(1);
    int w = 0, h = 0;
    if (!rawFrameSizeAccepted(w, h, length))
        return;
    // Only the bytes the size calls for are stored; anything after them in a longer frame is cut
    // off.
    const int bytes = int(RawFrameSize::bytes(w, h));
    m_image->SetRawData(data, bytes);
    m_flags.lastRawFrameMs.store(m_session.m_run.clock().nowMs());
    m_session.addFrameStats(bytes, 1, w, h);
    // Comes after SetRawData, so a requested save gets this frame and not the one before.
    m_session.m_recordings.saveRequestedLocked(*m_image);
    pushRawFrameToRecorderLocked();
}

// The picture's size, or 640 x 480 for a frame of that many bytes before any size came.
bool SessionMeasurement::rawFrameSizeAccepted(int &w, int &h, int length)
{
    m_image->GetSize(&w, &h);
    if (w == 0 || h == 0) {
        if (length != PyranoThread::kRawBytes640)
            return false;
        w = 640;
        h = 480;
    }
    const int64_t expected = RawFrameSize::bytes(w, h);
    // A negative byte count marks a size that cannot be used. The last refused size is remembered,
    // so a steady stream of such frames logs one warning and not one per frame.
    if (expected < 0) {
        if (w != m_refusedRawWidth || h != m_refusedRawHeight) {
            qWarning() << "Reruvere-VID: raw frames of the stated size" << w << "x" << h << "dropped";
            m_refusedRawWidth = w;
            m_refusedRawHeight = h;
        }
        return false;
    }
    return length >= expected;
}

void SessionMeasurement::pushRawFrameToRecorderLocked()
{
    SeqVideoThread &recorder = m_session.m_recordings.recorder();
    // Tested first so that the measurement block is built just for a running recorder and a valid
    // picture.
    if (!recorder.isRunning() || !m_image->IsValid())
        return;
    int blockLength = 0;
    const uint8_t *block = m_image->BuildMeasureBlock(&blockLength, nullptr);
    if (block && blockLength > 0)
        recorder.PushFrame(block, blockLength);
}

void SessionMeasurement::storeMtParams(const char *data, int length)
{
    Locked m = edit();
    m_image->SetMtData(data, length);
    m->mtParamData = QByteArray(data, length);
}

void SessionMeasurement::storeMtParamsUnlessAnalysing(const char *data, int length)
{
    Locked m = edit();
    m_image->SetMtData(data, length);
    // The picture takes the new block in any case, but the one the analysis works with stays in
    // place until the analysis is over.
    if (!m_flags.analysisBusy.load())
        m->mtParamData = QByteArray(data, length);
}

// ---- the kind-0 loop's replies ----

MtObjectCount SessionMeasurement::createTable(size_t points, size_t lines, size_t rects)
{
    Locked m = edit();
    m->createTable(points, lines, rects);
    return m->objectCount;
}

void SessionMeasurement::setImageSize(int width, int height)
{
    Locked m = edit();
    setImageSizeLocked(width, height);
}

void SessionMeasurement::setImageParams(const MT_IMG_INFO &info)
{
    Locked m = edit();
    m_image->SetImageParams(info);
    m->imgInfo = info;
    m->imgInfoValid = true;
}

// The readers are kept out while the table is copied.
bool SessionMeasurement::publishObjects(const std::vector<MT_POINT> &points, const std::vector<MT_LINE> &lines,
                                        const std::vector<MT_RECT> &rects, bool readAnything)
{
    Locked m = edit();
    if (!m->objectCount.valid())
        return false;
    copyRead(points, m->readPoints);
    copyRead(lines, m->readLines);
    copyRead(rects, m->readRects);
    m->points = m->readPoints;
    m->lines = m->readLines;
    m->rects = m->readRects;
    // The tables have been refreshed by now either way; the result tells the caller only whether
    // this is the first publication. It is true once, until the flag is lowered again.
    if (m->objectsPublished || !readAnything)
        return false;
    m->objectsPublished = true;
    return true;
}

// ---- setters and resets ----

void SessionMeasurement::resetTables(bool dropParams)
{
    Locked m = edit();
    m_session.m_recordings.dropRawSaveLocked();
    m->clearTables();
    // Keeps takeLogSample from handing out a record that predates the reset.
    m_logSampleFresh = false;
    if (dropParams)
        m->mtParamData.clear();
}

void SessionMeasurement::clearRealInfoHead()
{
    Locked m = edit();
    m->realInfoHead.fill(0);
}

void SessionMeasurement::setReferenceTemp(double celsius)
{
    Locked m = edit();
    m->referenceTemp = celsius;
}

void SessionMeasurement::setPlayerSettings(const PlayerSettings &settings)
{
    Locked m = edit();
    m->playerSettings = settings;
}

void SessionMeasurement::setColorRule(int palette)
{
    Locked m = edit();
    // Holds until the next real-time packet, which replaces the whole image information.
    m->imgInfo.enColorRule = uint32_t(palette);
}

void SessionMeasurement::setAlarmOutputFlag(bool on)
{
    Locked m = edit();
    m->imgInfo.reserved1[4] = on ? 1 : 0;
}

void SessionMeasurement::setTempUnit(int unit)
{
    Locked m = locked();
    m_image->SetTempUnit(unit);
}

int SessionMeasurement::tempUnit() const
{
    // A plain lock_guard, since Locked needs a non-const owner and this method is const.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_image->GetTempUnit();
}

void SessionMeasurement::setImageNote(const QString &note)
{
    Locked m = locked();
    m_image->SetInfoPairs(note);
}

QString SessionMeasurement::imageNote() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_image->GetInfoPairs();
}

void SessionMeasurement::setImageMtObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                           const std::vector<RectInfo> &rects)
{
    // The lists are converted before the lock is taken, so the mutex is held just for the
    // hand-over.
    const PointInfoList spots(points.begin(), points.end());
    const LineInfoList lineList(lines.begin(), lines.end());
    const RectInfoList boxes(rects.begin(), rects.end());
    Locked m = locked();
    m_image->SetMtObjects(spots, lineList, boxes);
}

// ---- readers ----

void SessionMeasurement::viewObjects(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                     std::vector<RectInfo> &rects)
{
    std::shared_ptr<const MeasurementSnapshot> view;
    {
        Locked m = locked();
        // Objects switched off here are published before the snapshot is taken, so the view
        // includes that change. The lists are then filled from the snapshot with the mutex
        // released.
        if (m->switchOffOutsideImage())
            publishLocked();
        view = snapshot();
    }
    view->viewObjects(points, lines, rects);
}

bool SessionMeasurement::takeLogSample(MT_IMG_INFO *out)
{
    Locked m = locked();
    // Fails without clearing the flag when out is null, so the sample remains for the next call.
    if (!m_logSampleFresh || !m_snapshotRecord.info() || !out)
        return false;
    *out = *m_snapshotRecord.info();
    m_logSampleFresh = false;
    return true;
}

QByteArray SessionMeasurement::storedRawFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copied while the lock is held, because the next raw frame replaces the picture's data.
    return QByteArray(reinterpret_cast<const char *>(m_image->GetRawData()), m_image->GetRawLength());
}

// Raised under the lock the dispatcher takes before it replaces the frame or the calibration
// block: from here on both stay as they are, and the copies share their data without copying it.
void SessionMeasurement::takeAnalysisFrame(QByteArray &frame, QByteArray &block, int &width, int &height)
{
    Locked m = locked();
    // The flag stays up after the return. Until it is lowered, rendered frames are not passed on
    // to the picture and new calibration blocks do not reach mtParamData.
    m_flags.analysisBusy.store(true);
    frame = m_rawFrame;
    block = m->mtParamData;
    width = m->rawFrameWidth;
    height = m->rawFrameHeight;
}

void SessionMeasurement::probeData(int &width, int &height, QByteArray &raw, QByteArray &block)
{
    Locked m = locked();
    // Size, frame and block are read under one lock, so they belong together, and the two arrays
    // are real copies that later frames do not touch.
    m_image->GetSize(&width, &height);
    raw = QByteArray(reinterpret_cast<const char *>(m_image->GetRawData()), m_image->GetRawLength());
    block = QByteArray(reinterpret_cast<const char *>(m_image->GetMtData()), m_image->GetMtLength());
}
