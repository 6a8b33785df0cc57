// The camera's real-time information packet and the camera object table it fills.
#include "PyranoThread.h"

#include "RealInfoBlock.h"
#include "SessionDecoder.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
uint32_t word(const char *data, int offset)
{
    const auto *p = reinterpret_cast<const uint8_t *>(data) + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The head names its four sections in a fixed order; anything else is no real-time packet.
bool realInfoTypesValid(const char *data)
{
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
} // namespace

void PyranoThread::createTableLocked(int points, int lines, int rects)
{
    m_objectCount.points = uint16_t(points);
    m_objectCount.lines = uint16_t(lines);
    m_objectCount.rects = uint16_t(rects);
    m_readPoints.assign(size_t(points), MT_POINT{});
    m_points.assign(size_t(points), MT_POINT{});
    m_readLines.assign(size_t(lines), MT_LINE{});
    m_lines.assign(size_t(lines), MT_LINE{});
    m_readRects.assign(size_t(rects), MT_RECT{});
    m_rects.assign(size_t(rects), MT_RECT{});
    m_objectCount.setValid(true);
}

void PyranoThread::checkRealInfo(const char *data, int length)
{
    logRealInfoRate(length);
    RealInfoBlock block;
    if (!readRealInfoBlock(data, length, block))
        return;
    bool publishFirst = false;
    const MT_IMG_INFO info = storeRealInfo(block, publishFirst);
    m_commandChannel.setImageSize(info.stResolution[RESOLUTION_TYPE_DIGITAL].x,
                                  info.stResolution[RESOLUTION_TYPE_DIGITAL].y);
    emit signal_updateRulerIndex(int(info.enColorRule));
    emit signal_UpdateStallValue(info.stMtPara.StallMinTemper, info.stMtPara.StallMaxTemper);
    emit signalImgMaxMinTemper(info.MaxTemper, info.MinTemper);
    emit signalAgcModeAndHistMaxMinTemper(int(info.AgcMode), std::min(info.HistMaxTemper, info.stMtPara.StallMaxTemper),
                                          std::max(info.HistMinTemper, info.stMtPara.StallMinTemper));
    if (publishFirst) {
        emit signal_UpdateTempObj2View();
        qDebug() << "Reruvere-VID: Construct Signal UpdateTempObj2View";
    }
    showRealInfoOnTile(block, info);
    checkCameraAlarms();
}

void PyranoThread::logRealInfoRate(int length)
{
    QString ip;
    int commandPort = 0;
    GetDeviceAddress(ip, commandPort);
    if (m_realInfoCounter.load() > 75) {
        m_realInfoCounter.store(0);
        qDebug() << "Reruvere-VID: Update_RealInfo_To_AllStruct " << ip << length;
    }
    m_realInfoCounter.fetch_add(1);
}

// Every section is bounded by the bytes received before anything is copied.
bool PyranoThread::readRealInfoBlock(const char *data, int length, RealInfoBlock &block)
{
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
    const int np = int(block.head.pointObjType.length / MT_POINT::kSize);
    const int nl = int(block.head.lineObjType.length / MT_LINE::kSize);
    const int nr = int(block.head.rectObjType.length / MT_RECT::kSize);
    if (np > 0xFFFF || nl > 0xFFFF || nr > 0xFFFF) {
        qWarning() << "Reruvere-VID: RealInfo dropped: object counts" << np << nl << nr;
        return false;
    }
    return true;
}

// The packet's objects and image information into the session's table; publishFirst is set
// when the objects are to be shown for the first time.
MT_IMG_INFO PyranoThread::storeRealInfo(const RealInfoBlock &block, bool &publishFirst)
{
    const int np = int(block.head.pointObjType.length / MT_POINT::kSize);
    const int nl = int(block.head.lineObjType.length / MT_LINE::kSize);
    const int nr = int(block.head.rectObjType.length / MT_RECT::kSize);
    std::lock_guard<std::mutex> lock(m_mutex);
    fitRealInfoTableLocked(np, nl, nr);
    std::copy(block.points.begin(), block.points.begin() + np, m_readPoints.begin());
    std::copy(block.lines.begin(), block.lines.begin() + nl, m_readLines.begin());
    std::copy(block.rects.begin(), block.rects.begin() + nr, m_readRects.begin());
    m_points = m_readPoints;
    m_lines = m_readLines;
    m_rects = m_readRects;
    storeRealInfoImageLocked(block);
    if (!m_imgInfoValid)
        m_realInfoTimer.start();
    m_imgInfoValid = true;
    if (!m_objectsPublished && m_realInfoTimer.elapsed() > m_timing.firstPublishMs) {
        m_objectsPublished = true;
        publishFirst = true;
    }
    return m_imgInfo;
}

void PyranoThread::fitRealInfoTableLocked(int np, int nl, int nr)
{
    if (!m_objectCount.valid()) {
        createTableLocked(np, nl, nr);
        qDebug() << "Reruvere-VID: Construct MT_POINT MT_LINE MT_RECT";
    } else if (m_objectCount.points != np || m_objectCount.lines != nl || m_objectCount.rects != nr) {
        // The operator changed the camera's objects: take the new table rather than
        // refusing every later packet.
        qDebug() << "Reruvere-VID: Fatal error " << m_objectCount.points << np << m_objectCount.lines << nl
                 << m_objectCount.rects << nr;
        createTableLocked(np, nl, nr);
        m_objectsPublished = false;
        m_realInfoTimer.start();
        qDebug() << "Reruvere-VID: object table rebuilt with" << np << nl << nr;
    }
}

void PyranoThread::storeRealInfoImageLocked(const RealInfoBlock &block)
{
    m_imgInfo = block.imageInfo;
    m_snapshotRecord.setImgInfo(block.imageInfo);
    m_logSampleFresh = true;
    if (block.hasAux)
        std::memcpy(m_realInfoHead, block.aux.bytes, sizeof m_realInfoHead);
    else
        std::memset(m_realInfoHead, 0, sizeof m_realInfoHead);
    m_imageWidth = m_imgInfo.stResolution[RESOLUTION_TYPE_DIGITAL].x;
    m_imageHeight = m_imgInfo.stResolution[RESOLUTION_TYPE_DIGITAL].y;
    m_image.SetSize(m_imageWidth, m_imageHeight);
    m_recordings.recorder().SetImageSize(m_imageWidth, m_imageHeight);
    m_image.SetImageParams(m_imgInfo);
    m_recordings.recorder().SetMeasureParams(m_imgInfo);
}

// The packet's markers and temperature points onto the video tile, and its mirror's.
void PyranoThread::showRealInfoOnTile(const RealInfoBlock &block, const MT_IMG_INFO &info)
{
    const int w = info.stResolution[RESOLUTION_TYPE_DIGITAL].x;
    const int h = info.stResolution[RESOLUTION_TYPE_DIGITAL].y;
    SessionDecoder *d = decoder();
    const int markers = block.markers.size() / int(kRealInfoMarkerSize);
    if (d && d->HasTile() && markers > 0) {
        d->TileSetFrameSize(w, h);
        d->TileSetMarkers(block.markers.constData(), markers);
    }
    const int temps = block.tempPoints.size() / int(kRealInfoTempPointSize);
    if (d && d->HasTile() && temps > 0) {
        d->TileSetFrameSize(w, h);
        d->TileSetTempPoints(block.tempPoints.constData(), temps);
        if (SessionDecoder *mirror = m_mirrorDecoder.load()) {
            const QSize size = d->GetVideoSize();
            mirror->TileSetImageSize(size.width(), size.height());
            mirror->TileSetFrameSize(w, h);
            mirror->TileSetTempPoints(block.tempPoints.constData(), temps);
        }
    }
}

uint16_t PyranoThread::GetDevicePointCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objectCount.valid() ? m_objectCount.points : 0;
}

