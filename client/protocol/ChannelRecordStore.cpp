#include "ChannelRecordStore.h"

#include <algorithm>
#include <cstring>

using Lock = std::lock_guard<std::mutex>;

DEVICE_INFO ChannelRecordStore::deviceInfo() const
{
    Lock lock(m_mutex);
    return m_deviceInfo;
}

uint32_t ChannelRecordStore::storeDeviceInfo(const char *record)
{
    Lock lock(m_mutex);
    std::memcpy(m_deviceInfo.bytes, record, DEVICE_INFO::kSize);
    return m_deviceInfo.capabilities();
}

QByteArray ChannelRecordStore::deviceNameBytes() const
{
    Lock lock(m_mutex);
    return QByteArray(reinterpret_cast<const char *>(m_deviceInfo.bytes + DEVICE_INFO::kOffsetDevName), 32);
}

FIRMWARE_INFO ChannelRecordStore::firmwareInfo() const
{
    Lock lock(m_mutex);
    return m_firmwareInfo;
}

uint32_t ChannelRecordStore::storeFirmwareInfo(const char *record)
{
    Lock lock(m_mutex);
    std::memcpy(m_firmwareInfo.bytes, record, FIRMWARE_INFO::kSize);
    return m_firmwareInfo.u32Magic();
}

IMAGE_CONFIG ChannelRecordStore::imageConfig() const
{
    Lock lock(m_mutex);
    return m_imageConfig;
}

void ChannelRecordStore::storeImageConfig(const char *bytes, size_t length)
{
    Lock lock(m_mutex);
    std::memcpy(m_imageConfig.bytes, bytes, std::min(length, IMAGE_CONFIG::kSize));
}

OSD_CONFIG ChannelRecordStore::osdConfig() const
{
    Lock lock(m_mutex);
    return m_osdConfig;
}

void ChannelRecordStore::storeOsdConfig(const char *record)
{
    Lock lock(m_mutex);
    std::memcpy(m_osdConfig.bytes, record, OSD_CONFIG::kSize);
}

DSP_CONFIG_PARA ChannelRecordStore::dspConfig() const
{
    Lock lock(m_mutex);
    return m_dspConfig;
}

void ChannelRecordStore::storeDspConfig(const char *record)
{
    Lock lock(m_mutex);
    std::memcpy(m_dspConfig.bytes, record, DSP_CONFIG_PARA::kSize);
}

DeviceSearchInfo ChannelRecordStore::searchInfo(bool *valid) const
{
    Lock lock(m_mutex);
    if (valid)
        *valid = m_searchInfoValid;
    return m_searchInfo;
}

void ChannelRecordStore::invalidateSearchInfo()
{
    Lock lock(m_mutex);
    m_searchInfoValid = false;
}

void ChannelRecordStore::storeSearchInfo(const DeviceSearchInfo &info)
{
    Lock lock(m_mutex);
    m_searchInfo = info;
    m_searchInfoValid = true;
}

QByteArray ChannelRecordStore::jsonNetConfig() const
{
    Lock lock(m_mutex);
    return m_jsonNetConfig;
}

void ChannelRecordStore::storeJsonNetConfig(const QByteArray &document)
{
    Lock lock(m_mutex);
    m_jsonNetConfig = document;
}

QString ChannelRecordStore::runtimeInfo() const
{
    Lock lock(m_mutex);
    return m_runtimeInfo;
}

void ChannelRecordStore::storeRuntimeInfo(const QString &text)
{
    Lock lock(m_mutex);
    m_runtimeInfo = text;
}

QVector<START_TIME_STAMP> ChannelRecordStore::startTimeStamps() const
{
    Lock lock(m_mutex);
    return QVector<START_TIME_STAMP>(m_startTimeStamps, m_startTimeStamps + kStartTimeStamps);
}

int ChannelRecordStore::startTimeStampIndex() const
{
    Lock lock(m_mutex);
    return m_startTimeStampIndex;
}

void ChannelRecordStore::pushStartTimeStamp(const char *record)
{
    Lock lock(m_mutex);
    m_startTimeStampIndex = (m_startTimeStampIndex + 1) % kStartTimeStamps;
    std::memcpy(m_startTimeStamps[m_startTimeStampIndex].bytes, record, START_TIME_STAMP::kSize);
}

QByteArray ChannelRecordStore::ptzSchedule() const
{
    Lock lock(m_mutex);
    return m_ptzSchedule;
}

void ChannelRecordStore::storePtzSchedule(const QByteArray &schedule)
{
    Lock lock(m_mutex);
    m_ptzSchedule = schedule;
}

QByteArray ChannelRecordStore::presetNameDocument() const
{
    Lock lock(m_mutex);
    return m_presetNameDocument;
}

void ChannelRecordStore::storePresetNameDocument(const QByteArray &document)
{
    Lock lock(m_mutex);
    m_presetNameDocument = document;
}

PTZ_CLIENT_RES_t ChannelRecordStore::ptzClientRes() const
{
    Lock lock(m_mutex);
    return m_ptzClientRes;
}

void ChannelRecordStore::storePtzClientRes(const uint32_t *words)
{
    Lock lock(m_mutex);
    std::memcpy(m_ptzClientRes.words, words, PTZ_CLIENT_RES_t::kSize);
}

bool ChannelRecordStore::devicePresetMarkers(PresetMarkers &out) const
{
    Lock lock(m_mutex);
    if (m_devicePresetMarkers.preset < 1)
        return false;
    out = m_devicePresetMarkers;
    return true;
}

void ChannelRecordStore::storeDevicePresetMarkers(const PresetMarkers &markers)
{
    Lock lock(m_mutex);
    m_devicePresetMarkers = markers;
}
