#pragma once

#include <cstddef>
#include <cstdint>

// Measurement records of cameras that measure temperatures themselves. They cross the wire,
// radiometric files and the library boundary, so they have fixed-width fields, packed
// layouts with asserted sizes, and are read and written little-endian field by field
// (fromBytes / toBytes) rather than copied as memory.
// Temperatures are degrees Celsius; gray values raw detector values.

// Every field is naturally aligned, so the layouts have no padding; the size asserts below prove it.

// A position in pixels of the camera's measurement resolution (x first).
struct MtXY
{
    uint16_t x;
    uint16_t y;
};

// Alarm block `AlarmType` of every measurement record.
struct MtAlarmInfo
{
    uint32_t enAlarmType;  // alarm rule (client default 4)
    uint32_t AlarmlFlag;   // alarm state; bits 4 and 5 are the two request switches
    float HighTemper;
    float LowTemper;
    uint8_t AlarmIoOutSwitch;
    uint8_t reserved[7];

    static constexpr size_t kSize = 24;
};

struct MT_POINT
{
    uint32_t CtrlFlag; // bit 0: object enabled
    MtXY stPt;
    uint16_t EmissX1000;
    int16_t Gray;
    uint32_t ObjDistX10;
    float Temper;
    float BKTemper;
    float ReviseTemper;
    MtAlarmInfo AlarmType;
    uint8_t reserved[8];

    static constexpr size_t kSize = 60;
    bool enabled() const { return CtrlFlag & 1u; }
    static MT_POINT fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

struct MT_LINE
{
    uint32_t CtrlFlag;
    MtXY StartPt;
    MtXY EndPt;
    uint16_t EmissX1000;
    int16_t AvgGray;
    int16_t MinGray;
    int16_t MaxGray;
    uint32_t ObjDistX10;
    float AvgTemper;
    float MinTemper;
    float MaxTemper;
    float BKTemper;
    float ReviseTemper;
    MtXY MaxPt;
    MtXY MinPt;
    MtAlarmInfo AlarmType;
    uint8_t reserved[8];

    static constexpr size_t kSize = 84;
    bool enabled() const { return CtrlFlag & 1u; }
    static MT_LINE fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

// The same layout as MT_LINE; its two points are the box corners.
struct MT_RECT
{
    uint32_t CtrlFlag;
    MtXY TopLeft;
    MtXY DownRight;
    uint16_t EmissX1000;
    int16_t AvgGray;
    int16_t MinGray;
    int16_t MaxGray;
    uint32_t ObjDistX10;
    float AvgTemper;
    float MinTemper;
    float MaxTemper;
    float BKTemper;
    float ReviseTemper;
    MtXY MaxPt;
    MtXY MinPt;
    MtAlarmInfo AlarmType;
    uint8_t reserved[8];

    static constexpr size_t kSize = 84;
    bool enabled() const { return CtrlFlag & 1u; }
    static MT_RECT fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

enum { RESOLUTION_TYPE_DIGITAL = 0, RESOLUTION_TYPE_SIMULATE = 1, RESOLUTION_TYPE_ORIGINAL = 2 };

// Measurement-parameter block `stMtPara` (bytes 80-107 of MT_IMG_INFO); also the payload
// of the all-parameters request.
struct MtMeasureParams
{
    uint8_t StallNo;   // selected measuring range, 0-based
    uint8_t StallNum;  // number of ranges
    uint8_t LensType;
    uint8_t Hum;       // relative humidity, percent
    float StallMaxTemper;
    float StallMinTemper;
    float Emissivity;
    float AmbientTemper;
    float BKTemper;
    uint32_t ObjDistX10;

    static constexpr size_t kSize = 28;
    static MtMeasureParams fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

// High-temperature protection of one measuring range.
struct MtHighTempProtect
{
    int32_t ThresholdAX10;
    int32_t ThresholdBX10;
    uint32_t ProtectTime;
};

struct MT_IMG_INFO
{
    uint32_t CtrlFlag;
    uint32_t InstrumentType; // camera model number
    uint32_t InstrumentID;   // serial number
    MtXY stResolution[3];    // indexed by RESOLUTION_TYPE_*: width, height
    float HistMaxTemper;
    float HistMinTemper;
    float MaxTemper;
    float MinTemper;
    float AvgTemper;
    float ReviseTemper;
    uint16_t AgcMode;
    uint16_t SCMode;
    int16_t HistMaxGray;
    int16_t HistMinGray;
    int16_t MaxGray;
    int16_t MinGray;
    int16_t AvgGray;
    uint16_t Reserve;
    MtXY stMaxPt;
    MtXY stMinPt;
    uint32_t enColorRule;
    uint32_t OriTransRatex10;
    MtMeasureParams stMtPara;
    MtAlarmInfo AlarmType;
    float SensorTemper[5];
    float ftTransCoff;
    float AStallMinTemp;
    float AStallMaxTemp;
    float BStallMinTemp;
    float BStallMAxTemp;
    uint8_t TempEqualFlag;
    uint8_t TempSectionFlag;
    uint8_t SectGray1;
    uint8_t SectGray2;
    uint32_t TempEqColor;
    float TempEqualMax;
    float TempEqualMin;
    uint8_t ImageMode;
    uint8_t ImageMirroring;
    uint8_t ImageIDE;
    uint8_t reserved1[5];
    uint32_t HighTempProtectEnable;
    MtHighTempProtect HighTempProtect[2];
    uint8_t reserved2[36];

