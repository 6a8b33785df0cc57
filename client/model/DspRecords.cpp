/*
 * Converts DSP settings, polygons and analysis areas between structs and their wire bytes. Each
 * fromBytes has a toBytes that uses the same offsets, so a layout change must be made in both.
 * Bytes named padding or reserved are carried along as well, which lets a record be read, altered
 * in one field and sent back with the rest intact. Neither direction is given a length: the caller
 * provides a buffer large enough for the whole record. Counts and flags are copied as they come,
 * without a range check.
 */
#include "DspRecords.h"

#include "LittleEndian.h"

#include <cstring>

using namespace LittleEndian;

DSP_CONFIG_PARA_IMAGE DSP_CONFIG_PARA_IMAGE::fromBytes(const uint8_t *p)
{
    DSP_CONFIG_PARA_IMAGE r{};
    r.imageMode = u32(p);
    r.timeFilter = u32(p + 4);
    r.spatialFilter = u32(p + 8);
    r.ideEnhance = u32(p + 12);
    r.polarity = u32(p + 16);
    r.pseudoColor = u32(p + 20);
    // Zoom is the one float here and takes four bytes like the words before it; the 16-bit fields
    // start at 28.
    r.zoom = f32(p + 24);
    r.gain = u16(p + 28);
    r.brightness = u16(p + 30);
    r.mirroring = u16(p + 32);
    // Ten bytes of 16-bit fields and text-free filler complete the record: the last value ends at
    // 34 and these two bytes bring it to 36.
    std::memcpy(r.padding, p + 34, 2);
    return r;
}

void DSP_CONFIG_PARA_IMAGE::toBytes(uint8_t *p) const
{
    putU32(p, imageMode);
    putU32(p + 4, timeFilter);
    putU32(p + 8, spatialFilter);
    putU32(p + 12, ideEnhance);
    putU32(p + 16, polarity);
    putU32(p + 20, pseudoColor);
    putF32(p + 24, zoom);
    putU16(p + 28, gain);
    putU16(p + 30, brightness);
    putU16(p + 32, mirroring);
    std::memcpy(p + 34, padding, 2);
}

DSP_CONFIG_PARA_HT_ALARM DSP_CONFIG_PARA_HT_ALARM::fromBytes(const uint8_t *p)
{
    DSP_CONFIG_PARA_HT_ALARM r{};
    // Two 16-bit switches share the first four bytes, so the float starts at 4 and the record ends
    // at 12.
    r.grayAlarm = u16(p);
    r.autoTrack = u16(p + 2);
    r.alarmValue = f32(p + 4);
    r.coefficient = u32(p + 8);
    return r;
}

void DSP_CONFIG_PARA_HT_ALARM::toBytes(uint8_t *p) const
{
    putU16(p, grayAlarm);
    putU16(p + 2, autoTrack);
    putF32(p + 4, alarmValue);
    putU32(p + 8, coefficient);
}

DSP_CONFIG_PARA_FOCUS_LENS DSP_CONFIG_PARA_FOCUS_LENS::fromBytes(const uint8_t *p)
{
    DSP_CONFIG_PARA_FOCUS_LENS r{};
    r.farLimit = u16(p);
    r.nearLimit = u16(p + 2);
    r.position = u16(p + 4);
    r.potentiometer = u16(p + 6);
    // The focus record has this extra word, which puts direction at 12; in the zoom record, whose
    // first 8 bytes are laid out alike, direction sits at 8. The two are therefore not
    // interchangeable.
    r.defaultSpeed = u32(p + 8);
    r.direction = u32(p + 12);
    return r;
}

void DSP_CONFIG_PARA_FOCUS_LENS::toBytes(uint8_t *p) const
{
    putU16(p, farLimit);
    putU16(p + 2, nearLimit);
    putU16(p + 4, position);
    putU16(p + 6, potentiometer);
    putU32(p + 8, defaultSpeed);
    putU32(p + 12, direction);
}

DSP_CONFIG_PARA_ZOOM_LENS DSP_CONFIG_PARA_ZOOM_LENS::fromBytes(const uint8_t *p)
{
    DSP_CONFIG_PARA_ZOOM_LENS r{};
    r.farLimit = u16(p);
    r.nearLimit = u16(p + 2);
    r.position = u16(p + 4);
    r.potentiometer = u16(p + 6);
    r.direction = u32(p + 8);
    return r;
}

void DSP_CONFIG_PARA_ZOOM_LENS::toBytes(uint8_t *p) const
{
    putU16(p, farLimit);
    putU16(p + 2, nearLimit);
    putU16(p + 4, position);
    putU16(p + 6, potentiometer);
    putU32(p + 8, direction);
}

DSP_CONFIG_PARA_HT_PROTECT DSP_CONFIG_PARA_HT_PROTECT::fromBytes(const uint8_t *p)
{
    DSP_CONFIG_PARA_HT_PROTECT r{};
    r.enable = u16(p);
    r.sensitivity = u16(p + 2);
    r.continueTime = u16(p + 4);
    r.pauseTime = u16(p + 6);
    r.protectTime = u16(p + 8);
    // Five 16-bit values end at byte 10, and the two filler bytes round the record up to 12.
    std::memcpy(r.padding, p + 10, 2);
    return r;
}

void DSP_CONFIG_PARA_HT_PROTECT::toBytes(uint8_t *p) const
{
    putU16(p, enable);
    putU16(p + 2, sensitivity);
    putU16(p + 4, continueTime);
    putU16(p + 6, pauseTime);
    putU16(p + 8, protectTime);
    std::memcpy(p + 10, padding, 2);
}

