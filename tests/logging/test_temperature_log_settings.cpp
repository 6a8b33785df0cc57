// The temperature log's settings in gui.json: the page switch and the backend group survive
// the program's own save, and the password is kept protected, never in clear.
#include "GuiSettingsFile.h"
#include "GuiSettingsGroups.h"
#include "PageSwitches.h"
#include "TempAppDir.h"
#include "ImageFileOpener.h"
#include "TemperatureLogSettings.h"
#include "WLM_Control.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>

#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TempLogSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); // the protector's key lives here
        setGuiSettingsGroup(QStringLiteral("Pages"), {});
        setGuiSettingsGroup(QStringLiteral("TemperatureLog"), {});
    }
    QTemporaryDir config;
    TempAppDir app;
};

TEST_F(TempLogSettings, PageSwitchOnlyWhenTrue)
{
    const struct
    {
        const char *json;
        bool on;
    } cases[] = {
        {R"({})", false},
        {R"({"Pages": {"TemperatureLog": true}})", true},
        {R"({"Pages": {"TemperatureLog": false}})", false},
        {R"({"Pages": {"TemperatureLog": "true"}})", false},
        {R"({"Pages": {"Other": true}})", false},
        {R"({"Pages": true})", false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.json);
        setGuiSettingsGroup(QStringLiteral("Pages"), {});
        ASSERT_TRUE(loadGuiSettingsFromBytes(QByteArray(k.json)));
        EXPECT_EQ(PageSwitches::enabled(QStringLiteral("TemperatureLog")), k.on);
    }
}

TEST_F(TempLogSettings, GroupsSurviveTheSaveAndThePasswordIsProtected)
{
    ASSERT_TRUE(loadGuiSettingsFromBytes(QByteArray(
        R"({"Pages": {"TemperatureLog": true}, "TemperatureLog": {"Driver": "QMYSQL", "Host": "db.example", "Port": 3307, "User": "logger", "Password": "s3cret", "Database": "site_log"}})")));
    const TemperatureLogSettings s = TemperatureLogSettings::load();
    EXPECT_FALSE(s.isSqlite());
    EXPECT_EQ(s.host, QStringLiteral("db.example"));
    EXPECT_EQ(s.port, 3307);
    EXPECT_EQ(s.user, QStringLiteral("logger"));
    EXPECT_EQ(s.password, QStringLiteral("s3cret"));
    EXPECT_EQ(s.databaseName, QStringLiteral("site_log"));
    const QByteArray saved = guiSettingsFileBytes();
    EXPECT_FALSE(saved.contains("s3cret"));
    const QJsonObject root = QJsonDocument::fromJson(saved).object();
    EXPECT_TRUE(root.value(QStringLiteral("Pages")).toObject().value(QStringLiteral("TemperatureLog")).toBool());
    const QString stored = root.value(QStringLiteral("TemperatureLog")).toObject().value(QStringLiteral("Password")).toString();
    EXPECT_TRUE(stored.startsWith(QLatin1String("enc1:"))) << stored.toStdString();
    // Read back from the saved bytes: the same password.
    setGuiSettingsGroup(QStringLiteral("TemperatureLog"), {});
    ASSERT_TRUE(loadGuiSettingsFromBytes(saved));
    EXPECT_EQ(TemperatureLogSettings::load().password, QStringLiteral("s3cret"));
}

TEST_F(TempLogSettings, DefaultsAndBadValues)
{
    ASSERT_TRUE(loadGuiSettingsFromBytes(QByteArray(R"({"TemperatureLog": {"Driver": "QODBC", "Port": 70000, "Password": "enc1:AAAA"}})")));
    const TemperatureLogSettings s = TemperatureLogSettings::load();
    EXPECT_TRUE(s.isSqlite());
    EXPECT_EQ(s.port, 3306);
    EXPECT_EQ(s.password, QStringLiteral("vemb")); // unreadable: the default, not the text
    EXPECT_EQ(s.sqliteFile(), app.file(QStringLiteral("temperaturelog.db")));
}

