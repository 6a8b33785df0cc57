#include "PendingRequestSink.h"

#include "CmdPacketRing.h"
#include "CommandCodes.h"
#include "LittleEndian.h"
#include "PacketProto.h"
#include "PelcoD.h"
#include "SessionRequests.h"

#include <QDateTime>
#include <QDebug>
#include <QThread>

#include <cmath>

using LittleEndian::putF32;
using LittleEndian::putU32;

PendingRequestSink::PendingRequestSink(SessionRequests &pending, CmdPacketRing &ring, const QThread &session)
    : m_pending(pending), m_ring(ring), m_session(session)
{
}

bool PendingRequestSink::queueFrame(uint32_t code, const void *payload, size_t length)
{
    uint8_t frame[256] = {};
    if (length + 10 > sizeof frame)
        return false;
    const size_t n = qj_PacketMake(frame, payload, code, 0, length);
    if (n == 0)
        return false;
    return m_ring.WritePacket(reinterpret_cast<const char *>(frame), int(n));
}

bool PendingRequestSink::queueFrameRunning(uint32_t code, const void *payload, size_t length)
{
    if (!m_session.isRunning())
        return false;
    return queueFrame(code, payload, length);
}

bool PendingRequestSink::queueU32Running(uint32_t code, int value)
{
    uint8_t payload[4];
    putU32(payload, uint32_t(value));
    return queueFrameRunning(code, payload, sizeof payload);
}

void PendingRequestSink::queuePelcoD(const uint8_t *frame)
{
    queueFrameRunning(tunnelCommand(), frame, PelcoD::kFrameSize);
}

// ---- measurement parameters ----

void PendingRequestSink::setEmissivity(float emissivity)
{
    m_pending.update([&](PendingRequests &p) { p.emissivity = emissivity; });
}

void PendingRequestSink::setReflTemp(float celsius)
{
    m_pending.update([&](PendingRequests &p) { p.reflTemp = celsius; });
}

void PendingRequestSink::setDistance(uint32_t tenths)
{
    m_pending.update([&](PendingRequests &p) { p.distanceX10 = tenths; });
}

void PendingRequestSink::setHumidity(uint8_t percent)
{
    m_pending.update([&](PendingRequests &p) { p.humidityPercent = percent; });
}

void PendingRequestSink::setTempRevise(float revise)
{
    m_pending.update([&](PendingRequests &p) { p.tempRevise = revise; });
}

void PendingRequestSink::setLocalParams(int type, int index, int emissivityX1000, float reflTemp, int distanceX10)
{
    if (type < 0 || type > 2)
        return;
    const LocalParamsRequest r{index, emissivityX1000, reflTemp, distanceX10};
    m_pending.update([&](PendingRequests &p) { p.localParams[type] = r; });
}

void PendingRequestSink::setHighTempProtect(int enable, int stall, float tempA, float tempB, int mode)
{
    if (!m_session.isRunning())
        return;
    const HighTempProtectRequest r{enable, stall, tempA, tempB, mode};
    m_pending.update([&](PendingRequests &p) { p.highTempProtect = r; });
}

void PendingRequestSink::resetHighTemp() { queueFrameRunning(COMMAND_SET_HIGH_TEMPRETURE_FRESET, nullptr, 0); }
void PendingRequestSink::saveConfig() { queueFrameRunning(COMMAND_SET_MT_PARA_SAVE, nullptr, 0); }

void PendingRequestSink::setStallIndex(int index)
{
    const uint8_t b = uint8_t(index);
    queueFrameRunning(COMMAND_SET_MT_STALL, &b, 1);
}

// The camera takes the isotherm as two requests with the same bytes.
void PendingRequestSink::setIsotherm(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint32_t value, float first,
                                     float second)
{
    uint8_t payload[16] = {a, b, c, d};
    putU32(payload + 4, value);
    putF32(payload + 8, first);
    putF32(payload + 12, second);
    if (queueFrameRunning(COMMAND_SET_TEMPRETURE_EQUAL, payload, sizeof payload))
        queueFrameRunning(COMMAND_SET_TEMPRETURE_SECTION, payload, sizeof payload);
}