    static constexpr size_t kSize = 260;
    static MT_IMG_INFO fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

// One directory entry of a real-time information block.
struct RealInfoEntry
{
    uint32_t type;
    uint32_t offset; // from the start of the block
    uint32_t length; // bytes of the part
};

enum {
    MT_OBJ_TYPE_POINT = 0,
    MT_OBJ_TYPE_LINE = 1,
    MT_OBJ_TYPE_RECT = 2,
    MT_OBJ_TYPE_IMG_INFO = 3,
    MT_OBJ_TYPE_AUX = 4,
    MT_OBJ_TYPE_TEMP_POINT = 5,
    MT_OBJ_TYPE_MARKER = 6,
};

// Head of a real-time information block: tag, total length, version, entries in use and
// a directory of seven entries, entry i for object type i.
struct RealInfoHead
{
    uint32_t tag;
    uint32_t length;  // whole block, head included
    uint32_t version;
    uint32_t count;   // directory entries in use
    RealInfoEntry pointObjType;
    RealInfoEntry lineObjType;
    RealInfoEntry rectObjType;
    RealInfoEntry imginfoType;
    RealInfoEntry auxType;
    RealInfoEntry tempPointType;
    RealInfoEntry markerType;

    static constexpr size_t kSize = 100;
    static constexpr int kEntries = 7;
    static constexpr uint32_t kDefaultTag = 0x11112222;
    static constexpr uint32_t kDefaultVersion = 1000;
    // From this version on a block with more than four entries carries RealInfoAux.
    static constexpr uint32_t kAuxVersion = 1200;

    const RealInfoEntry &entry(int i) const { return (&pointObjType)[i]; }
    RealInfoEntry &entry(int i) { return (&pointObjType)[i]; }
    static RealInfoHead fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};


// Record handed unchanged to the live view (from version 1200, with more than four
// directory entries); its fields are defined by its user.
struct RealInfoAux
{
    uint8_t bytes[108];
};

// Other parts of a real-time information block, passed on unchanged.
constexpr size_t kRealInfoAuxSize = 108;
constexpr size_t kRealInfoTempPointSize = 28;
constexpr size_t kRealInfoMarkerSize = 104;
static_assert(sizeof(RealInfoAux) == kRealInfoAuxSize, "RealInfoAux is 108 bytes");

static_assert(sizeof(MtXY) == 4, "point is 4 bytes");
static_assert(sizeof(MtAlarmInfo) == MtAlarmInfo::kSize, "alarm block is 24 bytes");
static_assert(sizeof(MT_POINT) == MT_POINT::kSize, "MT_POINT is 60 bytes");
static_assert(sizeof(MT_LINE) == MT_LINE::kSize, "MT_LINE is 84 bytes");
static_assert(sizeof(MT_RECT) == MT_RECT::kSize, "MT_RECT is 84 bytes");
static_assert(sizeof(MtMeasureParams) == MtMeasureParams::kSize, "stMtPara is 28 bytes");
static_assert(sizeof(MT_IMG_INFO) == MT_IMG_INFO::kSize, "MT_IMG_INFO is 260 bytes");
static_assert(sizeof(RealInfoHead) == RealInfoHead::kSize, "RealInfoHead is 100 bytes");
static_assert(offsetof(MT_POINT, AlarmType) == 28, "MT_POINT alarm block at 28");
static_assert(offsetof(MT_LINE, AlarmType) == 52, "MT_LINE alarm block at 52");
static_assert(offsetof(MT_IMG_INFO, stMtPara) == 80, "stMtPara at 80");
static_assert(offsetof(MtMeasureParams, Emissivity) == 12, "emissivity at 92 of the image information");
static_assert(offsetof(MtMeasureParams, BKTemper) == 20, "background at 100 of the image information");
static_assert(offsetof(MtMeasureParams, ObjDistX10) == 24, "distance at 104 of the image information");
static_assert(offsetof(MT_IMG_INFO, AlarmType) == 108, "image alarm block at 108");
static_assert(offsetof(MT_IMG_INFO, SensorTemper) == 132, "sensor temperatures at 132");
static_assert(offsetof(MT_IMG_INFO, OriTransRatex10) == 76, "raw frame rate at 76");
static_assert(offsetof(MT_IMG_INFO, AStallMinTemp) == 156, "first range bounds at 156");
static_assert(offsetof(MT_IMG_INFO, BStallMinTemp) == 164, "second range bounds at 164");
static_assert(offsetof(MT_IMG_INFO, TempEqualFlag) == 172, "isotherm flag at 172");
static_assert(offsetof(MT_IMG_INFO, ImageMode) == 188, "image mode at 188");
static_assert(offsetof(MT_IMG_INFO, HighTempProtectEnable) == 196, "protection at 196");
static_assert(offsetof(RealInfoHead, pointObjType) == 16, "directory at 16");
