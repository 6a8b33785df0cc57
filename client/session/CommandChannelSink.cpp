/*
 * Turns each camera command into a request on the session's command channel, which the sink holds
 * by reference. The sink keeps no settings of its own, so two calls never influence each other
 * here. Most methods pass their arguments straight through; the measurement setters and the raw
 * rate do more, filling gaps from the camera's current record or sending several requests in a
 * fixed order. The pan-tilt and rail commands also hand the channel the command code that
 * tunnelCommand() reports, while most of the others leave the code to the channel.
 */
#include "CommandChannelSink.h"

#include "CommandCodes.h"
#include "HaiSiTcpThead.h"

#include <QDebug>

#include <cmath>

void CommandChannelSink::setEmissivity(float emissivity) { m_channel.Send_SetImageEmissivity(emissivity); }
void CommandChannelSink::setReflTemp(float celsius) { m_channel.Send_SetImageBackGroundTemper(celsius); }
void CommandChannelSink::setDistance(uint32_t tenths) { m_channel.Send_SetImageDistant(tenths); }
void CommandChannelSink::setHumidity(uint8_t percent) { m_channel.Send_SetAtmosphereHumidity(percent); }
void CommandChannelSink::setTempRevise(float revise) { m_channel.Send_SetUserTemperRevise(revise); }

void CommandChannelSink::setLocalParams(int type, int index, int emissivityX1000, float reflTemp, int distanceX10)
{
    // Emissivity and distance arrive already scaled to integers, 0.95 as 950 and 2.5 as 25, while
    // the reflected temperature stays a plain float. The last argument is fixed at 1 and callers
    // cannot choose it.
    m_channel.Send_SetFlagInfoAttribute(type, index, emissivityX1000, reflTemp, distanceX10, 1);
}

void CommandChannelSink::setHighTempProtect(int enable, int stall, float tempA, float tempB, int mode)
{
    // The casts check nothing: a negative enable, stall or mode would wrap to a huge unsigned
    // number, so callers pass values from 0 up.
    m_channel.Send_SetHighTempProtectPara(unsigned(enable), unsigned(stall), tempA, tempB, unsigned(mode));
}

void CommandChannelSink::resetHighTemp() { m_channel.Send_SetHighTempretureFreset(); }
// No setter in this class calls this; a caller that wants the parameters saved has to ask for it
// separately.
void CommandChannelSink::saveConfig() { m_channel.Send_SetMtParaSave(); }
void CommandChannelSink::setStallIndex(int index) { m_channel.Send_SetStallIndex(index); }
void CommandChannelSink::setImageMode(int mode) { m_channel.Send_SetImageMode(mode); }

void CommandChannelSink::setIsotherm(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint32_t value, float first,
                                     float second)
{
    m_channel.Send_IsothermSetting(a, b, c, d, value, first, second);
}

// Unlike the setters, this reports an outcome, the channel's own result, which the caller should
// look at.
bool CommandChannelSink::sendUpgradeFile(char *bytes, int length) { return m_channel.SendUpgradeFile(bytes, length); }

// The camera takes the first four in one request; the rest follow one by one. Its raw rate
// is a stream setting of its own and stays as it is.
void CommandChannelSink::setAllMeasurement(float emissivity, float reflTemp, float distance, float revise,
                                           float humidityFraction, float, float transmittance,
                                           const MT_IMG_INFO &current)
{
    // The request also carries the ambient temperature, which the caller does not supply. It is
    // taken from the current record so that it is sent back as last known; a stale record would
    // send a stale value.
    m_channel.Send_SetAllMtParms(emissivity, reflTemp, distance, humidityFraction, current.stMtPara.AmbientTemper);
    setTempRevise(revise);
    setOpticalTransmittance(transmittance);
    // Humidity goes out a second time as a whole percent, but only if humidityPercent accepts the
    // fraction. When it refuses, the initial 0 is not sent as if it were a reading.
    uint8_t percent = 0;
    if (humidityPercent(humidityFraction, &percent))
        setHumidity(percent);
}

