#include "SearchRange.h"

#include <QLabel>

QDateTime searchRangeStart(QDate::currentDate(), QTime(0, 0, 0, 0));
QDateTime searchRangeEnd(QDate::currentDate(), QTime(23, 59, 59, 0));

void defaultSearchRange(QDateTime &start, QDateTime &end)
{
    start = searchRangeStart;
    end = searchRangeEnd;
}

void setTodayRangeText(QLabel *label)
{
    if (!label)
        return;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    label->setText(QStringLiteral("    %1 00:00:00\n    %2 23:59:59").arg(today, today));
}
