// Measurement, image and stream settings of the camera, handed to the device kind's command sink.

#include "PyranoThread.h"

#include "SessionDecoder.h"

#include <QDebug>

#include <cmath>
#include <cstring>

namespace {

// Tenths of a metre: half a step added, then truncated toward zero.
uint32_t distanceTenths(float metres) { return uint32_t(std::trunc((double(metres) + 0.05) * 10.0)); }

} // namespace

// The window decoder's kind is asked at every command and never kept: the window sets it at
// every start of playing, and a window that has not played yet still takes its settings.
CameraCommands &PyranoThread::commands() const { return m_control.forKind(deviceKind()); }

// ---- measurement parameters ----

void PyranoThread::SetEmissivity(float emissivity) { commands().setEmissivity(emissivity); }
// The value goes on unrounded and the decoder is not told, unlike the distance below.
void PyranoThread::SetReflTemp(float celsius) { commands().setReflTemp(celsius); }

// Camera and decoder get the same rounded number, so both work with one distance.
void PyranoThread::SetDistance(float metres)
{
    // The result is the nearest tenth: 1.96 m gives 20.1 and so 20, while 1.94 m gives 19.9 and so
    // 19.
    const uint32_t tenths = distanceTenths(metres);
    commands().setDistance(tenths);
    // The camera command has already gone out, so a session without a decoder still sets the
    // distance and only this notice is left out.
    if (SessionDecoder *d = decoder())
        d->NotifyParamChanged(int(tenths));
}

void PyranoThread::SetRelativeHumidity(float fraction)
{
    // Held in one reference so that the check and the command reach the same sink; a second
    // commands() call would ask the window's kind again and could get another one.
    CameraCommands &sink = commands();
    uint8_t percent = 0;
    // The fraction is converted only for a sink that takes commands. If the conversion reports
    // failure nothing is sent, so the initial 0 never goes out as a humidity.
    if (sink.takesCommands() && CameraCommands::humidityPercent(fraction, &percent))
        sink.setHumidity(percent);
}

void PyranoThread::slotSetTempRevise(float revise) { commands().setTempRevise(revise); }

// Common end of the three slots below, which differ only in type: 0 for a point, 1 for a line, 2
// for a rectangle. The index counts within that type. Emissivity and distance arrive already
// scaled to integers, so nothing is rounded here.
void PyranoThread::storeLocalParams(int type, int index, int emissivityX1000, float reflTemp, int distanceX10)
{
    commands().setLocalParams(type, index, emissivityX1000, reflTemp, distanceX10);
    // The decoder hears only the distance, in the same tenths SetDistance gives it, without the
    // type or index of the object it belongs to.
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
    commands().setHighTempProtect(enable, stall, tempA, tempB, mode);
}

void PyranoThread::SetHighTempretureFreset() { commands().resetHighTemp(); }
void PyranoThread::slot_SaveConfig() { commands().saveConfig(); }
void PyranoThread::SetStallIndex(int index) { commands().setStallIndex(index); }

// The mode is set twice, on the camera through the sink and in the window's decoder as its AGC
// mode; without a decoder only the sink gets it.
void PyranoThread::SetImageMode(int mode)
{
    commands().setImageMode(mode);
    if (SessionDecoder *d = decoder())
        d->SetAgcMode(mode);
}

void PyranoThread::Send_GuoLuDingzhi(unsigned char a, unsigned char b, unsigned char c, unsigned char d,
                                     unsigned int value, float first, float second)
{
    commands().setIsotherm(a, b, c, d, value, first, second);
}

void PyranoThread::debugSynchronize() { commands().synchronizeDsp(); }
bool PyranoThread::SendUpgradeFile(char *bytes, int length) { return commands().sendUpgradeFile(bytes, length); }

// These four go straight to m_commandChannel without asking for the device kind, so a sink chosen
// by commands() has no part in them.
void PyranoThread::ShowGrayAndPot() { m_commandChannel.ShowGrayAndPot(); }
void PyranoThread::RestoreDefaultConfig(char value) { m_commandChannel.Send_RestoreDefaultConfig(value); }
void PyranoThread::RestoreDspDefaultConfig() { m_commandChannel.Send_RestoreDspDefaultConfig(); }
void PyranoThread::ClearPolyLimit() { m_commandChannel.Send_ClearPolyLimit(); }