// The camera's humidity is kept in percent; the request carries it as a fraction.
void CommandChannelSink::setBasicMeasurement(float emissivity, float reflTemp, float distance,
                                             const MT_IMG_INFO &current)
{
    // A recorded humidity of 45 becomes 0.45 here, the form the combined request takes.
    const float humidity = float(current.stMtPara.Hum) / 100.0f;
    // Only the first three values are the caller's. Humidity and ambient temperature are repeated
    // from the record because the request has no way to leave them out.
    m_channel.Send_SetAllMtParms(emissivity, reflTemp, distance, humidity, current.stMtPara.AmbientTemper);
}

void CommandChannelSink::resetMeasurement() { m_channel.Send_SetMtResetAllParameter(); }
void CommandChannelSink::setOpticalTransmittance(float value) { m_channel.Send_SetOpticalTransmittance(value); }
void CommandChannelSink::doZero() { m_channel.Send_DoZero(); }

void CommandChannelSink::setAgcModeAndHist(int mode, float max, float min)
{
    // The maximum comes before the minimum, here and in the channel's request; both are floats, so
    // the compiler would not notice a swap.
    m_channel.Send_SetAgcModeAndHistMaxMinTemper(mode, max, min);
    qDebug() << "Send_SetAgcModeAndHistMaxMinTemper " << mode << max << min;
}

void CommandChannelSink::setColorRule(int palette) { m_channel.Send_SetColorRuler(palette); }

void CommandChannelSink::setDspSenseRectRatio(float a1, float b1, float a2, float b2)
{
    m_channel.Send_SetDspSenseRectRatio(a1, b1, a2, b2);
}

void CommandChannelSink::saveColorRuler() { m_channel.Send_SaveColorRuler(); }
void CommandChannelSink::sendVirtualKey(int key) { m_channel.Send_VirtualKey(key); }
void CommandChannelSink::transferMtsFile() { m_channel.Send_TransMtsFile(); }
void CommandChannelSink::autoFocus() { m_channel.Send_AutoFocus(); }
void CommandChannelSink::focusNear() { m_channel.Send_FocusNear(); }
void CommandChannelSink::focusFar() { m_channel.Send_FocusFar(); }
void CommandChannelSink::guiMenuLayout(bool on) { m_channel.Send_GuiMenuLayout(on); }
void CommandChannelSink::requestDeviceInfo() { m_channel.Send_GetDeviceInfo(); }
void CommandChannelSink::setImgMode(int value) { m_channel.Send_SetImgMode(value); }
void CommandChannelSink::setImgEffect(int value) { m_channel.Send_SetImgEffect(value); }
// Contrast travels as the channel's gain request; look for the gain name when following this
// setting through the channel.
void CommandChannelSink::setImgContrast(int value) { m_channel.Send_SetImgGain(value); }
void CommandChannelSink::setImgBrightness(int value) { m_channel.Send_SetImgBright(value); }
void CommandChannelSink::setImgCscAttr(int a, int b) { m_channel.Send_SetImageCscAttr(a, b); }
void CommandChannelSink::setImgDciParam(int a, int b, int c, int d) { m_channel.Send_SetImageDciParam(a, b, c, d); }
void CommandChannelSink::setIdeValue(int value) { m_channel.Send_SetIdeValue(value); }
void CommandChannelSink::setImageDde(bool on) { m_channel.Send_SetImageDDE(on); }
void CommandChannelSink::setLocalTime() { m_channel.Send_SetLocalTime(); }

// The camera answers a new raw rate with nothing; its device information tells what it took.
void CommandChannelSink::setRawFps(float fps)
{
    // The fraction is cut off, not rounded: 29.97 is sent as 29. The value has to fit an int,
    // since converting a larger float or a NaN is undefined.
    m_channel.Send_SetRawFrameRate(int(std::trunc(fps)));
    // Must follow the rate request, so that the information asked for is that after the change.
    m_channel.Send_GetDeviceInfo();
}

