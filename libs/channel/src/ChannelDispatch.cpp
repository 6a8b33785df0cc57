// Reply table of the channel: records the camera sends, result lines of acknowledgements,
// and the host's callbacks. Every length is checked before anything is read.
#include "ChannelDispatch.h"

#include "ChannelContext.h"
#include "ChannelData.h"
#include "ChannelLog.h"
#include "ChannelPlatform.h"
#include "ChannelWrite.h"
#include "DataLinks.h"

#include "DeviceRecords.h"
#include "LittleEndian.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cJSON.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

struct ResultName
{
    uint32_t code;
    const char *name;
};

const ResultName kResults[] = {
    {0x1005, "RES_SET_IP_ADDR"},          {0x1006, "RES_SET_MAC_VALUE"},
    {0x1007, "RES_SET_RAW_FRAME_RATE"},   {0x1008, "RES_SET_VIDEO_PROFILE"},
    {0x1009, "RES_SET_VIDEO_BITRATE"},    {0x100A, "RES_SET_VIDEO_FRAME_RATE"},
    {0x100B, "RES_SET_UART1_OUTPUT"},     {0x100C, "RES_SET_REBOOT"},
    {0x100D, "RES_SET_USER_PASSWORD"},    {0x100E, "RES_SET_UART1_BAUD"},
    {0x1010, "RES_GET_ENCODE_INFO"},      {0x1011, "RES_SET_TCP_PORT"},
    {0x1012, "RES_SET_UDP_PORT"},
    {0x1015, "RES_SET_LOCAL_TIME"},       {0x1016, "RES_SET_OSD_DISP_TIME"},
    {0x1017, "RES_SET_OSD_DISP_DEVNAME"}, {0x1019, "RES_SET_FIRMWARE_INFO"},
    {0x101A, "RES_RESTORE_DEFAULT_CONFIG"}, {0x101B, "RES_SET_IMAGE_CSC_ATTR"},
    {0x101C, "RES_SET_IMAGE_DCI_PARAM"},  {0x1100, "RES_SET_ENCODE_JPEG"},
    {0x1104, "RES_BEGIN_UPGRADE"},        {0x110C, "RES_SET_UART2_BAUD"},
    {0x110D, "RES_SET_UART_ATTR"},        {0x110F, "RES_SET_CRUISE_PATH"},
    {0x1110, "RES_DO_CRUISE_PATH"},
};

// Writes the result line; -1 for a message too short to carry a result, else 1 or 0.
int resultLine(const char *name, const uint8_t *msg, size_t len)
{
    if (len < 4)
        return -1;
    const int success = LittleEndian::u32(msg) == 0;
    ChannelLog("DUZ-SDK: %s %s", name, success ? "Success" : "Failure");
    return success;
}

void commandResult(CHANNEL_CONTEXT *ch, int32_t code, int32_t success)
{
    if (ch->cb.command)
        ch->cb.command(ch, code, success);
}

void sendOpeningDatagram(CHANNEL_CONTEXT *ch, uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (inet_pton(AF_INET, ch->address, &sa.sin_addr) != 1)
        return;
    std::lock_guard<std::mutex> guard(ch->measureSocketLock);
    const int fd = ch->measureSocket.load();
    if (fd >= 0)
        sendto(fd, "qsqus jkx", 9, MSG_NOSIGNAL, reinterpret_cast<const sockaddr *>(&sa), sizeof sa);
}

