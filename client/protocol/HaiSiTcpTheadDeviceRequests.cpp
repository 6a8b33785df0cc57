// Requests of the command channel for the camera's device record, address, account, clock,
// restart, video streams, picture colour, OSD lines and firmware record. The bytes come
// from DeviceRequests; the channel adds the selected stream and the kept records.
#include "HaiSiTcpThead.h"

#include "DeviceRequests.h"
#include "LittleEndian.h"
#include "PacketProto.h"

#include <QDebug>

#include <cstring>

using namespace LittleEndian;

#define LOG qDebug().noquote()

namespace {

constexpr size_t kFirmwareFormatOffset = 70;
constexpr size_t kFirmwareSumOffset = 8;
constexpr size_t kFirmwareSumFrom = 10;

} // namespace

// ---------------------------------------------------------------------------------------
// Device record, address, account and restart

void HaiSiTcpThead::Send_GetDevInfo() { queue(DeviceRequests::getDevInfo()); }

bool HaiSiTcpThead::Send_SetDevInfo(char *pDevInfo, int len)
{
    if (!isRunning() || !pDevInfo || len <= 0)
        return false;
    LOG << "Reruvere-VID: Send_SetDevInfo len=" << len;
    // The framing refuses a payload above its limit; say so rather than leave the caller's
    // import looking sent.
    if (size_t(len) > kPacketBuildMaxPayload) {
        LOG << "Reruvere-VID: Send_SetDevInfo refused, payload too long:" << len;
        return false;
    }
    if (!queue(DeviceRequests::setDevInfo(pDevInfo, len)))
        return false;
    LOG << "Reruvere-VID: Send_SetDevInfo cmdLength=" << int(size_t(len) + kPacketOverhead);
    return true;
}

void HaiSiTcpThead::Send_SetIpAddr(const unsigned char *dataNetInfo)
{
    if (!isRunning() || !dataNetInfo)
        return;
    const unsigned char *d = dataNetInfo;
    queue(DeviceRequests::setIpAddr(d));
    LOG << "Reruvere-VID: SetIpAddr  ip " << int(d[0]) << int(d[1]) << int(d[2]) << int(d[3]);
    LOG << "Reruvere-VID: SetIpAddr  mask " << int(d[4]) << int(d[5]) << int(d[6]) << int(d[7]);
    LOG << "Reruvere-VID: SetIpAddr  gataway " << int(d[8]) << int(d[9]) << int(d[10]) << int(d[11]);
    LOG << "Reruvere-VID: SetIpAddr  dhcp " << int(d[12]);
}

void HaiSiTcpThead::Send_SetUserAndPassWord(const unsigned char *account)
{
    // The block holds the account's password: it is sent and never written to the log.
    if (!account)
        return;
    queue(DeviceRequests::setAccount(account));
}

void HaiSiTcpThead::Send_Reboot()
{
    queue(DeviceRequests::reboot());
}

void HaiSiTcpThead::Send_RebootDsp()
{
    queue(DeviceRequests::rebootDsp());
}

bool HaiSiTcpThead::Send_RestoreDefaultConfig(char data)
{
    return queue(DeviceRequests::restoreDefaultConfig(data));
}

void HaiSiTcpThead::Send_RestoreDspDefaultConfig() { queue(DeviceRequests::restoreDspDefaultConfig()); }

void HaiSiTcpThead::Send_Glintora2Zephar() { queue(DeviceRequests::switchProtocol()); }

// ---------------------------------------------------------------------------------------
// Clock, ports, link and upload

void HaiSiTcpThead::setLocalClock(LocalClock clock)
{
    std::lock_guard<std::mutex> lock(m_bindMutex);
    m_localClock = std::move(clock);
}

