// The weekly timed tour against the camera simulator's pan-tilt head through a real session:
// the PTZ panel's (hidden) button opens it while the session runs, opening asks the camera,
// the pages show its table, a save sends the exact text and the camera's answer becomes a
// tip; an answer after the dialog closed stays with the channel.
#include "CamSim.h"
#include "HaiSiTcpThead.h"
#include "Kind1Session.h"
#include "PtzPanelProbe.h"
#include "SessionTestSupport.h"
#include "TimedTourSupport.h"
#include "TipDialogRef.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using namespace TimedTourTest;
using SessionTest::Kind1Session;
using SessionTest::waitFor;

const QString kIp = QStringLiteral("127.0.0.1");
const bool irisRecorded = (PtzTest::useRecordingIris(), true);

// Receives the tips the command channel shows.
class TipSink : public QObject, public TipTarget
{
    Q_OBJECT
public:
    QStringList tips;
    QObject *TipObject() override { return this; }
    void EmitShowTip(const QString &text) override { emit signalShowTip(text); }
signals:
    void signalShowTip(QString text);
};

QList<QByteArray> scheduleWrites(const QString &rec)
{
    QList<QByteArray> out;
    for (const QJsonObject &r : CamSim::records(rec))
        if (r["link"].toString() == "ptz" && r["kind"].toString() == "set_schedule")
            out << QByteArray::fromHex(r["hex"].toString().toLatin1());
    return out;
}

int scheduleReads(const QString &rec)
{
    int n = 0;
    for (const QJsonObject &r : CamSim::records(rec))
        n += r["link"].toString() == "ptz" && r["kind"].toString() == "get_schedule";
    return n;
}

DlgTimedTour *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DlgTimedTour *>(w))
            if (d->isVisible())
                return d;
    return nullptr;
}

// True once no timed-tour dialog exists any more (closed dialogs go at the next loop turn).
bool dialogGone()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<DlgTimedTour *>(w))
            return false;
    return true;
}

struct TourCam
{
    void start(const QStringList &args)
    {
        QObject::connect(&sink, &TipSink::signalShowTip, &sink, [this](const QString &t) { sink.tips << t; });
        setTipDialog(&sink);
        device.reset(new CDeviceData);
        device->ip = kIp;
        ASSERT_NO_FATAL_FAILURE(s.startCamera(QStringList{"--ptz-head"} + args));
        s.session.SetManagedDevice(device);
        ASSERT_NO_FATAL_FAILURE(s.connectSession());
        panel = std::make_unique<WidgetOnlinePreview_PTZcontrol>();
        panel->SetDeviceDataMap({{kIp, device}});
        panel->UpdatePtzInfo(kIp, &s.session);
        panel->SetDeviceConnected(1);
        panel->show();
    }

    DlgTimedTour *openFromPanel()
    {
        auto *button = panel->findChild<QPushButton *>("_btnTimedTour");
        EXPECT_TRUE(button && button->isHidden()) << "the button stays hidden";
        if (!button)
            return nullptr;
        button->click();
        return openDialog();
    }

    ~TourCam()
    {
        panel.reset();
        setTipDialog(nullptr);
    }

    TipSink sink;
    Kind1Session s;
    PtrDeviceData device;
    std::unique_ptr<WidgetOnlinePreview_PTZcontrol> panel;
};

struct TourCamFixture : TourCam, ::testing::Test
{
};

TEST_F(TourCamFixture, OpeningAsksTheCameraAndShowsItsTable)
{
    const QByteArray table =
        "{\"TimeSection\":[[{\"id\":3,\"time\":\"06:15:00\",\"type\":1},{\"id\":2,\"time\":\"18:00:30\",\"type\":2}],"
        "[],[],[{\"id\":255,\"time\":\"23:59:59\",\"type\":3}]]}";
    ASSERT_NO_FATAL_FAILURE(start({"--ptz-schedule", QString::fromUtf8(table)}));
    DlgTimedTour *d = openFromPanel();
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitFor([&] { return section(*d, 3, 0) == "23:59:59/3/255"; }));
    EXPECT_EQ(scheduleReads(s.rec), 1);
    EXPECT_EQ(section(*d, 0, 0), "06:15:00/1/3");
    EXPECT_EQ(section(*d, 0, 1), "18:00:30/2/2");
    EXPECT_EQ(section(*d, 0, 2), "00:00:00/0/1");
    panel->findChild<QPushButton *>("_btnTimedTour")->click();
    EXPECT_EQ(scheduleReads(s.rec), 1) << "one dialog at a time";
    d->findChild<QPushButton *>("_btnClose")->click();
    ASSERT_TRUE(waitFor(dialogGone));
}

// Result 0 keeps the text in the camera; any other code is a failed save.
struct TourSaveFixture : TourCam, ::testing::TestWithParam<int>
{
};

