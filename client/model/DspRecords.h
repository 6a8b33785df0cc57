#pragma once

#include "DeviceRecords.h"

#include <cstddef>
#include <cstdint>

// Records the channel sends to the camera's second processor and its event engine: the
// parts of the DSP configuration (each the same layout it has inside DSP_CONFIG_PARA),
// the motor preset, the 64-byte parameter block, the measurement-limit polygon, the face
// sensing rectangle and the event-area block. All are little-endian on the wire; fromBytes
// and toBytes read and write them field by field, padding bytes included, so a part read
// from the camera's record goes back byte for byte.

// Image settings (36 bytes at offset 40 of DSP_CONFIG_PARA).
struct DSP_CONFIG_PARA_IMAGE
{
    uint32_t imageMode;
    uint32_t timeFilter;    // time-domain filter value
    uint32_t spatialFilter; // spatial filter value
    uint32_t ideEnhance;
    uint32_t polarity;
    uint32_t pseudoColor;
    float zoom;
    uint16_t gain;
    uint16_t brightness;
    uint16_t mirroring;
    uint8_t padding[2];

    static constexpr size_t kSize = 36;
    static constexpr size_t kOffset = 40;
    static DSP_CONFIG_PARA_IMAGE fromBytes(const uint8_t *p);
    static DSP_CONFIG_PARA_IMAGE of(const DSP_CONFIG_PARA &c) { return fromBytes(c.bytes + kOffset); }
    void toBytes(uint8_t *p) const;
};

// Gray (high-temperature) alarm (12 bytes at offset 76).
struct DSP_CONFIG_PARA_HT_ALARM
{
    uint16_t grayAlarm;
    uint16_t autoTrack;
    float alarmValue;
    uint32_t coefficient;

    static constexpr size_t kSize = 12;
    static constexpr size_t kOffset = 76;
    static DSP_CONFIG_PARA_HT_ALARM fromBytes(const uint8_t *p);
    static DSP_CONFIG_PARA_HT_ALARM of(const DSP_CONFIG_PARA &c) { return fromBytes(c.bytes + kOffset); }
    void toBytes(uint8_t *p) const;
};

// Focus lens (16 bytes at offset 88).
struct DSP_CONFIG_PARA_FOCUS_LENS
{
    uint16_t farLimit;
    uint16_t nearLimit;
    uint16_t position;
    uint16_t potentiometer;
    uint32_t defaultSpeed;
    uint32_t direction;

    static constexpr size_t kSize = 16;
    static constexpr size_t kOffset = 88;
    static DSP_CONFIG_PARA_FOCUS_LENS fromBytes(const uint8_t *p);
    static DSP_CONFIG_PARA_FOCUS_LENS of(const DSP_CONFIG_PARA &c) { return fromBytes(c.bytes + kOffset); }
    void toBytes(uint8_t *p) const;
};

// Zoom lens (12 bytes at offset 104).
struct DSP_CONFIG_PARA_ZOOM_LENS
{
    uint16_t farLimit;
    uint16_t nearLimit;
    uint16_t position;
    uint16_t potentiometer;
    uint32_t direction;

    static constexpr size_t kSize = 12;
    static constexpr size_t kOffset = 104;
    static DSP_CONFIG_PARA_ZOOM_LENS fromBytes(const uint8_t *p);
    static DSP_CONFIG_PARA_ZOOM_LENS of(const DSP_CONFIG_PARA &c) { return fromBytes(c.bytes + kOffset); }
    void toBytes(uint8_t *p) const;
};

// High-temperature protection (12 bytes at offset 116).
struct DSP_CONFIG_PARA_HT_PROTECT
{
    uint16_t enable;
    uint16_t sensitivity;
    uint16_t continueTime;
    uint16_t pauseTime;
    uint16_t protectTime;
    uint8_t padding[2];

    static constexpr size_t kSize = 12;
    static constexpr size_t kOffset = 116;
    static DSP_CONFIG_PARA_HT_PROTECT fromBytes(const uint8_t *p);
    static DSP_CONFIG_PARA_HT_PROTECT of(const DSP_CONFIG_PARA &c) { return fromBytes(c.bytes + kOffset); }
    void toBytes(uint8_t *p) const;
};

// Cross cursor (8 bytes at offset 156).
struct DSP_CONFIG_PARA_CROSS_INFO
{
    uint16_t enable;
    uint16_t x;
    uint16_t y;
    uint16_t autoSave;

    static constexpr size_t kSize = 8;
    static constexpr size_t kOffset = 156;
    static DSP_CONFIG_PARA_CROSS_INFO fromBytes(const uint8_t *p);
    static DSP_CONFIG_PARA_CROSS_INFO of(const DSP_CONFIG_PARA &c) { return fromBytes(c.bytes + kOffset); }
    void toBytes(uint8_t *p) const;
};

// A motor preset (4 bytes); only ever sent.
struct DSP_CONFIG_PARA_MOTO_PRESET
{
    uint16_t presetNum;
    uint16_t presetType;

    static constexpr size_t kSize = 4;
    static DSP_CONFIG_PARA_MOTO_PRESET fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

// A 64-byte parameter block, defined by its producer and carried unchanged.
struct QJ_PACKET_CMD_PARA
{
    uint8_t bytes[64];

