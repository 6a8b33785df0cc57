// The intelligent event dialog on a live video window: the window plays a real RTSP peer
// (GStreamer) with the camera simulator's command port, whose event record carries two lines,
// three intrusion polygons and one motion polygon. The window's decoder opens the dialog as
// start-up installs it (the overlay's event action); a dialog bound with ConnectPyranoThread
// to the window's real session and decoder reads the camera and reaches it through the
// decoder. Each page is saved as a picture under $EVENT_DIALOG_SHOTS for a look by eye.

#include "CamSim.h"
#include "DialogEvent.h"
#include "FramelessHelper.h"
#include "ImageLabel.h"
#include "LiveviewTestSupport.h"
#include "RtspPeerProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>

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

// The maker the program hands every window's decoder.
VideoWindowDialogs eventDialogs()
{
    VideoWindowDialogs dialogs;
    dialogs.eventDialog = [](CameraSession *session) {
        auto dialog = std::make_unique<DialogEvent>();
        dialog->SetPyranoThread(session);
        return std::unique_ptr<EventDialogView>(std::move(dialog));
    };
    return dialogs;
}

DialogEvent *openEventDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DialogEvent *>(w))
            if (d->isVisible())
                return d;
    return nullptr;
}

// A live window with the camera simulator's event record, playing.
struct LiveWindow
{
    RtspPeerProcess peer;
    QTemporaryDir dir;
    CamSim sim;
    QString record = dir.filePath("cam.jsonl");
    Fixture f{0};

    void start()
    {
        ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--no-audio"}))
            << peer.error().toStdString();
        const int port = sim.startCommand(camsimArgs(record, 1, {"--remote-config", "--event-areas", description()}));
        ASSERT_GT(port, 0);
        f.c.startPlay(request(peer.port(), makeDevice(0, port)));
        ASSERT_TRUE(waitFor([&] {
            f.liveTick();
            return f.c.pyranoThread()->isRunning() && f.c.decoder()->GetVideoSize().width() > 0;
        }));
    }
    int requests(uint32_t code) const { return CamSim::commandRequests(record, code).size(); }
};

bool showsAreas(DialogEvent &d)
{
    return near(used(d.GetRegionalInvasionPolygons()), kIntrusion) && near(used(d.GetCrossBorderLines()), kLines)
           && near(used(d.GetMotionDetectionPolygons()), kMotion);
}

bool showsPictures(DialogEvent &d)
{
    for (const char *name : {"_labelImage", "_labelImageRegionalInvasion", "_labelImage_PolyMotionDetection"}) {
        auto *label = d.findChild<ImageLabel *>(name);
        if (!label || !label->paintTarget().isValid())
            return false;
    }
    return true;
}

// Each of the three rows' pages as a picture, for a look by eye.
void saveShots(DialogEvent &d, const QString &prefix)
{
    const QString folder = qEnvironmentVariable("EVENT_DIALOG_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    auto *rows = d.findChild<QListWidget *>("_listWidget");
    ASSERT_NE(rows, nullptr);
    for (int row = 0; row < 3; ++row) {
        rows->setCurrentRow(row);
        auto *pages = d.findChild<QStackedWidget *>("_stackedWidget");
        ASSERT_NE(pages, nullptr);
        EXPECT_TRUE(waitFor([&] { return pages->currentWidget() && pages->currentWidget()->isVisible(); }, 10000))
            << "the page of row " << row << " not shown within 10 s";
        QApplication::processEvents(); // its pending layout and paint events
        const QString path = QDir(folder).filePath(QString("%1-row%2.png").arg(prefix).arg(row));
        EXPECT_TRUE(d.grab().save(path)) << path.toStdString();
    }
}

} // namespace