void HaiSiTcpThead::Send_SetLocalTime()
{
    if (!isRunning())
        return;
    LocalClock clock;
    {
        std::lock_guard<std::mutex> lock(m_bindMutex);
        clock = m_localClock;
    }
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    queue(DeviceRequests::localTime(now));
    LOG << "Reruvere-VID: Send_SetLocalTime " << now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void HaiSiTcpThead::Send_SetCameraSendTimeout(unsigned short value)
{
    queue(DeviceRequests::cameraSendTimeout(value));
}

void HaiSiTcpThead::Send_GetRunTimeInfo(char index) { queue(DeviceRequests::runTimeInfo(index)); }

void HaiSiTcpThead::Send_GetStartTimeStamp(char data) { queue(DeviceRequests::startTimeStamp(data)); }

void HaiSiTcpThead::Send_TransferJsonNetConfig() { queue(DeviceRequests::transferJsonNetConfig()); }

void HaiSiTcpThead::Send_SetJsonNetConfig(QByteArray &byteArray)
{
    if (!isRunning())
        return;
    const std::optional<ChannelRequest> request = DeviceRequests::setJsonNetConfig(byteArray);
    if (!request) {
        LOG << "Reruvere-VID The command is too long!!!";
        return;
    }
    queue(*request);
}

void HaiSiTcpThead::Send_SetCalibrationSettings(unsigned char index, unsigned short time)
{
    queue(DeviceRequests::calibrationSettings(index, time));
}

void HaiSiTcpThead::Send_EnableOnvifAlarm(int value)
{
    queue(DeviceRequests::enableOnvifAlarm(value));
}

void HaiSiTcpThead::Send_GetOnvifAlarm() { queue(DeviceRequests::getOnvifAlarm()); }

bool HaiSiTcpThead::SendUpgradeFile(char *pMem, int len) { return m_link.enqueue(pMem, len); }

// ---------------------------------------------------------------------------------------
// Heating

void HaiSiTcpThead::Send_SetHeatingAttr(const HEATING_INFO *heatingInfo)
{
    if (heatingInfo)
        queue(DeviceRequests::heatingAttr(*heatingInfo));
}

void HaiSiTcpThead::Send_SetHeatingAttr(int nMode, int nFastHeating, int nDsiplay, int nTempLow, int nTempHigh)
{
    queue(DeviceRequests::heatingAttr(nMode, nFastHeating, nDsiplay, nTempLow, nTempHigh));
}

void HaiSiTcpThead::Send_Heat(bool bEnable)
{
    if (!isRunning())
        return;
    queue(DeviceRequests::heat(bEnable));
    LOG << "Reruvere-VID: heating bEnable " << bEnable;
}

// ---------------------------------------------------------------------------------------
// Video streams and picture colour

uint8_t HaiSiTcpThead::selectedStreamType() const
{
    return uint8_t(deviceInfo().video(isSecondStream() ? 1 : 0).StreamType);
}

void HaiSiTcpThead::Send_GetVideoConfig() { queue(DeviceRequests::getVideoConfig()); }

void HaiSiTcpThead::Send_GetImageConfig() { queue(DeviceRequests::getImageConfig()); }

void HaiSiTcpThead::Send_GetRawFrameConfig() { queue(DeviceRequests::getRawFrameConfig()); }

void HaiSiTcpThead::Send_SetVideoEncodePerformance(int index)
{
    if (!isRunning())
        return;
    queue(DeviceRequests::videoEncodePerformance(index, selectedStreamType()));
}

void HaiSiTcpThead::Send_SetVideoFrameRate(int nVideoFrameRate)
{
    if (!queue(DeviceRequests::videoFrameRate(nVideoFrameRate)))
        return;
    // The kept record follows the request; under the record lock, so a record arriving
    // from the camera at the same time is never mixed with this write.
    const size_t at = (isSecondStream() ? DEVICE_INFO::kOffsetVideo1 : DEVICE_INFO::kOffsetVideo0) +
                      offsetof(VIDEO_CONFIG, FrameRate);
    m_records.editDeviceInfo(
        [at, nVideoFrameRate](DEVICE_INFO &info) { putU32(info.bytes + at, uint32_t(nVideoFrameRate)); });
}

void HaiSiTcpThead::Send_SetVideoBitRateType(int index)
{
    if (!isRunning())
        return;
    queue(DeviceRequests::videoBitRateType(index, selectedStreamType()));
    LOG << "Reruvere-VID: SetVideoBitRateType " << index + 1;
}

void HaiSiTcpThead::Send_SetVideoBitRate(int nVideoBitRateIndex)
{
    if (!isRunning())
        return;
    queue(DeviceRequests::videoBitRate(nVideoBitRateIndex, selectedStreamType()));
    LOG << "Reruvere-VID: SetVideoBitRate " << nVideoBitRateIndex + 1;
}

void HaiSiTcpThead::Send_SetImageCscAttr(int valueBrightness, int valueContrast)
{
    if (!isRunning())
        return;
    queue(DeviceRequests::imageCsc(valueBrightness, valueContrast, selectedStreamType()));
    LOG << "Reruvere-VID: Brightness:" << valueBrightness << " Contrast:" << valueContrast;
}

void HaiSiTcpThead::Send_SetImageDciParam(int bEnable, int darkenGain, int contrastGain, int brightGain)
{
    if (!isRunning())
        return;
    queue(DeviceRequests::imageDci(bEnable, darkenGain, contrastGain, brightGain, selectedStreamType()));
    LOG << "Reruvere-VID: Send_SetImageDciParam ";
}

// ---------------------------------------------------------------------------------------
// OSD lines and firmware record

void HaiSiTcpThead::Send_GetOsdConfig() { queue(DeviceRequests::getOsdConfig()); }

void HaiSiTcpThead::Send_SetOsdConfig(OSD_CONFIG *pOSD_CONFIG)
{
    if (!isRunning() || !pOSD_CONFIG)
        return;
    OSD_CONFIG &osd = *pOSD_CONFIG;
    std::memcpy(osd.bytes, kRecordTag, 4);
    for (uint32_t line = 0; line < 4; ++line)
        queue(DeviceRequests::osdLine(osd, line));
}

void HaiSiTcpThead::Send_GetFirmwareInfo()
{
    if (!isRunning())
        return;
    queue(DeviceRequests::getFirmwareInfo());
    LOG << "Reruvere-VID: Send_GetFirmwareInfo";
}

void HaiSiTcpThead::Send_SetFirmwareInfo(int videoFormat)
{
    LOG << "Reruvere-VID: Send_SetFirmwareInfo ";
    if (!isRunning() || unsigned(videoFormat) > 1)
        return;
    FIRMWARE_INFO record;
    // Changed and copied under the record lock: the dispatch may replace the record from
    // the channel thread meanwhile, and the frame must carry one whole record.
    const bool tagged = m_records.editFirmwareInfo([&record, videoFormat](FIRMWARE_INFO &info) {
        if (!hasRecordTag(info.bytes, FIRMWARE_INFO::kSize))
            return false;
        info.bytes[kFirmwareFormatOffset] = uint8_t(videoFormat);
        uint32_t sum = 0;
        for (size_t i = kFirmwareSumFrom; i < FIRMWARE_INFO::kSize; ++i)
            sum += info.bytes[i];
        putU16(info.bytes + kFirmwareSumOffset, uint16_t(sum));
        record = info;
        return true;
    });
    if (!tagged)
        return;
    queue(DeviceRequests::setFirmwareInfo(record));
    LOG << "Reruvere-VID: Send_GetFirmwareInfo";
}
