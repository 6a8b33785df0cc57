// Measurement, image and stream settings of the camera, routed by device kind.

#include "PyranoThread.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "PacketProto.h"
#include "MutiDataThread.h"
#include "ProgramSettings.h"
#include "SessionDecoder.h"

#include <QDateTime>
#include <QDebug>

#include <cmath>
#include <cstring>

namespace {

// Tenths of a metre and whole percent: half a step added, then truncated toward zero.
uint32_t distanceTenths(float metres) { return uint32_t(std::trunc((double(metres) + 0.05) * 10.0)); }
int humidityPercent(float fraction) { return int(std::trunc((double(fraction) + 0.005) * 100.0)); }

} // namespace

using LittleEndian::putF32;
using LittleEndian::putU32;

bool PyranoThread::queueFrame(uint32_t code, const void *payload, size_t length)
{
    uint8_t frame[256] = {};
    if (length + 10 > sizeof frame)
        return false;
    const size_t n = qj_PacketMake(frame, payload, code, 0, length);
    if (n == 0)
        return false;
    return m_commandQueue.WritePacket(reinterpret_cast<const char *>(frame), int(n));
}

bool PyranoThread::queueFrameRunning(uint32_t code, const void *payload, size_t length)
{
    if (!isRunning())
        return false;
    return queueFrame(code, payload, length);
}

// ---- measurement parameters ----

void PyranoThread::SetEmissivity(float emissivity)
{
    const int kind = deviceKind();
    if (kind == 0)
        m_pendingRequests.update([&](PendingRequests &p) { p.emissivity = emissivity; });
    else if (kind == 1)
        m_commandChannel.Send_SetImageEmissivity(emissivity);
}

void PyranoThread::SetReflTemp(float celsius)
{
    const int kind = deviceKind();
    if (kind == 0)
        m_pendingRequests.update([&](PendingRequests &p) { p.reflTemp = celsius; });
    else if (kind == 1)
        m_commandChannel.Send_SetImageBackGroundTemper(celsius);
}

void PyranoThread::SetDistance(float metres)
{
    const int kind = deviceKind();
    const uint32_t tenths = distanceTenths(metres);
    if (kind == 0)
        m_pendingRequests.update([&](PendingRequests &p) { p.distanceX10 = tenths; });
    else if (kind == 1)
        m_commandChannel.Send_SetImageDistant(tenths);
    if (SessionDecoder *d = decoder())
        d->NotifyParamChanged(int(tenths));
}

// Humidity outside 0..1 is refused on both routes: a byte cannot carry it and a wrapped
// value would set the camera to something nobody asked for.
void PyranoThread::SetRelativeHumidity(float fraction)
{
    const int kind = deviceKind();
    if (kind != 0 && kind != 1)
        return;
    if (!(fraction >= 0.0f && fraction <= 1.0f)) {
        qWarning() << "Reruvere-VID: relative humidity out of range, dropped:" << fraction;
        return;
    }
    const uint8_t percent = uint8_t(humidityPercent(fraction));
    if (kind == 0)
        m_pendingRequests.update([&](PendingRequests &p) { p.humidityPercent = percent; });
    else
        m_commandChannel.Send_SetAtmosphereHumidity(percent);
}

void PyranoThread::slotSetTempRevise(float revise)
{
    const int kind = deviceKind();
    if (kind == 0)
        m_pendingRequests.update([&](PendingRequests &p) { p.tempRevise = revise; });
    else if (kind == 1)
        m_commandChannel.Send_SetUserTemperRevise(revise);
}

void PyranoThread::storeLocalParams(int type, int index, int emissivityX1000, float reflTemp, int distanceX10)
{
    const int kind = deviceKind();
    if (kind == 0) {
        const LocalParamsRequest r{index, emissivityX1000, reflTemp, distanceX10};
        m_pendingRequests.update([&](PendingRequests &p) { p.localParams[type] = r; });
    } else if (kind == 1) {
        m_commandChannel.Send_SetFlagInfoAttribute(type, index, emissivityX1000, reflTemp, distanceX10, 1);
    }
    if (SessionDecoder *d = decoder())
        d->NotifyParamChanged(distanceX10);
}