// Read on the caller's thread (request operations of the channel), so it answers from the
// session's copy, which the device record seeds when it is bound.
double PyranoThread::GetReferenceTemp()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_referenceTemp;
}

void PyranoThread::SetReferenceTemp(double celsius)
{
    if (m_device)
        m_device->referenceTemp = float(celsius);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_referenceTemp = celsius;
}

void PyranoThread::GetImageSize(int &width, int &height) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    width = m_imageWidth;
    height = m_imageHeight;
}

void PyranoThread::GetImgInfo(MT_IMG_INFO *out) const
{
    if (!out)
        return;
    SessionDecoder *d = decoder();
    std::lock_guard<std::mutex> lock(m_mutex);
    *out = (m_imgInfoValid || (d && d->IsRawStreamMode())) ? m_imgInfo : MT_IMG_INFO{};
}

bool PyranoThread::TakeLogSample(MT_IMG_INFO *out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_logSampleFresh || !m_snapshotRecord.info() || !out)
        return false;
    *out = *m_snapshotRecord.info();
    m_logSampleFresh = false;
    return true;
}

void PyranoThread::GetImgInfoAndCount(MT_IMG_INFO *info, MtObjectCount *count) const
{
    GetImgInfo(info);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (count && m_objectCount.valid())
        *count = m_objectCount;
}

