#include "PtzScheduleJson.h"

#include "JsonDocumentReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

const QString kTimeFormat = QStringLiteral("HH:mm:ss");

PtzScheduleJson::LoadedWeek emptyWeek()
{
    return PtzScheduleJson::LoadedWeek(PtzScheduleJson::kDays,
                                       QVector<PtzScheduleJson::Loaded>(PtzScheduleJson::kSections));
}

int twoDigits(QChar high, QChar low)
{
    if (high < QLatin1Char('0') || high > QLatin1Char('9') || low < QLatin1Char('0') || low > QLatin1Char('9'))
        return -1;
    return (high.unicode() - '0') * 10 + (low.unicode() - '0');
}

// QTime::fromString builds a date-time parser and reads the local time zone (a stat of
// /etc/localtime) on every call, and a week has 42 sections. An empty text, and text that
// is plainly two-digit hours, minutes and seconds of a real time, give here the time Qt
// gives; anything else still goes to Qt.
QTime sectionTime(const QString &text)
{
    if (text.isEmpty())
        return QTime();
    if (text.size() == 8 && text.at(2) == QLatin1Char(':') && text.at(5) == QLatin1Char(':')) {
        const int h = twoDigits(text.at(0), text.at(1));
        const int m = twoDigits(text.at(3), text.at(4));
        const int s = twoDigits(text.at(6), text.at(7));
        if (h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60)
            return QTime(h, m, s);
    }
    return QTime::fromString(text, kTimeFormat);
}

} // namespace

bool PtzScheduleJson::parse(const QByteArray &text, LoadedWeek &week)
{
    week = emptyWeek();
    QJsonParseError error{};
    const QJsonDocument doc = JsonDocumentReader::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull() || !doc.isObject())
        return false;
    const QJsonValue sections = doc.object().value(QStringLiteral("TimeSection"));
    if (!sections.isArray())
        return false;
    const QJsonArray days = sections.toArray();
    for (int g = 0; g < days.size() && g < kDays; ++g) {
        if (!days.at(g).isArray())
            continue;
        const QJsonArray day = days.at(g).toArray();
        for (int i = 0; i < day.size() && i < kSections; ++i) {
            if (!day.at(i).isObject())
                continue;
            const QJsonObject o = day.at(i).toObject();
            Loaded &s = week[g][i];
            s.present = true;
            // Not a string, or not exactly HH:mm:ss of a real time, gives an invalid time.
            s.time = sectionTime(o.value(QStringLiteral("time")).toString());
            s.typeIndex = o.value(QStringLiteral("type")).toInt(0);
            // An "id" far outside the chooser must not wrap into it: clamp before the - 1.
            const int id = o.value(QStringLiteral("id")).toInt(0);
            s.numberIndex = id < 1 || id > 100000 ? -1 : id - 1;
        }
    }
    return true;
}

QByteArray PtzScheduleJson::compose(const QVector<QVector<Section>> &days)
{
    QJsonArray week;
    for (const QVector<Section> &day : days) {
        QJsonArray sections;
        for (const Section &s : day) {
            QJsonObject o;
            o.insert(QStringLiteral("time"), s.time);
            o.insert(QStringLiteral("type"), s.typeIndex);
            o.insert(QStringLiteral("id"), s.numberIndex + 1);
            sections.append(o);
        }
        week.append(sections);
    }
    QJsonObject root;
    root.insert(QStringLiteral("TimeSection"), week);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}
