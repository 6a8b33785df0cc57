#include "MtSnapshotRecord.h"

#include <QVariant>

void MtSnapshotRecord::reset()
{
    m_info.reset();
    m_points.clear();
    m_lines.clear();
    m_rects.clear();
}

void MtSnapshotRecord::setImgInfo(const MT_IMG_INFO &info)
{
    if (m_locked)
        return;
    if (!m_info)
        m_info = std::make_unique<MT_IMG_INFO>();
    *m_info = info;
}

void MtSnapshotRecord::setObjects(const MT_POINT *points, int pointCount, const MT_LINE *lines, int lineCount,
                                  const MT_RECT *rects, int rectCount)
{
    if (m_locked || !points || !lines || !rects || pointCount <= 0 || lineCount <= 0 || rectCount <= 0)
        return;
    m_points.assign(points, points + pointCount);
    m_lines.assign(lines, lines + lineCount);
    m_rects.assign(rects, rects + rectCount);
}

void MtSnapshotRecord::stamp(const QDateTime &time)
{
    m_time = time;
    m_timeText = time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString mtInfoTableName() { return QStringLiteral("mtInfo"); }

QString buildMtInfoCreateTable()
{
    return QStringLiteral(
               "CREATE TABLE \"%1\" (\"index\" INTEGER PRIMARY KEY AUTOINCREMENT, \"dateTime\" TEXT,\"ip\" TEXT, "
               "\"ftMaxTemper\" REAL, \"ftMinTemper\" REAL, \"ftAvgTemper\" REAL, \"s16MaxGray\" INTEGER, "
               "\"s16MinGray\" INTEGER, \"s16AvgGray\" INTEGER, \"stMaxPt.x\" INTEGER, \"stMaxPt.y\" INTEGER, "
               "\"stMinPt.x\" INTEGER, \"stMinPt.y\" INTEGER, \"ftTransCoff\" REAL, \"ftReviseTemper\" REAL, "
               "\"u8Hum\" INTEGER, \"ftEmissivity\" REAL, \"ftBKTemper\" REAL, \"u32ObjDistX10\" INTEGER)")
        .arg(mtInfoTableName());
}

QString buildMtInfoInsert(MtSnapshotRecord &record)
{
    if (!record.info())
        return QString();
    record.stamp(QDateTime::currentDateTime());
    QString marks;
    for (int i = 0; i < 18; ++i)
        marks += QStringLiteral(", ?");
    return QStringLiteral("INSERT INTO \"%1\" VALUES (NULL%2)").arg(mtInfoTableName(), marks);
}

QVariantList mtInfoRowValues(const MtSnapshotRecord &record)
{
    const MT_IMG_INFO *i = record.info();
    if (!i)
        return {};
    return {record.timeText(),
            record.ip(),
            double(i->MaxTemper),
            double(i->MinTemper),
            double(i->AvgTemper),
            int(i->MaxGray),
            int(i->MinGray),
            int(i->AvgGray),
            int(i->stMaxPt.x),
            int(i->stMaxPt.y),
            int(i->stMinPt.x),
            int(i->stMinPt.y),
            double(i->ftTransCoff),
            double(i->ReviseTemper),
            int(i->stMtPara.Hum),
            double(i->stMtPara.Emissivity),
            double(i->stMtPara.BKTemper),
            qlonglong(i->stMtPara.ObjDistX10)};
}