// ---- image and stream settings ----

void PyranoThread::SetColorRule(int palette)
{
    commands().setColorRule(palette);
    // The picture follows at once, also for cameras that get no command.
    if (SessionDecoder *d = decoder()) {
        // The measurement side takes the palette before the decoder does, and only when there is a
        // decoder; otherwise the sink alone hears of the change.
        m_measurement.setColorRule(palette);
        d->SetPalette(palette);
    }
}

void PyranoThread::SetDspSenseRectRatio(float a1, float b1, float a2, float b2)
{
    commands().setDspSenseRectRatio(a1, b1, a2, b2);
}

void PyranoThread::SaveColorRuler() { commands().saveColorRuler(); }
void PyranoThread::SendVirtualKey(int key) { commands().sendVirtualKey(key); }
void PyranoThread::TransMtsFile() { commands().transferMtsFile(); }
void PyranoThread::AutoFocus() { commands().autoFocus(); }
void PyranoThread::FocusNear() { commands().focusNear(); }
void PyranoThread::FocusFar() { commands().focusFar(); }
void PyranoThread::GuiMenuLayout(bool on) { commands().guiMenuLayout(on); }
void PyranoThread::GetDeviceInfo() { commands().requestDeviceInfo(); }
void PyranoThread::Cmd_RebootDsp() { commands().rebootDsp(); }
void PyranoThread::Cmd_Reboot() { commands().reboot(); }

// The caller must supply at least 13 readable bytes: the length is not passed, so it cannot be
// checked here. A null pointer sends nothing.
void PyranoThread::Cmd_SaveNetInfo(const unsigned char *netInfo13)
{
    if (!netInfo13)
        return;
    // Left uninitialised because the copy below fills all 13 bytes. The sink is given this array
    // and not the caller's pointer.
    std::array<uint8_t, 13> bytes;
    std::memcpy(bytes.data(), netInfo13, bytes.size());
    commands().saveNetInfo(bytes);
}

// Same contract as Cmd_SaveNetInfo, with 64 bytes: a shorter buffer would be read past its end, so
// a short account text has to be padded by the caller.
void PyranoThread::Cmd_SetAccount(const unsigned char *account64)
{
    if (!account64)
        return;
    std::array<uint8_t, 64> bytes;
    std::memcpy(bytes.data(), account64, bytes.size());
    commands().setAccount(bytes);
}

// GetRawFrame also calls this, with 1, for a camera of a kind other than 1 that states no raw
// rate. It does so after releasing m_mutex and possibly from the thread that saw an alarm, not
// only from the GUI.
void PyranoThread::sendRawFps(float fps) { commands().setRawFps(fps); }
void PyranoThread::ResetMtAllParameter() { commands().resetMeasurement(); }
void PyranoThread::SetOpticalTransmittance(float value) { commands().setOpticalTransmittance(value); }
void PyranoThread::slot_imgMode(int value) { commands().setImgMode(value); }
void PyranoThread::slot_imgEffect(int value) { commands().setImgEffect(value); }
void PyranoThread::slot_imgContrast(int value) { commands().setImgContrast(value); }
void PyranoThread::slot_imgBrightness(int value) { commands().setImgBrightness(value); }
void PyranoThread::slot_imgCscAttr(int a, int b) { commands().setImgCscAttr(a, b); }
void PyranoThread::slot_imgDciParam(int a, int b, int c, int d) { commands().setImgDciParam(a, b, c, d); }
void PyranoThread::slot_SetIdeValue(int value) { commands().setIdeValue(value); }
void PyranoThread::slot_imgIDE(bool on) { commands().setImageDde(on); }
void PyranoThread::slot_SetLocalTime() { commands().setLocalTime(); }
void PyranoThread::sendVideoFps(int fps) { commands().setVideoFps(fps); }
void PyranoThread::sendBitRateStall(int value) { commands().setBitRateStall(value); }
// The session's own local port is read at the moment of the call, so a port that changes later has
// to be sent again.
void PyranoThread::SetUdpRecvPort() { commands().setUdpPort(localUdpPort()); }
void PyranoThread::DoZero() { commands().doZero(); }