void PyranoThread::slot_LocalParams_Point(int index, int emissivityX1000, float reflTemp, int distanceX10)
{
    storeLocalParams(0, index, emissivityX1000, reflTemp, distanceX10);
}

void PyranoThread::slot_LocalParams_Line(int index, int emissivityX1000, float reflTemp, int distanceX10)
{
    storeLocalParams(1, index, emissivityX1000, reflTemp, distanceX10);
}

void PyranoThread::slot_LocalParams_Rect(int index, int emissivityX1000, float reflTemp, int distanceX10)
{
    storeLocalParams(2, index, emissivityX1000, reflTemp, distanceX10);
}

void PyranoThread::SetHighTempProtectPara(int enable, int stall, float tempA, float tempB, int mode)
{
    const int kind = deviceKind();
    if (kind == 0 && isRunning()) {
        const HighTempProtectRequest r{enable, stall, tempA, tempB, mode};
        m_pendingRequests.update([&](PendingRequests &p) { p.highTempProtect = r; });
    } else if (kind == 1) {
        m_commandChannel.Send_SetHighTempProtectPara(unsigned(enable), unsigned(stall), tempA, tempB, unsigned(mode));
    }
}

void PyranoThread::SetHighTempretureFreset()
{
    const int kind = deviceKind();
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_HIGH_TEMPRETURE_FRESET, nullptr, 0);
    else if (kind == 1)
        m_commandChannel.Send_SetHighTempretureFreset();
}

void PyranoThread::slot_SaveConfig()
{
    const int kind = deviceKind();
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_MT_PARA_SAVE, nullptr, 0);
    else if (kind == 1)
        m_commandChannel.Send_SetMtParaSave();
}

void PyranoThread::SetStallIndex(int index)
{
    const int kind = deviceKind();
    const uint8_t b = uint8_t(index);
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_MT_STALL, &b, 1);
    else if (kind == 1)
        m_commandChannel.Send_SetStallIndex(index);
}

void PyranoThread::SetImageMode(int mode)
{
    if (deviceKind() == 1)
        m_commandChannel.Send_SetImageMode(mode);
    if (SessionDecoder *d = decoder())
        d->SetAgcMode(mode);
}

void PyranoThread::Send_GuoLuDingzhi(unsigned char a, unsigned char b, unsigned char c, unsigned char d,
                                     unsigned int value, float first, float second)
{
    const int kind = deviceKind();
    if (kind == 1) {
        m_commandChannel.Send_IsothermSetting(a, b, c, d, value, first, second);
        return;
    }
    if (kind != 0)
        return;
    uint8_t payload[16] = {a, b, c, d};
    putU32(payload + 4, value);
    putF32(payload + 8, first);
    putF32(payload + 12, second);
    if (queueFrameRunning(COMMAND_SET_TEMPRETURE_EQUAL, payload, sizeof payload))
        queueFrameRunning(COMMAND_SET_TEMPRETURE_SECTION, payload, sizeof payload);
}

void PyranoThread::debugSynchronize()
{
    if (deviceKind() == 0)
        queueFrameRunning(COMMAND_SYNC_DSP, nullptr, 0);
}

void PyranoThread::SendUpgradeFile(char *bytes, int length)
{
    const int kind = deviceKind();
    if (kind == 0) {
        if (isRunning())
            m_commandQueue.WritePacket(bytes, length);
    } else if (kind == 1) {
        m_commandChannel.SendUpgradeFile(bytes, length);
    }
}

void PyranoThread::ShowGrayAndPot() { m_commandChannel.ShowGrayAndPot(); }
void PyranoThread::RestoreDefaultConfig(char value) { m_commandChannel.Send_RestoreDefaultConfig(value); }
void PyranoThread::RestoreDspDefaultConfig() { m_commandChannel.Send_RestoreDspDefaultConfig(); }
void PyranoThread::ClearPolyLimit() { m_commandChannel.Send_ClearPolyLimit(); }