void PendingRequestSink::synchronizeDsp() { queueFrameRunning(COMMAND_SYNC_DSP, nullptr, 0); }

// The upgrade bytes are a complete frame already.
bool PendingRequestSink::sendUpgradeFile(char *bytes, int length)
{
    return m_session.isRunning() && m_ring.WritePacket(bytes, length);
}

void PendingRequestSink::setAllMeasurement(float emissivity, float reflTemp, float distance, float revise,
                                           float humidityFraction, float rawFps, float transmittance,
                                           const MT_IMG_INFO &)
{
    const std::vector<float> values{emissivity, reflTemp, distance, revise, humidityFraction, rawFps, transmittance};
    m_pending.update([&](PendingRequests &p) { p.oneClick = values; });
}

// The loop sends all seven; the ones not given are the camera's own current values.
void PendingRequestSink::setBasicMeasurement(float emissivity, float reflTemp, float distance,
                                             const MT_IMG_INFO &current)
{
    const float humidity = float(current.stMtPara.Hum) / 100.0f;
    const std::vector<float> values{emissivity, reflTemp, distance, current.ReviseTemper, humidity,
                                    float(current.OriTransRatex10), current.ftTransCoff};
    m_pending.update([&](PendingRequests &p) { p.oneClick = values; });
}

void PendingRequestSink::resetMeasurement() { queueFrame(COMMAND_SET_MT_RESET_ALL_PARAMETER, nullptr, 0); }

void PendingRequestSink::setOpticalTransmittance(float value)
{
    uint8_t payload[4];
    putF32(payload, value);
    queueFrame(COMMAND_SET_MT_TRANSMITTANCE_COFF, payload, 4);
}

void PendingRequestSink::doZero()
{
    m_pending.update([](PendingRequests &p) { p.zero = true; });
}

void PendingRequestSink::setAgcModeAndHist(int mode, float max, float min)
{
    m_pending.update([&](PendingRequests &p) { p.agc = AgcRequest{mode, max, min}; });
}

// ---- image and stream settings ----

void PendingRequestSink::setColorRule(int palette)
{
    m_pending.update([&](PendingRequests &p) { p.colorRule = palette; });
}

void PendingRequestSink::saveColorRuler() { queueFrameRunning(COMMAND_SET_SAVE_COLOR_RULER, nullptr, 0); }

// A key press is an event: a second one waits for nobody and is refused.
void PendingRequestSink::sendVirtualKey(int key)
{
    qDebug() << "Send virtualKey Cmd " << key;
    bool busy = false;
    m_pending.update([&](PendingRequests &p) {
        busy = p.virtualKey.has_value();
        if (!busy)
            p.virtualKey = key;
    });
    if (busy)
        qDebug() << "Send VirtualKey Cmd busy";
}

void PendingRequestSink::transferMtsFile()
{
    const uint8_t one = 1;
    queueFrameRunning(COMMAND_TRANS_MTSFILE, &one, 1);
}

void PendingRequestSink::autoFocus() { queueFrameRunning(COMMAND_AUTO_FOCUS, nullptr, 0); }
void PendingRequestSink::focusNear() { queueFrameRunning(COMMAND_SET_FOCUS_NEAR, nullptr, 0); }
void PendingRequestSink::focusFar() { queueFrameRunning(COMMAND_SET_FOCUS_FAR, nullptr, 0); }

void PendingRequestSink::guiMenuLayout(bool on)
{
    const uint8_t b = on ? 1 : 0;
    queueFrame(COMMAND_GUI_LAYOUT_SET, &b, 1);
}

void PendingRequestSink::requestDeviceInfo()
{
    if (queueFrame(COMMAND_GET_DEVICE_INFO, nullptr, 0))
        queueFrame(COMMAND_GET_ENCODE_INFO, nullptr, 0);
}

