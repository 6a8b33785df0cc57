#pragma once

#include "MtRecords.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// One measurement sample for the measurement log: image information, copies of the object
// records, the camera address and a time stamp.
class MtSnapshotRecord
{
public:
    MtSnapshotRecord() = default;

    void reset();
    void lock() { m_locked = true; }
    void unlock() { m_locked = false; }
    bool isLocked() const { return m_locked; }
    void setText(const QString &ip) { m_ip = ip; }
    // Copies the record unless locked; the first call creates the record.
    void setImgInfo(const MT_IMG_INFO &info);
    // Nothing unless all three arrays are given with counts above 0 and the record is
    // unlocked.
    void setObjects(const MT_POINT *points, int pointCount, const MT_LINE *lines, int lineCount,
                    const MT_RECT *rects, int rectCount);
    void stamp(const QDateTime &time);

    const MT_IMG_INFO *info() const { return m_info.get(); }
    const std::vector<MT_POINT> &points() const { return m_points; }
    const std::vector<MT_LINE> &lines() const { return m_lines; }
    const std::vector<MT_RECT> &rects() const { return m_rects; }
    const QString &ip() const { return m_ip; }
    const QDateTime &time() const { return m_time; }
    const QString &timeText() const { return m_timeText; }

private:
    bool m_locked = false;
    std::unique_ptr<MT_IMG_INFO> m_info;
    std::vector<MT_POINT> m_points;
    std::vector<MT_LINE> m_lines;
    std::vector<MT_RECT> m_rects;
    QString m_ip;
    QDateTime m_time;
    QString m_timeText;
};

// The measurement-log table "mtInfo": its name, creation text and the insert of one row
// (null for "index", the 18 values bound in column order; see mtInfoRowValues).
QString mtInfoTableName();
QString buildMtInfoCreateTable();
// Stamps the record with the current time; an empty text when it holds no image information.
QString buildMtInfoInsert(MtSnapshotRecord &record);
// The 18 values a row built by buildMtInfoInsert binds, in column order.
QVariantList mtInfoRowValues(const MtSnapshotRecord &record);
