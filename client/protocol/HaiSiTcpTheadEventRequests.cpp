// Requests of the command channel for intelligent events, alarm outputs, measurement-limit
// polygons, face sensing rectangles and the parts of the DSP configuration. The bytes come
// from EventRequests.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "EventRequests.h"
#include "PacketProto.h"

#include <QDebug>

#define LOG qDebug().noquote()

// ---------------------------------------------------------------------------------------
// Intelligent events

void HaiSiTcpThead::Send_SetIntelliigentAnalysis(char *pData, int len)
{
    if (!isRunning()) {
        LOG << "Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS Not Running " << len;
        return;
    }
    const std::optional<ChannelRequest> request = EventRequests::setIntelligentAnalysis(pData, len);
    if (!request) {
        LOG << "Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS refused, length" << len;
        return;
    }
    if (queue(*request))
        LOG << "Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS " << int(size_t(len) + kPacketOverhead);
}

void HaiSiTcpThead::Send_EnableEvent(bool bEnable)
{
    queue(EventRequests::enableEvent(bEnable));
}

void HaiSiTcpThead::Send_SaveEventToFlash() { queue(EventRequests::saveEventToFlash()); }

void HaiSiTcpThead::Send_GetIntelligentAnalysis()
{
    if (!isRunning())
        return;
    queue(EventRequests::getIntelligentAnalysis());
    LOG << "Reruvere-VID: Send_GetIntelligentAnalysis";
}

void HaiSiTcpThead::Send_ShowEventMarkers(bool bShow)
{
    queue(EventRequests::showEventMarkers(bShow));
}

void HaiSiTcpThead::Send_SaveIntelligentNames(char *name, int len)
{
    if (!isRunning())
        return;
    const std::optional<ChannelRequest> request = EventRequests::saveIntelligentNames(name, len);
    if (!request) {
        LOG << "Reruvere-VID: Send_SaveIntelligentNames refused, length" << len;
        return;
    }
    if (queue(*request))
        LOG << "Reruvere-VID: Send_SaveIntelligentNames" << request->code << len
            << int(size_t(len) + kPacketOverhead);
}

void HaiSiTcpThead::Send_EnableGlobalPolyMotionDetection(bool bEnable)
{
    if (!isRunning())
        return;
    queue(EventRequests::enableGlobalPolyMotion(bEnable));
    LOG << "Reruvere-VID: Send_EnableGlobalPolyMotionDetection";
}

void HaiSiTcpThead::SetEventSensitivity(int nSensitivity)
{
    if (!isRunning())
        return;
    queue(EventRequests::eventSensitivity(nSensitivity));
    LOG << "Reruvere-VID: SetEventSensitivity " << nSensitivity;
}

// ---------------------------------------------------------------------------------------
// Alarm outputs

void HaiSiTcpThead::Send_SetManualAlarmOut(int value)
{
    queue(EventRequests::manualAlarmOut(value));
}

void HaiSiTcpThead::Send_SetEventManualAlarmOut(int value)
{
    if (!isRunning())
        return;
    queue(EventRequests::eventManualAlarmOut(value));
    LOG << "Reruvere-VID: Event IO Alarm " << value;
}

void HaiSiTcpThead::Send_SetDspAlarmIO(char data)
{
    if (!isRunning())
        return;
    queue(EventRequests::dspAlarmIo(data));
    LOG << "Reruvere-VID: Send_SetDspAlarmIO " << int(data);
}

// ---------------------------------------------------------------------------------------
// Measurement limits and sensing rectangles

void HaiSiTcpThead::Send_LimitPoly(unsigned char index, const MT_POLYGON *pMT_POLYGON)
{
    if (pMT_POLYGON)
        queue(EventRequests::limitPoly(index, *pMT_POLYGON));
}

void HaiSiTcpThead::Send_ClearPolyLimit() { queue(EventRequests::clearPolyLimit()); }

void HaiSiTcpThead::Send_SetDspSenseRectRatio(float a1, float b1, float a2, float b2)
{
    if (!isRunning())
        return;
    queue(EventRequests::senseRectRatio(a1, b1, a2, b2));
    LOG << "Reruvere-VID: SetDspSenseRectRatio " << a1 << b1 << a2 << b2;
}

void HaiSiTcpThead::Send_SetDspSenseRect(const QJ_SENSE_RECT *rect, int szCount)
{
    if (!isRunning())
        return;
    LOG << "Reruvere-VID: Send_SetDspSenseRect " << szCount;
    const std::optional<ChannelRequest> request = EventRequests::senseRects(rect, szCount);
    if (!request) {
        LOG << "Reruvere-VID: Send_SetDspSenseRect refused, count" << szCount;
        return;
    }
    queue(*request);
}

// ---------------------------------------------------------------------------------------
// DSP configuration

void HaiSiTcpThead::Send_SetDspLanguage(char language) { queue(EventRequests::dspLanguage(language)); }

void HaiSiTcpThead::Send_SetDspAccuracy(float ftAccuracy)
{
    queue(EventRequests::dspAccuracy(ftAccuracy));
}

void HaiSiTcpThead::SetDspConfigParaImage(const DSP_CONFIG_PARA_IMAGE *part)
{
    if (part)
        queue(EventRequests::dspImage(*part));
}

void HaiSiTcpThead::SetDspConfigParaFocusLens(const DSP_CONFIG_PARA_FOCUS_LENS *part)
{
    if (part)
        queue(EventRequests::dspFocusLens(*part));
}

void HaiSiTcpThead::SetDspConfigParaZoomLens(const DSP_CONFIG_PARA_ZOOM_LENS *part)
{
    if (part)
        queue(EventRequests::dspZoomLens(*part));
}

void HaiSiTcpThead::SetDspConfigPataHtProtect(const DSP_CONFIG_PARA_HT_PROTECT *part)
{
    if (part)
        queue(EventRequests::dspHtProtect(*part));
}

void HaiSiTcpThead::SetDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET *preset)
{
    if (preset)
        queue(EventRequests::setDspPreset(*preset));
}

void HaiSiTcpThead::GotoDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET *preset)
{
    if (preset)
        queue(EventRequests::gotoDspPreset(*preset));
}

void HaiSiTcpThead::RemoveDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET *preset)
{
    if (preset)
        queue(EventRequests::removeDspPreset(*preset));
}

void HaiSiTcpThead::SetDspConfigParaCrossInfo(const DSP_CONFIG_PARA_CROSS_INFO *part)
{
    if (part)
        queue(EventRequests::dspCrossInfo(*part));
}

void HaiSiTcpThead::SetDspConfigParaHtAlarm(const DSP_CONFIG_PARA_HT_ALARM *part)
{
    if (part)
        queue(EventRequests::dspHtAlarm(*part));
}

void HaiSiTcpThead::SetSpecialDspGrayAlaram(const QJ_PACKET_CMD_PARA *pPara)
{
    if (pPara)
        queue(EventRequests::specialGrayAlarm(*pPara));
}
