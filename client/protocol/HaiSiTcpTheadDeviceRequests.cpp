// Requests of the command channel for the camera's device record, address, account, clock,
// restart, video streams, picture colour, OSD lines and firmware record.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "LocalCodePage.h"
#include "PacketProto.h"

#include <QDebug>

#include <cstring>

using namespace LittleEndian;

#define LOG qDebug().noquote()

namespace {

constexpr uint32_t kCodeRestoreDspDefaultConfig = 10072; // 0x2758
constexpr uint32_t kCodeSetCalibrationSettings = 10103;  // 0x2777
constexpr uint32_t kCodeHeat = 10114;                    // 0x2782
constexpr uint32_t kCodeSetHeatingAttr = 0x8000003Cu;
constexpr uint32_t kCodeSetJsonNetConfig = 0x8000003Eu;
constexpr uint32_t kCodeTransferJsonNetConfig = 0x8000003Fu;
constexpr uint32_t kCodeGetRunTimeInfo = 0x80000040u;
constexpr uint32_t kCodeGetStartTimeStamp = 0x80000041u;
constexpr uint32_t kCodeSetCameraSendTimeout = 0x80000044u;
constexpr uint32_t kCodeEnableOnvifAlarm = 0x80000045u;
constexpr uint32_t kCodeGetOnvifAlarm = 0x80000046u;

constexpr int kIpAddrBytes = 13;
constexpr int kAccountBytes = 64;
constexpr int kMaxJsonNetConfig = 4096; // this size and above is not sent
constexpr size_t kOsdLinePayload = 136;
constexpr size_t kFirmwareFormatOffset = 70;
constexpr size_t kFirmwareSumOffset = 8;
constexpr size_t kFirmwareSumFrom = 10;

} // namespace

// ---------------------------------------------------------------------------------------
// Device record, address, account and restart

void HaiSiTcpThead::Send_GetDevInfo() { queueRequest(COMMAND_GET_DEV_INFO, nullptr, 0); }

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
    if (!queueRequest(COMMAND_SET_DEV_INFO, pDevInfo, size_t(len)))
        return false;
    LOG << "Reruvere-VID: Send_SetDevInfo cmdLength=" << int(size_t(len) + kPacketOverhead);
    return true;
}

void HaiSiTcpThead::Send_SetIpAddr(const unsigned char *dataNetInfo)
{
    if (!isRunning() || !dataNetInfo)
        return;
    const unsigned char *d = dataNetInfo;
    queueRequest(COMMAND_SET_IP_ADDR, d, kIpAddrBytes);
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
    queueRequest(COMMAND_SET_USER_PASSWORD, account, kAccountBytes);
}

void HaiSiTcpThead::Send_Reboot()
{
    const uint8_t one = 1;
    queueRequest(COMMAND_SET_REBOOT, &one, 1);
}

void HaiSiTcpThead::Send_RebootDsp()
{
    const uint8_t one = 1;
    queueRequest(COMMAND_SET_REBOOT_DSP, &one, 1);
}

bool HaiSiTcpThead::Send_RestoreDefaultConfig(char data)
{
    return queueRequest(COMMAND_RESTORE_DEFAULT_CONFIG, &data, 1);
}

void HaiSiTcpThead::Send_RestoreDspDefaultConfig() { queueRequest(kCodeRestoreDspDefaultConfig, nullptr, 0); }

void HaiSiTcpThead::Send_Glintora2Zephar() { queueRequest(COMMAND_SET_SWITCH_PROTOL_GLINTOR_TO_ZEPHAR, nullptr, 0); }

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
    const QString text = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QByteArray bytes = LocalCodePage::fromUnicode(text);
    queueRequest(COMMAND_SET_LOCAL_TIME, bytes.constData(), size_t(bytes.size()));
    LOG << "Reruvere-VID: Send_SetLocalTime " << text;
}

void HaiSiTcpThead::Send_SetCameraSendTimeout(unsigned short value)
{
    // The one value of these requests the camera reads high byte first.
    const uint8_t payload[2] = {uint8_t(value >> 8), uint8_t(value)};
    queueRequest(kCodeSetCameraSendTimeout, payload, sizeof payload);
}

void HaiSiTcpThead::Send_GetRunTimeInfo(char index) { queueRequest(kCodeGetRunTimeInfo, &index, 1); }

void HaiSiTcpThead::Send_GetStartTimeStamp(char data) { queueRequest(kCodeGetStartTimeStamp, &data, 1); }