void CommandChannelSink::setVideoFps(int fps) { m_channel.Send_SetVideoFrameRate(fps); }
void CommandChannelSink::setUdpPort(uint16_t port) { m_channel.Send_SetUdpPort(port); }

void CommandChannelSink::rebootDsp() { m_channel.Send_RebootDsp(); }
void CommandChannelSink::reboot() { m_channel.Send_Reboot(); }
// The channel receives a bare pointer without a length; the array type is what guarantees the 13
// bytes behind it. setAccount does the same with 64.
void CommandChannelSink::saveNetInfo(const std::array<uint8_t, 13> &bytes) { m_channel.Send_SetIpAddr(bytes.data()); }
void CommandChannelSink::setAccount(const std::array<uint8_t, 64> &bytes)
{
    m_channel.Send_SetUserAndPassWord(bytes.data());
}

// The same code that the pan-tilt, rail and preset methods below pass to the channel; keep them in
// step if it changes.
uint32_t CommandChannelSink::tunnelCommand() const { return uint32_t(COMMAND_PTZ_TO_RS485); }

void CommandChannelSink::movePtz(PTZ_Move op, int address, int speed)
{
    m_channel.Send_MovePtz_PelcoD(int(COMMAND_PTZ_TO_RS485), op, address, speed);
}

void CommandChannelSink::railUnit(int value, int address)
{
    m_channel.Send_RailUnitCmd(COMMAND_PTZ_TO_RS485, value, address);
}

void CommandChannelSink::railUnitPreset(int op, int address, int preset)
{
    m_channel.Do_Preset_Tarvik(COMMAND_PTZ_TO_RS485, op, address, preset);
}

void CommandChannelSink::presetPelcoD(PTZ_Move op, int address, int preset)
{
    m_channel.Send_DoPresetPD(int(COMMAND_PTZ_TO_RS485), op, address, preset);
}

void CommandChannelSink::setPtzMarkers(int preset, const std::vector<PointInfo> &points,
                                       const std::vector<LineInfo> &lines, const std::vector<RectInfo> &rects,
                                       const MT_IMG_INFO &info)
{
    m_channel.Send_SetPtzMarkerFile(preset, points, lines, rects, info);
}

void CommandChannelSink::setBaud(int baud) { m_channel.Send_SetBaud(baud); }
// Only sends the request. The session's current path index is not touched here, so the caller
// keeps it up to date.
void CommandChannelSink::runCruisePath(int path) { m_channel.Send_DoCrusiePath(path); }
void CommandChannelSink::sendDeviceCruisePath() { m_channel.sendDeviceCruisePath(); }
void CommandChannelSink::setFaceRects(const QJ_SENSE_RECT *rects, int count)
{
    // The count is passed on unchecked, so rects must point to at least that many entries.
    m_channel.Send_SetDspSenseRect(rects, count);
}
void CommandChannelSink::writeRs232(const QStringList &bytes) { m_channel.Send_WriteDataToRs232(bytes); }
void CommandChannelSink::writeRs485(const QStringList &bytes) { m_channel.Send_WriteDataToRs485(bytes); }

void CommandChannelSink::writeFileToSd() { m_channel.Send_WriteFileToSd(); }
// Sends the very same request as setLocalTime(); a change to one usually belongs in the other.
void CommandChannelSink::setLocalTimeProduction() { m_channel.Send_SetLocalTime(); }
void CommandChannelSink::testAlarmIn() { m_channel.Send_TestAlarmIn(); }
void CommandChannelSink::testAlarmOut() { m_channel.Send_TestAlarmOut(); }
void CommandChannelSink::testMotorAf() { m_channel.Send_TestMotorAf(); }
void CommandChannelSink::testMotorLens() { m_channel.Send_TestMotorLens(); }
