/*
 * Turns typed arguments into ChannelRequest objects, each a command code with its payload bytes;
 * nothing is sent from here. Commands without arguments carry the code alone, single values go
 * through byteRequest or u32Request, and larger payloads are laid out byte by byte in a local
 * array. Numbers wider than a byte go low byte first, apart from the camera send timeout. The
 * functions share no state and need no order of calls; those that can refuse their input return an
 * empty optional in place of a request.
 */
#include "DeviceRequests.h"

#include "CommandCodes.h"
#include "DeviceRecords.h"
#include "LittleEndian.h"
#include "LocalCodePage.h"
#include "PacketProto.h"

#include <cstring>

using namespace LittleEndian;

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

// Six 4-byte fields fill the first 24 bytes of this payload, so 112 bytes are left for the
// OSD_INFO record that osdLine copies behind them. The size is fixed whatever the line holds.
constexpr size_t kOsdLinePayload = 136;

ChannelRequest byteRequest(uint32_t code, uint8_t value) { return ChannelRequest(code, &value, 1); }

// Writes the value byte by byte, so the result does not depend on the byte order of the host: 1
// becomes 01 00 00 00.
ChannelRequest u32Request(uint32_t code, uint32_t value)
{
    uint8_t payload[4];
    putU32(payload, value);
    return ChannelRequest(code, payload, sizeof payload);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Device record, address, account and restart

ChannelRequest DeviceRequests::getDevInfo() { return ChannelRequest(COMMAND_GET_DEV_INFO); }

std::optional<ChannelRequest> DeviceRequests::setDevInfo(const char *data, int length)
{
    // The sign is tested before the conversion to size_t, because a negative int would turn into a
    // huge unsigned number. A length of exactly kPacketBuildMaxPayload still passes.
    if (!data || length <= 0 || size_t(length) > kPacketBuildMaxPayload)
        return std::nullopt;
    return ChannelRequest(COMMAND_SET_DEV_INFO, data, size_t(length));
}

// The length is fixed here and not passed in, so netInfo must point to at least kIpAddrBytes
// readable bytes.
ChannelRequest DeviceRequests::setIpAddr(const unsigned char *netInfo)
{
    return ChannelRequest(COMMAND_SET_IP_ADDR, netInfo, kIpAddrBytes);
}

// All 64 bytes are read whatever the text lengths inside, so the caller provides the full block,
// padding included.
ChannelRequest DeviceRequests::setAccount(const unsigned char *account)
{
    return ChannelRequest(COMMAND_SET_USER_PASSWORD, account, kAccountBytes);
}

ChannelRequest DeviceRequests::reboot() { return byteRequest(COMMAND_SET_REBOOT, 1); }

ChannelRequest DeviceRequests::rebootDsp() { return byteRequest(COMMAND_SET_REBOOT_DSP, 1); }

// The cast keeps the bit pattern of the char, so the camera gets the same byte whether char is
// signed or not.
ChannelRequest DeviceRequests::restoreDefaultConfig(char what)
{
    return byteRequest(COMMAND_RESTORE_DEFAULT_CONFIG, uint8_t(what));
}

ChannelRequest DeviceRequests::restoreDspDefaultConfig() { return ChannelRequest(kCodeRestoreDspDefaultConfig); }

ChannelRequest DeviceRequests::switchProtocol() { return ChannelRequest(COMMAND_SET_SWITCH_PROTOL_GLINTOR_TO_ZEPHAR); }

// ---------------------------------------------------------------------------------------
// Clock, ports, link and upload

ChannelRequest DeviceRequests::localTime(const QDateTime &now)
{
    // Gives text such as "2024-03-05 14:07:09", 19 characters on a 24-hour clock. The size of the
    // byte array does not count a terminating NUL, so none is sent.
    const QByteArray bytes = LocalCodePage::fromUnicode(now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    return ChannelRequest(COMMAND_SET_LOCAL_TIME, bytes.constData(), size_t(bytes.size()));
}

// 300 is 0x012C and goes out as 01 2C; putU16 would write 2C 01, so it must not be used here.
ChannelRequest DeviceRequests::cameraSendTimeout(uint16_t value)
{
    // The one value of these requests the camera reads high byte first.
    const uint8_t payload[2] = {uint8_t(value >> 8), uint8_t(value)};
    return ChannelRequest(kCodeSetCameraSendTimeout, payload, sizeof payload);
}

ChannelRequest DeviceRequests::runTimeInfo(char index) { return byteRequest(kCodeGetRunTimeInfo, uint8_t(index)); }

ChannelRequest DeviceRequests::startTimeStamp(char index)
{
    return byteRequest(kCodeGetStartTimeStamp, uint8_t(index));
}

ChannelRequest DeviceRequests::transferJsonNetConfig() { return ChannelRequest(kCodeTransferJsonNetConfig); }

std::optional<ChannelRequest> DeviceRequests::setJsonNetConfig(const QByteArray &document)
{
    // The limit itself is refused: 4095 bytes pass and 4096 do not. An empty document passes and
    // gives a request with an empty payload.
    if (document.size() >= kMaxJsonNetConfig)
        return std::nullopt;
    return ChannelRequest(kCodeSetJsonNetConfig, document.constData(), size_t(document.size()));
}

// The time starts at the odd offset 1 with no padding, which is why the payload is a byte array
// and not a struct. Index 2 with time 500 (0x01F4) becomes 02 F4 01.
ChannelRequest DeviceRequests::calibrationSettings(uint8_t index, uint16_t time)
{
    uint8_t payload[3];
    payload[0] = index;
    putU16(payload + 1, time);
    return ChannelRequest(kCodeSetCalibrationSettings, payload, sizeof payload);
}

ChannelRequest DeviceRequests::enableOnvifAlarm(int value)
{
    return u32Request(kCodeEnableOnvifAlarm, uint32_t(value));
}

ChannelRequest DeviceRequests::getOnvifAlarm() { return ChannelRequest(kCodeGetOnvifAlarm); }

// ---------------------------------------------------------------------------------------
// Heating

ChannelRequest DeviceRequests::heatingAttr(const HEATING_INFO &info)
{
    // The array is exactly HEATING_INFO::kSize long, so toBytes must write that many bytes: more
    // would overrun it, fewer would send undefined ones.
    uint8_t payload[HEATING_INFO::kSize];
    info.toBytes(payload);
    return ChannelRequest(kCodeSetHeatingAttr, payload, HEATING_INFO::kSize);
}

// Uses the same command code as the record overload but builds the five bytes directly. Each int
// keeps only its low byte, so a tempLow of -10 travels as 0xF6.
ChannelRequest DeviceRequests::heatingAttr(int mode, int fastHeating, int display, int tempLow, int tempHigh)
{
    const uint8_t payload[5] = {uint8_t(mode), uint8_t(fastHeating), uint8_t(display), uint8_t(tempLow),
                                uint8_t(tempHigh)};
    return ChannelRequest(kCodeSetHeatingAttr, payload, sizeof payload);
}

ChannelRequest DeviceRequests::heat(bool enable) { return byteRequest(kCodeHeat, enable ? 1 : 0); }

// ---------------------------------------------------------------------------------------
// Video streams and picture colour

ChannelRequest DeviceRequests::getVideoConfig() { return ChannelRequest(COMMAND_GET_VIDEO_CONFIG); }

ChannelRequest DeviceRequests::getImageConfig() { return ChannelRequest(COMMAND_GET_IMAGE_CONFIG); }

ChannelRequest DeviceRequests::getRawFrameConfig() { return ChannelRequest(COMMAND_GET_RAW_FRAME_CONFIG); }

ChannelRequest DeviceRequests::videoEncodePerformance(int index, uint8_t stream)
{
    const uint8_t payload[2] = {uint8_t(index), stream};
    return ChannelRequest(COMMAND_SET_VIDEO_PROFILE, payload, sizeof payload);
}

// One byte is sent, so rates from 0 to 255 survive; 300 would arrive as 44.
ChannelRequest DeviceRequests::videoFrameRate(int rate)
{
    return byteRequest(COMMAND_SET_VIDEO_FRAME_RATE, uint8_t(rate));
}

ChannelRequest DeviceRequests::videoBitRateType(int index, uint8_t stream)
{
    // The camera takes a letter here, not the index: 0 gives 'c', 2 gives 'f', and 1 as well as
    // any other number falls through to 'v'.
    const char letter = index == 0 ? 'c' : index == 2 ? 'f' : 'v';
    const uint8_t payload[2] = {uint8_t(letter), stream};
    return ChannelRequest(COMMAND_SET_BITRATE_MODE, payload, sizeof payload);
}

ChannelRequest DeviceRequests::videoBitRate(int index, uint8_t stream)
{
    const uint8_t payload[2] = {uint8_t(index), stream};
    return ChannelRequest(COMMAND_SET_VIDEO_BITRATE, payload, sizeof payload);
}

// The wire order is stream, contrast, brightness, the reverse of the parameters. Brightness 60 and
// contrast 40 on stream 0 become 00 28 3C.
ChannelRequest DeviceRequests::imageCsc(int brightness, int contrast, uint8_t stream)
{
    const uint8_t payload[3] = {stream, uint8_t(contrast), uint8_t(brightness)};
    return ChannelRequest(COMMAND_SET_IMAGE_CSC_ATTR, payload, sizeof payload);
}

// The stream byte leads the payload although it is the last parameter; the other four keep their
// order.
ChannelRequest DeviceRequests::imageDci(int enable, int darkenGain, int contrastGain, int brightGain, uint8_t stream)
{
    const uint8_t payload[5] = {stream, uint8_t(enable), uint8_t(darkenGain), uint8_t(contrastGain),
                                uint8_t(brightGain)};
    return ChannelRequest(COMMAND_SET_IMAGE_DCI_PARAM, payload, sizeof payload);
}

// ---------------------------------------------------------------------------------------
// OSD lines and firmware record

ChannelRequest DeviceRequests::getOsdConfig() { return ChannelRequest(COMMAND_GET_OSD_CONFIG); }

std::optional<ChannelRequest> DeviceRequests::osdLine(const OSD_CONFIG &osd, uint32_t line)
{
    // line is unsigned, so this one comparison bounds it on both sides. It also keeps the copy
    // below within the four OSD_INFO entries.
    if (line > 3)
        return std::nullopt;
    // Zero filling gives defined values to whatever bytes remain behind the copied record.
    uint8_t payload[kOsdLinePayload] = {};
    std::memcpy(payload, kRecordTag, 4);
    putU32(payload + 4, line);
    putU32(payload + 8, osd.dispWeek());
    putU32(payload + 12, osd.timefmt());
    putU32(payload + 16, osd.datefmt());
    putU32(payload + 20, 4);
    std::memcpy(payload + 24, osd.bytes + 20 + OSD_INFO::kSize * line, OSD_INFO::kSize);
    return ChannelRequest(COMMAND_SET_OSD_DISP_DEVNAME, payload, sizeof payload);
}

ChannelRequest DeviceRequests::getFirmwareInfo() { return ChannelRequest(COMMAND_GET_FIRMWARE_INFO); }

// Sends the record's bytes as they stand, tag included, with no check of their content.
ChannelRequest DeviceRequests::setFirmwareInfo(const FIRMWARE_INFO &record)
{
    return ChannelRequest(COMMAND_SET_FIRMWARE_INFO, record.bytes, FIRMWARE_INFO::kSize);
}
