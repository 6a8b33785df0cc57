#pragma once
// Helpers of the timed-tour tests: what a page shows, and jq's view of a schedule text.
#include "DlgTimedTour.h"
#include "DlgTimedTourItem.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace TimedTourTest {

// Section s of page p as "HH:mm:ss/type/number text" ("" for no number shown).
inline QString section(const DlgTimedTour &d, int p, int s)
{
    const DlgTimedTourItem *page = d.Pages().at(p);
    return QStringLiteral("%1/%2/%3")
        .arg(page->TimeEdits().at(s)->text())
        .arg(page->TypeCombos().at(s)->currentIndex())
        .arg(page->NumberCombos().at(s)->currentText());
}

inline void setSection(DlgTimedTour &d, int p, int s, const QString &time, int type, int numberIndex)
{
    DlgTimedTourItem *page = d.Pages().at(p);
    page->TimeEdits().at(s)->setTime(QTime::fromString(time, QStringLiteral("HH:mm:ss")));
    page->TypeCombos().at(s)->setCurrentIndex(type);
    page->NumberCombos().at(s)->setCurrentIndex(numberIndex);
}

// jq's output for `filter` over `text` (trailing line end removed); "jq failed" on error.
inline QByteArray jq(const QByteArray &text, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("jq"), args);
    if (!p.waitForStarted(10000))
        return "jq failed";
    p.write(text);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "jq failed";
    QByteArray out = p.readAllStandardOutput();
    while (out.endsWith('\n'))
        out.chop(1);
    return out;
}

// Seven days of six sections of exactly "id" (number), "time" (HH:mm:ss) and "type" (number).
inline bool hasScheduleShape(const QByteArray &text)
{
    return jq(text, {QStringLiteral("-e"),
                     QStringLiteral("(.TimeSection|length)==7 and (keys==[\"TimeSection\"]) and all(.TimeSection[];"
                                    " length==6 and all(.[]; keys==[\"id\",\"time\",\"type\"]"
                                    " and (.id|type)==\"number\" and (.type|type)==\"number\""
                                    " and (.time|test(\"^[0-9]{2}:[0-9]{2}:[0-9]{2}$\"))))")}) == "true";
}

} // namespace TimedTourTest