// Long curves keep each column's first, lowest, highest and last sample; short ones all.
TEST(TempLogCurve, DecimationKeepsTheDrawnLine)
{
    const struct
    {
        int samples;
        int columns;
        bool whole;
    } cases[] = {{100, 2048, true}, {8192, 2048, true}, {8193, 2048, false}, {86400, 2048, false}, {86400, 1100, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.samples);
        QVector<QPointF> in;
        for (int i = 0; i < k.samples; ++i)
            in.append(QPointF(1000.0 * i, 30 + 8 * std::sin(i / 97.0) + ((i * 7919) % 13) * 0.05));
        const double from = 0, to = 1000.0 * (k.samples - 1);
        const QVector<QPointF> out = WLM_Control::decimated(in, from, to, k.columns);
        if (k.whole) {
            EXPECT_EQ(out, in);
            continue;
        }
        EXPECT_LE(out.size(), 4 * k.columns);
        EXPECT_GE(out.size(), k.columns);
        EXPECT_EQ(out.first(), in.first());
        EXPECT_EQ(out.last(), in.last());
        for (int i = 1; i < out.size(); ++i)
            ASSERT_LT(out[i - 1].x(), out[i].x());
        // Every column's extremes are there: the whole range's too.
        const double width = (to - from) / k.columns;
        QMap<int, QPair<double, double>> inRange, outRange;
        for (const QPointF &p : in) {
            auto &r = inRange[int(std::floor(p.x() / width))];
            r = inRange.contains(int(std::floor(p.x() / width))) && r != QPair<double, double>()
                ? qMakePair(qMin(r.first, p.y()), qMax(r.second, p.y())) : qMakePair(p.y(), p.y());
        }
        for (const QPointF &p : out) {
            ASSERT_TRUE(in.contains(p));
            auto &r = outRange[int(std::floor(p.x() / width))];
            r = r != QPair<double, double>() ? qMakePair(qMin(r.first, p.y()), qMax(r.second, p.y())) : qMakePair(p.y(), p.y());
        }
        EXPECT_EQ(outRange, inRange);
    }
}

// Alarm pictures open through the opener (the image editor in the client), without any
// connection; an empty or missing path opens nothing.
TEST_F(TempLogSettings, OpenImgUrlOpensOnlyExistingFiles)
{
    QStringList opened;
    const QString picture = app.file(QStringLiteral("alarm.jpg"));
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    WLM_Control c;
    c.pictureOpener().set([&opened](const QString &path) { opened << path; });
    for (const QString &path : {QString(), app.file(QStringLiteral("missing.jpg")), picture})
        c.openImgUrl(path);
    EXPECT_EQ(opened, QStringList{picture});
}

// The installed editor runs from the event loop, never inside the caller; a recorder put in
// its place takes the picture instead, and clearing the recorder brings the editor back.
TEST_F(TempLogSettings, InstalledEditorRunsFromTheEventLoop)
{
    // The rest of this file runs without an application object; the event loop needs one.
    int argc = 1;
    char name[] = "test_temperature_log_settings";
    char *argv[] = {name, nullptr};
    QCoreApplication core(argc, argv);
    QStringList edited, recorded;
    ImageFileOpener opener;
    opener.setEditor([&edited](const QString &path) { edited << path; });
    opener.open(QStringLiteral("a.jpg"));
    EXPECT_TRUE(edited.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(edited, QStringList{QStringLiteral("a.jpg")});

    opener.set([&recorded](const QString &path) { recorded << path; });
    opener.open(QStringLiteral("b.jpg"));
    QCoreApplication::processEvents();
    opener.set({});
    opener.open(QStringLiteral("c.jpg"));
    QCoreApplication::processEvents();
    opener.setEditor({});
    opener.open(QStringLiteral("d.jpg"));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorded, QStringList{QStringLiteral("b.jpg")});
    EXPECT_EQ(edited, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
}

} // namespace
