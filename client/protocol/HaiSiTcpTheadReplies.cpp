// Reply dispatch of the command channel: plain acknowledgements from one table, every other
// reply through a table from reply code to its handler.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "UiTextTable.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

using namespace LittleEndian;

#define LOG qDebug().noquote()

namespace {

constexpr int kMaxNetConfig = 1048575;

const uint8_t *bytesOf(const char *p) { return reinterpret_cast<const uint8_t *>(p); }

// Text of a fixed field: up to its first NUL, at most `size` bytes.
QByteArray fieldText(const uint8_t *p, size_t size)
{
    const void *nul = std::memchr(p, 0, size);
    return QByteArray(reinterpret_cast<const char *>(p), nul ? int(static_cast<const uint8_t *>(nul) - p) : int(size));
}

struct AckText
{
    uint32_t code;
    const char *text;
    bool tip;
};

// Plain acknowledgements: logged as the text, a space and the result word.
const AckText kAcks[] = {
    {0x1005, "Reruvere-VID: RES_SET_IP_ADDR ", false},
    {0x1006, "Reruvere-VID: RES_SET_MAC_VALUE ", false},
    {0x1007, "Reruvere-VID: RES_SET_RAW_FRAME_RATE ", false},
    {0x1008, "Reruvere-VID: RES_SET_VIDEO_PROFILE ", false},
    {0x1009, "Reruvere-VID: RES_SET_VIDEO_BITRATE ", false},
    {0x100A, "Reruvere-VID: RES_SET_VIDEO_FRAME_RATE ", false},
    {0x100B, "Reruvere-VID: RES_SET_UART1_OUTPUT ", false},
    {0x100C, "Reruvere-VID: RES_SET_REBOOT ", false},
    {0x100D, "Reruvere-VID: RES_SET_USER_PASSWORD ", true},
    {0x100E, "RES_SET_UART1_BAUD ", false},
    {0x1011, "Reruvere-VID: RES_SET_TCP_PORT ", false},
    {0x1012, "Reruvere-VID: RES_SET_UDP_PORT ", false},
    {0x1013, "Reruvere-VID: RES_SET_RAW_DATA_SPEED ", false},
    {0x1015, "Reruvere-VID: RES_SET_LOCAL_TIME ", false},
    {0x1016, "Reruvere-VID:  RES_SET_OSD_DISP_TIME", false},
    {0x1017, "Reruvere-VID: RES_SET_OSD_DISP_DEVNAME ", false},
    {0x1019, "Reruvere-VID: RES_SET_FIRMWARE_INFO ", false},
    {0x101A, "Reruvere-VID: RES_RESTORE_DEFAULT_CONFIG ", false},
    {0x101B, "Reruvere-VID: RES_SET_IMAGE_CSC_ATTR ", false},
    {0x101C, "Reruvere-VID: RES_SET_IMAGE_DCI_PARAM ", false},
    {0x1100, "Reruvere-VID: RES_SET_ENCODE_JPEG ", false},
    {0x1101, "Reruvere-VID: RES_GET_JPEG ", false},
    {0x1103, "Reruvere-VID:  RES_SYNC_DSP ", false},
    {0x1105, "Reruvere-VID: RES_STOP_UPGRADE ", false},
    {0x110C, "Reruvere-VID: RES_SET_UART2_BAUD ", false},
    {0x110D, "Reruvere-VID: RES_SET_UART_ATTR ", false},
    {0x110F, "Reruvere-VID: RES_SET_CRUISE_PATH ", false},
    {0x1110, "Reruvere-VID: RES_DO_CRUISE_PATH ", false},
    {0x1129, "RReruvere-VID:  RES_SET_STREAM_NAME", true},
    {0x112E, "Reruvere-VID: RES_SET_SND_TIMEOUT ", false},
    {0x1130, "Reruvere-VID: RES_SET_PTZSCHEDULE ", true},
};

const AckText *findAck(uint32_t code)
{
    for (const AckText &a : kAcks)
        if (a.code == code)
            return &a;
    return nullptr;
}

QString saveTipText(int32_t result)
{
    // 730 "Saved successfully", 802 "Save failed"
    return result == 0 ? UiTextTable::text(730) : UiTextTable::text(802);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Replies: one handler per reply code. Every handler reads only the `length` bytes received
// and checks the size it needs first.

struct HaiSiTcpThead::Replies
{
    using Handler = void (*)(HaiSiTcpThead &c, const char *payload, int length, uint32_t code);
    struct Route
    {
        uint32_t code;
        Handler handler;
    };

    static int32_t result(const char *payload, int length) { return length >= 4 ? s32(bytesOf(payload)) : 0; }

    static void dropped(uint32_t code, int length) { HaiSiTcpThead::logDroppedReply(code, length); }

    static void realtimeInfo(HaiSiTcpThead &, const char *, int, uint32_t)
    {
        LOG << "Reruvere-VID: tcp real time info arrive";
    }

    static void searchInfo(HaiSiTcpThead &c, const char *payload, int length, uint32_t)
    {
        LOG << "PACKET_DEV_INFO_RESPONSE " << length;
        DeviceSearchInfo info;
        c.m_records.invalidateSearchInfo();
        if (!info.FromSearchReply(payload, length)) {
            dropped(0x81, length);
            return;
        }
        c.m_records.storeSearchInfo(info);
        LOG << "strDeviceName " << info.strDeviceName;
        LOG << "strHardware " << info.strHardware;
        LOG << "totalUser " << info.totalUser;
        LOG << "curOnlineUser " << info.curOnlineUser;
        LOG << "versionInfo " << info.versionInfo;
        LOG << "buildTime " << info.buildTime;
        LOG << "strMac " << info.strMac;
        LOG << "u16Dhcp " << info.u16Dhcp;
        LOG << "u16OnvifPort " << info.u16OnvifPort;
        LOG << "u16RtspPort " << info.u16RtspPort;
        LOG << "strDeviceServiceAddr " << info.strDeviceServiceAddr;
        LOG << "_bNoCheckDevice " << bool(info._bNoCheckDevice);
    }

    static void deviceInfo(HaiSiTcpThead &c, const char *payload, int length, uint32_t)
    {
        c.onDeviceInfo(payload, length);
    }

    static void encodeInfo(HaiSiTcpThead &, const char *, int, uint32_t) { LOG << "RES_GET_ENCODE_INFO "; }

    static void devInfoAnswer(HaiSiTcpThead &, const char *, int, uint32_t)
    {
        LOG << "Reruvere-VID: RES_GET_DEV_INFO ";
    }

    static void firmwareInfo(HaiSiTcpThead &c, const char *payload, int length, uint32_t)
    {
        c.onFirmwareInfo(payload, length);
    }

    static void rs485Answer(HaiSiTcpThead &, const char *payload, int length, uint32_t code)
    {
        if (length == 4)
            LOG << "Reruvere-VID: RES_PTZ_TO_RS485 " << result(payload, length);
        else if (length > 4)
            LOG << "------------------RES_CURRENT_CRUISE_PRESET " << " len=" << length;
        else
            dropped(code, length);
    }

    static void beginUpgrade(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        emit c.signal_LockSoftware(false);
        if (length >= 4) {
            const int32_t r = result(payload, length);
            LOG << "Reruvere-VID: RES_BEGIN_UPGRADE " << r;
            emit c.signal_upgradeTip(r);
        } else {
            dropped(code, length);
        }
    }

    static void imageConfig(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        const uint8_t *p = bytesOf(payload);
        if (!hasRecordTag(p, size_t(length))) {
            dropped(code, length);
            return;
        }
        c.m_records.storeImageConfig(payload, size_t(length));
        emit c.signal_queue_UpdateImageInfo();
    }

    static void osdConfig(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        if (length != int(OSD_CONFIG::kSize)) {
            dropped(code, length);
            return;
        }
        c.m_records.storeOsdConfig(payload);
        emit c.signal_queue_UpdateOsdConfig();
    }

    static void cruisePath(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        if (length != int(PTZ_NET_CRUISEPOINT_t::kSize)) {
            dropped(code, length);
            return;
        }
        const uint8_t *p = bytesOf(payload);
        const uint32_t id = u32(p);
        const uint32_t num = u32(p + 4);
        LOG << "Reruvere-VID: RES_GET_CRUISE_PATH " << " len=" << length << " ID: " << id << " Num:" << num;
        const PtrDeviceData record = c.deviceRecord();
        if (id >= 1 && id <= 8 && record) {
            if (num > PTZ_NET_CRUISEPOINT_t::kMaxPoints)
                LOG << "Reruvere-VID: RES_GET_CRUISE_PATH point count out of range, not stored:" << num;
            else
                record->setCruisePath(int(id) - 1, QByteArray(payload, length));
        }
    }

    static void cruisePathSet(HaiSiTcpThead &, const char *payload, int length, uint32_t code)
    {
        if (length == 4)
            LOG << "Reruvere-VID: RES_SET_CRUISE_PATH " << QString(QLatin1Char(payload[0]));
        else
            dropped(code, length);
    }

    static void currentCruisePreset(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        if (length != 4) {
            dropped(code, length);
            return;
        }
        const int32_t r = result(payload, length);
        LOG << "Reruvere-VID: RES_CURRENT_CRUISE_PRESET " << " len" << 4 << r;
        emit c.signal_queue_RefreshPresetMarkers(r);
    }

    static void devInfoSet(HaiSiTcpThead &, const char *payload, int length, uint32_t code)
    {
        if (length == 4)
            LOG << "Reruvere-VID: RES_SET_DEV_INFO " << " len" << 4 << result(payload, length);
        else
            dropped(code, length);
    }

    static void fileWrittenToSd(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        if (length < 4) {
            dropped(code, length);
            return;
        }
        const int32_t r = result(payload, length);
        LOG << "Reruvere-VID: RES_WRITE_FILE_TO_SD " << " len" << length << r;
        emit c.signal_queue_WRITE_FILE_TO_SD(r);
    }

    static void serialWritten(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        if (length < 4) {
            dropped(code, length);
            return;
        }
        const int32_t r = result(payload, length);
        const bool rs232 = code == RES_WRITE_DATA_TO_RS232;
        LOG << (rs232 ? "Reruvere-VID: RES_WRITE_DATA_TO_RS232 " : "Reruvere-VID: RES_WRITE_DATA_TO_RS485 ") << r;
        if (rs232)
            emit c.signal_queue_WRITE_DATA_TO_RS232(r);
        else
            emit c.signal_queue_WRITE_DATA_TO_RS485(r);
    }

    static void serialData(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        const bool rs232 = code == RES_DATA_FROM_RS232;
        LOG << (rs232 ? "Reruvere-VID: RES_DATA_FROM_RS232 len=" : "Reruvere-VID: RES_DATA_FROM_RS485 len=") << length;
        const QByteArray bytes(payload ? payload : "", length);
        if (rs232)
            emit c.signal_queue_DATA_FROM_RS232(bytes);
        else
            emit c.signal_queue_DATA_FROM_RS485(bytes);
    }

    static void customerAnswer(HaiSiTcpThead &c, const char *payload, int length, uint32_t)
    {
        // Copied to aligned words first: the payload sits anywhere in the reply buffer.
        uint32_t words[PTZ_CLIENT_RES_t::kSize / 4] = {};
        if (length >= int(PTZ_CLIENT_RES_t::kSize))
            std::memcpy(words, payload, PTZ_CLIENT_RES_t::kSize);
        c.storePtzClientRes(words, unsigned(length));
    }

    static void eventPacket(HaiSiTcpThead &c, const char *payload, int length, uint32_t)
    {
        if (ChannelOwnerSession *owner = c.m_ownerSession.load())
            owner->processEventPacket(payload, length);
    }

    static void presetNames(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        LOG << "Reruvere-VID: RES_GET_ALL_PRESET_NAMES " << 4381;
        if (length <= 4) {
            dropped(code, length);
            return;
        }
        QByteArray document(payload, length);
        c.m_records.storePresetNameDocument(document);
        c.Json2PresetName(document);
    }

    static void rs232Answer(HaiSiTcpThead &, const char *payload, int length, uint32_t code)
    {
        if (length == 4)
            LOG << "Reruvere-VID:  RES_PTZ_TO_RS232 " << " len" << 4 << result(payload, length);
        else
            dropped(code, length);
    }

    static void temperatureInfo(HaiSiTcpThead &, const char *payload, int length, uint32_t code)
    {
        const uint8_t *p = bytesOf(payload);
        if (length >= 8 && hasRecordTag(p, size_t(length)))
            LOG << "Exe: TempInfo " << f32(p + 4);
        else
            dropped(code, length);
    }

    static void dataStreamAttrSet(HaiSiTcpThead &, const char *payload, int length, uint32_t code)
    {
        if (length == 4)
            LOG << "Reruvere-VID: RES_SET_DATA_STREAM_ATTR " << result(payload, length);
        else
            dropped(code, length);
    }

    static void grayAlarmInfo(HaiSiTcpThead &c, const char *payload, int length, uint32_t)
    {
        c.onGrayAlarmInfo(payload, length);
    }

    static void dspConfig(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        const uint8_t *p = bytesOf(payload);
        if (length >= 28) {
            LOG << "Reruvere-VID: RES_DSPCONFIG-" << length << 164 << u32(p + 4);
            LOG << "Reruvere-VID: RES_DSPCONFIG- Temp Unit:" << u16(p + 26);
        }
        if (length != int(DSP_CONFIG_PARA::kSize)) {
            dropped(code, length);
            return;
        }
        c.m_records.storeDspConfig(payload);
        emit c.signal_ResDspConfig();
    }

    static void grayAlarmState(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        if (ChannelOwnerSession *owner = c.m_ownerSession.load())
            owner->buildMeasureObjects(code, payload, length);
        if (length >= 4)
            LOG << "RES_GRAY_ALARMSTATE" << u32(bytesOf(payload));
        else
            LOG << "RES_GRAY_ALARMSTATE";
    }

    static void jsonNetConfig(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        if (length < 1 || length > kMaxNetConfig) {
            dropped(code, length);
            return;
        }
        LOG << "Reruvere-VID: RES_GET_STREAM_NAME" << length;
        c.m_records.storeJsonNetConfig(QByteArray(payload, length));
        emit c.signal_jsonNetConfig_arrive();
    }

    static void runtimeInfo(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        if (length < 1) {
            dropped(code, length);
            return;
        }
        LOG << "Reruvere-VID:  RES_GET_RUNTIME_INFO len=" << length;
        const QString text = QString::fromUtf8(fieldText(bytesOf(payload), size_t(length)));
        c.m_records.storeRuntimeInfo(text);
        emit c.signal_runtimeInfoArrive();
    }

    static void startTimeStamp(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        const uint8_t *p = bytesOf(payload);
        if (length != int(START_TIME_STAMP::kSize) || !hasRecordTag(p, size_t(length))) {
            dropped(code, length);
            return;
        }
        c.m_records.pushStartTimeStamp(payload);
        LOG << "Reruvere-VID: RES_PUSH_START_TIME_STAMP" << s32(p + 8) << u32(p + 12);
    }

    static void ptzSchedule(HaiSiTcpThead &c, const char *payload, int length, uint32_t)
    {
        c.m_records.storePtzSchedule(QByteArray(payload, length));
        emit c.signal_ptzscheduleArrive();
        LOG << "Reruvere-VID: RES_GET_PTZSCHEDULE " << length;
    }

    static void onvifAlarm(HaiSiTcpThead &c, const char *payload, int length, uint32_t code)
    {
        if (length != 4) {
            dropped(code, length);
            return;
        }
        const int32_t r = result(payload, length);
        emit c.signal_onvifAlarmArrive(r);
        LOG << "Reruvere-VID: RES_GET_ONVIFALARM------------------------------ " << r;
    }

    // 0x1102 (the heart-beat's answer) and every code not listed are dropped.
    static Handler find(uint32_t code)
    {
        static const Route kRoutes[] = {
            {4, realtimeInfo},
            {0x81, searchInfo},
            {0x100F, deviceInfo},
            {0x1010, encodeInfo},
            {0x1014, devInfoAnswer},
            {0x1018, firmwareInfo},
            {0x101D, rs485Answer},
            {0x1104, beginUpgrade},
            {0x1108, imageConfig},
            {0x110A, osdConfig},
            {0x110E, cruisePath},
            {0x1113, cruisePathSet},
            {0x1115, currentCruisePreset},
            {0x1116, devInfoSet},
            {RES_WRITE_FILE_TO_SD, fileWrittenToSd},
            {RES_WRITE_DATA_TO_RS232, serialWritten},
            {RES_WRITE_DATA_TO_RS485, serialWritten},
            {RES_DATA_FROM_RS232, serialData},
            {RES_DATA_FROM_RS485, serialData},
            {RES_SET_KoreanDambira, customerAnswer},
            {0x111B, eventPacket},
            {0x111D, presetNames},
            {0x111E, rs232Answer},
            {0x111F, temperatureInfo},
            {0x1121, dataStreamAttrSet},
            {0x1122, grayAlarmInfo},
            {0x1124, dspConfig},
            {0x1126, grayAlarmState},
            {0x112A, jsonNetConfig},
            {0x112B, runtimeInfo},
            {0x112C, startTimeStamp},
            {0x112D, ptzSchedule},
            {0x112F, onvifAlarm},
        };
        for (const Route &r : kRoutes)
            if (r.code == code)
                return r.handler;
        return nullptr;
    }
};

void HaiSiTcpThead::logDroppedReply(uint32_t code, int length)
{
    const QString hex = QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    LOG << QStringLiteral("Reruvere-VID: reply 0x%1 of %2 bytes dropped, not the length or tag it needs")
               .arg(hex)
               .arg(length);
}

void HaiSiTcpThead::dispatchReply(const char *payload, int length, uint32_t replyCode)
{
    if (!payload || length < 0)
        length = 0;
    const uint8_t *p = bytesOf(payload);
    const int32_t result = length >= 4 ? s32(p) : 0;

    if (const AckText *ack = findAck(replyCode)) {
        if (length < 4) {
            logDroppedReply(replyCode, length);
            return;
        }
        if (replyCode == 0x101B)
            LOG << ack->text << result << " len=" << length;
        else
            LOG << ack->text << result;
        if (ack->tip)
            emit tipRequested(saveTipText(result));
        if (replyCode == 0x1013 && result > 0)
            emit signal_passfirewall(result);
        if (replyCode == RES_SET_REBOOT)
            emit signal_queue_SET_REBOOT(result);
        else if (replyCode == RES_SET_LOCAL_TIME)
            emit signal_queue_SET_LOCAL_TIME(result);
        return;
    }

    if (const Replies::Handler handler = Replies::find(replyCode))
        handler(*this, payload, length, replyCode);
}

