// The start times the timed tour's loader takes from a camera's text: whatever the text,
// the time is the one QTime::fromString gives for "HH:mm:ss" (the loader reads the plain
// cases itself and must not drift from Qt on any of them).
#include "PtzScheduleJson.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// Loads `times` as the sections of as many weeks as they need and checks each one's time.
void expectSameAsQt(const QStringList &times)
{
    const int perWeek = PtzScheduleJson::kDays * PtzScheduleJson::kSections;
    for (int first = 0; first < times.size(); first += perWeek) {
        QJsonArray days;
        for (int g = 0; g < PtzScheduleJson::kDays; ++g) {
            QJsonArray day;
            for (int i = 0; i < PtzScheduleJson::kSections; ++i) {
                const int k = first + g * PtzScheduleJson::kSections + i;
                day.append(QJsonObject{{QStringLiteral("time"), k < times.size() ? times.at(k) : QString()},
                                       {QStringLiteral("type"), 1},
                                       {QStringLiteral("id"), 2}});
            }
            days.append(day);
        }
        const QByteArray text =
            QJsonDocument(QJsonObject{{QStringLiteral("TimeSection"), days}}).toJson(QJsonDocument::Compact);
        PtzScheduleJson::LoadedWeek week;
        ASSERT_TRUE(PtzScheduleJson::parse(text, week));
        for (int k = first; k < times.size() && k < first + perWeek; ++k) {
            const PtzScheduleJson::Loaded &s =
                week[(k - first) / PtzScheduleJson::kSections][(k - first) % PtzScheduleJson::kSections];
            const QTime want = QTime::fromString(times.at(k), QStringLiteral("HH:mm:ss"));
            ASSERT_TRUE(s.present);
            EXPECT_EQ(s.time.isValid(), want.isValid()) << qPrintable(times.at(k));
            EXPECT_EQ(s.time, want) << qPrintable(times.at(k));
        }
    }
}

TEST(PtzScheduleJsonTime, OddTextsReadAsQtReadsThem)
{
    const QStringList rows = {
        QString(),
        QStringLiteral("00:00:00"),
        QStringLiteral("23:59:59"),
        QStringLiteral("24:00:00"),
        QStringLiteral("99:99:99"),
        QStringLiteral("12:60:00"),
        QStringLiteral("12:00:60"),
        QStringLiteral("1:02:03"),
        QStringLiteral("01:2:03"),
        QStringLiteral("01:02:3"),
        QStringLiteral("1:2:3"),
        QStringLiteral(" 01:02:03"),
        QStringLiteral("01:02:03 "),
        QStringLiteral("01:02:03\n"),
        QStringLiteral("01:02"),
        QStringLiteral("08:30"),
        QStringLiteral("01:02:03:04"),
        QStringLiteral("01:02:03.5"),
        QStringLiteral("01.02.03"),
        QStringLiteral("01-02-03"),
        QStringLiteral("+1:02:03"),
        QStringLiteral("-1:02:03"),
        QStringLiteral("0x:02:03"),
        QStringLiteral("ab:cd:ef"),
        QStringLiteral("12:34:56Z"),
        QStringLiteral("001:02:03"),
        QString::fromUtf8("\u0661\u0662:\u0663\u0664:\u0665\u0666"),     // Arabic-Indic digits
        QString::fromUtf8("\uff11\uff12:\uff13\uff14:\uff15\uff16"),     // full-width digits
        QString::fromUtf8("12\uff1a34\uff1a56"),                         // full-width colons
        QString(QChar(0)) + QStringLiteral("1:02:03"),
    };
    expectSameAsQt(rows);
}

TEST(PtzScheduleJsonTime, EveryMinuteOfTheDayReadsAsQtReadsIt)
{
    QStringList times;
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
            for (int s : {0, 1, 30, 59})
                times << QTime(h, m, s).toString(QStringLiteral("HH:mm:ss"));
    expectSameAsQt(times);
}

} // namespace