TEST_P(TourSaveFixture, FreshDialogSavesTheExactTextAndTheAnswerIsATip)
{
    const int result = GetParam();
    ASSERT_NO_FATAL_FAILURE(start({"--ptz-schedule-result", QString::number(result)}));
    DlgTimedTour *d = openFromPanel();
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitFor([&] { return scheduleReads(s.rec) == 1; }));
    QCoreApplication::processEvents();
    d->findChild<QPushButton *>("pushButton")->click();
    ASSERT_TRUE(waitFor([&] { return !sink.tips.isEmpty(); }));
    EXPECT_EQ(sink.tips, QStringList{result == 0 ? "Saved successfully" : "Save failed"});
    const QList<QByteArray> writes = scheduleWrites(s.rec);
    ASSERT_EQ(writes.size(), 1);
    const QByteArray text = writes.first();
    EXPECT_TRUE(text.startsWith("{\"TimeSection\":[[{\"id\":1,\"time\":\"00:00:00\",\"type\":0},"));
    EXPECT_EQ(text.count("{\"id\":1,\"time\":\"00:00:00\",\"type\":0}"), 42);
    EXPECT_EQ(jq(text, {"-cS", "."}), text);
    EXPECT_TRUE(hasScheduleShape(text));
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open";

    // An edited table saved, the dialog closed and opened again: the camera's table again.
    setSection(*d, 2, 4, "21:45:10", 2, 7);
    d->findChild<QPushButton *>("pushButton")->click();
    ASSERT_TRUE(waitFor([&] { return sink.tips.size() == 2; }));
    d->findChild<QPushButton *>("_btnClose")->click();
    ASSERT_TRUE(waitFor(dialogGone));
    DlgTimedTour *again = openFromPanel();
    ASSERT_TRUE(again);
    ASSERT_TRUE(waitFor([&] { return scheduleReads(s.rec) == 2; }));
    const QString want = result == 0 ? "21:45:10/2/8" : "00:00:00/0/1";
    EXPECT_TRUE(waitFor([&] { return section(*again, 2, 4) == want; })) << section(*again, 2, 4).toStdString();
    again->findChild<QPushButton *>("_btnClose")->click();
}

INSTANTIATE_TEST_SUITE_P(Results, TourSaveFixture, ::testing::Values(0, 5));

// The dialog gone before the camera answers: the channel keeps the text, nothing else runs.
TEST_F(TourCamFixture, AnswerAfterTheDialogClosedIsOnlyKeptByTheChannel)
{
    ASSERT_NO_FATAL_FAILURE(start({"--ptz-schedule", "{\"TimeSection\":[[{\"id\":9,\"time\":\"09:09:09\",\"type\":1}]]}"}));
    DlgTimedTour *d = openFromPanel();
    ASSERT_TRUE(d);
    // Closed at once, before the GUI thread turns again: the answer finds no dialog.
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogGone());
    ASSERT_TRUE(waitFor([&] { return !s.session.GetHaiSiTcpThead()->ptzSchedule().isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.session.GetHaiSiTcpThead()->ptzSchedule().contains("09:09:09"));
}

// The channel replaces its text on its own thread while the dialog copies it (many answers
// in flight while the GUI thread loads each notification).
TEST_F(TourCamFixture, ChannelReplacesTheTextWhileTheDialogCopiesIt)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    DlgTimedTour *d = openFromPanel();
    ASSERT_TRUE(d);
    for (int i = 0; i < 40; ++i) {
        d->RequestSchedule();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitFor([&] { return scheduleReads(s.rec) == 41; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(section(*d, 6, 5), "00:00:00/0/1");
    d->findChild<QPushButton *>("_btnClose")->click();
}


// Two days of the camera's table as the operator sees them; MORAVEL_SCREENSHOT_DIR keeps
// the pictures for a look by eye.
TEST_F(TourCamFixture, TwoDaysShownWithTheirWeekButtonChecked)
{
    const QByteArray table =
        "{\"TimeSection\":[[{\"id\":3,\"time\":\"06:15:00\",\"type\":1},{\"id\":2,\"time\":\"18:00:30\",\"type\":2},"
        "{\"id\":1,\"time\":\"22:00:00\",\"type\":3}],[],[],"
        "[{\"id\":12,\"time\":\"07:30:00\",\"type\":1},{\"id\":4,\"time\":\"12:00:00\",\"type\":2},"
        "{\"id\":0,\"time\":\"19:45:00\",\"type\":0}]]}";
    ASSERT_NO_FATAL_FAILURE(start({"--ptz-schedule", QString::fromUtf8(table)}));
    DlgTimedTour *d = openFromPanel();
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitFor([&] { return section(*d, 3, 2) == "19:45:00/0/"; }));
    const QByteArray dir = qgetenv("MORAVEL_SCREENSHOT_DIR");
    const QColor checked(92, 185, 92), plain(200, 200, 200);
    struct Day
    {
        const char *button;
        const char *file;
        int page;
    };
    for (const Day &day : {Day{"_pushButtonWeek1", "timed_tour_sunday.png", 0}, Day{"_pushButtonWeek4", "timed_tour_wednesday.png", 3}}) {
        SCOPED_TRACE(day.file);
        auto *b = d->findChild<QPushButton *>(day.button);
        b->click();
        const QPoint inButton = b->mapTo(d, QPoint(3, 3));
        auto *other = d->findChild<QPushButton *>(day.page == 0 ? "_pushButtonWeek2" : "_pushButtonWeek1");
        // The click switches the page and restyles the buttons in the next turns of the event loop.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (!d->Pages()[day.page]->isVisible())
                    return false;
                const QImage now = d->grab().toImage();
                return QColor(now.pixel(inButton)) == checked && QColor(now.pixel(other->mapTo(d, QPoint(3, 3)))) == plain;
            },
            10000))
            << "the day's page shown and its button drawn checked within 10 s";
        const QImage shot = d->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(680, 408));
        EXPECT_EQ(QColor(shot.pixel(inButton)), checked);
        EXPECT_EQ(QColor(shot.pixel(other->mapTo(d, QPoint(3, 3)))), plain);
        EXPECT_TRUE(d->Pages()[day.page]->isVisible());
        if (!dir.isEmpty())
            shot.save(QString::fromLocal8Bit(dir) + "/" + day.file);
    }
    d->findChild<QPushButton *>("_btnClose")->click();
}

} // namespace

#include "test_timed_tour_camsim.moc"
