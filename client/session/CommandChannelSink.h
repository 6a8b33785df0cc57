/*
 * Declares the command sink that serves a camera reached over its own command channel. It
 * implements the CameraCommands interface, so a caller can issue commands without knowing how they
 * travel. Its one piece of state is a reference to the channel, given at construction; the
 * overrides turn calls into requests on it, and a few answer fixed questions about what this
 * device kind can do.
 */
#pragma once

#include "CameraCommands.h"

// A forward declaration is enough because the header only stores a reference; the source file
// includes the full class to call it.
class HaiSiTcpThead;

// Device kind 1: every command is a request on the camera's command channel.
class CommandChannelSink final : public CameraCommands
{
public:
    // The sink borrows the channel and never deletes it, so the channel must outlive the sink.
    explicit CommandChannelSink(HaiSiTcpThead &channel) : m_channel(channel) {}

    bool takesCommands() const override { return true; }

    void setEmissivity(float emissivity) override;
    void setReflTemp(float celsius) override;
    void setDistance(uint32_t tenths) override;
    void setHumidity(uint8_t percent) override;
    void setTempRevise(float revise) override;
    void setLocalParams(int type, int index, int emissivityX1000, float reflTemp, int distanceX10) override;
    void setHighTempProtect(int enable, int stall, float tempA, float tempB, int mode) override;
    void resetHighTemp() override;
    void saveConfig() override;
    void setStallIndex(int index) override;
    void setImageMode(int mode) override;
    void setIsotherm(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint32_t value, float first,
                     float second) override;
    // Returns the channel's result; the buffer is passed as non-const, so do not hand in a string
    // literal.
    bool sendUpgradeFile(char *bytes, int length) override;
    // rawFps belongs to the shared interface but is ignored by this sink; use setRawFps to change
    // the rate. Several requests go out per call, so the camera may briefly hold a mix of old and
    // new values.
    void setAllMeasurement(float emissivity, float reflTemp, float distance, float revise, float humidityFraction,
                           float rawFps, float transmittance, const MT_IMG_INFO &current) override;
    // Takes humidity and ambient temperature from current, which should therefore be a recent
    // record of the same camera.
    void setBasicMeasurement(float emissivity, float reflTemp, float distance, const MT_IMG_INFO &current) override;
    void resetMeasurement() override;
    void setOpticalTransmittance(float value) override;
    void doZero() override;
    void setAgcModeAndHist(int mode, float max, float min) override;

    void setColorRule(int palette) override;
    void setDspSenseRectRatio(float a1, float b1, float a2, float b2) override;
    void saveColorRuler() override;
    void sendVirtualKey(int key) override;
    void transferMtsFile() override;
    void autoFocus() override;
    void focusNear() override;
    void focusFar() override;
    void guiMenuLayout(bool on) override;
    void requestDeviceInfo() override;
    void setImgMode(int value) override;
    void setImgEffect(int value) override;
    void setImgContrast(int value) override;
    void setImgBrightness(int value) override;
    void setImgCscAttr(int a, int b) override;
    void setImgDciParam(int a, int b, int c, int d) override;
    void setIdeValue(int value) override;
    void setImageDde(bool on) override;
    void setLocalTime() override;
    // Sends two requests, the whole-number rate and then a query for the device information.
    void setRawFps(float fps) override;
    void setVideoFps(int fps) override;
    void setUdpPort(uint16_t port) override;

    void rebootDsp() override;
    void reboot() override;
    void saveNetInfo(const std::array<uint8_t, 13> &bytes) override;
    void setAccount(const std::array<uint8_t, 64> &bytes) override;

    uint32_t tunnelCommand() const override;
    void movePtz(PTZ_Move op, int address, int speed) override;
    void railUnit(int value, int address) override;
    void railUnitPreset(int op, int address, int preset) override;
    void presetPelcoD(PTZ_Move op, int address, int preset) override;
    // Fixed answer for this device kind, matching setPtzMarkers below, which really sends the
    // markers.
    bool keepsPresetMarkers() const override { return true; }
    void setPtzMarkers(int preset, const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                       const std::vector<RectInfo> &rects, const MT_IMG_INFO &info) override;
    void setBaud(int baud) override;
    void runCruisePath(int path) override;
    void sendDeviceCruisePath() override;
    void setFaceRects(const QJ_SENSE_RECT *rects, int count) override;
    void writeRs232(const QStringList &bytes) override;
    void writeRs485(const QStringList &bytes) override;

    void writeFileToSd() override;
    void setLocalTimeProduction() override;
    void testAlarmIn() override;
    void testAlarmOut() override;
    void testMotorAf() override;
    void testMotorLens() override;

private:
    // Being a reference, it is never reseated: a sink stays with one channel for life and cannot
    // be assigned to.
    HaiSiTcpThead &m_channel;
};
