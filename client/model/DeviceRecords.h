#pragma once

#include "LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The camera's configuration records as they cross the command connection (and, for the
// device information, the device-configuration file). The large records are kept as their
// exact wire bytes, so bytes the client does not interpret survive a round trip unchanged;
// the named fields are read and written through explicit little-endian accessors at their
// wire offsets. The small sub-records are decoded into fixed-width fields.

// The four tag bytes several records begin with.
constexpr uint8_t kRecordTag[4] = {'B', 'V', 'R', 'Q'};
inline bool hasRecordTag(const uint8_t *p, size_t length)
{
    return length >= 4 && std::memcmp(p, kRecordTag, 4) == 0;
}

// Capability bits of the device information (offset 1680).
enum DeviceCapability : uint32_t {
    CAP_UPGRADE = 0x01,
    CAP_TEMP_STREAM = 0x02,
    CAP_RAW_FRAME_STREAM = 0x04,
    CAP_JPEG_STREAM = 0x08,
    CAP_DATA_SERVER = 0x80,
};

// A serial-port record (24 bytes).
struct PORT_CONFIG
{
    uint32_t protocol;
    uint32_t baud;
    uint32_t databits;
    uint32_t stopbits;
    char parity;
    uint8_t padding[3];
    uint32_t address;

    static constexpr size_t kSize = 24;
    static PORT_CONFIG fromBytes(const uint8_t *p);
};

// One video stream's settings (80 bytes).
struct VIDEO_CONFIG
{
    uint32_t reserved0;
    uint32_t SensorType;
    uint32_t StreamType;
    uint32_t VideoType;
    uint32_t EncodeType;
    uint32_t EncodeProfile;
    uint32_t EncodeWidth;
    uint32_t EncodeHeight;
    uint32_t FrameRate;
    uint32_t FrameInterval;
    uint32_t MaxBitRate;
    uint32_t VideoInputMode;
    char cRcMode; // rate-control letter 'c', 'v' or 'f' (or its index once turned)
    uint8_t VideoSize;
    uint8_t padding[2];
    uint32_t MaxFrameRate;
    uint32_t InputWidth;
    uint32_t InputHeight;
    uint8_t reserved1[16];

    static constexpr size_t kSize = 80;
    static VIDEO_CONFIG fromBytes(const uint8_t *p);
};

// The raw-frame settings inside the device information (40 bytes).
struct RAW_FRAME_CONFIG
{
    uint32_t reserved0;
    uint32_t Offset;
    uint32_t RawDataWidth;
    uint32_t RawDataHeight;
    uint32_t RawDataFrameRate;
    uint8_t reserved1[12];
    uint32_t u32Size;
    uint32_t TempFrameRate;

    static constexpr size_t kSize = 40;
    static RAW_FRAME_CONFIG fromBytes(const uint8_t *p);
};

// Heating of the lens window (16 bytes); sent back unchanged in layout.
struct HEATING_INFO
{
    uint8_t reserved0;
    uint8_t mode;
    uint8_t speed;
    uint8_t display;
    int32_t lowTemp;
    int32_t highTemp;
    int32_t currentTemp;

    static constexpr size_t kSize = 16;
    static HEATING_INFO fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

// One OSD entry (112 bytes) of the OSD configuration.
struct OSD_INFO
{
    uint32_t enable;
    uint32_t posx;
    uint32_t posy;
    char str[96];
    uint32_t isupdate;

    static constexpr size_t kSize = 112;
};

// OSD configuration (484 bytes), inside the device information and as reply 0x110A.
struct OSD_CONFIG
{
    uint8_t bytes[484];

    static constexpr size_t kSize = 484;
    uint32_t tagWord() const { return LittleEndian::u32(bytes); }
    uint32_t dispWeek() const { return LittleEndian::u32(bytes + 4); }
    uint32_t timefmt() const { return LittleEndian::u32(bytes + 8); }
    uint32_t datefmt() const { return LittleEndian::u32(bytes + 12); }
    uint32_t osdNum() const { return LittleEndian::u32(bytes + 16); }
    // Entry 0..3.
    OSD_INFO osdInfo(int i) const;
};

// Device information (reply 0x100F, exactly 1,704 bytes).
struct DEVICE_INFO
{
    uint8_t bytes[1704];