DSP_CONFIG_PARA_CROSS_INFO DSP_CONFIG_PARA_CROSS_INFO::fromBytes(const uint8_t *p)
{
    DSP_CONFIG_PARA_CROSS_INFO r{};
    r.enable = u16(p);
    r.x = u16(p + 2);
    r.y = u16(p + 4);
    r.autoSave = u16(p + 6);
    return r;
}

void DSP_CONFIG_PARA_CROSS_INFO::toBytes(uint8_t *p) const
{
    putU16(p, enable);
    putU16(p + 2, x);
    putU16(p + 4, y);
    putU16(p + 6, autoSave);
}

DSP_CONFIG_PARA_MOTO_PRESET DSP_CONFIG_PARA_MOTO_PRESET::fromBytes(const uint8_t *p)
{
    DSP_CONFIG_PARA_MOTO_PRESET r{};
    r.presetNum = u16(p);
    r.presetType = u16(p + 2);
    return r;
}

void DSP_CONFIG_PARA_MOTO_PRESET::toBytes(uint8_t *p) const
{
    putU16(p, presetNum);
    putU16(p + 2, presetType);
}

MT_POLYGON MT_POLYGON::fromBytes(const uint8_t *p)
{
    MT_POLYGON r{};
    r.valid = u32(p);
    r.reserved = u16(p + 4);
    r.count = u16(p + 6);
    // All kMaxPoints slots are read whatever count says, because the wire record has a fixed size.
    // Point i has x at 8 + 4 * i and y two bytes later, so point 2 is at 16 and 18.
    for (int i = 0; i < kMaxPoints; ++i) {
        r.points[i].x = s16(p + 8 + 4 * i);
        r.points[i].y = s16(p + 10 + 4 * i);
    }
    return r;
}

void MT_POLYGON::toBytes(uint8_t *p) const
{
    putU32(p, valid);
    putU16(p + 4, reserved);
    putU16(p + 6, count);
    // Unused slots are written too, so the output has the same length for any count and leaves no
    // stale buffer bytes between points.
    for (int i = 0; i < kMaxPoints; ++i) {
        // Coordinates are signed, and the cast keeps their bits: -1 goes out as 0xFFFF and s16
        // turns it back into -1.
        putU16(p + 8 + 4 * i, uint16_t(points[i].x));
        putU16(p + 10 + 4 * i, uint16_t(points[i].y));
    }
}

QJ_SENSE_RECT QJ_SENSE_RECT::fromBytes(const uint8_t *p)
{
    // The braces fill members in declaration order, so that order must remain left, top, right,
    // bottom to match the offsets; reordering the struct would swap edges without a compile error.
    return QJ_SENSE_RECT{u16(p), u16(p + 2), u16(p + 4), u16(p + 6)};
}

void QJ_SENSE_RECT::toBytes(uint8_t *p) const
{
    putU16(p, left);
    putU16(p + 2, top);
    putU16(p + 4, right);
    putU16(p + 6, bottom);
}

EventArea EventArea::fromBytes(const uint8_t *p)
{
    EventArea r{};
    r.reserved0 = p[0];
    r.direction = p[1];
    r.sensitivity = p[2];
    r.reserved1 = p[3];
    r.reserved2 = s32(p + 4);
    r.pointCount = s32(p + 8);
    // The header is 12 bytes here, not 8 as in MT_POLYGON, so point 2 has x at 20 and y at 22. As
    // there, pointCount does not shorten the loop.
    for (int i = 0; i < kMaxPoints; ++i) {
        r.points[i].x = s16(p + 12 + 4 * i);
        r.points[i].y = s16(p + 14 + 4 * i);
    }
    return r;
}

void EventArea::toBytes(uint8_t *p) const
{
    p[0] = reserved0;
    p[1] = direction;
    p[2] = sensitivity;
    p[3] = reserved1;
    putU32(p + 4, uint32_t(reserved2));
    // A negative count is kept as its bit pattern, so -1 is written as 0xFFFFFFFF and read back as
    // -1.
    putU32(p + 8, uint32_t(pointCount));
    for (int i = 0; i < kMaxPoints; ++i) {
        putU16(p + 12 + 4 * i, uint16_t(points[i].x));
        putU16(p + 14 + 4 * i, uint16_t(points[i].y));
    }
}

// Reads a 12-byte header and then kAreas areas back to back, leaving each area's layout to
// EventArea. Area i begins at 12 + i * EventArea::kSize, so kSize must equal the bytes that
// EventArea::toBytes covers, or later areas would shift.
IntelligentAnalysisBlock IntelligentAnalysisBlock::fromBytes(const uint8_t *p)
{
    IntelligentAnalysisBlock r{};
    r.reserved0 = p[0];
    r.enabled = p[1];
    r.eventType = p[2];
    r.sensitivity = p[3];
    std::memcpy(r.reserved1, p + 4, 4);
    r.areaCount = s32(p + 8);
    for (int i = 0; i < kAreas; ++i)
        r.areas[i] = EventArea::fromBytes(p + 12 + EventArea::kSize * size_t(i));
    return r;
}

void IntelligentAnalysisBlock::toBytes(uint8_t *p) const
{
    p[0] = reserved0;
    p[1] = enabled;
    p[2] = eventType;
    p[3] = sensitivity;
    std::memcpy(p + 4, reserved1, 4);
    putU32(p + 8, uint32_t(areaCount));
    // Every area is written, including those beyond areaCount, so the block's length stays
    // constant and the receiver finds each area at its fixed place.
    for (int i = 0; i < kAreas; ++i)
        areas[i].toBytes(p + 12 + EventArea::kSize * size_t(i));
}