// ---- image and stream settings ----

void PyranoThread::SetColorRule(int palette)
{
    const int kind = deviceKind();
    if (kind == 0)
        m_pendingRequests.update([&](PendingRequests &p) { p.colorRule = palette; });
    else if (kind == 1)
        m_commandChannel.Send_SetColorRuler(palette);
    // The picture follows at once, also for cameras that get no command.
    if (SessionDecoder *d = decoder()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_imgInfo.enColorRule = uint32_t(palette);
        }
        d->SetPalette(palette);
    }
}

void PyranoThread::SetDspSenseRectRatio(float a1, float b1, float a2, float b2)
{
    if (deviceKind() == 1)
        m_commandChannel.Send_SetDspSenseRectRatio(a1, b1, a2, b2);
}

void PyranoThread::SaveColorRuler()
{
    const int kind = deviceKind();
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_SAVE_COLOR_RULER, nullptr, 0);
    else if (kind == 1)
        m_commandChannel.Send_SaveColorRuler();
}

void PyranoThread::SendVirtualKey(int key)
{
    const int kind = deviceKind();
    if (kind == 1) {
        m_commandChannel.Send_VirtualKey(key);
        return;
    }
    if (kind != 0)
        return;
    qDebug() << "Send virtualKey Cmd " << key;
    bool busy = false;
    m_pendingRequests.update([&](PendingRequests &p) {
        busy = p.virtualKey.has_value();
        if (!busy)
            p.virtualKey = key;
    });
    if (busy)
        qDebug() << "Send VirtualKey Cmd busy";
}

void PyranoThread::TransMtsFile()
{
    const int kind = deviceKind();
    const uint8_t one = 1;
    if (kind == 0)
        queueFrameRunning(COMMAND_TRANS_MTSFILE, &one, 1);
    else if (kind == 1)
        m_commandChannel.Send_TransMtsFile();
}

void PyranoThread::AutoFocus()
{
    const int kind = deviceKind();
    if (kind == 0)
        queueFrameRunning(COMMAND_AUTO_FOCUS, nullptr, 0);
    else if (kind == 1)
        m_commandChannel.Send_AutoFocus();
}

void PyranoThread::FocusNear()
{
    const int kind = deviceKind();
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_FOCUS_NEAR, nullptr, 0);
    else if (kind == 1)
        m_commandChannel.Send_FocusNear();
}

void PyranoThread::FocusFar()
{
    const int kind = deviceKind();
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_FOCUS_FAR, nullptr, 0);
    else if (kind == 1)
        m_commandChannel.Send_FocusFar();
}

void PyranoThread::GuiMenuLayout(bool on)
{
    const int kind = deviceKind();
    const uint8_t b = on ? 1 : 0;
    if (kind == 0)
        queueFrame(COMMAND_GUI_LAYOUT_SET, &b, 1);
    else if (kind == 1)
        m_commandChannel.Send_GuiMenuLayout(on);
}

void PyranoThread::GetDeviceInfo()
{
    const int kind = deviceKind();
    if (kind == 0) {
        if (queueFrame(COMMAND_GET_DEVICE_INFO, nullptr, 0))
            queueFrame(COMMAND_GET_ENCODE_INFO, nullptr, 0);
    } else if (kind == 1) {
        m_commandChannel.Send_GetDeviceInfo();
    }
}

void PyranoThread::Cmd_RebootDsp()
{
    if (deviceKind() == 1)
        m_commandChannel.Send_RebootDsp();
}

void PyranoThread::Cmd_Reboot()
{
    const int kind = deviceKind();
    if (kind == 0)
        m_pendingRequests.update([](PendingRequests &p) { p.reboot = true; });
    else if (kind == 1)
        m_commandChannel.Send_Reboot();
}

