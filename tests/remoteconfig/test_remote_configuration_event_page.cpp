// The remote configuration dialog's "Event settings" page as the program makes it: the
// intelligent event dialog embedded in the page, bound to the window's session and decoder.
// A video window plays a real RTSP peer (GStreamer) with the camera simulator's command port,
// whose event record carries two lines, three intrusion polygons and one motion polygon.

#include "CamSim.h"
#include "DialogEvent.h"
#include "LiveviewTestSupport.h"
#include "RemoteConfigurationDialog.h"
#include "RtspPeerProcess.h"
#include "WidgetRemoteConfiguration.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace LiveviewTest;

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

// The areas in the video's pixels.
const QVector<QVector<QPoint>> kLines = {{{40, 40}, {200, 60}}, {{60, 180}, {260, 200}}};
const QVector<QVector<QPoint>> kIntrusion = {
    {{20, 20}, {120, 20}, {120, 100}}, {{150, 30}, {280, 30}, {280, 110}, {150, 110}}, {{30, 150}, {130, 150}, {80, 220}}};
const QVector<QVector<QPoint>> kMotion = {{{100, 100}, {220, 100}, {220, 200}, {100, 200}}};

QString json(const QVector<QVector<QPoint>> &areas)
{
    QStringList out;
    for (const QVector<QPoint> &area : areas) {
        QStringList points;
        for (const QPoint &p : area)
            points << QString("[%1,%2]").arg(p.x()).arg(p.y());
        out << "[" + points.join(",") + "]";
    }
    return "[" + out.join(",") + "]";
}

QString description()
{
    return QString(R"({"lines":%1,"intrusion":%2,"motion":%3,"markers":1,"events":1,"sensitivity":3})")
        .arg(json(kLines), json(kIntrusion), json(kMotion));
}

WidgetRemoteConfiguration *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<WidgetRemoteConfiguration *>(w))
            if (d->isVisible())
                return d;
    return nullptr;
}

QVector<QVector<QPoint>> used(const QVector<EventAreaDraw> &areas)
{
    QVector<QVector<QPoint>> out;
    for (const EventAreaDraw &a : areas)
        if (a.inUse)
            out << a.vertices;
    return out;
}

// Equal within the rounding of the view's scale and back.
bool near(const QVector<QVector<QPoint>> &got, const QVector<QVector<QPoint>> &want)
{
    if (got.size() != want.size())
        return false;
    for (int i = 0; i < got.size(); ++i) {
        if (got[i].size() != want[i].size())
            return false;
        for (int j = 0; j < got[i].size(); ++j)
            if ((got[i][j] - want[i][j]).manhattanLength() > 3)
                return false;
    }
    return true;
}

// The dialog with the event page the program gives it.
VideoWindowDialogs withEventPage()
{
    VideoWindowDialogs dialogs;
    dialogs.remoteConfiguration =
        RemoteConfigurationDialog::maker([](QWidget *stack, CameraSession *session, RtpDecodeh264 *decoder) {
            DialogEvent *page = DialogEvent::MakeEventSettingsPage(stack, session, decoder);
            return WidgetRemoteConfiguration::EventPage{page, page};
        });
    return dialogs;
}

} // namespace

TEST(RemoteConfigurationEventPage, EventSettingsPageShowsTheCamerasAreasAfterOneRead)
{
    ASSERT_TRUE(privateNetwork) << "no network namespace of our own";
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--no-audio"})) << peer.error().toStdString();
    QTemporaryDir dir;
    CamSim sim;
    const QString record = dir.filePath("cam.jsonl");
    Fixture f{0};
    f.c.setDialogs(withEventPage());

    const int port =
        sim.startCommand(camsimArgs(record, 1, {"--remote-config", "--event-areas", description()}));
    ASSERT_GT(port, 0);
    f.c.startPlay(request(peer.port(), makeDevice(0, port)));
    ASSERT_TRUE(waitFor([&] {
        f.liveTick();
        return f.c.pyranoThread()->isRunning() && f.c.decoder()->GetVideoSize().width() > 0;
    }));
    EXPECT_TRUE(CamSim::commandRequests(record, 0x274C).isEmpty());

    f.c.slot_RemoteConfiguration();
    WidgetRemoteConfiguration *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    auto *page = dialog->findChild<DialogEvent *>();
    ASSERT_NE(page, nullptr) << "no event dialog on the event page";
    auto *container = dialog->findChild<QWidget *>("_pageDialogEvent");
    EXPECT_EQ(page->parentWidget(), container);
    // Embedded: no title strip of its own.
    EXPECT_FALSE(page->findChild<QWidget *>("_widgetTitle")->isVisibleTo(page));

    // The operator picks "Event settings" in the tree.
    auto *tree = dialog->findChild<QTreeWidget *>("_treeWidget");
    auto *stack = dialog->findChild<QStackedWidget *>("_stackedWidget");
    const QList<QTreeWidgetItem *> items = tree->findItems("Event settings", Qt::MatchRecursive | Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    tree->setCurrentItem(items.first());
    EXPECT_EQ(stack->currentWidget(), container);
    EXPECT_TRUE(page->isVisible());

    ASSERT_TRUE(waitFor([&] { return used(page->GetRegionalInvasionPolygons()).size() == kIntrusion.size(); }))
        << "the camera's areas are not shown";
    EXPECT_TRUE(near(used(page->GetRegionalInvasionPolygons()), kIntrusion));
    EXPECT_TRUE(near(used(page->GetCrossBorderLines()), kLines));
    EXPECT_TRUE(near(used(page->GetMotionDetectionPolygons()), kMotion));
    EXPECT_TRUE(page->findChild<QCheckBox *>("_checkBoxShowMarkers")->isChecked());
    EXPECT_TRUE(page->findChild<QCheckBox *>("_checkBoxOpenAllEvent")->isChecked());
    EXPECT_EQ(page->findChild<QSlider *>("_horizontalSliderSensitivity")->value(), 3);
    EXPECT_EQ(page->findChild<QLabel *>("_labelSensitivityValue")->text(), "3");
    EXPECT_EQ(page->GetSensitivity(), 3);

    // One read for the dialog and its page together; loading sends nothing back (a negative
    // check over half a second).
    spin(500);
    EXPECT_EQ(CamSim::commandRequests(record, 0x274C).size(), 1);
    for (uint32_t code : {0x2749u, 0x274Au, 0x274Bu, 0x274Du, 0x276Fu, 0x2772u})
        EXPECT_TRUE(CamSim::commandRequests(record, code).isEmpty()) << std::hex << code;

    dialog->findChild<QPushButton *>("_btnClose")->click();
    EXPECT_TRUE(waitFor([] { return openDialog() == nullptr; }, 10000)) << "the dialog still open 10 s after its close";
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_TRUE(f.c.pyranoThread()->isRunning());
}