void PendingRequestSink::setImgMode(int value) { queueU32Running(COMMAND_SET_IMG_MODE, value); }
void PendingRequestSink::setImgEffect(int value) { queueU32Running(COMMAND_SET_IMG_EFFECT, value); }
void PendingRequestSink::setImgContrast(int value) { queueU32Running(COMMAND_SET_IMG_GAIN, value); }
void PendingRequestSink::setImgBrightness(int value) { queueU32Running(COMMAND_SET_IMG_BRIGHT, value); }

void PendingRequestSink::setImgCscAttr(int a, int b)
{
    const uint8_t payload[2] = {uint8_t(a), uint8_t(b)};
    queueFrameRunning(COMMAND_SET_IMAGE_CSC_ATTR, payload, 2);
}

void PendingRequestSink::setImgDciParam(int a, int b, int c, int d)
{
    const uint8_t payload[4] = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d)};
    queueFrameRunning(COMMAND_SET_IMAGE_DCI_PARAM, payload, 4);
}

void PendingRequestSink::setImageDde(bool on)
{
    const uint8_t b = on ? 1 : 0;
    queueFrameRunning(COMMAND_SET_IMAGE_DDE, &b, 1);
}

void PendingRequestSink::setLocalTime()
{
    const QByteArray text = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toLocal8Bit();
    queueFrameRunning(COMMAND_SET_LOCAL_TIME, text.constData(), size_t(text.size()));
}

void PendingRequestSink::setRawFps(float fps)
{
    const int x10 = int(std::trunc(double(fps) * 10.0));
    m_pending.update([&](PendingRequests &p) { p.rawFpsX10 = x10; });
}

void PendingRequestSink::setVideoFps(int fps)
{
    m_pending.update([&](PendingRequests &p) { p.videoFps = fps; });
}

void PendingRequestSink::setBitRateStall(int value)
{
    const uint8_t b = uint8_t(value);
    queueFrame(COMMAND_SET_VIDEO_BITRATE, &b, 1);
}

void PendingRequestSink::setUdpPort(uint16_t port)
{
    const uint8_t payload[2] = {uint8_t(port), uint8_t(port >> 8)};
    queueFrameRunning(COMMAND_SET_UDP_PORT, payload, 2);
}

// ---- device management ----

void PendingRequestSink::reboot()
{
    m_pending.update([](PendingRequests &p) { p.reboot = true; });
}

void PendingRequestSink::saveNetInfo(const std::array<uint8_t, 13> &bytes)
{
    m_pending.update([&](PendingRequests &p) { p.netInfo = bytes; });
}

void PendingRequestSink::setAccount(const std::array<uint8_t, 64> &bytes)
{
    m_pending.update([&](PendingRequests &p) { p.account = bytes; });
}

// ---- pan-tilt head through the serial tunnel ----

void PendingRequestSink::movePtz(PTZ_Move op, int address, int speed)
{
    PelcoD::Frame frame;
    if (PelcoD::moveFrame(op, uint8_t(address), speed, &frame))
        queuePelcoD(frame.bytes);
}

void PendingRequestSink::railUnit(int value, int address)
{
    PelcoD::Frame frame;
    if (PelcoD::railUnitAuxFrame(value, uint8_t(address), &frame))
        queuePelcoD(frame.bytes);
}

void PendingRequestSink::railUnitPreset(int op, int address, int preset)
{
    PelcoD::Frame frame;
    if (PelcoD::railUnitPresetFrame(op, uint8_t(address), preset, &frame))
        queuePelcoD(frame.bytes);
}

void PendingRequestSink::presetPelcoD(PTZ_Move op, int address, int preset)
{
    PelcoD::Frame frame;
    if (PelcoD::presetFrame(op, uint8_t(address), preset, &frame))
        queuePelcoD(frame.bytes);
}

void PendingRequestSink::setBaud(int baud) { queueU32Running(COMMAND_SET_UART1_BAUD, baud); }
