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
            s.time = QTime::fromString(o.value(QStringLiteral("time")).toString(), kTimeFormat);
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
