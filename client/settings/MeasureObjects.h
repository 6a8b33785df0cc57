#pragma once

#include <QColor>

#include <cstdint>

// The camera's measurement objects as they travel on the wire (packed, little-endian,
// fixed width) and the client's marker records that carry them. The preset-marker store
// keeps markers in these records; the camera protocol, the overlay and the radiometric
// files use the same layouts.

#pragma pack(push, 1)

struct QJ_POINT
{
    uint16_t x;
    uint16_t y;
};
static_assert(sizeof(QJ_POINT) == 4, "QJ_POINT is 4 bytes on the wire");

struct MtAlarmInfo
{
    uint32_t enAlarmType;
    uint32_t AlarmlFlag;
    float HighTemper;
    float LowTemper;
    uint8_t AlarmIoOutSwitch;
    uint8_t reserved[7];
};
static_assert(sizeof(MtAlarmInfo) == 24, "MtAlarmInfo is 24 bytes on the wire");

struct MT_POINT
{
    uint32_t CtrlFlag;
    QJ_POINT stPt;
    uint16_t EmissX1000;
    int16_t Gray;
    uint32_t ObjDistX10;
    float Temper;
    float BKTemper;
    float ReviseTemper;
    MtAlarmInfo AlarmType;
    uint8_t reserved[8];
};
static_assert(sizeof(MT_POINT) == 60, "MT_POINT is 60 bytes on the wire");

struct MT_LINE
{
    uint32_t CtrlFlag;
    QJ_POINT StartPt;
    QJ_POINT EndPt;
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
    QJ_POINT MaxPt;
    QJ_POINT MinPt;
    MtAlarmInfo AlarmType;
    uint8_t reserved[8];
};
static_assert(sizeof(MT_LINE) == 84, "MT_LINE is 84 bytes on the wire");

struct MT_RECT
{
    uint32_t CtrlFlag;
    QJ_POINT TopLeft;
    QJ_POINT DownRight;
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
    QJ_POINT MaxPt;
    QJ_POINT MinPt;
    MtAlarmInfo AlarmType;
    uint8_t reserved[8];
};
static_assert(sizeof(MT_RECT) == 84, "MT_RECT is 84 bytes on the wire");

#pragma pack(pop)

// A spot marker: the overlay item it belongs to (null when not drawn), its number in the
// camera's table, its pen colour and the camera's spot object.
struct PointInfo
{
    void *owner = nullptr;
    int32_t index = 0;
    QColor color;
    MT_POINT point{};
};

// A line marker; level chooses the value its label shows (0 max, 1 min, 2 avg, 3 max - min).
struct LineInfo
{
    void *owner = nullptr;
    int32_t index = 0;
    QColor color;
    int32_t level = 0;
    MT_LINE line{};
};

// A box marker, as LineInfo with the camera's box object.
struct RectInfo
{
    void *owner = nullptr;
    int32_t index = 0;
    QColor color;
    int32_t level = 0;
    MT_RECT rect{};
};