void PyranoThread::Cmd_SaveNetInfo(const unsigned char *netInfo13)
{
    if (!netInfo13)
        return;
    const int kind = deviceKind();
    if (kind == 0) {
        std::array<uint8_t, 13> bytes;
        std::memcpy(bytes.data(), netInfo13, bytes.size());
        m_pendingRequests.update([&](PendingRequests &p) { p.netInfo = bytes; });
    } else if (kind == 1) {
        m_commandChannel.Send_SetIpAddr(netInfo13);
    }
}

void PyranoThread::Cmd_SetAccount(const unsigned char *account64)
{
    if (!account64)
        return;
    const int kind = deviceKind();
    if (kind == 0) {
        std::array<uint8_t, 64> bytes;
        std::memcpy(bytes.data(), account64, bytes.size());
        m_pendingRequests.update([&](PendingRequests &p) { p.account = bytes; });
    } else if (kind == 1) {
        m_commandChannel.Send_SetUserAndPassWord(account64);
    }
}

void PyranoThread::sendRawFps(float fps)
{
    const int kind = deviceKind();
    if (kind == 0) {
        const int x10 = int(std::trunc(double(fps) * 10.0));
        m_pendingRequests.update([&](PendingRequests &p) { p.rawFpsX10 = x10; });
    } else if (kind == 1) {
        m_commandChannel.Send_SetRawFrameRate(int(std::trunc(fps)));
        m_commandChannel.Send_GetDeviceInfo();
    }
}

void PyranoThread::ResetMtAllParameter()
{
    const int kind = deviceKind();
    if (kind == 0)
        queueFrame(COMMAND_SET_MT_RESET_ALL_PARAMETER, nullptr, 0);
    else if (kind == 1)
        m_commandChannel.Send_SetMtResetAllParameter();
}

void PyranoThread::SetOpticalTransmittance(float value)
{
    const int kind = deviceKind();
    uint8_t payload[4];
    putF32(payload, value);
    if (kind == 0)
        queueFrame(COMMAND_SET_MT_TRANSMITTANCE_COFF, payload, 4);
    else if (kind == 1)
        m_commandChannel.Send_SetOpticalTransmittance(value);
}

void PyranoThread::slot_imgMode(int value)
{
    const int kind = deviceKind();
    uint8_t payload[4];
    putU32(payload, uint32_t(value));
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_IMG_MODE, payload, 4);
    else if (kind == 1)
        m_commandChannel.Send_SetImgMode(value);
}

void PyranoThread::slot_imgEffect(int value)
{
    const int kind = deviceKind();
    uint8_t payload[4];
    putU32(payload, uint32_t(value));
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_IMG_EFFECT, payload, 4);
    else if (kind == 1)
        m_commandChannel.Send_SetImgEffect(value);
}

void PyranoThread::slot_imgContrast(int value)
{
    const int kind = deviceKind();
    uint8_t payload[4];
    putU32(payload, uint32_t(value));
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_IMG_GAIN, payload, 4);
    else if (kind == 1)
        m_commandChannel.Send_SetImgGain(value);
}

void PyranoThread::slot_imgBrightness(int value)
{
    const int kind = deviceKind();
    uint8_t payload[4];
    putU32(payload, uint32_t(value));
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_IMG_BRIGHT, payload, 4);
    else if (kind == 1)
        m_commandChannel.Send_SetImgBright(value);
}

void PyranoThread::slot_imgCscAttr(int a, int b)
{
    const int kind = deviceKind();
    const uint8_t payload[2] = {uint8_t(a), uint8_t(b)};
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_IMAGE_CSC_ATTR, payload, 2);
    else if (kind == 1)
        m_commandChannel.Send_SetImageCscAttr(a, b);
}

void PyranoThread::slot_imgDciParam(int a, int b, int c, int d)
{
    const int kind = deviceKind();
    const uint8_t payload[4] = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d)};
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_IMAGE_DCI_PARAM, payload, 4);
    else if (kind == 1)
        m_commandChannel.Send_SetImageDciParam(a, b, c, d);
}

void PyranoThread::slot_SetIdeValue(int value)
{
    if (deviceKind() == 1)
        m_commandChannel.Send_SetIdeValue(value);
}