void HaiSiTcpThead::Send_TransferJsonNetConfig() { queueRequest(kCodeTransferJsonNetConfig, nullptr, 0); }

void HaiSiTcpThead::Send_SetJsonNetConfig(QByteArray &byteArray)
{
    if (!isRunning())
        return;
    if (byteArray.size() >= kMaxJsonNetConfig) {
        LOG << "Reruvere-VID The command is too long!!!";
        return;
    }
    queueRequest(kCodeSetJsonNetConfig, byteArray.constData(), size_t(byteArray.size()));
}

void HaiSiTcpThead::Send_SetCalibrationSettings(unsigned char index, unsigned short time)
{
    uint8_t payload[3];
    payload[0] = index;
    putU16(payload + 1, time);
    queueRequest(kCodeSetCalibrationSettings, payload, sizeof payload);
}

void HaiSiTcpThead::Send_EnableOnvifAlarm(int value)
{
    uint8_t payload[4];
    putU32(payload, uint32_t(value));
    queueRequest(kCodeEnableOnvifAlarm, payload, sizeof payload);
}

void HaiSiTcpThead::Send_GetOnvifAlarm() { queueRequest(kCodeGetOnvifAlarm, nullptr, 0); }

bool HaiSiTcpThead::SendUpgradeFile(char *pMem, int len) { return m_sendQueue.WritePacket(pMem, len); }

// ---------------------------------------------------------------------------------------
// Heating

void HaiSiTcpThead::Send_SetHeatingAttr(const HEATING_INFO *heatingInfo) { queuePart(kCodeSetHeatingAttr, heatingInfo); }

void HaiSiTcpThead::Send_SetHeatingAttr(int nMode, int nFastHeating, int nDsiplay, int nTempLow, int nTempHigh)
{
    const uint8_t payload[5] = {uint8_t(nMode), uint8_t(nFastHeating), uint8_t(nDsiplay), uint8_t(nTempLow),
                                uint8_t(nTempHigh)};
    queueRequest(kCodeSetHeatingAttr, payload, sizeof payload);
}

void HaiSiTcpThead::Send_Heat(bool bEnable)
{
    if (!isRunning())
        return;
    const uint8_t flag = bEnable ? 1 : 0;
    queueRequest(kCodeHeat, &flag, 1);
    LOG << "Reruvere-VID: heating bEnable " << bEnable;
}

// ---------------------------------------------------------------------------------------
// Video streams and picture colour

uint8_t HaiSiTcpThead::selectedStreamType() const
{
    return uint8_t(deviceInfo().video(isSecondStream() ? 1 : 0).StreamType);
}

void HaiSiTcpThead::Send_GetVideoConfig() { queueRequest(COMMAND_GET_VIDEO_CONFIG, nullptr, 0); }

void HaiSiTcpThead::Send_GetImageConfig() { queueRequest(COMMAND_GET_IMAGE_CONFIG, nullptr, 0); }

void HaiSiTcpThead::Send_GetRawFrameConfig() { queueRequest(COMMAND_GET_RAW_FRAME_CONFIG, nullptr, 0); }