void deviceRecord(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len)
{
    DEVICE_INFO d{};
    bool login;
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (ch->deviceInfo.size() < kDeviceInfoBytes) {
            login = false;
        } else {
            ChannelLog("DUZ-SDK: Update DeviceInfo,%d,%d", int(kDeviceInfoBytes), int(len));
            const size_t n = std::min(len, kDeviceInfoBytes);
            std::memcpy(ch->deviceInfo.data(), msg, n);
            ch->haveDeviceInfo = true;
            std::memcpy(d.bytes, ch->deviceInfo.data(), kDeviceInfoBytes);
            login = true;
        }
    }
    if (login) {
        RTW_ShowOsd(ch);
        if (ch->loginPending.exchange(0)) {
            char ver[33] = {};
            std::memcpy(ver, d.bytes + DEVICE_INFO::kOffsetSoftVer, 32);
            ChannelLog("DUZ-SDK: Device Version:  %s", ver);
            const uint32_t caps = d.capabilities();
            ChannelLog("DUZ-SDK: Check CapabilitySet  %d %d", int(caps), ch->capabilityMode);
            if (caps != 0 && ch->capabilityMode != 0) {
                ChannelLog("DUZ-SDK: Support Device Capability Set = %x", caps);
                if (caps & 0x80)
                    ChannelLog("DUZ-SDK: Support CAPABILITY_DATA_SERVER");
                static const uint32_t bits[3] = {0x02, 0x04, 0x08};
                static const char *lines[3] = {"DUZ-SDK: Support CAPABILITY_TEMP_STREM",
                                               "DUZ-SDK: Support CAPABILITY_RAW_FRAME_STREAM",
                                               "DUZ-SDK: Support CAPABILITY_JPEG_STREAM"};
                for (int k = 0; k < 3; ++k) {
                    if (caps & bits[k]) {
                        ChannelLog("%s", lines[k]);
                        StartDataLink(&ch->links[k], ch);
                    }
                }
            } else {
                ChannelLog("DUZ-SDK: Not Support Capability Set");
                const bool seven = d.devType() == 7;
                if (seven)
                    ChannelWriteCode(ch, 5000, nullptr);
                const uint16_t port = uint16_t(ch->measurePort.load());
                ChannelWriteCode(ch, 1001, &port);
                const uint8_t speed = 1;
                ChannelWriteCode(ch, 1002, &speed);
                const uint8_t rate = seven ? 50 : uint8_t(d.RawDataFrameRate() & 0xFF);
                ChannelWriteCode(ch, 1000, &rate);
                if (ch->jpegOnConnect == 1) {
                    ChannelWriteCode(ch, 1004, nullptr);
                    ChannelWriteCode(ch, 1005, nullptr);
                }
                if (seven) {
                    ChannelWriteCode(ch, 1011, nullptr);
                    std::lock_guard<std::recursive_mutex> guard(ch->lock);
                    LittleEndian::putU32(ch->imgInfo + 72, 2);
                }
            }
        }
    }
    ChannelLog("DUZ-SDK: RES_GET_DEVICE_INFO Success!");
    commandResult(ch, 1012, 1);
}

// Float to 16 bits without leaving the range (a hostile record may carry anything).
int16_t saturate16(double v)
{
    if (!(v == v))
        return 0;
    return int16_t(std::clamp(v, -32768.0, 32767.0));
}

void rectAlarm(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len)
{
    if (len < kRectAlarmBytes) {
        ChannelLog("DUZ-SDK: RES_RECT_ALARM len = %d too short", int(len));
        return;
    }
    RECT_ALARM_INFO info{};
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        ch->rectAlarmRecord.assign(msg, msg + kRectAlarmBytes);
        const int x0 = LittleEndian::u16(msg + 4), y0 = LittleEndian::u16(msg + 6);
        const int x1 = LittleEndian::u16(msg + 8), y1 = LittleEndian::u16(msg + 10);
        info.temper = saturate16(LittleEndian::f32(msg + 64));
        info.centreX = saturate16(double(x0 + (x1 - x0) / 2) + 0.5);
        info.centreY = saturate16(double(y0 + (y1 - y0) / 2) + 0.5);
        info.maxTemper = saturate16(LittleEndian::f32(msg + 32));
        info.maxPoint = LittleEndian::u32(msg + 44);
        ch->rectAlarmInfo = info;
    }
    if (ch->cb.rectAlarm)
        ch->cb.rectAlarm(ch, &info, 0);
}

void presetMarker(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len)
{
    ParsePresetJson(ch, msg, len);
    if (ch->cb.marker)
        ch->cb.marker(ch, reinterpret_cast<const char *>(msg), int32_t(len));
}

} // namespace

int ParsePresetJson(CHANNEL_CONTEXT *ch, const uint8_t *text, size_t len)
{
    const char *end = nullptr;
    cJSON *root = cJSON_ParseWithLengthOpts(reinterpret_cast<const char *>(text), len, &end, 0);
    if (!root) {
        const size_t at = end ? size_t(end - reinterpret_cast<const char *>(text)) : 0;
        ChannelLog("DUZ-SDK: Parse Json Error %.*s", int(std::min<size_t>(len - std::min(at, len), 64)),
                   reinterpret_cast<const char *>(text) + std::min(at, len));
        return 0;
    }
    const cJSON *preset = cJSON_GetObjectItemCaseSensitive(root, "preset");
    if (cJSON_IsNumber(preset)) {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        ch->currentPreset = preset->valueint;
    }
    cJSON_Delete(root);
    return 1;
}

