#pragma once

#include "DeviceRecords.h"
#include "DeviceSearchInfo.h"
#include "PresetMarkers.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <mutex>

// The device records one command channel keeps from its camera's replies. The reply handlers
// (channel thread) write them and any thread reads them; one lock covers them all and every
// getter returns a copy, so a reader never sees a record half overwritten. The store checks
// no lengths: its callers hand it whole records only.
class ChannelRecordStore
{
public:
    static constexpr int kStartTimeStamps = 25;

    // Device information (1704 bytes). The edits run under the lock, so a record arriving
    // meanwhile is never mixed with them.
    DEVICE_INFO deviceInfo() const;
    // Returns the stored record's capability word.
    uint32_t storeDeviceInfo(const char *record);
    template <class Edit> auto editDeviceInfo(Edit edit)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return edit(m_deviceInfo);
    }
    QByteArray deviceNameBytes() const;

    // Firmware record (136 bytes); the store returns its magic word.
    FIRMWARE_INFO firmwareInfo() const;
    uint32_t storeFirmwareInfo(const char *record);
    template <class Edit> auto editFirmwareInfo(Edit edit)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return edit(m_firmwareInfo);
    }

    // Picture record: the first `length` bytes, at most its size.
    IMAGE_CONFIG imageConfig() const;
    void storeImageConfig(const char *bytes, size_t length);
    OSD_CONFIG osdConfig() const;
    void storeOsdConfig(const char *record);
    DSP_CONFIG_PARA dspConfig() const;
    void storeDspConfig(const char *record);

    DeviceSearchInfo searchInfo(bool *valid) const;
    void invalidateSearchInfo();
    void storeSearchInfo(const DeviceSearchInfo &info);

    QByteArray jsonNetConfig() const;
    void storeJsonNetConfig(const QByteArray &document);
    QString runtimeInfo() const;
    void storeRuntimeInfo(const QString &text);

    // A ring of start time stamps: each new one goes to the slot after the last.
    QVector<START_TIME_STAMP> startTimeStamps() const;
    int startTimeStampIndex() const;
    void pushStartTimeStamp(const char *record);

    QByteArray ptzSchedule() const;
    void storePtzSchedule(const QByteArray &schedule);
    QByteArray presetNameDocument() const;
    void storePresetNameDocument(const QByteArray &document);
    PTZ_CLIENT_RES_t ptzClientRes() const;
    void storePtzClientRes(const uint32_t *words);

    // The markers last reported for a preset; false while none (preset 1 or above) was.
    bool devicePresetMarkers(PresetMarkers &out) const;
    void storeDevicePresetMarkers(const PresetMarkers &markers);

private:
    mutable std::mutex m_mutex;
    DEVICE_INFO m_deviceInfo{};
    DSP_CONFIG_PARA m_dspConfig{};
    IMAGE_CONFIG m_imageConfig{};
    OSD_CONFIG m_osdConfig{};
    DeviceSearchInfo m_searchInfo;
    bool m_searchInfoValid = false;
    FIRMWARE_INFO m_firmwareInfo{};
    QByteArray m_jsonNetConfig;
    QString m_runtimeInfo;
    START_TIME_STAMP m_startTimeStamps[kStartTimeStamps]{};
    int m_startTimeStampIndex = 0;
    QByteArray m_ptzSchedule;
    QByteArray m_presetNameDocument;
    PTZ_CLIENT_RES_t m_ptzClientRes{};
    PresetMarkers m_devicePresetMarkers; // preset 0 until the camera reported markers
};
