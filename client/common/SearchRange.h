#pragma once

#include <QDateTime>

class QLabel;

// The program-wide time range of the log search: today 00:00:00 to 23:59:59 at program start,
// changed only by the date editor's OK, read by the log search. GUI thread only.
extern QDateTime searchRangeStart;
extern QDateTime searchRangeEnd;

void defaultSearchRange(QDateTime &start, QDateTime &end);

// Shows today's whole-day range on the label; the shared range is not touched.
void setTodayRangeText(QLabel *label);