void PyranoThread::slot_imgIDE(bool on)
{
    const int kind = deviceKind();
    const uint8_t b = on ? 1 : 0;
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_IMAGE_DDE, &b, 1);
    else if (kind == 1)
        m_commandChannel.Send_SetImageDDE(on);
}

void PyranoThread::slot_SetLocalTime()
{
    const int kind = deviceKind();
    if (kind == 0) {
        const QByteArray text = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toLocal8Bit();
        queueFrameRunning(COMMAND_SET_LOCAL_TIME, text.constData(), size_t(text.size()));
    } else if (kind == 1) {
        m_commandChannel.Send_SetLocalTime();
    }
}

void PyranoThread::sendVideoFps(int fps)
{
    const int kind = deviceKind();
    if (kind == 0)
        m_pendingRequests.update([&](PendingRequests &p) { p.videoFps = fps; });
    else if (kind == 1)
        m_commandChannel.Send_SetVideoFrameRate(fps);
}

void PyranoThread::sendBitRateStall(int value)
{
    const uint8_t b = uint8_t(value);
    if (deviceKind() == 0)
        queueFrame(COMMAND_SET_VIDEO_BITRATE, &b, 1);
}

void PyranoThread::SetUdpRecvPort()
{
    const int kind = deviceKind();
    const uint16_t port = localUdpPort();
    const uint8_t payload[2] = {uint8_t(port), uint8_t(port >> 8)};
    if (kind == 0)
        queueFrameRunning(COMMAND_SET_UDP_PORT, payload, 2);
    else if (kind == 1)
        m_commandChannel.Send_SetUdpPort(port);
}

void PyranoThread::DoZero()
{
    const int kind = deviceKind();
    if (kind == 0)
        m_pendingRequests.update([](PendingRequests &p) { p.zero = true; });
    else if (kind == 1)
        m_commandChannel.Send_DoZero();
}

void PyranoThread::SetAgcModeAndHistMaxMinTemper(int mode, float max, float min)
{
    const int kind = deviceKind();
    if (kind == 0) {
        m_pendingRequests.update([&](PendingRequests &p) { p.agc = AgcRequest{mode, max, min}; });
    } else if (kind == 1) {
        m_commandChannel.Send_SetAgcModeAndHistMaxMinTemper(mode, max, min);
        qDebug() << "Send_SetAgcModeAndHistMaxMinTemper " << mode << max << min;
    }
}

// ---- data links ----

// On: the temperature link when the camera has one; then either the JPEG link (when the
// window shows JPEG frames) or the raw-frame link at the camera's raw rate. Off: all stop.
void PyranoThread::slot_EnableMutiDataThread(bool on)
{
    for (MutiDataThread *link : {m_rawFrameLink, m_temperatureLink, m_jpegLink})
        link->setEnabled(on);
    if (!on) {
        for (MutiDataThread *link : {m_temperatureLink, m_rawFrameLink, m_jpegLink})
            link->stopLink();
        return;
    }
    auto stopped = [](MutiDataThread *link) { return !link->isRunning() && !link->runFlag(); };
    if (m_commandChannel.GetCap_TempStream() && stopped(m_temperatureLink))
        m_temperatureLink->startLink();
    if (enablePlaySettings && GetPlayerSettings().bShowJpg) {
        if (m_commandChannel.GetCap_JpegStream() && stopped(m_jpegLink))
            m_jpegLink->startLink();
        return;
    }
    if (m_commandChannel.GetCap_RawFrameStream() && stopped(m_rawFrameLink)) {
        const int rate = int(m_commandChannel.rawDataFrameRate());
        qDebug() << "Reruvere-VID: SetFrameRate(rawFps) " << rate;
        m_rawFrameLink->setFrameRate(rate);
        m_rawFrameLink->startLink();
    }
}

// ---- measurement-channel polygons ----