// The maximum comes before the minimum; both are floats, so a swapped pair would compile
// unnoticed.
void PyranoThread::SetAgcModeAndHistMaxMinTemper(int mode, float max, float min)
{
    commands().setAgcModeAndHist(mode, max, min);
}

// ---- data links ----

void PyranoThread::slot_EnableMutiDataThread(bool on) { m_links.enableDataLinks(on); }

// ---- one-click settings ----

void PyranoThread::slot_OneClickSettingSetting(float emissivity, float reflTemp, float distance, float revise,
                                               float humidity, float rawFps, float transmittance)
{
    // Zeroed first, so any field GetImgInfo leaves unfilled reaches the sink as zero and not as an
    // indeterminate value.
    MT_IMG_INFO info{};
    GetImgInfo(&info);
    commands().setAllMeasurement(emissivity, reflTemp, distance, revise, humidity, rawFps, transmittance, info);
}

// The short form passes on only these three values, with the current image record beside them. The
// distance stays a float in both forms and does not go through distanceTenths.
void PyranoThread::slot_OneClickSettingSetting(float emissivity, float reflTemp, float distance)
{
    MT_IMG_INFO info{};
    GetImgInfo(&info);
    commands().setBasicMeasurement(emissivity, reflTemp, distance, info);
}

// ---- production tests (device kind 1 only) ----

void PyranoThread::WriteFileToSd() { commands().writeFileToSd(); }
// Uses a sink call of its own, separate from the setLocalTime that slot_SetLocalTime makes.
void PyranoThread::SetLocalTimeHaiSi() { commands().setLocalTimeProduction(); }
void PyranoThread::TestAlarmIn() { commands().testAlarmIn(); }
void PyranoThread::TestAlarmOut() { commands().testAlarmOut(); }
void PyranoThread::TestMotorAf() { commands().testMotorAf(); }
void PyranoThread::TestMotorLens() { commands().testMotorLens(); }

// The rate goes to the data links, not to the command sink that sendRawFps uses.
void PyranoThread::Set_StreamPro_RawFrameRate(int fps) { m_links.setRawFrameRate(fps); }

// ---- pan-tilt head, rail units, presets and cruise paths ----

uint32_t PyranoThread::tunnelCommand() const { return commands().tunnelCommand(); }
void PyranoThread::MovePtz(PTZ_Move op, int address, int speed) { commands().movePtz(op, address, speed); }
void PyranoThread::SendRailUnitCmd(int value, int address) { commands().railUnit(value, address); }
// Despite its name this reaches the rail units' preset call; Pelco-D presets of the head go
// through Do_Preset_PD.
void PyranoThread::DoPresetPelcoD(int op, int address, int preset) { commands().railUnitPreset(op, address, preset); }
// Head presets, their markers, cruise paths and ONVIF presets go through m_ptz, while plain moves,
// rail units and the baud rate go directly to the sink.
void PyranoThread::Do_Preset_PD(PTZ_Move op, int address, int preset) { m_ptz.presetPelcoD(op, address, preset); }
bool PyranoThread::GetPresetMarkers(int preset, PresetMarkers &out) const { return m_ptz.presetMarkers(preset, out); }
void PyranoThread::SetBaud(int baud) { commands().setBaud(baud); }
void PyranoThread::slot_DoCrusiePath(int path) { m_ptz.runCruisePath(path); }
void PyranoThread::slot_timerDone_CruiseEnable(bool on) { m_ptz.enableCruise(on); }
// Returns nothing, so the caller cannot learn from this call whether the preset was posted or
// carried out.
void PyranoThread::runPtzAsync(int op, int preset) { m_ptz.postOnvifPreset(op, preset); }
void PyranoThread::slot_timerDone_Cruise() { m_ptz.cruiseStep(); }
