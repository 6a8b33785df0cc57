// The "debug.ini" an installation ships: the build places it beside the program without
// replacing one already there, it holds every key at its built-in value, and with it the
// layout memory survives a restart.

#include "DebugExeParams.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace {

const QString kShipped = QStringLiteral(MORAVEL_SOURCE_DIR "/client/app/debug.ini");

void copyShipped(const TempAppDir &app)
{
    ASSERT_TRUE(QFile::copy(kShipped, app.file(QStringLiteral("debug.ini"))));
    QFile::setPermissions(app.file(QStringLiteral("debug.ini")), QFile::ReadOwner | QFile::WriteOwner);
}

int runCopyIfAbsent(const QString &source, const QString &destination)
{
    QProcess cmake;
    cmake.start(QStringLiteral(MORAVEL_CMAKE_COMMAND),
                {QStringLiteral("-DSOURCE=") + source, QStringLiteral("-DDESTINATION=") + destination,
                 QStringLiteral("-P"), QStringLiteral(MORAVEL_SOURCE_DIR "/cmake/CopyIfAbsent.cmake")});
    if (!cmake.waitForFinished(60000))
        return -1;
    return cmake.exitCode();
}

} // namespace

TEST(DefaultFiles, BuildPlacesDebugIniBesideTheProgram)
{
    const QString placed = QStringLiteral(MORAVEL_CLIENT_DIR "/debug.ini");
    ASSERT_TRUE(QFileInfo(placed).isFile()) << placed.toStdString();
    QSettings ini(placed, QSettings::IniFormat);
    EXPECT_EQ(ini.status(), QSettings::NoError);
    EXPECT_TRUE(ini.contains(QStringLiteral("/Layout/UseLast")));
}

TEST(DefaultFiles, PlacingKeepsAFileAlreadyThere)
{
    TempAppDir app;
    const QString target = app.file(QStringLiteral("debug.ini"));
    ASSERT_EQ(runCopyIfAbsent(kShipped, target), 0);
    QFile shipped(kShipped);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QFile placed(target);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), shipped.readAll());
    placed.close();

    // The user's own file (layout remembered) survives the next build.
    ASSERT_TRUE(placed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    placed.write("[Layout]\nUseLast=true\n");
    placed.close();
    ASSERT_EQ(runCopyIfAbsent(kShipped, target), 0);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), QByteArray("[Layout]\nUseLast=true\n"));
}

TEST(DefaultFiles, ShippedDebugIniHoldsEveryKeyAtItsBuiltInValue)
{
    QSettings ini(kShipped, QSettings::IniFormat);
    ASSERT_EQ(ini.status(), QSettings::NoError);
    const QStringList keys = {
        "Debug/LogPort", "Debug/Virtual_Memory_Limit", "Device Management/Kxoi-P-Ip",
        "Device Management/s_multiCastGroup_port_send", "Device Management/s_multiCastGroup_port_recv",
        "Alarm/EnableImageCapture", "Alarm/AlarmCaptureTime", "Alarm/EnableImageRecord", "Alarm/EnablePopup",
        "Alarm/EnableAlarmSound", "Layout/UseLast", "Layout/wop_chartView", "Layout/wop_history",
        "Layout/wop_pyranoControl", "Layout/wop_ptz", "Layout/wop_log", "Layout/wop_SplitterType",
        "Layout/wop_wnd0", "Layout/wop_wnd1", "Layout/wop_wnd2", "Layout/wop_wnd3"};
    for (const QString &key : keys)
        EXPECT_TRUE(ini.contains(key)) << key.toStdString();

    // Loaded over values that differ from the built-in ones, the file brings every one back.
    TempAppDir app;
    copyShipped(app);
    LogPort = 1;
    Virtual_Memory_Limit = 9.0f;
    Kxoi_P_Ip = QStringLiteral("239.1.1.1");
    s_multiCastGroup_port_send = 1;
    s_multiCastGroup_port_recv = 2;
    EnableImageCapture = true;
    AlarmCaptureTime = 1;
    EnableImageRecord = true;
    EnablePopup = false;
    EnableAlarmSound = false;
    UseLast = true;
    wop_chartView = "x";
    wop_history = false;
    wop_pyranoControl = true;
    wop_ptz = true;
    wop_log = true;
    wop_SplitterType = 4;
    PlayedDeviceHistory[0] = QStringLiteral("10.0.0.1");
    DebugExeParams::load();
    EXPECT_EQ(LogPort, 9526);
    EXPECT_FLOAT_EQ(Virtual_Memory_Limit, 1.25f);
    EXPECT_EQ(Kxoi_P_Ip, QStringLiteral("239.255.255.255"));
    EXPECT_EQ(s_multiCastGroup_port_send, 20007);
    EXPECT_EQ(s_multiCastGroup_port_recv, 20008);
    EXPECT_FALSE(EnableImageCapture);
    EXPECT_EQ(AlarmCaptureTime, 30);
    EXPECT_FALSE(EnableImageRecord);
    EXPECT_TRUE(EnablePopup);
    EXPECT_EQ(alarmCaptureDir, defaultAlarmCaptureDir());
    EXPECT_TRUE(EnableAlarmSound);
    EXPECT_FALSE(UseLast);
    EXPECT_TRUE(wop_chartView.isEmpty());
    EXPECT_TRUE(wop_history);
    EXPECT_FALSE(wop_pyranoControl);
    EXPECT_FALSE(wop_ptz);
    EXPECT_FALSE(wop_log);
    EXPECT_EQ(wop_SplitterType, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(PlayedDeviceHistory.value(i).isEmpty()) << i;
    DebugExeParams::reset();
}

TEST(DefaultFiles, LayoutMemoryOutlivesARestartWithTheShippedFile)
{
    TempAppDir app;
    copyShipped(app);
    DebugExeParams::load();
    UseLast = true; // View -> Interface Layout Memorizing
    wop_SplitterType = 2;
    wop_ptz = true;
    PlayedDeviceHistory[1] = QStringLiteral("192.168.1.20");
    DebugExeParams::save();

    DebugExeParams::reset();
    DebugExeParams::load();
    EXPECT_TRUE(UseLast);
    EXPECT_EQ(wop_SplitterType, 2);
    EXPECT_TRUE(wop_ptz);
    EXPECT_EQ(PlayedDeviceHistory.value(1), QStringLiteral("192.168.1.20"));
    // The hand-edited search parameters stay in the file.
    QSettings ini(app.file(QStringLiteral("debug.ini")), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Device Management/Kxoi-P-Ip")).toString(), QStringLiteral("239.255.255.255"));
    DebugExeParams::reset();
}