void PyranoThread::SendLimitPolygons(const QList<QVector<QPoint>> &objects, int viewWidth, int viewHeight)
{
    int width = 0, height = 0;
    GetImageSize(width, height);
    if (viewWidth <= 0 || viewHeight <= 0 || width <= 0 || height <= 0)
        return;
    const float sx = float(width) / float(viewWidth);
    const float sy = float(height) / float(viewHeight);
    for (int i = 0; i < objects.size(); ++i) {
        const QVector<QPoint> &vertices = objects.at(i);
        if (vertices.size() < 3 || vertices.size() > 10)
            continue;
        MT_POLYGON polygon{};
        polygon.valid = 1;
        polygon.count = uint16_t(vertices.size());
        for (int v = 0; v < vertices.size(); ++v) {
            polygon.points[v].x = int16_t(std::trunc(float(vertices[v].x()) * sx + 0.5f));
            polygon.points[v].y = int16_t(std::trunc(float(vertices[v].y()) * sy + 0.5f));
        }
        m_commandChannel.Send_LimitPoly(uint8_t(i), &polygon);
    }
}

// ---- one-click settings ----

void PyranoThread::slot_OneClickSettingSetting(float emissivity, float reflTemp, float distance, float revise,
                                               float humidity, float rawFps, float transmittance)
{
    const int kind = deviceKind();
    if (kind == 0) {
        const std::vector<float> values{emissivity, reflTemp, distance, revise, humidity, rawFps, transmittance};
        m_pendingRequests.update([&](PendingRequests &p) { p.oneClick = values; });
    } else if (kind == 1) {
        MT_IMG_INFO info{};
        GetImgInfo(&info);
        m_commandChannel.Send_SetAllMtParms(emissivity, reflTemp, distance, humidity, info.stMtPara.AmbientTemper);
        slotSetTempRevise(revise);
        SetOpticalTransmittance(transmittance);
        SetRelativeHumidity(humidity);
    }
}

// The camera's humidity is kept in percent; the settings carry it as a fraction.
void PyranoThread::slot_OneClickSettingSetting(float emissivity, float reflTemp, float distance)
{
    const int kind = deviceKind();
    MT_IMG_INFO info{};
    GetImgInfo(&info);
    const float humidity = float(info.stMtPara.Hum) / 100.0f;
    if (kind == 1) {
        m_commandChannel.Send_SetAllMtParms(emissivity, reflTemp, distance, humidity, info.stMtPara.AmbientTemper);
    } else if (kind == 0) {
        const std::vector<float> values{emissivity, reflTemp, distance, info.ReviseTemper, humidity,
                                        float(info.OriTransRatex10), info.ftTransCoff};
        m_pendingRequests.update([&](PendingRequests &p) { p.oneClick = values; });
    }
}

// ---- production tests (device kind 1 only) ----

void PyranoThread::WriteFileToSd()
{
    if (deviceKind() == 1)
        m_commandChannel.Send_WriteFileToSd();
}
void PyranoThread::SetLocalTimeHaiSi()
{
    if (deviceKind() == 1)
        m_commandChannel.Send_SetLocalTime();
}
void PyranoThread::TestAlarmIn()
{
    if (deviceKind() == 1)
        m_commandChannel.Send_TestAlarmIn();
}
void PyranoThread::TestAlarmOut()
{
    if (deviceKind() == 1)
        m_commandChannel.Send_TestAlarmOut();
}
void PyranoThread::TestMotorAf()
{
    if (deviceKind() == 1)
        m_commandChannel.Send_TestMotorAf();
}
void PyranoThread::TestMotorLens()
{
    if (deviceKind() == 1)
        m_commandChannel.Send_TestMotorLens();
}

void PyranoThread::Set_StreamPro_RawFrameRate(int fps)
{
    qDebug() << "Set_StreamPro_RawFrameRate " << fps;
    m_rawFrameLink->setFrameRate(fps);
    m_rawFrameLink->applyStreamAttr();
}

void PyranoThread::StopDataLinks()
{
    for (MutiDataThread *link : {m_rawFrameLink, m_temperatureLink, m_jpegLink})
        link->stopLink();
}
