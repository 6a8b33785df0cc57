// The window's camera commands reach the camera simulator through the session and its
// command channel; a stopped window sends nothing; the measurement frame follows the model.
#include "CamSim.h"
#include "CommandCodes.h"
#include "LiveviewTestSupport.h"
#include "LogCapture.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsSceneDraw.h"
#include "RemoteConfigurationView.h"
#include "RtspPeerProcess.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using namespace LiveviewTest;

// Runs during static initialisation, before the tests start. The result is only kept here; SetUp
// reads it and skips the tests of its fixture when it is false.
const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

QList<QJsonObject> requests(const QString &path, uint32_t code) { return CamSim::commandRequests(path, code); }

// Counts requests of every code, so the check on a stopped window also notices a command that is
// not in the table.
int allRequests(const QString &path)
{
    return CamSim::commandRequests(path).size();
}

// The camera's record of its command connections closing.
int commandDisconnects(const QString &path)
{
    int n = 0;
    // The comparison yields a bool that is added as 0 or 1, so only records matching both the link
    // and the kind are counted.
    for (const QJsonObject &r : CamSim::records(path))
        n += r.value("link").toString() == "command" && r.value("kind").toString() == "disconnect";
    return n;
}

// The record keeps payloads as hex text. A missing field decodes to an empty array, which is why
// callers check the size before they index.
QByteArray payload(const QJsonObject &r) { return QByteArray::fromHex(r.value("payload").toString().toLatin1()); }

// One command and the code it must arrive under. The call takes the controller as an argument, so
// the same table runs against a playing window and again after the stop.
struct Row
{
    const char *name;
    std::function<void(WOP_Control_videoPlayerContainer &)> call;
    uint32_t code;
};

const QList<Row> &rows()
{
    using C = WOP_Control_videoPlayerContainer;
    // The rows use three ways in: runningCommands(), commands() and the controller's own methods.
    // Repeating the table after the stop thus checks that each of them goes quiet.
    static const QList<Row> table{
        {"auto focus", [](C &c) { c.slot_AutoFocus(); }, COMMAND_AUTO_FOCUS},
        {"focus near", [](C &c) { c.runningCommands().focusNear(); }, COMMAND_SET_FOCUS_NEAR},
        {"focus far", [](C &c) { c.runningCommands().focusFar(); }, COMMAND_SET_FOCUS_FAR},
        {"focus stop", [](C &c) { c.runningCommands().sendVirtualKey(10); }, COMMAND_VIRTUAL_KEYBOARD},
        {"calibrate", [](C &c) { c.runningCommands().doZero(); }, COMMAND_DOZERO},
        {"video fps", [](C &c) { c.runningCommands().setVideoFps(15); }, COMMAND_SET_VIDEO_FRAME_RATE},
        {"agc", [](C &c) { c.runningCommands().setAgcModeAndHist(3, 80.0f, 10.0f); }, COMMAND_AGC_MODE},
        {"emissivity", [](C &c) { c.runningCommands().setEmissivity(0.9f); }, COMMAND_EMISSIVITY},
        {"range", [](C &c) { c.commands().setStallIndex(1); }, COMMAND_SET_MT_STALL},
        {"image mode", [](C &c) { c.SetImageMode(2); }, COMMAND_SET_AUTO_IMAGE_MODE},
        {"palette", [](C &c) { c.setColorRule(3); }, COMMAND_SET_COLORRULE},
        {"menu layout", [](C &c) { c.runningCommands().guiMenuLayout(true); }, COMMAND_GUI_LAYOUT_SET},
        {"body threshold", [](C &c) { c.setBodyHighTemp(37.5); }, COMMAND_SET_IMAGE_ALARM_INFO},
    };
    return table;
}

class WindowCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!privateNetwork)
            GTEST_SKIP() << "no network namespace (needs root)";
        ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--no-audio"}))
            << peer.error().toStdString();
    }
    // Returns once the command channel is up and the session reports the expected number of spots;
    // commands sent sooner could find no channel or no spot.
    void play(int spots)
    {
        // The spot count is part of the file name, so a test that plays twice with different
        // counts does not find the first run's requests in the second record.
        record = dir.filePath(QString("cam%1.jsonl").arg(spots));
        const int port = sim.startCommand(camsimArgs(record, spots));
        ASSERT_GT(port, 0);
        f.c.startPlay(request(peer.port(), makeDevice(0, port)));
        ASSERT_TRUE(waitFor([&] {
            // The live tick is driven by hand on each pass of the wait.
            f.liveTick();
            return f.c.isCommandChannelCamera() && f.c.pyranoThread()->GetDevicePointCount() == spots;
        }));
    }

    RtspPeerProcess peer;
    QTemporaryDir dir;
    CamSim sim;
    QString record;
    // Declared last and so destroyed first: the window goes while the simulator and the stream
    // peer still exist. The simulator in turn goes before the folder that holds its record.
    Fixture f{0};
};

