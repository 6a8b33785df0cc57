#pragma once

#include "DspRecords.h"
#include "MtItems.h"
#include "PtzMove.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// Where a session's camera commands go. The session picks one sink for its device kind and
// hands every command to it, so each command has one path per kind and a new command is one
// virtual here plus an override in each kind that has it. A kind without the command keeps
// the default, which sends nothing. Values arrive already converted to the camera's units.
class CameraCommands
{
public:
    virtual ~CameraCommands() = default;
    CameraCommands(const CameraCommands &) = delete;
    CameraCommands &operator=(const CameraCommands &) = delete;

    // Whether this kind takes camera commands at all (values are checked only then).
    virtual bool takesCommands() const = 0;

    // ---- measurement parameters ----
    virtual void setEmissivity(float) {}
    virtual void setReflTemp(float) {}
    virtual void setDistance(uint32_t /*tenths*/) {}
    virtual void setHumidity(uint8_t /*percent*/) {}
    virtual void setTempRevise(float) {}
    // type: 0 point, 1 line, 2 box.
    virtual void setLocalParams(int /*type*/, int /*index*/, int /*emissivityX1000*/, float /*reflTemp*/,
                                int /*distanceX10*/) {}
    virtual void setHighTempProtect(int /*enable*/, int /*stall*/, float /*tempA*/, float /*tempB*/, int /*mode*/) {}
    virtual void resetHighTemp() {}
    virtual void saveConfig() {}
    virtual void setStallIndex(int) {}
    virtual void setImageMode(int) {}
    virtual void setIsotherm(uint8_t /*a*/, uint8_t /*b*/, uint8_t /*c*/, uint8_t /*d*/, uint32_t /*value*/,
                             float /*first*/, float /*second*/) {}
    virtual void synchronizeDsp() {}
    // True once the frame is queued.
    virtual bool sendUpgradeFile(char * /*bytes*/, int /*length*/) { return false; }
    virtual void setAllMeasurement(float /*emissivity*/, float /*reflTemp*/, float /*distance*/, float /*revise*/,
                                   float /*humidityFraction*/, float /*rawFps*/, float /*transmittance*/,
                                   const MT_IMG_INFO & /*current*/) {}
    // The first three only; the rest are kept from the camera's current record.
    virtual void setBasicMeasurement(float /*emissivity*/, float /*reflTemp*/, float /*distance*/,
                                     const MT_IMG_INFO & /*current*/) {}
    virtual void resetMeasurement() {}
    virtual void setOpticalTransmittance(float) {}
    virtual void doZero() {}
    virtual void setAgcModeAndHist(int /*mode*/, float /*max*/, float /*min*/) {}

    // ---- image and stream settings ----
    virtual void setColorRule(int) {}
    virtual void setDspSenseRectRatio(float, float, float, float) {}
    virtual void saveColorRuler() {}
    virtual void sendVirtualKey(int) {}
    virtual void transferMtsFile() {}
    virtual void autoFocus() {}
    virtual void focusNear() {}
    virtual void focusFar() {}
    virtual void guiMenuLayout(bool) {}
    virtual void requestDeviceInfo() {}
    virtual void setImgMode(int) {}
    virtual void setImgEffect(int) {}
    virtual void setImgContrast(int) {}
    virtual void setImgBrightness(int) {}
    virtual void setImgCscAttr(int, int) {}
    virtual void setImgDciParam(int, int, int, int) {}
    virtual void setIdeValue(int) {}
    virtual void setImageDde(bool) {}
    virtual void setLocalTime() {}
    virtual void setRawFps(float) {}
    virtual void setVideoFps(int) {}
    virtual void setBitRateStall(int) {}
    virtual void setUdpPort(uint16_t) {}

    // ---- device management ----
    virtual void rebootDsp() {}
    virtual void reboot() {}
    virtual void saveNetInfo(const std::array<uint8_t, 13> &) {}
    virtual void setAccount(const std::array<uint8_t, 64> &) {}

    // ---- pan-tilt head, serial lines, presets and cruise ----
    // The request code that tunnels serial bytes to the head.
    virtual uint32_t tunnelCommand() const;
    virtual void movePtz(PTZ_Move, int /*address*/, int /*speed*/) {}
    virtual void railUnit(int /*value*/, int /*address*/) {}
    virtual void railUnitPreset(int /*op*/, int /*address*/, int /*preset*/) {}
    virtual void presetPelcoD(PTZ_Move, int /*address*/, int /*preset*/) {}
    // Whether the camera keeps measurement markers per preset (sent with setPtzMarkers).
    virtual bool keepsPresetMarkers() const { return false; }
    virtual void setPtzMarkers(int /*preset*/, const std::vector<PointInfo> &, const std::vector<LineInfo> &,
                               const std::vector<RectInfo> &, const MT_IMG_INFO &) {}
    virtual void setBaud(int) {}
    virtual void runCruisePath(int) {}
    virtual void sendDeviceCruisePath() {}
    virtual void setFaceRects(const QJ_SENSE_RECT *, int) {}
    virtual void writeRs232(const QStringList &) {}
    virtual void writeRs485(const QStringList &) {}

    // ---- production tests ----
    virtual void writeFileToSd() {}
    virtual void setLocalTimeProduction() {}
    virtual void testAlarmIn() {}
    virtual void testAlarmOut() {}
    virtual void testMotorAf() {}
    virtual void testMotorLens() {}

    // Humidity as a fraction 0..1 in whole percent; false (with a log line) outside the range:
    // a byte cannot carry it and a wrapped value would set the camera to something nobody
    // asked for.
    static bool humidityPercent(float fraction, uint8_t *percent);

protected:
    CameraCommands() = default;
};