void ChannelDispatch(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len, uint32_t code, GrayConverter &conv)
{
    for (const ResultName &r : kResults) {
        if (r.code != code)
            continue;
        const int result = resultLine(r.name, msg, len);
        if (code == 0x1007 && result >= 0)
            commandResult(ch, 1000, result);
        else if (code == 0x1012 && result >= 0)
            commandResult(ch, 1001, result);
        return;
    }
    switch (code) {
    case 1:
        HandleRawFrame(ch, msg, len, DataRoad::Dispatch, conv);
        break;
    case 2:
        HandleMtParam(ch, msg, len);
        break;
    case 4:
        HandleRealTime(ch, msg, len, DataRoad::Dispatch);
        break;
    case 0x111B:
        HandleEvent(ch, msg, len, DataRoad::Dispatch);
        break;
    case 0x1101:
        HandleJpeg(ch, msg, len);
        break;
    case 0x100F:
        if (len >= 5)
            deviceRecord(ch, msg, len);
        break;
    case 0x1013:
        // The reply's word is the port the camera streams from: a port is success.
        if (len >= 4) {
            const uint16_t port = uint16_t(LittleEndian::u32(msg) & 0xFFFF);
            ChannelLog("DUZ-SDK: RES_SET_RAW_DATA_SPEED %s", port ? "Success" : "Failure");
            if (port)
                sendOpeningDatagram(ch, port);
        }
        break;
    case 0x1014:
        ChannelLog("DUZ-SDK: RES_GET_DEV_INFO ");
        commandResult(ch, 1012, 1);
        break;
    case 0x1018:
        if (len >= kFirmwareBytes) {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            if (ch->firmware.size() >= kFirmwareBytes) {
                std::memcpy(ch->firmware.data(), msg, kFirmwareBytes);
                ch->haveFirmware = true;
            }
        }
        break;
    case 0x101D:
        if (len == 0)
            break;
        ChannelLog("DUZ-SDK: RES_PTZ_TO_RS485 %s, len=%d", "Success", int(len));
        if (len == 4)
            resultLine("RES_PTZ_TO_RS485", msg, len);
        else if (len >= 5)
            presetMarker(ch, msg, len);
        break;
    case 0x1103:
        if (len >= 4)
            ChannelLog("DUZ-SDK: RES_SYNC_DSP ");
        break;
    case 0x1105:
        if (len >= 4)
            ChannelLog("DUZ-SDK: RES_STOP_UPGRADE ");
        break;
    case 0x110E:
        ChannelLog("RES_GET_CRUISE_PATH");
        break;
    case 0x1113:
        if (len == 4)
            ChannelLog("DUZ-SDK: RES_SET_CRUISE_PATH %s", msg[0] == 0 ? "Success" : "Failure");
        break;
    case 0x1115:
        if (len >= 5) {
            ChannelLog("DUZ-SDK: RES_CURRENT_CRUISE_PRESET ");
            presetMarker(ch, msg, len);
        }
        break;
    case 0x111F:
        for (size_t i = 0; i < len; ++i)
            if (ch->cb.serial)
                ch->cb.serial(ch, msg + i, 1, 1);
        ChannelLog("DUZ-SDK: RES_DATA_FROM_RS485  len = %d", int(len));
        break;
    case 0x1122:
        if (len >= kGrayAlarmBytes) {
            {
                std::lock_guard<std::recursive_mutex> guard(ch->lock);
                if (!ch->grayAlarmBusy)
                    std::memcpy(ch->grayAlarm, msg, kGrayAlarmBytes);
            }
            if (ch->cb.grayAlarm)
                ch->cb.grayAlarm(ch, nullptr, msg, nullptr);
        }
        break;
    case 0x1123:
        if (len >= 1 && len <= 31) {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            if (!ch->deviceTextBusy) {
                std::memset(ch->deviceText, 0, sizeof ch->deviceText);
                std::memcpy(ch->deviceText, msg, len);
            }
        }
        break;
    case 0x1124:
        if (len != kDspConfigBytes) {
            ChannelLog("DUZ-SDK: RES_DSPCONFIG len = sizeof() Error !");
            break;
        }
        {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            if (ch->dspConfig.size() >= kDspConfigBytes)
                std::memcpy(ch->dspConfig.data(), msg, kDspConfigBytes);
            ch->dspArrived = 1;
        }
        ChannelLog("DUZ-SDK: RES_DSPCONFIG _bArriveDspSettings%d!", 1);
        commandResult(ch, 1055, 1);
        break;
    case 0x1125:
        if (len != 28) {
            ChannelLog("DUZ-SDK: RES_GRAY_HIGHTEMP  len = sizeof() Error !");
            break;
        }
        ChannelLog("DUZ-SDK: RES_GRAY_HIGHTEMP ");
        if (ch->cb.grayHigh)
            ch->cb.grayHigh(ch, msg);
        if (ch->cb.grayAlarm)
            ch->cb.grayAlarm(ch, msg, nullptr, nullptr);
        break;
    case 0x1126:
        if (len >= 4 && ch->cb.grayAlarm)
            ch->cb.grayAlarm(ch, nullptr, nullptr, msg);
        break;
    case 0x1132:
        rectAlarm(ch, msg, len);
        break;
    default:
        break; // 0x81, 0x1102 and the rest carry nothing for the channel
    }
}
