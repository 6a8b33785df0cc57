// Small queries and setters of the session, the reply scanner and the flags of the
// measurement socket's slots.

#include "PyranoThread.h"

#include "OpenglWidgetEx.h"
#include "SessionDecoder.h"

#include <QDebug>

#include <cstring>

namespace {
// Whether an item lies at or beyond w x h; nothing does when the size is unknown.
bool anyOutside(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                const std::vector<RectInfo> &rects, int w, int h)
{
    if (w <= 0 || h <= 0)
        return false;
    auto outside = [w, h](const MtXY &p) { return int(p.x) >= w || int(p.y) >= h; };
    for (const PointInfo &p : points)
        if (outside(p.spot.stPt))
            return true;
    for (const LineInfo &l : lines)
        if (outside(l.line.StartPt) || outside(l.line.EndPt))
            return true;
    for (const RectInfo &r : rects)
        if (outside(r.box.TopLeft) || outside(r.box.DownRight))
            return true;
    return false;
}

// The payload length n of a whole, well-formed 0x81 frame starting at p; -1 for anything else
// (a 0x80 frame is recognised, and not ours).
int replyPayloadLength(const uint8_t *b, int p, int length)
{
    if (b[p] != 0xFF || length - p <= 6)
        return -1;
    const int n = int(b[p + 2] | (b[p + 3] << 8)) - 6;
    if (n <= 0 || p + n + 6 > length)
        return -1;
    if ((b[p + 1] != 0x81 && b[p + 1] != 0x80) || b[p + 5 + n] != 0xFF)
        return -1;
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum += b[p + 4 + i];
    if (b[p + 4 + n] != uint8_t(sum) || b[p + 1] == 0x80)
        return -1;
    return n;
}
} // namespace

bool PyranoThread::GetImageNote(QString &out) const
{
    if (!sessionRunning())
        return false;
    out = m_measurement.imageNote();
    return true;
}

void PyranoThread::SetImageNote(const QString &note) { m_measurement.setImageNote(note); }

bool PyranoThread::IsTileRecording() const
{
    SessionDecoder *d = decoder();
    if (!d)
        return false;
    const OpenglWidgetEx *tile = d->GetOpenglWidget();
    return tile && tile->IsRecording();
}


void PyranoThread::SetMtcRecordDir(const QString &dir) { m_recordings.setMtcRecordDir(dir); }

QString PyranoThread::GetMtcRecordDir() const { return m_recordings.mtcRecordDir(); }

bool PyranoThread::GetRawFrameCopy(char *buffer, int &width, int &height)
{
    width = 640;
    height = 480;
    const QByteArray frame = m_recordings.mtcRecordRing().ReadPacket();
    if (!buffer || frame.size() != kRawBytes640)
        return false;
    std::memcpy(buffer, frame.constData(), size_t(kRawBytes640));
    return true;
}

bool PyranoThread::HasObjectsOutsideRawFrame(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                             const std::vector<RectInfo> &rects) const
{
    const HaiSiTcpThead &channel = m_commandChannel;
    if (!channel.isConnected() || !channel.hasDeviceInfo())
        return false;
    const RAW_FRAME_CONFIG raw = channel.rawFrameConfig();
    return anyOutside(points, lines, rects, int(raw.RawDataWidth), int(raw.RawDataHeight));
}

void PyranoThread::SetPtzSerialParams(int baud, int address, int protocol, int railAddress)
{
    const PtrDeviceData &device = m_attached.device();
    if (!device)
        return;
    device->baudRate = baud;
    device->ptzAddress = address;
    if (protocol == 0 || protocol == 1)
        device->ptzProtocol = protocol;
    device->railAddress = railAddress;
}

// A frame: 0xFF, kind (0x81 kept, 0x80 dropped), length L (uint16 LE, the payload n = L - 6
// plus six bytes of framing), the payload, a checksum (low byte of the payload's sum), 0xFF.
void PyranoThread::scanDeviceReply(const char *data, int length)
{
    if (!data || length <= 0)
        return;
    const auto *b = reinterpret_cast<const uint8_t *>(data);
    for (int p = 0; p < length; ++p) {
        const int n = replyPayloadLength(b, p, length);
        if (n < CDeviceData::kSearchHeadBytes || !m_attached.device())
            continue;
        const uint8_t *payload = b + p + 4;
        const uint32_t word = uint32_t(payload[116]) | uint32_t(payload[117]) << 8 | uint32_t(payload[118]) << 16 |
                              uint32_t(payload[119]) << 24;
        const PtrDeviceData &device = m_attached.device();
        device->ptzAddress = int(word);
        device->searchAnswerHead = QByteArray(reinterpret_cast<const char *>(payload), CDeviceData::kSearchHeadBytes);
    }
}

void PyranoThread::slotNewDataArraive()
{
    qDebug().noquote() << "slotNewDataArraive------------";
    m_tcpLoop.noteNewData();
}

void PyranoThread::slotReadTcp() { m_tcpLoop.noteReadTcp(); }

void PyranoThread::slotPyranoReadyRead() { m_tcpLoop.noteReadyRead(); }
