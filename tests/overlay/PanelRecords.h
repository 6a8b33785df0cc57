/*
 * Builds measurement records and image information in memory, so the panels can be filled without
 * a camera. The spot, line and box builders embed an alarm block, whose default code 4 gives no
 * alarm rows in the analysis panel, and set CtrlFlag to 1. The image builder writes raw bytes and
 * lets MT_IMG_INFO parse them.
 */
#pragma once

// Records as the live-view controller hands them to the panels.
#include "MtItems.h"
#include "MtRecords.h"

#include <cstring>

inline MtAlarmInfo alarmBlock(uint32_t code, float low = 0.0f, float high = 0.0f, uint32_t flag = 0)
{
    MtAlarmInfo a{};
    a.enAlarmType = code;
    a.LowTemper = low;
    a.HighTemper = high;
    a.AlarmlFlag = flag;
    return a;
}

// The index counts from zero, while the panel's captions count from one: index 0 is listed as Sp1
// and index 16 as Sp17.
inline PointInfo spotInfo(int index, float t, MtAlarmInfo alarm = alarmBlock(4))
{
    PointInfo p;
    p.index = index;
    p.spot.CtrlFlag = 1;
    p.spot.Temper = t;
    p.spot.AlarmType = alarm;
    return p;
}

inline LineInfo lineInfo(int index, float max, float min, float avg, MtAlarmInfo alarm = alarmBlock(4))
{
    LineInfo l;
    l.index = index;
    l.line.CtrlFlag = 1;
    l.line.MaxTemper = max;
    l.line.MinTemper = min;
    l.line.AvgTemper = avg;
    l.line.AlarmType = alarm;
    return l;
}

inline RectInfo boxInfo(int index, float max, float min, float avg, MtAlarmInfo alarm = alarmBlock(4))
{
    RectInfo b;
    b.index = index;
    b.box.CtrlFlag = 1;
    b.box.MaxTemper = max;
    b.box.MinTemper = min;
    b.box.AvgTemper = avg;
    b.box.AlarmType = alarm;
    return b;
}

// Image information as the camera sends it: built from bytes at the offsets the camera uses.
inline MT_IMG_INFO imageInfo(float maxTemper, uint32_t imageAlarmCode = 4, float imageAlarmHigh = 0.0f)
{
    uint8_t bytes[MT_IMG_INFO::kSize] = {};
    // Writes the low byte first whatever the host's byte order: 4242 is 0x1092 and is stored as 92
    // 10 00 00.
    auto putU32 = [&bytes](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(v >> (8 * i));
    };
    auto putF = [&](int at, float f) {
        uint32_t v;
        // Copies the bits of the float; a pointer cast would break the aliasing rules.
        std::memcpy(&v, &f, 4);
        putU32(at, v);
    };
    putU32(8, 4242);                 // InstrumentID
    bytes[12] = 0x80, bytes[13] = 1; // width 384
    bytes[14] = 0x20, bytes[15] = 1; // height 288
    putF(32, maxTemper);
    putF(44, 1.0f);                  // ReviseTemper
    bytes[83] = 55;                  // Hum
    putF(92, 0.95f);                 // Emissivity
    putF(100, 20.0f);                // BKTemper
    putU32(104, 100);                // ObjDistX10: 10 m
    putU32(108, imageAlarmCode);
    putF(116, imageAlarmHigh);
    putF(152, 0.87f);                // ftTransCoff
    return MT_IMG_INFO::fromBytes(bytes);
}