    static constexpr size_t kSize = 1704;
    static constexpr size_t kOffsetSn = 12;
    static constexpr size_t kOffsetSoftVer = 108;
    static constexpr size_t kOffsetDevName = 140;
    static constexpr size_t kOffsetMac = 172;
    static constexpr size_t kOffsetPortIn = 188;
    static constexpr size_t kOffsetRs232 = 212;
    static constexpr size_t kOffsetRs485 = 236;
    static constexpr size_t kOffsetOsd = 260;
    static constexpr size_t kOffsetVideo0 = 744;
    static constexpr size_t kOffsetVideo1 = 824;
    static constexpr size_t kOffsetImageAttr0 = 904;
    static constexpr size_t kOffsetImageAttr1 = 948;
    static constexpr size_t kOffsetJpeg = 996;
    static constexpr size_t kOffsetRawFrame = 1040;
    static constexpr size_t kOffsetHeating = 1452;
    static constexpr size_t kOffsetUseDhcp = 1632;
    static constexpr size_t kOffsetNetMac = 1634;
    static constexpr size_t kOffsetIp = 1640;
    static constexpr size_t kOffsetNetmask = 1644;
    static constexpr size_t kOffsetGateway = 1648;
    static constexpr size_t kOffsetDns = 1652;
    static constexpr size_t kOffsetDns1 = 1656;
    static constexpr size_t kOffsetMaxConnections = 1660;
    static constexpr size_t kOffsetCapabilities = 1680;
    static constexpr size_t kOffsetSendTimeout = 1684;
    static constexpr size_t kOffsetRawFrameRate = kOffsetRawFrame + 16;

    uint32_t Magic() const { return LittleEndian::u32(bytes); }
    uint32_t Vesion() const { return LittleEndian::u32(bytes + 4); }
    uint16_t TCPServerPort() const { return LittleEndian::u16(bytes + 8); }
    uint16_t UDPRawDataPort() const { return LittleEndian::u16(bytes + 10); }
    uint16_t devType() const { return LittleEndian::u16(bytes + 178); }
    uint16_t RtspPort() const { return LittleEndian::u16(bytes + 180); }
    uint16_t OnvifPort() const { return LittleEndian::u16(bytes + 182); }
    uint16_t HttpPort() const { return LittleEndian::u16(bytes + 184); }
    uint16_t OsdUpdateFlag() const { return LittleEndian::u16(bytes + 186); }
    const uint8_t *mac() const { return bytes + kOffsetMac; }
    PORT_CONFIG portIn() const { return PORT_CONFIG::fromBytes(bytes + kOffsetPortIn); }
    PORT_CONFIG rs232() const { return PORT_CONFIG::fromBytes(bytes + kOffsetRs232); }
    PORT_CONFIG rs485() const { return PORT_CONFIG::fromBytes(bytes + kOffsetRs485); }
    OSD_CONFIG osdConfig() const;
    VIDEO_CONFIG video(int stream) const
    {
        return VIDEO_CONFIG::fromBytes(bytes + (stream == 1 ? kOffsetVideo1 : kOffsetVideo0));
    }
    RAW_FRAME_CONFIG rawFrame() const { return RAW_FRAME_CONFIG::fromBytes(bytes + kOffsetRawFrame); }
    HEATING_INFO heating() const { return HEATING_INFO::fromBytes(bytes + kOffsetHeating); }
    uint32_t jpegWidth() const { return LittleEndian::u32(bytes + kOffsetJpeg); }
    uint32_t jpegHeight() const { return LittleEndian::u32(bytes + kOffsetJpeg + 4); }
    uint32_t jpegEncodeProfile() const { return LittleEndian::u32(bytes + kOffsetJpeg + 8); }
    uint32_t RawDataFrameRate() const { return LittleEndian::u32(bytes + kOffsetRawFrameRate); }
    void setRawDataFrameRate(uint32_t rate) { LittleEndian::putU32(bytes + kOffsetRawFrameRate, rate); }
    int16_t useDhcp() const { return LittleEndian::s16(bytes + kOffsetUseDhcp); }
    const uint8_t *netMac() const { return bytes + kOffsetNetMac; }
    const uint8_t *ip() const { return bytes + kOffsetIp; }
    const uint8_t *netmask() const { return bytes + kOffsetNetmask; }
    const uint8_t *gateway() const { return bytes + kOffsetGateway; }
    const uint8_t *dns() const { return bytes + kOffsetDns; }
    const uint8_t *dns1() const { return bytes + kOffsetDns1; }
    uint32_t MaxConnections() const { return LittleEndian::u32(bytes + kOffsetMaxConnections); }
    uint32_t capabilities() const { return LittleEndian::u32(bytes + kOffsetCapabilities); }
    uint32_t sendTimeout() const { return LittleEndian::u32(bytes + kOffsetSendTimeout); }
};

// DSP configuration (reply 0x1124, exactly 164 bytes).
struct DSP_CONFIG_PARA
{
    uint8_t bytes[164];

