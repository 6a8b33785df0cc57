// The remote configuration dialog opened by a video window that plays a real RTSP peer
// (GStreamer) with the camera simulator's command port: the OSD preview shows the window's
// moving picture, closing stops the decoder filling its holder and leaves the session, and a
// window whose session does not run opens nothing.

#include "CamSim.h"
#include "EventAreaSource.h"
#include "LiveviewTestSupport.h"
#include "RemoteConfigurationDialog.h"
#include "RtspPeerProcess.h"
#include "WidgetRemoteConfiguration.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace LiveviewTest;

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

WidgetRemoteConfiguration *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<WidgetRemoteConfiguration *>(w))
            if (d->isVisible())
                return d;
    return nullptr;
}

// An event page that counts the backgrounds it is given.
class CountingEventPage : public EventAreaSource
{
public:
    QVector<EventAreaDraw> GetCrossBorderLines() override { return {}; }
    QVector<EventAreaDraw> GetMotionDetectionPolygons() override { return {}; }
    QVector<EventAreaDraw> GetRegionalInvasionPolygons() override { return {}; }
    int GetSensitivity() override { return 0; }
    void SetBackgroundImage(const QImage &image) override
    {
        if (!image.isNull())
            ++backgrounds;
    }
    int backgrounds = 0;
};

} // namespace

TEST(RemoteConfigurationLive, PreviewShowsTheMovingPictureUntilClosed)
{
    ASSERT_TRUE(privateNetwork) << "no network namespace of our own";
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--no-audio"})) << peer.error().toStdString();
    QTemporaryDir dir;
    CamSim sim;
    const QString record = dir.filePath("cam.jsonl");
    CountingEventPage eventPage;
    VideoWindowDialogs dialogs;
    dialogs.remoteConfiguration = RemoteConfigurationDialog::maker([&eventPage](QWidget *, CameraSession *, RtpDecodeh264 *) {
        return WidgetRemoteConfiguration::EventPage{nullptr, &eventPage};
    });
    Fixture f{0};
    f.c.setDialogs(dialogs);

    // Not playing: the command opens nothing.
    f.c.slot_RemoteConfiguration();
    spin(100); // negative check: no dialog opens meanwhile
    EXPECT_EQ(openDialog(), nullptr);

    const int port = sim.startCommand(camsimArgs(record, 1, {"--remote-config"}));
    ASSERT_GT(port, 0);
    f.c.startPlay(request(peer.port(), makeDevice(0, port)));
    ASSERT_TRUE(waitFor([&] {
        f.liveTick();
        return f.c.pyranoThread()->isRunning() && f.c.decoder()->GetVideoSize().width() > 0;
    }));

    f.c.slot_RemoteConfiguration();
    WidgetRemoteConfiguration *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    QLabel *preview = dialog->findChild<QLabel *>("_labelOsdVideo");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(waitFor([&] { return !dialog->osdImage().isNull(); })) << "no frame behind the preview";
    const QImage first = dialog->osdImage().copy();
    ASSERT_TRUE(waitFor([&] { return dialog->osdImage() != first; })) << "the preview does not move";
    EXPECT_FALSE(preview->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(preview->pixmap(Qt::ReturnByValue).size(), preview->size());
    EXPECT_TRUE(f.c.decoder()->GetSourceFrame()->IsEnabled());
    EXPECT_TRUE(waitFor([&] { return eventPage.backgrounds >= 2; })) << "the event page gets no frames";

    dialog->findChild<QPushButton *>("_btnClose")->click();
    EXPECT_TRUE(waitFor([] { return openDialog() == nullptr; }, 10000)) << "the dialog still open 10 s after its close";
    EXPECT_EQ(openDialog(), nullptr);
    // The decoder no longer fills the holder; the window's session goes on.
    EXPECT_FALSE(f.c.decoder()->GetSourceFrame()->IsEnabled());
    QImage held;
    f.c.decoder()->GetSourceFrame()->CopyImage(held);
    spin(500); // negative check: the holder is not filled again meanwhile
    QImage later;
    f.c.decoder()->GetSourceFrame()->CopyImage(later);
    EXPECT_EQ(held, later);
    EXPECT_TRUE(f.c.pyranoThread()->isRunning());
}
