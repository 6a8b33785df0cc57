// The camera's real-time information packet and the camera object table it fills: the state
// is SessionMeasurement's; the getters read its last snapshot.
#include "PyranoThread.h"

#include "MtStallLensInfo.h"
#include "SessionDecoder.h"

#include <cstring>

namespace {
void sendObjectPositions(HaiSiTcpThead &channel, const std::vector<PointInfo> &points,
                         const std::vector<LineInfo> &lines, const std::vector<RectInfo> &rects)
{
    for (const PointInfo &p : points)
        channel.Send_SetPointInfoPosition(uint16_t(p.index), QJ_POINT{p.spot.stPt.x, p.spot.stPt.y}, 1);
    for (const LineInfo &l : lines)
        channel.Send_SetLineInfoPosition(uint16_t(l.index), QJ_POINT{l.line.StartPt.x, l.line.StartPt.y},
                                         QJ_POINT{l.line.EndPt.x, l.line.EndPt.y}, 1);
    for (const RectInfo &r : rects)
        channel.Send_SetRectInfoPosition(uint16_t(r.index), QJ_POINT{r.box.TopLeft.x, r.box.TopLeft.y},
                                         QJ_POINT{r.box.DownRight.x, r.box.DownRight.y}, 1);
}

// A deleted object is moved out of the way and switched off.
void sendObjectDeletions(HaiSiTcpThead &channel, const std::set<int> &points, const std::set<int> &lines,
                         const std::set<int> &rects)
{
    for (int i : points)
        channel.Send_SetPointInfoPosition(uint16_t(i), QJ_POINT{10, 10}, 0);
    for (int i : lines)
        channel.Send_SetLineInfoPosition(uint16_t(i), QJ_POINT{10, 10}, QJ_POINT{20, 20}, 0);
    for (int i : rects)
        channel.Send_SetRectInfoPosition(uint16_t(i), QJ_POINT{10, 10}, QJ_POINT{20, 20}, 0);
}
} // namespace

void PyranoThread::checkRealInfo(const char *data, int length) { m_measurement.checkRealInfo(data, length); }

uint16_t PyranoThread::GetDevicePointCount()
{
    const auto s = m_measurement.snapshot();
    return s->objectCount.valid() ? s->objectCount.points : 0;
}

// Read on the caller's thread (request operations of the channel), so it answers from the
// session's copy, which the device record seeds when it is bound.
double PyranoThread::GetReferenceTemp() { return m_measurement.snapshot()->referenceTemp; }

void PyranoThread::SetReferenceTemp(double celsius)
{
    if (m_attached.device())
        m_attached.device()->referenceTemp = float(celsius);
    m_measurement.setReferenceTemp(celsius);
}

void PyranoThread::GetImageSize(int &width, int &height) const
{
    const auto s = m_measurement.snapshot();
    width = s->imageWidth;
    height = s->imageHeight;
}

void PyranoThread::GetImgInfo(MT_IMG_INFO *out) const
{
    if (!out)
        return;
    SessionDecoder *d = decoder();
    const auto s = m_measurement.snapshot();
    *out = (s->imgInfoValid || (d && d->IsRawStreamMode())) ? s->imgInfo : MT_IMG_INFO{};
}

bool PyranoThread::TakeLogSample(MT_IMG_INFO *out) { return m_measurement.takeLogSample(out); }

void PyranoThread::GetImgInfoAndCount(MT_IMG_INFO *info, MtObjectCount *count) const
{
    GetImgInfo(info);
    const auto s = m_measurement.snapshot();
    if (count && s->objectCount.valid())
        *count = s->objectCount;
}

void PyranoThread::GetRealInfoHead(uint8_t out[108]) const
{
    const auto s = m_measurement.snapshot();
    std::memcpy(out, s->realInfoHead.data(), s->realInfoHead.size());
}

void PyranoThread::GetStallLensInfo(MT_STALL_LENS_INFO *out) const
{
    *out = MT_STALL_LENS_INFO::fromBytes(m_measurement.snapshot()->realInfoHead.data());
}

void PyranoThread::SetImageMtObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                     const std::vector<RectInfo> &rects)
{
    m_measurement.setImageMtObjects(points, lines, rects);
}

bool PyranoThread::TakeMtObjects(PresetMarkers &out) const { return m_commandChannel.devicePresetMarkers(out); }

MtObjectCount PyranoThread::GetObjectCount() const { return m_measurement.snapshot()->objectCount; }

bool PyranoThread::GetPublishedObjects(std::vector<MT_POINT> &points, std::vector<MT_LINE> &lines,
                                       std::vector<MT_RECT> &rects) const
{
    const auto s = m_measurement.snapshot();
    points = s->points;
    lines = s->lines;
    rects = s->rects;
    return s->objectCount.valid();
}

bool PyranoThread::GetLastDevicePoint(MT_POINT &out) const { return m_measurement.snapshot()->lastDevicePoint(out); }

bool PyranoThread::GetDevicePointTemper(int index, float &out) const
{
    return m_measurement.snapshot()->devicePointTemper(index, out);
}

QByteArray PyranoThread::GetMtParamData() const { return m_measurement.snapshot()->mtParamData; }

QByteArray PyranoThread::GetStoredRawFrame() const { return m_measurement.storedRawFrame(); }

void PyranoThread::SetMtObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                const std::vector<RectInfo> &rects)
{
    if (deviceKind() == 0)
        storeTcpObjects(points, lines, rects);
    else if (deviceKind() == 1)
        sendObjectPositions(m_commandChannel, points, lines, rects);
}

void PyranoThread::DeleteMtObjects(const std::set<int> &points, const std::set<int> &lines, const std::set<int> &rects)
{
    if (deviceKind() == 0)
        storeTcpDeletions(points, lines, rects);
    else if (deviceKind() == 1)
        sendObjectDeletions(m_commandChannel, points, lines, rects);
}

void PyranoThread::GetMtObjectsForView(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                       std::vector<RectInfo> &rects)
{
    m_measurement.viewObjects(points, lines, rects);
}

void PyranoThread::PruneMtObjects(QMap<int, PointInfo> &points, QMap<int, LineInfo> &lines,
                                  QMap<int, RectInfo> &rects) const
{
    m_measurement.snapshot()->prune(points, lines, rects);
}

bool PyranoThread::GetDevicePointInfo(PointInfo &item) const { return m_measurement.snapshot()->devicePointInfo(item); }

bool PyranoThread::GetDeviceLineInfo(LineInfo &item) const { return m_measurement.snapshot()->deviceLineInfo(item); }

bool PyranoThread::GetDeviceRectInfo(RectInfo &item) const { return m_measurement.snapshot()->deviceRectInfo(item); }