    static constexpr size_t kSize = 164;
    uint32_t word4() const { return LittleEndian::u32(bytes + 4); }
    uint32_t language() const { return LittleEndian::u32(bytes + 8); }
    float accuracy() const { return LittleEndian::f32(bytes + 12); }
    uint16_t tempDisplay() const { return LittleEndian::u16(bytes + 16); }
    uint16_t tempUnit() const { return LittleEndian::u16(bytes + 26); }
};

// Firmware information (reply 0x1018, 136 bytes).
struct FIRMWARE_INFO
{
    uint8_t bytes[136];

    static constexpr size_t kSize = 136;
    uint32_t u32Magic() const { return LittleEndian::u32(bytes); }
    uint16_t checkSum() const { return LittleEndian::u16(bytes + 8); }
    uint8_t videoFormat() const { return bytes[70]; }
};

// Image configuration (reply 0x1108; room for 100 bytes).
struct IMAGE_CONFIG
{
    uint8_t bytes[100];

    static constexpr size_t kSize = 100;
    uint32_t brightness() const { return LittleEndian::u32(bytes + 4); }
    uint32_t contrast() const { return LittleEndian::u32(bytes + 8); }
};

// Result of the customer PTZ command: five words.
struct PTZ_CLIENT_RES_t
{
    uint32_t words[5];

    static constexpr size_t kSize = 20;
};

// One start time stamp (reply 0x112C, 16 bytes).
struct START_TIME_STAMP
{
    uint8_t bytes[16];

    static constexpr size_t kSize = 16;
    int32_t number() const { return LittleEndian::s32(bytes + 8); }
    uint32_t unsignedNumber() const { return LittleEndian::u32(bytes + 12); }
};

// One cruise path (136 bytes): path number 1..8, points used 0..64, then 64 points of
// {preset number, dwell seconds}.
struct PTZ_NET_CRUISEPOINT_t
{
    uint8_t bytes[136];

    static constexpr size_t kSize = 136;
    static constexpr uint32_t kMaxPoints = 64;
    uint32_t cruiseId() const { return LittleEndian::u32(bytes); }
    uint32_t num() const { return LittleEndian::u32(bytes + 4); }
    uint8_t pointId(int i) const { return bytes[8 + 2 * i]; }
    uint8_t staytime(int i) const { return bytes[9 + 2 * i]; }
};

// Gray alarm information (reply 0x1122, 36 bytes): valid rectangles, then four top-left
// and four bottom-right corners (x, y as u16).
constexpr size_t kGrayAlarmInfoSize = 36;

static_assert(sizeof(PORT_CONFIG) == PORT_CONFIG::kSize, "PORT_CONFIG is 24 bytes");
static_assert(sizeof(VIDEO_CONFIG) == VIDEO_CONFIG::kSize, "VIDEO_CONFIG is 80 bytes");
static_assert(sizeof(RAW_FRAME_CONFIG) == RAW_FRAME_CONFIG::kSize, "RAW_FRAME_CONFIG is 40 bytes");
static_assert(sizeof(HEATING_INFO) == HEATING_INFO::kSize, "HEATING_INFO is 16 bytes");
static_assert(sizeof(OSD_INFO) == OSD_INFO::kSize, "OSD entry is 112 bytes");
static_assert(sizeof(OSD_CONFIG) == OSD_CONFIG::kSize, "OSD_CONFIG is 484 bytes");
static_assert(sizeof(DEVICE_INFO) == DEVICE_INFO::kSize, "DEVICE_INFO is 1,704 bytes");
static_assert(sizeof(DSP_CONFIG_PARA) == DSP_CONFIG_PARA::kSize, "DSP_CONFIG_PARA is 164 bytes");
static_assert(sizeof(FIRMWARE_INFO) == FIRMWARE_INFO::kSize, "FIRMWARE_INFO is 136 bytes");
static_assert(sizeof(IMAGE_CONFIG) == IMAGE_CONFIG::kSize, "IMAGE_CONFIG is 100 bytes");
static_assert(sizeof(PTZ_CLIENT_RES_t) == PTZ_CLIENT_RES_t::kSize, "PTZ_CLIENT_RES_t is 20 bytes");
static_assert(sizeof(START_TIME_STAMP) == START_TIME_STAMP::kSize, "START_TIME_STAMP is 16 bytes");
static_assert(sizeof(PTZ_NET_CRUISEPOINT_t) == PTZ_NET_CRUISEPOINT_t::kSize, "cruise path is 136 bytes");
static_assert(DEVICE_INFO::kOffsetOsd + OSD_CONFIG::kSize == DEVICE_INFO::kOffsetVideo0, "OSD ends at 744");
static_assert(DEVICE_INFO::kOffsetRawFrame + RAW_FRAME_CONFIG::kSize == 1080, "raw-frame settings end at 1080");

// Rate-control letters of VIDEO_CONFIG::cRcMode.
int rateControlLetterToIndex(char letter);
char rateControlIndexToLetter(int index);
