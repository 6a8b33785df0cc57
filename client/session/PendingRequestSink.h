#pragma once

#include "CameraCommands.h"

class CmdPacketRing;
class QThread;
class SessionRequests;

// Device kind 0: settings wait as pending requests for the measurement loop's next pass
// (a later value replaces a waiting one); other commands become frames in the command ring
// that the loop writes. Most frames are queued only while the session thread runs, as no
// loop would take them otherwise.
class PendingRequestSink final : public CameraCommands
{
public:
    PendingRequestSink(SessionRequests &pending, CmdPacketRing &ring, const QThread &session);

    // A frame of `code` with `payload` into the ring; false when refused or too long.
    bool queueFrame(uint32_t code, const void *payload, size_t length);
    // The same, only while the session thread runs.
    bool queueFrameRunning(uint32_t code, const void *payload, size_t length);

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
    void setIsotherm(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint32_t value, float first,
                     float second) override;
    void synchronizeDsp() override;
    bool sendUpgradeFile(char *bytes, int length) override;
    void setAllMeasurement(float emissivity, float reflTemp, float distance, float revise, float humidityFraction,
                           float rawFps, float transmittance, const MT_IMG_INFO &current) override;
    void setBasicMeasurement(float emissivity, float reflTemp, float distance, const MT_IMG_INFO &current) override;
    void resetMeasurement() override;
    void setOpticalTransmittance(float value) override;
    void doZero() override;
    void setAgcModeAndHist(int mode, float max, float min) override;

    void setColorRule(int palette) override;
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
    void setImageDde(bool on) override;
    void setLocalTime() override;
    void setRawFps(float fps) override;
    void setVideoFps(int fps) override;
    void setBitRateStall(int value) override;
    void setUdpPort(uint16_t port) override;

    void reboot() override;
    void saveNetInfo(const std::array<uint8_t, 13> &bytes) override;
    void setAccount(const std::array<uint8_t, 64> &bytes) override;

    void movePtz(PTZ_Move op, int address, int speed) override;
    void railUnit(int value, int address) override;
    void railUnitPreset(int op, int address, int preset) override;
    void presetPelcoD(PTZ_Move op, int address, int preset) override;
    void setBaud(int baud) override;

private:
    bool queueU32Running(uint32_t code, int value);
    void queuePelcoD(const uint8_t *frame);

    SessionRequests &m_pending;
    CmdPacketRing &m_ring;
    const QThread &m_session;
};
