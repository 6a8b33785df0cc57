// The recording plan from the ONVIF configuration panel to a recording: the operator paints
// the current half hour's normal cell, ticks "Enable recording plan" and saves; the record,
// the client's "config" and "gui.json" carry the plan and the folder, and the playing
// camera's scheduled MP4 starts at the next tick in the chosen folder.
#include "DeviceListFile.h"
#include "GuiSettingsFile.h"
#include "KWidgetSchedule.h"
#include "LiveviewTestSupport.h"
#include "ProgramSettings.h"
#include "RtspPeerProcess.h"
#include "SecretProtector.h"
#include "TempAppDir.h"
#include "WidgetOnlinePreview_OnvifConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace LiveviewTest;

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QString jq(const QString &filter, const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("jq"), {QStringLiteral("-r"), filter, file});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<jq failed>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList mp4Files(const QString &folder)
{
    QStringList out;
    QDir d(folder);
    for (const QString &sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &f : QDir(d.filePath(sub)).entryList({QStringLiteral("*.mp4")}, QDir::Files))
            out << QDir(d.filePath(sub)).filePath(f);
    return out;
}

TEST(ScheduleEndToEnd, ThePaintedHalfHourRecordsThePlayingCamera)
{
    if (!privateNetwork)
        GTEST_SKIP() << "no network namespace (needs root)";
    TempAppDir app;
    const QString scheduledDir = app.file(QStringLiteral("scheduled"));
    ASSERT_TRUE(QDir().mkpath(scheduledDir));
    const QString previousDir = ScheduledRecordingDir;
    ScheduledRecordingDir.clear();

    // The scheduled MP4 is a second session on the playing camera.
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--no-audio", "--media-per-client"}))
        << peer.error().toStdString();
    Fixture f(0);
    PtrDeviceData device = makeDevice(0, 1); // nothing listens on port 1: no measurement connection
    f.c.startPlay(request(peer.port(), device));
    ASSERT_TRUE(f.waitForPicture(QSize(320, 240)));

    WidgetOnlinePreview_OnvifConfig panel(nullptr);
    panel.SetDeviceData(device);
    panel.show();
    auto *grid = panel.findChild<KWidgetSchedule *>(QStringLiteral("_widgetSchedule"));
    ASSERT_NE(grid, nullptr);
    const QDateTime now = QDateTime::currentDateTime();
    const int row = (now.date().dayOfWeek() - 1) * 3; // the day's normal row
    const int column = now.time().hour() * 2 + now.time().minute() / 30;
    const int last = qMin(column + 1, 47); // and the next half hour, should it turn over meanwhile
    const auto centre = [](int r, int c) { return QPoint(50 + 11 * c + 5, 30 + 11 * r + 5); };
    mouse(grid, QEvent::MouseButtonPress, centre(row, column), Qt::LeftButton);
    mouse(grid, QEvent::MouseMove, centre(row, last) + QPoint(1, 0), Qt::LeftButton);
    mouse(grid, QEvent::MouseButtonRelease, centre(row, last) + QPoint(1, 0), Qt::NoButton);
    auto *enable = panel.findChild<QCheckBox *>(QStringLiteral("_checkBoxEnableRecordingPlan"));
    ASSERT_FALSE(enable->isChecked());
    enable->click();
    panel.findChild<QLineEdit *>(QStringLiteral("_lineEditScheduledRecordingDir"))->setText(scheduledDir);
    panel.findChild<QPushButton *>(QStringLiteral("_btnSaveTimeTable"))->click();

    QByteArray expected(1008, '\0');
    for (int c = column; c <= last; ++c)
        expected[row * 48 + c] = 1;
    EXPECT_TRUE(device->scheduleOn);
    EXPECT_TRUE(device->scheduleRow1On);
    EXPECT_FALSE(device->scheduleRow2On);
    EXPECT_EQ(device->weeklySchedule, expected);
    EXPECT_EQ(ScheduledRecordingDir, scheduledDir);

    // What the client writes when it saves, read back the way it reads it.
    const QString config = app.file(QStringLiteral("config"));
    ASSERT_EQ(DeviceListFile::save(config, {{device->ip, device}}, SecretProtector()), 1);
    QMap<QString, PtrDeviceData> back;
    ASSERT_EQ(DeviceListFile::load(config, back, SecretProtector()), 1);
    ASSERT_TRUE(back.contains(device->ip));
    EXPECT_TRUE(back[device->ip]->scheduleOn);
    EXPECT_TRUE(back[device->ip]->scheduleRow1On);
    EXPECT_EQ(back[device->ip]->weeklySchedule, expected);
    saveGuiSettings();
    EXPECT_EQ(jq(QStringLiteral(".ScheduledRecordingDir"), guiSettingsFilePath()), scheduledDir);

    // The live view's once-a-second check starts the scheduled MP4.
    ASSERT_TRUE(f.waitForScheduledRecording()) << "RTSP peer " << peer.state().toStdString();
    spin(3000); // pacing: three seconds of the scheduled recording
    f.c.slotEnableScheduledRecording(false);
    EXPECT_FALSE(f.c.isScheduledRecording());
    f.c.StopVideo();
    const QStringList files = mp4Files(scheduledDir);
    ASSERT_FALSE(files.isEmpty());
    EXPECT_TRUE(files.first().contains(QStringLiteral("/scheduled/127.0.0.1/"))) << files.first().toStdString();
    // The scheduled MP4 was opened in the camera's folder under the chosen root.
    EXPECT_GT(QFileInfo(files.first()).size(), 0);
    ScheduledRecordingDir = previousDir;
}

} // namespace