TEST_F(WindowCommands, EachCommandReachesTheCameraAndAStoppedWindowSendsNothing)
{
    play(1);
    for (const Row &r : rows()) {
        // Counted before the call, because connecting or an earlier row may already have sent this
        // code; only a further request proves this row.
        const int before = requests(record, r.code).size();
        r.call(f.c);
        EXPECT_TRUE(waitFor([&] { return requests(record, r.code).size() > before; }, 20000)) << r.name;
    }
    // Focus stop is key 10 of the virtual keyboard.
    const QByteArray key = payload(requests(record, COMMAND_VIRTUAL_KEYBOARD).last());
    ASSERT_GE(key.size(), 1);
    EXPECT_EQ(quint8(key[0]), 10);
    // The body threshold is an upper one: the camera's "above" code.
    const QByteArray alarm = payload(requests(record, COMMAND_SET_IMAGE_ALARM_INFO).last());
    // The code is read from the first four bytes and the threshold from the float at offset 8.
    ASSERT_GE(alarm.size(), 16);
    EXPECT_EQ(qFromLittleEndian<quint32>(alarm.constData()), 0u);
    float high = 0;
    // Copied rather than cast, since a position inside a byte array need not be aligned for a
    // float.
    std::memcpy(&high, alarm.constData() + 8, 4);
    EXPECT_FLOAT_EQ(high, 37.5f);

    // Taken before the stop, so a close that is recorded quickly still counts as new.
    const int closed = commandDisconnects(record);
    f.c.StopVideo();
    // Everything sent before the stop is in the camera's record once it saw the link close.
    ASSERT_TRUE(waitFor([&] { return commandDisconnects(record) > closed; }, 20000))
        << "the camera did not see the command link close within 20 s";
    // Taken only after the link has closed; a request still under way at the stop would otherwise
    // arrive later and look like one sent by the stopped window.
    const int total = allRequests(record);
    for (const Row &r : rows())
        r.call(f.c);
    // These three are not in the table and are tried only on the stopped window.
    f.c.setReferenceSource(true, 35.0);
    f.c.rebootCamera();
    f.c.setHeating(true);
    spin(500); // negative check: the stopped window sends nothing meanwhile
    EXPECT_EQ(allRequests(record), total);
}

TEST_F(WindowCommands, ReferenceSourceNeedsACameraSpot)
{
    play(0);
    f.c.setReferenceSource(true, 35.0);
    spin(500); // negative check: without a camera spot nothing is sent meanwhile
    EXPECT_TRUE(requests(record, COMMAND_SET_POINT).isEmpty());
    EXPECT_TRUE(requests(record, COMMAND_SET_MT_PARA_SAVE).isEmpty());
    // The window stops before the simulator does, and both are then used again for the second run.
    f.c.StopVideo();
    sim.stop();

    play(2);
    f.c.setReferenceSource(true, 35.0);
    // Waiting for the save request is enough for both checks: the point request must already be in
    // the record by then, exactly once.
    ASSERT_TRUE(waitFor([&] { return !requests(record, COMMAND_SET_MT_PARA_SAVE).isEmpty(); }));
    const QList<QJsonObject> points = requests(record, COMMAND_SET_POINT);
    ASSERT_EQ(points.size(), 1);
    // Two spots are used so that the last index, 1, differs from the first; with one spot both
    // would be 0.
    EXPECT_EQ(quint8(payload(points.first())[0]), 1); // the last spot: index n - 1
    EXPECT_DOUBLE_EQ(f.c.referenceTemp(), 35.0);
    f.c.StopVideo();
}