    static constexpr size_t kSize = 64;
};

// A polygon that limits measurement (104 bytes): valid flag, reserved word, point count,
// then up to 24 points in raw-frame pixels.
struct MT_POLYGON
{
    static constexpr int kMaxPoints = 24;
    struct Point
    {
        int16_t x;
        int16_t y;
    };

    uint32_t valid;
    uint16_t reserved;
    uint16_t count;
    Point points[kMaxPoints];

    static constexpr size_t kSize = 104;
    static MT_POLYGON fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

// A face sensing rectangle (8 bytes) in 1/8,192 of the picture width (left, right) and
// height (top, bottom).
struct QJ_SENSE_RECT
{
    uint16_t left;
    uint16_t top;
    uint16_t right;
    uint16_t bottom;

    static constexpr size_t kSize = 8;
    static QJ_SENSE_RECT fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

// One event area (36 bytes) of the event-area block.
struct EventArea
{
    static constexpr int kMaxPoints = 6;
    struct Point
    {
        int16_t x;
        int16_t y;
    };

    uint8_t reserved0;
    uint8_t direction; // direction or flag, by event type
    uint8_t sensitivity;
    uint8_t reserved1;
    int32_t reserved2;
    int32_t pointCount; // at most 6
    Point points[kMaxPoints];

    static constexpr size_t kSize = 36;
    static EventArea fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

// The event-area block (192 bytes): a 12-byte header, then five areas.
struct IntelligentAnalysisBlock
{
    static constexpr int kAreas = 5;

    uint8_t reserved0;
    uint8_t enabled;
    uint8_t eventType;
    uint8_t sensitivity;
    uint8_t reserved1[4];
    int32_t areaCount; // always 5
    EventArea areas[kAreas];

    static constexpr size_t kSize = 192;
    static IntelligentAnalysisBlock fromBytes(const uint8_t *p);
    void toBytes(uint8_t *p) const;
};

static_assert(sizeof(DSP_CONFIG_PARA_IMAGE) == DSP_CONFIG_PARA_IMAGE::kSize, "image part is 36 bytes");
static_assert(sizeof(DSP_CONFIG_PARA_HT_ALARM) == DSP_CONFIG_PARA_HT_ALARM::kSize, "gray alarm part is 12 bytes");
static_assert(sizeof(DSP_CONFIG_PARA_FOCUS_LENS) == DSP_CONFIG_PARA_FOCUS_LENS::kSize, "focus part is 16 bytes");
static_assert(sizeof(DSP_CONFIG_PARA_ZOOM_LENS) == DSP_CONFIG_PARA_ZOOM_LENS::kSize, "zoom part is 12 bytes");
static_assert(sizeof(DSP_CONFIG_PARA_HT_PROTECT) == DSP_CONFIG_PARA_HT_PROTECT::kSize, "protection part is 12 bytes");
static_assert(sizeof(DSP_CONFIG_PARA_CROSS_INFO) == DSP_CONFIG_PARA_CROSS_INFO::kSize, "cross part is 8 bytes");
static_assert(sizeof(DSP_CONFIG_PARA_MOTO_PRESET) == DSP_CONFIG_PARA_MOTO_PRESET::kSize, "motor preset is 4 bytes");
static_assert(sizeof(QJ_PACKET_CMD_PARA) == QJ_PACKET_CMD_PARA::kSize, "parameter block is 64 bytes");
static_assert(sizeof(MT_POLYGON) == MT_POLYGON::kSize, "MT_POLYGON is 104 bytes");
static_assert(sizeof(QJ_SENSE_RECT) == QJ_SENSE_RECT::kSize, "QJ_SENSE_RECT is 8 bytes");
static_assert(sizeof(EventArea) == EventArea::kSize, "event area is 36 bytes");
static_assert(sizeof(IntelligentAnalysisBlock) == IntelligentAnalysisBlock::kSize, "event-area block is 192 bytes");
static_assert(DSP_CONFIG_PARA_IMAGE::kOffset + DSP_CONFIG_PARA_IMAGE::kSize == DSP_CONFIG_PARA_HT_ALARM::kOffset,
              "gray alarm follows the image part");
static_assert(DSP_CONFIG_PARA_HT_ALARM::kOffset + DSP_CONFIG_PARA_HT_ALARM::kSize == DSP_CONFIG_PARA_FOCUS_LENS::kOffset,
              "focus follows the gray alarm");
static_assert(DSP_CONFIG_PARA_FOCUS_LENS::kOffset + DSP_CONFIG_PARA_FOCUS_LENS::kSize == DSP_CONFIG_PARA_ZOOM_LENS::kOffset,
              "zoom follows focus");
static_assert(DSP_CONFIG_PARA_ZOOM_LENS::kOffset + DSP_CONFIG_PARA_ZOOM_LENS::kSize == DSP_CONFIG_PARA_HT_PROTECT::kOffset,
              "protection follows zoom");
static_assert(DSP_CONFIG_PARA_CROSS_INFO::kOffset + DSP_CONFIG_PARA_CROSS_INFO::kSize == DSP_CONFIG_PARA::kSize,
              "the cross cursor ends the record");
