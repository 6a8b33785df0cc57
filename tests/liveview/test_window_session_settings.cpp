// What a window hands its camera session when it starts playing and on the live view's
// requests: its play settings, its model as the frame record folder, its layout position,
// the picture's note and the measurement dialog. The session plays the camera simulator,
// inside the test's own network namespace so the window's fixed port blocks are free.
#include "CamSim.h"
#include "CameraSettingsDialogs.h"
#include "DlgInfraredImageSetting.h"
#include "LiveviewTestSupport.h"
#include "MutiDataThread.h"
#include "ProgramSettings.h"
#include "SessionDialogPeers.h"
#include "WOP_Control_videoPlayerContainer.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace LiveviewTest;

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

int openMeasurementDialogs()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<DlgInfraredImageSetting *>(w) && w->isVisible())
            ++n;
    return n;
}

// Closed as the operator would; the window deletes what it opened.
TestWait::Outcome closeMeasurementDialogs()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<DlgInfraredImageSetting *>(w))
            w->close();
    return waitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<DlgInfraredImageSetting *>(w))
                return false;
        return true;
    });
}

} // namespace

TEST(WindowSessionSettings, PlayHandsTheWindowsSettingsAndRequestsToItsSession)
{
    ASSERT_TRUE(privateNetwork) << "the test makes its own network namespace (run as root)";
    VideoWindowDialogs dialogs;
    dialogs.settings = CameraSettingsDialogs::peers();
    const bool savedSwitch = enablePlaySettings;
    PlayerSettings savedRecords[PlaySettingsCount];
    for (int i = 0; i < PlaySettingsCount; ++i) {
        savedRecords[i] = PlaySettings[i];
        PlaySettings[i] = PlayerSettings{};
        PlaySettings[i].bShowRtsp = i % 2 == 0;
        PlaySettings[i].bShowJpg = i % 2 == 1;
        PlaySettings[i].bTransTempOverTcp = i != 2;
        PlaySettings[i].nJpgFps = 2 + i;
        PlaySettings[i].nTempFps = 10 + i;
    }
    enablePlaySettings = true;

    const struct
    {
        int window;
        bool linksOverTcp;
        const char *model;
    } cases[] = {{0, true, "QJ-M640"}, {2, false, "QJ-M384"}, {3, true, ""}, {5, false, "QJ-Mx"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        QTemporaryDir dir;
        CamSim sim;
        const int commandPort = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl")));
        ASSERT_GT(commandPort, 0);
        Fixture f(c.window);
        f.c.setDialogs(dialogs);
        PyranoThread &session = *f.c.pyranoThread();
        PtrDeviceData device = makeDevice(1, commandPort, QString::fromLatin1(c.model));
        device->dataLinksOverTcp = c.linksOverTcp;
        const PlayerSettings before = session.GetPlayerSettings();

        // Nothing plays yet: no note, no dialog.
        QString note = QStringLiteral("stale");
        f.c.imageNote(note);
        EXPECT_TRUE(note.isEmpty());
        f.c.showInfraredImageSetting();
        EXPECT_EQ(openMeasurementDialogs(), 0);

        // Nothing listens on port 1: the picture never comes, the session plays all the same.
        f.c.startPlay(request(1, device));
        ASSERT_TRUE(waitFor([&] { return f.c.isSessionRunning(); }));
        EXPECT_TRUE(enablePlaySettings);
        EXPECT_EQ(session.GetMtcRecordDir(), QString::fromLatin1(c.model));
        if (c.window < PlaySettingsCount) {
            EXPECT_EQ(session.GetPlayerSettings(), PlaySettings[c.window]);
            EXPECT_EQ(session.rawFrameLink()->tcpMode(), c.linksOverTcp);
            EXPECT_TRUE(session.temperatureLink()->tcpMode());
            EXPECT_EQ(session.temperatureLink()->frameRate(), 25);
            EXPECT_FALSE(session.jpegLink()->tcpMode());
        } else {
            EXPECT_EQ(session.GetPlayerSettings(), before); // only windows 0 to 3 have play settings
        }

        f.c.setSessionWindowIndex(c.window);
        EXPECT_EQ(session.GetEventTextLanguage(), c.window);

        const QString picture = QStringLiteral("window %1;east wall").arg(c.window);
        session.SetImageNote(picture);
        f.c.imageNote(note);
        EXPECT_EQ(note, picture);

        f.c.showInfraredImageSetting();
        EXPECT_TRUE(waitFor([] { return openMeasurementDialogs() == 1; }));
        EXPECT_TRUE(closeMeasurementDialogs());

        f.c.StopVideo();
        f.c.imageNote(note);
        EXPECT_TRUE(note.isEmpty());
    }
    enablePlaySettings = savedSwitch;
    for (int i = 0; i < PlaySettingsCount; ++i)
        PlaySettings[i] = savedRecords[i];
}

// With the operator's play-settings switch on, a window set to the session's JPEG pictures
// shows the pictures of the camera's JPEG link; no RTSP server runs, so nothing else could.
TEST(WindowSessionSettings, AWindowSetToJpegShowsTheCamerasJpegPictures)
{
    ASSERT_TRUE(privateNetwork) << "the test makes its own network namespace (run as root)";
    QTemporaryDir dir;
    const QColor orange(230, 120, 20);
    QImage picture(320, 240, QImage::Format_RGB888);
    picture.fill(orange);
    const QString jpeg = dir.filePath("picture.jpg");
    ASSERT_TRUE(picture.save(jpeg, "JPEG", 95));

    const bool savedSwitch = enablePlaySettings;
    const PlayerSettings savedRecord = PlaySettings[1];
    PlaySettings[1] = PlayerSettings{};
    PlaySettings[1].bShowRtsp = false;
    PlaySettings[1].bShowJpg = true;
    PlaySettings[1].nJpgFps = 5;
    enablePlaySettings = true;
    ProgramSettings::publish();

    CamSim sim;
    // A camera that offers the JPEG link (its capabilities in the device record).
    const int commandPort = sim.startCommand(
        camsimArgs(dir.filePath("cam.jsonl"), 1, {"--device-info", "caps=0x0e", "--data-jpeg", jpeg}));
    ASSERT_GT(commandPort, 0);
    Fixture f(1);
    f.window.visible = true;
    f.c.startPlay(request(1, makeDevice(1, commandPort)));
    QImage shown;
    const auto showsOrange = [&] {
        if (!f.window.tile.GetImage(shown) || shown.isNull())
            return false;
        const QColor c = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        return std::abs(c.red() - orange.red()) < 12 && std::abs(c.green() - orange.green()) < 12
               && std::abs(c.blue() - orange.blue()) < 12;
    };
    EXPECT_TRUE(waitFor(showsOrange, 60000)) << "the camera's JPEG picture never showed within 60 s";
    EXPECT_EQ(shown.size(), picture.size());
    f.c.StopVideo();

    enablePlaySettings = savedSwitch;
    PlaySettings[1] = savedRecord;
    ProgramSettings::publish();
}