// What the operator draws over the picture reaches the camera through the window's session:
// a spot goes out scaled from the view to the camera's picture and switched on, a deleted spot
// goes out switched off, "Clear all markers" sends the clear request once.
TEST_F(WindowCommands, DrawnItemsReachTheCamera)
{
    play(1);
    QGraphicsSceneDraw *scene = f.c.overlayScene();
    ASSERT_NE(scene, nullptr);
    const QSize image = f.c.mtImageSize();
    ASSERT_GT(image.width(), 0);
    const QSize view = f.window.playerSize();
    // Gives the scene the size of the player, so that scene coordinates are view pixels and the
    // scaling expected below holds.
    scene->setSceneRect(0, 0, view.width(), view.height());
    scene->AddPointInfo(5, 200, 100);
    QGraphicsItemFlagPoint *spot = nullptr;
    // The new spot is looked up in the scene by its number; the cast gives null for items of other
    // kinds, which are passed over.
    for (QGraphicsItem *item : scene->items())
        if (auto *p = dynamic_cast<QGraphicsItemFlagPoint *>(item); p && p->number() == 5)
            spot = p;
    ASSERT_NE(spot, nullptr);

    const auto positions = [&] { return requests(record, COMMAND_SET_POINT_POSITION); };
    const int before = positions().size();
    scene->Send_AddPoint(spot);
    ASSERT_TRUE(waitFor([&] { return positions().size() > before; }, 20000));
    QByteArray p = payload(positions().last());
    // Nine bytes are read: the number in byte 0, four bytes of flags whose lowest bit means
    // switched on, then x and y with two bytes each.
    ASSERT_GE(p.size(), 9);
    EXPECT_EQ(quint8(p[0]), 5);
    EXPECT_EQ(qFromLittleEndian<quint32>(p.constData() + 1) & 1u, 1u);
    // Multiplied before dividing, in whole numbers. For example, a picture 384 wide in a view 640
    // wide would turn x = 200 into 384 * 200 / 640 = 120.
    EXPECT_EQ(qFromLittleEndian<quint16>(p.constData() + 5), quint16(image.width() * 200 / view.width()));
    EXPECT_EQ(qFromLittleEndian<quint16>(p.constData() + 7), quint16(image.height() * 100 / view.height()));

    const int beforeDelete = positions().size();
    // Deleting uses the same position command with the same number; only the lowest flag bit
    // changes, from 1 to 0.
    f.c.deletePoint(5);
    ASSERT_TRUE(waitFor([&] { return positions().size() > beforeDelete; }, 20000));
    p = payload(positions().last());
    ASSERT_GE(p.size(), 9);
    EXPECT_EQ(quint8(p[0]), 5);
    EXPECT_EQ(qFromLittleEndian<quint32>(p.constData() + 1) & 1u, 0u);

    const int clears = requests(record, COMMAND_SET_CLEAR_ALL_MT_OBJ).size();
    f.c.clearAllObjects();
    ASSERT_TRUE(waitFor([&] { return requests(record, COMMAND_SET_CLEAR_ALL_MT_OBJ).size() > clears; }, 20000));
    spin(300); // negative check: no second clear follows
    EXPECT_EQ(requests(record, COMMAND_SET_CLEAR_ALL_MT_OBJ).size(), clears + 1);
    f.c.StopVideo();
}

// The remote configuration opens without a nested event loop, once per window; its answer is
// acted on, and a dialog still open goes with its window, so no answer can reach it later.
struct DialogEvents
{
    // Kept outside the dialog, because the closing count is read after the dialog has been
    // destroyed.
    int opened = 0, closed = 0, saved = 0;
    QList<bool> playing;
    // The callback handed to open(), kept so that the test can answer in the dialog's place
    // whenever it chooses.
    std::function<void(int)> answer;
};

class FakeRemoteConfiguration : public RemoteConfigurationView
{
public:
    explicit FakeRemoteConfiguration(DialogEvents &events) : m_events(events) {}
    // Counting in the destructor means that closed stands for a dialog really destroyed, not
    // merely hidden.
    ~FakeRemoteConfiguration() override { ++m_events.closed; }
    void SetDeviceIp(const QString &) override {}
    void SetVideoPlayerContainer(WOP_Control_videoPlayerContainer *) override {}
    void SetPyranoThread(CameraSession *) override {}
    void SetDeviceData(const PtrDeviceData &) override {}
    void LoadAlarmOutParams(const QString &) override {}
    void PlayVideo(bool on) override { m_events.playing.append(on); }
    // Returns at once, as the real view must: the result comes later through the callback, with no
    // nested event loop.
    void open(std::function<void(int)> finished) override
    {
        ++m_events.opened;
        m_events.answer = std::move(finished);
    }
    void SavePtzSettings(const PtrDeviceData &) override { ++m_events.saved; }

private:
    DialogEvents &m_events;
};

