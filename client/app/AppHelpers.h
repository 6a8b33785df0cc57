#pragma once

#include <QDate>
#include <QString>

class QWidget;

// Program-wide values and small helpers of the entry point.

// Logical desktop DPI divided by 96.0; 1.0 until main sets them. The title bar uses the
// horizontal one.
extern double g_scaleFactorX;
extern double g_scaleFactorY;

// Installed as the new-handler: reports the failed allocation to the debug output and, when
// the tip dialog exists, as a tip. Allocation then fails with std::bad_alloc instead of
// retrying for ever.
void logOutOfMemory();

// The application folder + "/Log".
QString logDirPath();
// logDirPath() + "/" + the date as "yyyy-MM-dd" + "-log.txt" (today when no date is given).
QString logFilePath(const QDate &date = QDate::currentDate());

// Gives every leaf widget below `widget` the common style sheet, except push buttons. A child
// with children of its own is walked, not styled.
void applyStyleRecursive(QWidget *widget);

// One start-up log line: "Reruvere-VID: " + text to the program log.
void logApp(const QString &text);