TEST(WindowEventDialog, LiveWindowOpensItThroughItsDecoder)
{
    ASSERT_TRUE(privateNetwork) << "no network namespace of our own";
    LiveWindow w;
    w.f.c.setDialogs(eventDialogs());
    ASSERT_NO_FATAL_FAILURE(w.start());
    EXPECT_EQ(w.requests(0x274C), 0);

    // The overlay's event action.
    w.f.c.decoder()->slot_ShowDlg_Event();
    QPointer<DialogEvent> d = openEventDialog();
    ASSERT_TRUE(d) << "the window's decoder opened no event dialog";
    EXPECT_TRUE(d->isWindow());
    // Frameless and draggable by its 30-pixel strip, not resizable.
    auto *helper = d->findChild<FramelessHelper *>();
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->isActivatedOn(d));
    EXPECT_TRUE(helper->isMovable());
    EXPECT_FALSE(helper->isResizable());
    EXPECT_FALSE(helper->rubberBandOnMove() || helper->rubberBandOnResize());
    EXPECT_EQ(helper->titleHeight(), 30);
    EXPECT_TRUE(d->findChild<QWidget *>("_widgetTitle")->isVisible());

    // The camera's areas over the live picture, after one read.
    ASSERT_TRUE(waitFor([&] { return showsAreas(*d) && showsPictures(*d); }))
        << "areas or pictures missing: " << used(d->GetRegionalInvasionPolygons()).size() << " intrusion polygons";
    EXPECT_EQ(w.requests(0x274C), 1);
    ASSERT_NO_FATAL_FAILURE(saveShots(*d, "window"));

    // Apply reaches the camera through the window's decoder and session.
    d->findChild<QListWidget *>("_listWidget")->setCurrentRow(0);
    d->findChild<QPushButton *>("_btnSaveCrossBorder")->click();
    EXPECT_TRUE(waitFor([&] { return w.requests(0x2749) == 1; })) << w.requests(0x2749);

    d->findChild<QPushButton *>("_btnClose")->click();
    EXPECT_TRUE(waitFor([&] { return d.isNull(); }));
    EXPECT_EQ(w.f.c.decoder()->GetEventDialog(), nullptr);
}

TEST(WindowEventDialog, ConnectPyranoThreadBindsTheWindowsRealSessionAndDecoder)
{
    ASSERT_TRUE(privateNetwork) << "no network namespace of our own";
    LiveWindow w;
    ASSERT_NO_FATAL_FAILURE(w.start());
    PyranoThread *session = w.f.c.pyranoThread();
    RtpDecodeh264 *decoder = w.f.c.decoder();

    QWidget stack;
    auto *page = DialogEvent::MakeEventSettingsPage(&stack, session, decoder);
    stack.resize(800, 500);
    stack.show();
    page->show();
    // An embedded page drags nothing.
    page->activateFramelessHelper();
    EXPECT_EQ(page->findChild<FramelessHelper *>(), nullptr);

    // Binding asks the camera once; its answer fills the pages at the decoder's video size.
    ASSERT_TRUE(waitFor([&] { return showsAreas(*page); })) << used(page->GetCrossBorderLines()).size() << " lines";
    EXPECT_EQ(w.requests(0x274C), 1);
    EXPECT_EQ(decoder->GetEventDialog(), static_cast<EventAreaSource *>(page));
    EXPECT_TRUE(page->findChild<QCheckBox *>("_checkBoxShowMarkers")->isChecked());
    EXPECT_EQ(page->findChild<QSlider *>("_horizontalSliderSensitivity")->value(), 3);
    for (uint32_t code : {0x2749u, 0x274Au, 0x274Bu, 0x274Du, 0x276Fu, 0x2772u})
        EXPECT_EQ(w.requests(code), 0) << std::hex << code;

    // The signals reach the camera through the decoder's slots.
    page->findChild<QCheckBox *>("_checkBoxShowMarkers")->click();
    page->findChild<QSlider *>("_horizontalSliderSensitivity")->setValue(4);
    page->findChild<QPushButton *>("_btnSaveToFlash")->click();
    EXPECT_TRUE(waitFor([&] { return w.requests(0x274D) == 1 && w.requests(0x2772) == 1 && w.requests(0x274B) == 1; }))
        << w.requests(0x274D) << " " << w.requests(0x2772) << " " << w.requests(0x274B);
    const QList<QJsonObject> markers = CamSim::commandRequests(w.record, 0x274D);
    ASSERT_EQ(markers.size(), 1);
    EXPECT_EQ(markers.first().value("payload").toString(), "00000000");
}
