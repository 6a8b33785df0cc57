/*
 * Turns the event dialog's drawn areas and switches into commands on the session's channel. The
 * area saves go through sendBlock, which reads areas and sensitivity from the dialog, packs them
 * with BuildBlock and sends the result; the switch slots pass their argument straight to the
 * channel. The channel is looked up anew for each command, and the command is dropped when there
 * is none.
 */
#include "DecoderEventSettings.h"

#include "CommandChannelSource.h"
#include "HaiSiTcpThead.h"

#include <QDebug>

#include <algorithm>

namespace {

// Writes the low byte first whatever the host's byte order: 5 becomes 05 00 00 00.
void putU32(char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void putS16(char *p, int v)
{
    // Masking keeps the two's-complement bits of a negative coordinate: -2 becomes 0xFFFE, stored
    // as FE FF.
    const uint16_t u = uint16_t(v & 0xFFFF);
    p[0] = char(u & 0xFF);
    p[1] = char(u >> 8);
}

} // namespace

DecoderEventSettings::DecoderEventSettings(QObject *parent) : QObject(parent) {}

QByteArray DecoderEventSettings::BuildBlock(EventType type, const QVector<EventAreaDraw> &areas, int sensitivity,
                                            const std::function<int()> &sensitivityOfArea)
{
    // Zero-filled, so slots without an area or vertex stay zero. The layout is a 12-byte header
    // plus 5 areas of 36 bytes, 192 in all.
    QByteArray block(kBlockBytes, 0);
    char *b = block.data();
    const int n = std::min(int(areas.size()), int(kAreas));
    b[0] = char(type);
    // Tells that areas were passed, even if none of them is in use.
    b[1] = char(n > 0 ? 1 : 0);
    b[2] = 1;
    b[3] = char(sensitivity & 0xFF);
    for (int i = 0; i < n; ++i) {
        // Area 2 starts at 12 + 36 * 2 = 84, and its vertex 3 has x at 84 + 12 + 12 = 108 and y at
        // 110; six vertices fill the 24 bytes after the area's own 12-byte head.
        char *a = b + 12 + kAreaBytes * i;
        const EventAreaDraw &area = areas[i];
        a[1] = char(area.inUse ? 1 : 0);
        a[2] = char((sensitivityOfArea ? sensitivityOfArea() : sensitivity) & 0xFF);
        const int k = std::min(int(area.vertices.size()), int(kMaxVertices));
        putU32(a + 8, uint32_t(k));
        for (int j = 0; j < k; ++j) {
            putS16(a + 12 + 4 * j, area.vertices[j].x());
            putS16(a + 14 + 4 * j, area.vertices[j].y());
        }
    }
    // The count is the fixed five slots, not n.
    putU32(b + 8, kAreas);
    return block;
}

HaiSiTcpThead *DecoderEventSettings::channel() const { return m_session ? m_session->GetHaiSiTcpThead() : nullptr; }

bool DecoderEventSettings::sendBlock(EventType type)
{
    if (!m_eventDialog)
        return false;
    QVector<EventAreaDraw> areas;
    switch (type) {
    case CrossBorder:
        areas = m_eventDialog->GetCrossBorderLines();
        break;
    case PolygonMotionDetection:
        areas = m_eventDialog->GetMotionDetectionPolygons();
        break;
    case RegionalInvasion:
        areas = m_eventDialog->GetRegionalInvasionPolygons();
        break;
    }
    HaiSiTcpThead *c = channel();
    if (!c)
        return false;
    EventAreaSource *dialog = m_eventDialog;
    QByteArray block = BuildBlock(type, areas, dialog->GetSensitivity(), [dialog] { return dialog->GetSensitivity(); });
    c->Send_SetIntelliigentAnalysis(block.data(), block.size());
    return true;
}

void DecoderEventSettings::ClearEnabledFlags()
{
    m_motionDetectionEnabled = false;
    m_regionalInvasionEnabled = false;
    m_crossBorderEnabled = false;
}

void DecoderEventSettings::slot_EnableEvent(bool on)
{
    ClearEnabledFlags();
    if (HaiSiTcpThead *c = channel())
        c->Send_EnableEvent(on);
}

void DecoderEventSettings::slot_SaveMotionDetection()
{
    // The grid motion detection drawn in the dialog has no request of its own.
}

void DecoderEventSettings::slot_SaveMotionDetection_Poly()
{
    if (sendBlock(PolygonMotionDetection))
        qDebug().noquote() << "Reruvere-VID: Send_SetIntelliigentAnalysis";
}

void DecoderEventSettings::slot_SaveCrossBorder() { sendBlock(CrossBorder); }

void DecoderEventSettings::slot_SaveRegionalInvasion() { sendBlock(RegionalInvasion); }

void DecoderEventSettings::slot_GetSrc()
{
    if (!m_eventDialog)
        return;
    m_eventSourceBusy.store(true);
    m_eventDialog->SetBackgroundImage(m_eventSourceImage);
    m_eventSourceBusy.store(false);
}

void DecoderEventSettings::slot_SaveEventToFlash()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_SaveEventToFlash();
}

void DecoderEventSettings::slot_ShowAllMarkers(bool on)
{
    if (HaiSiTcpThead *c = channel())
        c->Send_ShowEventMarkers(on);
}

void DecoderEventSettings::slot_EnableGlobalPolyMotionDetection(bool on)
{
    if (HaiSiTcpThead *c = channel())
        c->Send_EnableGlobalPolyMotionDetection(on);
}

void DecoderEventSettings::slot_SetEventSensitivity(int value)
{
    if (HaiSiTcpThead *c = channel())
        c->SetEventSensitivity(value);
}