TEST_F(WindowCommands, RemoteConfigurationOpensOnceAndGoesWithItsWindow)
{
    DialogEvents events;
    VideoWindowDialogs dialogs;
    // A factory rather than one object: each opening makes a new dialog, and all of them report to
    // the same events.
    dialogs.remoteConfiguration = [&events] { return std::make_unique<FakeRemoteConfiguration>(events); };
    // Held by pointer so that the test can destroy the window while its dialog is open. The events
    // are declared earlier and therefore outlive both.
    auto window = std::make_unique<Fixture>(1);
    window->c.setDialogs(dialogs);
    record = dir.filePath("cam-dialog.jsonl");
    const int port = sim.startCommand(camsimArgs(record, 1));
    ASSERT_GT(port, 0);
    window->c.startPlay(request(peer.port(), makeDevice(0, port)));
    ASSERT_TRUE(waitFor([&] { return window->c.pyranoThread()->isRunning(); }));

    window->c.slot_RemoteConfiguration();
    window->c.slot_RemoteConfiguration(); // already open: nothing more
    EXPECT_EQ(events.opened, 1);
    EXPECT_EQ(events.playing, QList<bool>{true});
    // Answer 1 saves the settings and turns the dialog's video off, both before the call returns.
    events.answer(1);
    EXPECT_EQ(events.saved, 1);
    EXPECT_EQ(events.playing, (QList<bool>{true, false}));
    // The answer is still running inside the dialog's callback at that point, so the dialog is
    // released later, from the event loop.
    EXPECT_EQ(events.closed, 0); // not inside its own answer
    EXPECT_TRUE(waitFor([&] { return events.closed > 0; }, 10000)) << "the dialog not closed within 10 s of its answer";
    EXPECT_EQ(events.closed, 1);

    // Once the first dialog is gone the window may open another; the guard against a second one
    // holds only while one is open.
    window->c.slot_RemoteConfiguration();
    EXPECT_EQ(events.opened, 2);
    events.answer = nullptr;
    // Here the dialog must go together with the window, without waiting for the event loop, and
    // nothing is saved because no answer was given.
    window.reset();
    EXPECT_EQ(events.closed, 2);
    EXPECT_EQ(events.saved, 1);
}

// A window the live view has handed no dialogs opens none on request and says so.
TEST_F(WindowCommands, AWindowHandedNoDialogsOpensNoneAndSaysSo)
{
    auto window = std::make_unique<Fixture>(1);
    record = dir.filePath("cam-no-dialogs.jsonl");
    const int port = sim.startCommand(camsimArgs(record, 1));
    ASSERT_GT(port, 0);
    window->c.startPlay(request(peer.port(), makeDevice(0, port)));
    ASSERT_TRUE(waitFor([&] { return window->c.pyranoThread()->isRunning(); }));

    // Capturing starts after the connection is up, so the messages looked for come from the two
    // requests below.
    LogCapture log;
    window->c.slot_RemoteConfiguration();
    EXPECT_TRUE(log.contains("handed no remote configuration dialog")) << log.joined().toStdString();
    window->c.decoder()->slot_ShowDlg_Event();
    EXPECT_TRUE(log.contains("handed no event dialog")) << log.joined().toStdString();
    EXPECT_EQ(window->c.decoder()->GetEventDialog(), nullptr);
    // inherits() also matches classes derived from QDialog, so a dialog of whatever kind would be
    // caught, while other top-level widgets may stay visible.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->isWindow() && w->inherits("QDialog")) << w->metaObject()->className();
}

TEST(WindowFrameSize, TheModelDecidesTheMeasurementFrame)
{
    struct Case
    {
        const char *model;
        QSize video;
        QSize frame;
    };
    // A model name containing tor3 gives 384x288 and one containing tor6 gives 640x480, whatever
    // the video size. Other names, the empty one included, keep the size of the video.
    const Case cases[] = {{"IR-tor3-A", {720, 576}, {384, 288}},
                          {"tor6", {1280, 720}, {640, 480}},
                          {"TOR3", {720, 576}, {720, 576}}, // the test is case-sensitive
                          {"", {320, 240}, {320, 240}}};
    for (const Case &c : cases) {
        Fixture f(0);
        ConnectParams p = request(554, makeDevice(0, 1, c.model));
        p.streamUrl = "not a url"; // keeps the device record, starts nothing
        f.c.startPlay(p);
        // Nothing is playing, so the video size is supplied by hand here.
        f.c.ResetWidthHeightScale(c.video.width(), c.video.height());
        int w = 0, h = 0;
        f.c.frameSize(w, h);
        EXPECT_EQ(QSize(w, h), c.frame) << c.model;
        ASSERT_FALSE(f.window.fits.isEmpty());
        // The window is fitted to the measurement frame as well, not to the video: for tor6 a
        // 1280x720 video is fitted as 640x480, so 4:3 instead of 16:9.
        EXPECT_EQ(f.window.fits.last(), c.frame) << c.model;
    }
}

} // namespace