void PyranoThread::GetRealInfoHead(uint8_t out[108]) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::memcpy(out, m_realInfoHead, sizeof m_realInfoHead);
}

void PyranoThread::GetStallLensInfo(MT_STALL_LENS_INFO *out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *out = MT_STALL_LENS_INFO::fromBytes(m_realInfoHead);
}

void PyranoThread::SetImageMtObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                     const std::vector<RectInfo> &rects)
{
    const PointInfoList spots(points.begin(), points.end());
    const LineInfoList lineList(lines.begin(), lines.end());
    const RectInfoList boxes(rects.begin(), rects.end());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_image.SetMtObjects(spots, lineList, boxes);
}

bool PyranoThread::TakeMtObjects(PresetMarkers &out) const
{
    return m_commandChannel.devicePresetMarkers(out);
}

MtObjectCount PyranoThread::GetObjectCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objectCount;
}

bool PyranoThread::GetPublishedObjects(std::vector<MT_POINT> &points, std::vector<MT_LINE> &lines,
                                       std::vector<MT_RECT> &rects) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    points = m_points;
    lines = m_lines;
    rects = m_rects;
    return m_objectCount.valid();
}

bool PyranoThread::GetLastDevicePoint(MT_POINT &out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_objectCount.valid() || m_points.empty())
        return false;
    out = m_points.back();
    return true;
}

bool PyranoThread::GetDevicePointTemper(int index, float &out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_objectCount.valid() || index < 0 || index >= int(m_points.size()))
        return false;
    out = m_points[size_t(index)].Temper;
    return true;
}

QByteArray PyranoThread::GetMtParamData() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mtParamData;
}

QByteArray PyranoThread::GetStoredRawFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return QByteArray(reinterpret_cast<const char *>(m_image.GetRawData()), m_image.GetRawLength());
}

void PyranoThread::SetMtObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                const std::vector<RectInfo> &rects)
{
    if (deviceKind() == 0) {
        storeTcpObjects(points, lines, rects);
        return;
    }
    if (deviceKind() != 1)
        return;
    for (const PointInfo &p : points)
        m_commandChannel.Send_SetPointInfoPosition(uint16_t(p.index),
                                                   QJ_POINT{p.spot.stPt.x, p.spot.stPt.y}, 1);
    for (const LineInfo &l : lines)
        m_commandChannel.Send_SetLineInfoPosition(uint16_t(l.index), QJ_POINT{l.line.StartPt.x, l.line.StartPt.y},
                                                  QJ_POINT{l.line.EndPt.x, l.line.EndPt.y}, 1);
    for (const RectInfo &r : rects)
        m_commandChannel.Send_SetRectInfoPosition(uint16_t(r.index), QJ_POINT{r.box.TopLeft.x, r.box.TopLeft.y},
                                                  QJ_POINT{r.box.DownRight.x, r.box.DownRight.y}, 1);
}

