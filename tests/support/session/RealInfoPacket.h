/*
 * Assembles a packet from the counts and values a test sets before it calls build(). Each part is
 * appended to a body while its type, offset and size go into the head, so the head is serialised
 * last, when the total length is known.
 */
#pragma once

#include "MtRecords.h"

#include <QByteArray>

#include <cstring>

// Builds real-time information packets: the 100-byte head, then the parts back to back.
struct RealInfoPacket
{
    int points = 3, lines = 2, rects = 1;
    uint32_t version = 1200;
    // Goes into head.count unchecked; 7 matches the seven part() calls in build().
    uint32_t entries = 7;
    int temps = 0, markers = 0;
    uint32_t rectType = MT_OBJ_TYPE_RECT;
    float firstTemper = 20.5f;
    int alarmingPoint = -1; // the point whose alarm flag is set, none when -1
    MT_IMG_INFO info = defaultInfo();

    static MT_IMG_INFO defaultInfo()
    {
        MT_IMG_INFO i{};
        i.stResolution[RESOLUTION_TYPE_DIGITAL] = {640, 480};
        i.MaxTemper = 55.5f;
        i.MinTemper = 12.25f;
        i.enColorRule = 3;
        i.HistMaxTemper = 80;
        i.HistMinTemper = 10;
        i.stMtPara.StallMaxTemper = 120;
        i.stMtPara.StallMinTemper = -20;
        i.AgcMode = 1;
        i.AlarmType.enAlarmType = 4; // no image alarm set in the camera
        return i;
    }

    QByteArray build() const
    {
        QByteArray body;
        RealInfoHead head{};
        head.tag = RealInfoHead::kDefaultTag;
        head.version = version;
        head.count = entries;
        auto part = [&](RealInfoEntry &e, uint32_t type, const QByteArray &bytes) {
            // The offset counts from the start of the packet and must be taken before the bytes
            // are appended. The first part starts at kSize, right behind the head.
            e = {type, uint32_t(RealInfoHead::kSize + body.size()), uint32_t(bytes.size())};
            body += bytes;
        };
        QByteArray p(points * int(MT_POINT::kSize), '\0');
        for (int i = 0; i < points; ++i) {
            // Each point differs: point 2 lies at (50, 12) and, with the default firstTemper,
            // reads 22.5. Lines and rectangles stay all zero.
            MT_POINT pt{};
            pt.CtrlFlag = 1;
            pt.stPt = {uint16_t(10 + 20 * i), uint16_t(10 + i)};
            pt.Temper = firstTemper + float(i);
            pt.AlarmType.AlarmlFlag = i == alarmingPoint ? 1u : 0u;
            pt.toBytes(reinterpret_cast<uint8_t *>(p.data()) + i * MT_POINT::kSize);
        }
        part(head.pointObjType, MT_OBJ_TYPE_POINT, p);
        part(head.lineObjType, MT_OBJ_TYPE_LINE, QByteArray(lines * int(MT_LINE::kSize), '\0'));
        part(head.rectObjType, rectType, QByteArray(rects * int(MT_RECT::kSize), '\0'));
        QByteArray inf(int(MT_IMG_INFO::kSize), '\0');
        info.toBytes(reinterpret_cast<uint8_t *>(inf.data()));
        part(head.imginfoType, MT_OBJ_TYPE_IMG_INFO, inf);
        QByteArray aux(108, '\0');
        for (int i = 0; i < aux.size(); ++i)
            aux[i] = char(i + 1);
        part(head.auxType, MT_OBJ_TYPE_AUX, aux);
        // With a count of zero the entry keeps its offset, but its type and size are 0.
        part(head.tempPointType, temps ? MT_OBJ_TYPE_TEMP_POINT : 0, QByteArray(temps * 28, '\x11'));
        part(head.markerType, markers ? MT_OBJ_TYPE_MARKER : 0, QByteArray(markers * 104, '\x22'));
        head.length = uint32_t(RealInfoHead::kSize + body.size());
        QByteArray out(int(RealInfoHead::kSize), '\0');
        head.toBytes(reinterpret_cast<uint8_t *>(out.data()));
        return out + body;
    }
};
