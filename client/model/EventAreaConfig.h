#pragma once

#include <QByteArray>
#include <QPoint>
#include <QStringList>
#include <QVector>

#include <cstdint>

// One area of the camera's event configuration as stored in its 36 bytes.
struct EventAreaRecord
{
    bool used = false;
    uint8_t sensitivity = 0;
    int32_t pointCount = 0;  // as the camera wrote it, also when out of range
    QVector<QPoint> points;  // the points read: at most six, none for a negative count
};

// The camera's event configuration read from a stored GUI_MD_AREA_BCK (664 bytes, tag
// 0xABCD1001) or GUI_MD_AREA_BCK_PLUS (848 bytes, tag 0xABCD1002, with the 16 area names):
// the five areas of each kind, the IO word and the four flag bytes. The heads of the three
// blocks and the camera's trailing bytes are not read.
class EventAreaConfig
{
public:
    static constexpr uint32_t kTag = 0xABCD1001u;
    static constexpr uint32_t kTagPlus = 0xABCD1002u;
    static constexpr int kBytes = 664;
    static constexpr int kBytesPlus = 848;
    static constexpr int kAreas = 5;
    static constexpr int kAreaBytes = 36;
    static constexpr int kMaxPoints = 6;
    static constexpr int kMotionAreasAt = 4 + 12;
    static constexpr int kInvasionAreasAt = 196 + 12;
    static constexpr int kCrossBorderAreasAt = 388 + 12;
    static constexpr int kIoAt = 580;
    static constexpr int kFlagsAt = 584;
    static constexpr int kNamesAt = 592;

    QVector<EventAreaRecord> motion;       // five polygons
    QVector<EventAreaRecord> invasion;     // five polygons
    QVector<EventAreaRecord> crossBorder;  // five lines
    int32_t IO = 0;
    uint8_t globalMotionDetection = 0;
    uint8_t u8EventEnableF = 0;
    uint8_t u8GDisplayF = 0;
    uint8_t sensitivity = 0;
    bool plus = false;
    QStringList names;  // 16 names of a PLUS record, none otherwise

    // False, with a log line, for a record that is not one of the two kinds or is shorter
    // than its kind; `out` is then left as it was.
    static bool Read(const QByteArray &record, EventAreaConfig &out);
};