void PyranoThread::DeleteMtObjects(const std::set<int> &points, const std::set<int> &lines, const std::set<int> &rects)
{
    if (deviceKind() == 0) {
        storeTcpDeletions(points, lines, rects);
        return;
    }
    if (deviceKind() != 1)
        return;
    for (int i : points)
        m_commandChannel.Send_SetPointInfoPosition(uint16_t(i), QJ_POINT{10, 10}, 0);
    for (int i : lines)
        m_commandChannel.Send_SetLineInfoPosition(uint16_t(i), QJ_POINT{10, 10}, QJ_POINT{20, 20}, 0);
    for (int i : rects)
        m_commandChannel.Send_SetRectInfoPosition(uint16_t(i), QJ_POINT{10, 10}, QJ_POINT{20, 20}, 0);
}

void PyranoThread::GetMtObjectsForView(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                       std::vector<RectInfo> &rects)
{
    points.clear();
    lines.clear();
    rects.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_objectCount.valid())
        return;
    auto inside = [this](const MtXY &p) { return p.x < m_imageWidth && p.y < m_imageHeight; };
    for (size_t j = 0; j < m_points.size(); ++j) {
        MT_POINT &r = m_points[j];
        if (r.CtrlFlag && inside(r.stPt)) {
            PointInfo item;
            item.index = int32_t(j);
            item.spot = r;
            points.push_back(item);
        } else {
            r.CtrlFlag = 0;
        }
    }
    for (size_t j = 0; j < m_lines.size(); ++j) {
        MT_LINE &r = m_lines[j];
        if (r.CtrlFlag && inside(r.StartPt) && inside(r.EndPt)) {
            LineInfo item;
            item.index = int32_t(j);
            item.line = r;
            lines.push_back(item);
        } else {
            r.CtrlFlag = 0;
        }
    }
    for (size_t j = 0; j < m_rects.size(); ++j) {
        MT_RECT &r = m_rects[j];
        if (r.CtrlFlag && inside(r.TopLeft) && inside(r.DownRight)) {
            RectInfo item;
            item.index = int32_t(j);
            item.box = r;
            rects.push_back(item);
        } else {
            r.CtrlFlag = 0;
        }
    }
}

void PyranoThread::PruneMtObjects(QMap<int, PointInfo> &points, QMap<int, LineInfo> &lines,
                                  QMap<int, RectInfo> &rects) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_objectCount.valid())
        return;
    for (int i = 0; i < int(m_points.size()); ++i)
        if (points.contains(i) && !(m_points[size_t(i)].CtrlFlag & 1u))
            points.remove(i);
    for (int i = 0; i < int(m_lines.size()); ++i)
        if (lines.contains(i) && !(m_lines[size_t(i)].CtrlFlag & 1u))
            lines.remove(i);
    for (int i = 0; i < int(m_rects.size()); ++i)
        if (rects.contains(i) && !(m_rects[size_t(i)].CtrlFlag & 1u))
            rects.remove(i);
}

namespace {
bool near(const MtXY &a, const MtXY &b)
{
    return std::abs(int(a.x) - int(b.x)) <= 1 && std::abs(int(a.y) - int(b.y)) <= 1;
}
} // namespace

bool PyranoThread::GetDevicePointInfo(PointInfo &item) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_objectCount.valid() || item.index < 0 || item.index >= int(m_points.size()))
        return false;
    const MT_POINT &r = m_points[size_t(item.index)];
    if (!near(r.stPt, item.spot.stPt))
        return false;
    item.spot = r;
    return true;
}

bool PyranoThread::GetDeviceLineInfo(LineInfo &item) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_objectCount.valid() || item.index < 0 || item.index >= int(m_lines.size()))
        return false;
    const MT_LINE &r = m_lines[size_t(item.index)];
    if (!near(r.StartPt, item.line.StartPt) || !near(r.EndPt, item.line.EndPt))
        return false;
    item.line = r;
    return true;
}

bool PyranoThread::GetDeviceRectInfo(RectInfo &item) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_objectCount.valid() || item.index < 0 || item.index >= int(m_rects.size()))
        return false;
    const MT_RECT &r = m_rects[size_t(item.index)];
    if (!near(r.TopLeft, item.box.TopLeft) || !near(r.DownRight, item.box.DownRight))
        return false;
    item.box = r;
    return true;
}