void HaiSiTcpThead::Send_SetVideoEncodePerformance(int index)
{
    if (!isRunning())
        return;
    const uint8_t payload[2] = {uint8_t(index), selectedStreamType()};
    queueRequest(COMMAND_SET_VIDEO_PROFILE, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetVideoFrameRate(int nVideoFrameRate)
{
    const uint8_t rate = uint8_t(nVideoFrameRate);
    if (!queueRequest(COMMAND_SET_VIDEO_FRAME_RATE, &rate, 1))
        return;
    // The kept record follows the request; under the record lock, so a record arriving
    // from the camera at the same time is never mixed with this write.
    const size_t at = (isSecondStream() ? DEVICE_INFO::kOffsetVideo1 : DEVICE_INFO::kOffsetVideo0) +
                      offsetof(VIDEO_CONFIG, FrameRate);
    std::lock_guard<std::mutex> lock(m_recordMutex);
    putU32(m_deviceInfo.bytes + at, uint32_t(nVideoFrameRate));
}

void HaiSiTcpThead::Send_SetVideoBitRateType(int index)
{
    if (!isRunning())
        return;
    const char letter = index == 0 ? 'c' : index == 2 ? 'f' : 'v';
    const uint8_t payload[2] = {uint8_t(letter), selectedStreamType()};
    queueRequest(COMMAND_SET_BITRATE_MODE, payload, sizeof payload);
    LOG << "Reruvere-VID: SetVideoBitRateType " << index + 1;
}

void HaiSiTcpThead::Send_SetVideoBitRate(int nVideoBitRateIndex)
{
    if (!isRunning())
        return;
    const uint8_t payload[2] = {uint8_t(nVideoBitRateIndex), selectedStreamType()};
    queueRequest(COMMAND_SET_VIDEO_BITRATE, payload, sizeof payload);
    LOG << "Reruvere-VID: SetVideoBitRate " << nVideoBitRateIndex + 1;
}

void HaiSiTcpThead::Send_SetImageCscAttr(int valueBrightness, int valueContrast)
{
    if (!isRunning())
        return;
    const uint8_t payload[3] = {selectedStreamType(), uint8_t(valueContrast), uint8_t(valueBrightness)};
    queueRequest(COMMAND_SET_IMAGE_CSC_ATTR, payload, sizeof payload);
    LOG << "Reruvere-VID: Brightness:" << valueBrightness << " Contrast:" << valueContrast;
}

void HaiSiTcpThead::Send_SetImageDciParam(int bEnable, int darkenGain, int contrastGain, int brightGain)
{
    if (!isRunning())
        return;
    const uint8_t payload[5] = {selectedStreamType(), uint8_t(bEnable), uint8_t(darkenGain), uint8_t(contrastGain),
                                uint8_t(brightGain)};
    queueRequest(COMMAND_SET_IMAGE_DCI_PARAM, payload, sizeof payload);
    LOG << "Reruvere-VID: Send_SetImageDciParam ";
}

// ---------------------------------------------------------------------------------------
// OSD lines and firmware record

void HaiSiTcpThead::Send_GetOsdConfig() { queueRequest(COMMAND_GET_OSD_CONFIG, nullptr, 0); }

void HaiSiTcpThead::Send_SetOsdConfig(OSD_CONFIG *pOSD_CONFIG)
{
    if (!isRunning() || !pOSD_CONFIG)
        return;
    OSD_CONFIG &osd = *pOSD_CONFIG;
    std::memcpy(osd.bytes, kRecordTag, 4);
    for (uint32_t line = 0; line < 4; ++line) {
        uint8_t payload[kOsdLinePayload] = {};
        std::memcpy(payload, kRecordTag, 4);
        putU32(payload + 4, line);
        putU32(payload + 8, osd.dispWeek());
        putU32(payload + 12, osd.timefmt());
        putU32(payload + 16, osd.datefmt());
        putU32(payload + 20, 4);
        std::memcpy(payload + 24, osd.bytes + 20 + OSD_INFO::kSize * line, OSD_INFO::kSize);
        queueRequest(COMMAND_SET_OSD_DISP_DEVNAME, payload, sizeof payload);
    }
}

void HaiSiTcpThead::Send_GetFirmwareInfo()
{
    if (!isRunning())
        return;
    queueRequest(COMMAND_GET_FIRMWARE_INFO, nullptr, 0);
    LOG << "Reruvere-VID: Send_GetFirmwareInfo";
}

void HaiSiTcpThead::Send_SetFirmwareInfo(int videoFormat)
{
    LOG << "Reruvere-VID: Send_SetFirmwareInfo ";
    if (!isRunning() || unsigned(videoFormat) > 1)
        return;
    FIRMWARE_INFO record;
    {
        // Changed and copied under the record lock: the dispatch may replace the record from
        // the channel thread meanwhile, and the frame must carry one whole record.
        std::lock_guard<std::mutex> lock(m_recordMutex);
        if (!hasRecordTag(m_firmwareInfo.bytes, FIRMWARE_INFO::kSize))
            return;
        m_firmwareInfo.bytes[kFirmwareFormatOffset] = uint8_t(videoFormat);
        uint32_t sum = 0;
        for (size_t i = kFirmwareSumFrom; i < FIRMWARE_INFO::kSize; ++i)
            sum += m_firmwareInfo.bytes[i];
        putU16(m_firmwareInfo.bytes + kFirmwareSumOffset, uint16_t(sum));
        record = m_firmwareInfo;
    }
    queueRequest(COMMAND_SET_FIRMWARE_INFO, record.bytes, FIRMWARE_INFO::kSize);
    LOG << "Reruvere-VID: Send_GetFirmwareInfo";
}
