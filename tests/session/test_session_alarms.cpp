// Temperature alarms of the session: mode mapping, object and image alarms to the camera,
// the global rule, the warning dialog with its mute, captures with their hold-off,
// recordings, rail units off and the held alarm output, seen in the camera simulator.

#include "CamSim.h"
#include "CommandCodes.h"
#include "DebugExeParams.h"
#include "FakeAlarmPeers.h"
#include "FakeSessionDecoder.h"
#include "Kind1Session.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "PyranoThread.h"
#include "RealInfoPacket.h"
#include "SessionTestSupport.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtEndian>

#include <atomic>
#include <memory>

namespace {

using SessionTest::Kind1Session;
using SessionTest::waitFor;

// Alarm switches, paths and delays are globals, so what one test sets would leak into the next.
// Kind0 calls this in its constructor; a test therefore assigns its own globals after constructing
// Kind0, or the reset may undo them.
void resetSettings()
{
    resetProgramSettings();
    DebugExeParams::reset();
}

// Feeds one real-time packet whose image record carries `info`.
void feedInfo(PyranoThread &s, const MT_IMG_INFO &info)
{
    RealInfoPacket p;
    p.info = info;
    const QByteArray bytes = p.build();
    // The packet goes in by a plain call on the test's thread, so no camera or running session is
    // needed, and what the session does directly on reading it is done when this returns. Queued
    // work still needs settle().
    s.checkRealInfo(bytes.constData(), bytes.size());
}

// maxT and minT are the measured temperatures; alarmType, high and low form the picture's own
// alarm rule. The remaining fields keep the packet's defaults, so a row in a test differs from
// another just in these five values.
MT_IMG_INFO infoWith(float maxT, float minT, uint32_t alarmType, float high, float low)
{
    MT_IMG_INFO i = RealInfoPacket::defaultInfo();
    i.MaxTemper = maxT;
    i.MinTemper = minT;
    i.AlarmType.enAlarmType = alarmType;
    i.AlarmType.HighTemper = high;
    i.AlarmType.LowTemper = low;
    return i;
}

// Delivers queued signals and posted events on the test's thread. It repeats because handling one
// event can post another, for instance a dialog's answer that leads to its release.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A session that is built but not started, so tests call its slots and checks directly and move
// time by hand through the clock. The decoder is declared before the session, which holds a
// pointer to it, and so is destroyed after it. Tests that need kind 1 rules without a camera just
// change decoder.kind afterwards.
struct Kind0
{
    TempAppDir app;
    FakeSessionDecoder decoder;
    PyranoThread session;
    std::shared_ptr<ManualSessionClock> clock = std::make_shared<ManualSessionClock>();
    Kind0()
    {
        // The reset goes before the assignments below, so the temporary folders hold whatever it
        // writes.
        resetSettings();
        defaultImgPath = app.path();
        defaultVideoPath = app.path();
        decoder.kind = 0;
        session.SetDecoder(&decoder);
        session.SetClock(clock);
        session.SetDeviceAddress("192.0.2.10", 4321);
    }
};

} // namespace

// GUI modes 1 to 4 move down by one, so 3 becomes 2. Anything else, including 0, 5, 6, negative
// and too large values, becomes 4, the mode under which the picture rule raises nothing.
TEST(SessionAlarms, GuiModesMapToProtocolModes)
{
    const int expected[][2] = {{0, 4}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {-1, 4}, {99, 4}};
    for (const auto &row : expected)
        EXPECT_EQ(guiToProtocolAlarmMode(row[0]), row[1]) << "gui mode " << row[0];
}

// For kind 0 an object alarm is parked in the session, one slot for points, one for lines and one
// for rectangles, until takeAlarmRequest fetches it. Nothing goes to the camera's command queue.
TEST(SessionAlarms, Kind0ObjectAlarmsWaitPendingOnePerType)
{
    Kind0 k;
    PyranoThread &s = k.session;
    s.slot_AlarmPoint(2, 1, 50.0f, 10.0f);
    s.slot_AlarmPoint(3, 2, 60.0f, 20.0f); // dropped: one waits already
    s.slot_AlarmLine(1, 6, 40.0f, 5.0f);
    PyranoThread::AlarmRequest r;
    ASSERT_TRUE(s.takeAlarmRequest(PyranoThread::AlarmPointObject, r));
    // Point 2 is still the one waiting: the later request for point 3 did not replace it, although
    // it names another point.
    EXPECT_EQ(r.index, 2);
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.high, 50.0f);
    EXPECT_EQ(r.low, 10.0f);
    EXPECT_EQ(r.switch1, 1);
    EXPECT_EQ(r.switch2, 1);
    // Taking a request empties its slot, so a second take finds nothing and the line request is
    // unaffected.
    EXPECT_FALSE(s.takeAlarmRequest(PyranoThread::AlarmPointObject, r));
    ASSERT_TRUE(s.takeAlarmRequest(PyranoThread::AlarmLineObject, r));
    EXPECT_EQ(r.index, 1);
    EXPECT_EQ(r.mode, 4); // "below the average" is no camera rule
    EXPECT_FALSE(s.isAlarmRequestPending(PyranoThread::AlarmRectObject));
    s.slot_SetImageAlarm(1, 30.0f, 30.0f); // kind 0: nothing
    EXPECT_EQ(s.commandQueue().count(), 0);
}

TEST(SessionAlarms, Kind1ObjectAndImageAlarmsReachTheCamera)
{
    resetSettings();
    Kind1Session k;
    ASSERT_NO_FATAL_FAILURE(k.start());
    PyranoThread &s = k.session;
    const QString &rec = k.rec;
    // The channel's greeting sends an image alarm of its own; this test's requests come after
    // its last request (the correction switch), so the camera sees them in the order sent.
    ASSERT_TRUE(waitFor([&] { return !CamSim::commandRequests(rec, 20014u).isEmpty(); }))
        << "no end of the greeting";
    s.slot_AlarmPoint(2, 1, 50.0f, 10.0f);
    s.slot_AlarmLine(1, 5, 40.0f, 5.0f);
    s.slot_AlarmRect(0, 4, 70.0f, 20.0f);
    s.slot_SetImageAlarm(3, 80.0f, 30.0f);
    s.slot_glogalMtAlarm(1, 10.0f, 0.0f); // kind 1: the global alarm stays as it was
    // The stall command serves as an end marker. It is asked last, so once the simulator has
    // recorded it, the alarm requests sent before it are on record too, and a missing one can be
    // told from a late one.
    s.SetStallIndex(9);
    QList<QPair<uint32_t, QString>> seen;
    // Runs on each poll and rebuilds the list from the whole record, since the simulator keeps
    // appending to it. It reports success when the marker is the last entry.
    auto collect = [&] {
        seen.clear();
        for (const QJsonObject &r : CamSim::commandRequests(rec)) {
            const uint32_t code = uint32_t(r.value("code").toVariant().toLongLong());
            if (seen.isEmpty() && code != COMMAND_SET_POINT_ALARM_INFO)
                continue; // before this test's traffic
            // Other commands may be mixed into the traffic; leaving them out keeps the index
            // checks below valid.
            if (code == COMMAND_SET_POINT_ALARM_INFO || code == COMMAND_SET_LINE_ALARM_INFO
                || code == COMMAND_SET_RECT_ALARM_INFO || code == COMMAND_SET_IMAGE_ALARM_INFO
                || code == COMMAND_SET_MT_STALL)
                seen << qMakePair(code, r.value("payload").toString());
        }
        return !seen.isEmpty() && seen.last().first == COMMAND_SET_MT_STALL;
    };
    ASSERT_TRUE(waitFor(collect));
    QStringList described;
    for (const auto &p : seen)
        described << QString("%1:%2").arg(p.first).arg(p.second);
    // The four alarm requests in order, then the marker request.
    ASSERT_GE(seen.size(), 5) << described.join(" ").toStdString();
    const uint32_t codes[] = {COMMAND_SET_POINT_ALARM_INFO, COMMAND_SET_LINE_ALARM_INFO, COMMAND_SET_RECT_ALARM_INFO,
                              COMMAND_SET_IMAGE_ALARM_INFO};
    // The GUI modes 1, 5, 4 and 3 passed above, after mapping: 1 gives 0, 5 has no camera rule and
    // gives 4, 4 gives 3 and 3 gives 2.
    const int modes[] = {0, 4, 3, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].first, codes[i]);
        // The alarm block (24 bytes, the protocol mode first) ends every payload.
        const QByteArray payload = QByteArray::fromHex(seen[i].second.toLatin1());
        // The offset below counts back from the payload's end, so a payload shorter than the block
        // would make it read before the buffer.
        ASSERT_GE(payload.size(), 24) << seen[i].second.toStdString();
        EXPECT_EQ(qFromLittleEndian<quint32>(payload.constData() + payload.size() - 24), uint32_t(modes[i])) << i;
    }
    GlobalMtAlarm g;
    s.GetGlobalMtAlarm(g);
    // Mode 1 was asked for above, but with kind 1 the program's own rule keeps mode 0.
    EXPECT_EQ(g.mode, 0);
    s.stopSession();
}

// With kind 0 the session compares the last packet's maximum with the program's own rule when
// runGlobalAlarm is called. A raised alarm must show in four places at once: dialog, recording,
// sound and capture.
TEST(SessionAlarms, GlobalAlarmRule)
{
    struct Row
    {
        const char *name;
        int mode;
        float high;
        float maxT;
        bool raised;
    };
    // The comparison is strict: 55.5 against a limit of 55.5 raises nothing. Mode 2 stays quiet
    // even though 55.5 is far above its 10.
    const Row rows[] = {
        {"mode 1 above high", 1, 50.0f, 55.5f, true},
        {"mode 1 equal high", 1, 55.5f, 55.5f, false},
        {"mode 1 below high", 1, 60.0f, 55.5f, false},
        {"mode 2 never", 2, 10.0f, 55.5f, false},
        {"mode 0 off", 0, 10.0f, 55.5f, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        FakeAlarmPeers peers;
        Kind0 k;
        peers.handTo(k.session);
        AutoRecord = true;
        AutoCapture = true;
        SoundAlarm = false;
        std::atomic<int> recordings{0}, sounds{0};
        QString recordPath;
        QObject::connect(&k.session, &PyranoThread::signal_requestStartRecording, &k.session,
                         [&](int kind, QString path) {
                             EXPECT_EQ(kind, 1);
                             recordPath = path;
                             ++recordings;
                         });
        QObject::connect(&k.session, &PyranoThread::signal_SoundAlarmOpen, &k.session, [&](bool) { ++sounds; },
                         Qt::DirectConnection);
        k.session.slot_glogalMtAlarm(r.mode, r.high, 0.0f);
        // Alarm type 4 switches the picture's own rule off, so whatever is raised here comes from
        // the global rule.
        feedInfo(k.session, infoWith(r.maxT, 12.0f, 4, 0, 0));
        // Capturing starts after the packet is fed, so the count below covers just the pass of the
        // global rule.
        LogCapture log;
        k.session.runGlobalAlarm();
        settle();
        EXPECT_EQ(peers.log.warningRuns, r.raised ? 1 : 0);
        EXPECT_EQ(recordings.load(), r.raised ? 1 : 0);
        EXPECT_EQ(sounds.load(), r.raised ? 1 : 0);
        EXPECT_EQ(log.count("Request Save Raw Frame"), r.raised ? 1 : 0);
        if (r.raised) {
            EXPECT_TRUE(recordPath.contains("192.0.2.10-")) << recordPath.toStdString();
            EXPECT_TRUE(peers.log.calls.contains("warning ip 192.0.2.10"));
        }
    }
}

TEST(SessionAlarms, OneDialogForAlarmsInARowNoneWhileMuted)
{
    FakeAlarmPeers peers;
    Kind0 k;
    peers.handTo(k.session);
    AutoPopUp = true;
    AutoCapture = false;
    // The fake dialog answers with a 60 s mute as soon as it runs. The cast relies on the dialogs
    // being the fakes handed over by peers.
    peers.log.answer = [](WarningCruisePopup &d) { static_cast<FakeWarningCruise &>(d).answerStopPopUp(60); };
    k.session.slot_glogalMtAlarm(1, 50.0f, 0.0f);
    feedInfo(k.session, infoWith(55.5f, 12.0f, 4, 0, 0));
    // Two passes in a row: the second arrives while the first dialog is open.
    k.session.runGlobalAlarm();
    k.session.runGlobalAlarm();
    // The dialog's answer is handled here: afterwards it counts as closed and the mute is running.
    settle();
    EXPECT_EQ(peers.log.warningRuns, 1);
    EXPECT_FALSE(k.session.isWarningDialogOpen());
    EXPECT_TRUE(k.session.isPopUpMuted());

    struct Step
    {
        qint64 atMs;
        int stopPopUp; // 0: none
        int runsAfter;
    };
    // The first mute ends at 60 s. The request at 10 s for 30 s would end at 40 s, so the step at
    // 45 s shows that the later end is kept. At 61 s the alarm opens a second dialog.
    const Step steps[] = {
        {10000, 30, 1},  // a 30 s request does not shorten the running 60 s mute
        {45000, 0, 1},   // still within the 60 s
        {59000, 0, 1},
        {61000, 0, 2},   // the mute is over
    };
    // Without an answer the next dialog starts no new mute, which would blur the last step.
    peers.log.answer = nullptr;
    for (const Step &st : steps) {
        k.clock->set(st.atMs);
        if (st.stopPopUp)
            k.session.slot_StopPopUp(st.stopPopUp);
        k.session.runGlobalAlarm();
        settle();
        EXPECT_EQ(peers.log.warningRuns, st.runsAfter) << "at " << st.atMs;
    }
    // The mute timer's timeout ends a mute at once.
    k.session.slot_StopPopUp(60);
    k.session.slot_TimerProcessPopUp();
    EXPECT_FALSE(k.session.isPopUpMuted());
}

TEST(SessionAlarms, DialogStopsTheCruiseAndSwitchesRailUnitsOff)
{
    resetSettings();
    FakeAlarmPeers peers;
    Kind1Session k;
    PyranoThread &s = k.session;
    peers.handTo(s);
    const QString &rec = k.rec;
    PtrDeviceData device(new CDeviceData);
    // This address must come back in the expected Pelco-D frames below, where it is the 3 in
    // "clear_aux,3,6".
    device->railAddress = 3;
    s.SetManagedDevice(device);
    ASSERT_NO_FATAL_FAILURE(k.start());
    // Makes a cruise path current, so the -1 checked later proves that the dialog's answer stopped
    // it.
    s.slot_DoCrusiePath(2);
    peers.log.answer = [](WarningCruisePopup &d) { static_cast<FakeWarningCruise &>(d).answerStopAll(); };
    LogCapture log;
    // Emitting the signal opens the dialog through the session's own connection, with no alarm
    // packet needed.
    emit s.signal_CruiseDialg(false);
    settle();
    EXPECT_EQ(peers.log.warningRuns, 1);
    EXPECT_EQ(s.GetCurrentCruisePath(), -1);
    EXPECT_TRUE(log.contains("slot_StopAll_GuiDao "));
    s.SetStallIndex(9);
    // Rail units 6, 5, 1 and 2 off, as Pelco-D clear-auxiliary frames through the tunnel.
    QStringList expected = CamSim::pelcoFrames({"clear_aux,3,6", "clear_aux,3,5", "clear_aux,3,1", "clear_aux,3,2"});
    ASSERT_EQ(expected.size(), 4);
    expected << "stall";
    QStringList seen;
    auto collect = [&] {
        seen.clear();
        for (const QJsonObject &r : CamSim::commandRequests(rec)) {
            const uint32_t code = uint32_t(r.value("code").toVariant().toLongLong());
            if (code == COMMAND_PTZ_TO_RS485)
                seen << r.value("payload").toString();
            else if (code == COMMAND_SET_MT_STALL)
                seen << "stall";
        }
        return !seen.isEmpty() && seen.last() == "stall";
    };
    ASSERT_TRUE(waitFor(collect)) << seen.join(' ').toStdString() << "\n" << log.joined().toStdString();
    // The whole list is compared, so an extra tunnel frame or a different order of the four units
    // fails as well.
    EXPECT_EQ(seen, expected);
    s.stopSession();
}

// The rail address comes from the managed device. With none set, the slot returns without queueing
// a frame or writing its log line.
TEST(SessionAlarms, StopAllWithoutADeviceRecordDoesNothing)
{
    Kind0 k;
    LogCapture log;
    k.session.slot_StopAll_GuiDao();
    EXPECT_EQ(k.session.commandQueue().count(), 0);
    EXPECT_FALSE(log.contains("slot_StopAll_GuiDao"));
}

TEST(SessionAlarms, Kind1ImageAlarmFollowsItsMode)
{
    struct Row
    {
        const char *name;
        uint32_t type;
        float maxT, minT, high, low;
        bool raised;
    };
    // Mode 0 looks at the maximum against high, mode 1 at the minimum against low, modes 2 and 3
    // at whether the maximum lies inside or outside low to high. In the fourth row the maximum of
    // 55 exceeds 50, yet mode 1 ignores it because the minimum of 25 is not below 20.
    const Row rows[] = {
        {"0 max above high", 0, 55, 10, 50, 20, true},
        {"0 max not above high", 0, 45, 10, 50, 20, false},
        {"1 min below low", 1, 45, 10, 50, 20, true},
        {"1 min not below low, max above high", 1, 55, 25, 50, 20, false},
        {"2 max inside", 2, 45, 10, 50, 20, true},
        {"2 max outside", 2, 55, 10, 50, 20, false},
        {"3 max outside", 3, 55, 10, 50, 20, true},
        {"3 max inside", 3, 45, 10, 50, 20, false},
        {"4 none", 4, 55, 10, 50, 20, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        FakeAlarmPeers peers;
        Kind0 k;
        peers.handTo(k.session);
        k.decoder.kind = 1;
        AutoPopUp = true;
        AutoCapture = false;
        AutoRecord = true;
        std::atomic<int> records{0};
        QObject::connect(&k.session, &PyranoThread::signal_StartRecordAlarmVideo, &k.session,
                         [&](int a, int b) {
                             EXPECT_EQ(a, 4);
                             EXPECT_EQ(b, 0);
                             ++records;
                         });
        // Feeding the packet is enough here: with kind 1 the picture's rule is checked while the
        // packet is read, without runGlobalAlarm.
        feedInfo(k.session, infoWith(r.maxT, r.minT, r.type, r.high, r.low));
        settle();
        EXPECT_EQ(peers.log.warningRuns, r.raised ? 1 : 0);
        EXPECT_EQ(records.load(), r.raised ? 1 : 0);
    }
}

TEST(SessionAlarms, Kind1ImageAlarmCapturesHoldOffTwentySeconds)
{
    Kind0 k;
    k.decoder.kind = 1;
    AutoPopUp = false;
    AutoCapture = true;
    // This is shorter than the hold on purpose of the steps below: at 15 s and 19 s the first
    // capture has already expired, so what still blocks a new one is the 20 s hold.
    AlarmCaptureTime = 10; // a capture nobody fulfils expires after 10 s
    struct Step
    {
        qint64 atMs;
        int captures; // total requests so far
    };
    const Step steps[] = {{0, 1}, {5000, 1}, {15000, 1}, {19000, 1}, {21000, 2}};
    LogCapture log;
    for (const Step &st : steps) {
        k.clock->set(st.atMs);
        // The session's thread is not running, so the test ends the hold itself. It must come
        // before the packet, or the alarm at 21 s would still meet the old hold.
        k.session.expireAlarmCaptureHold();
        feedInfo(k.session, infoWith(55, 10, 0, 50, 20));
        EXPECT_EQ(log.count("Request Save Raw Frame"), st.captures) << "at " << st.atMs;
    }
    EXPECT_EQ(k.session.alarmCaptureHold(), 20);
}

// An object counts as alarming when both its CtrlFlag and its alarm flag are set. The arrays start
// zeroed, so just the flags set here matter, and using the second point shows that the search goes
// past the first entry.
TEST(SessionAlarms, ObjectAlarmBitsOpenTheDialogWhenEnabled)
{
    MT_POINT p[2]{};
    MT_LINE l[1]{};
    MT_RECT r[1]{};
    p[1].CtrlFlag = 1;
    p[1].AlarmType.AlarmlFlag = 1;
    Kind0 k;
    EXPECT_TRUE(k.session.FindAlarm(p, 2, l, 1, r, 1));
    EXPECT_FALSE(k.session.FindAlarm(p, 2, l, 1, r, 0)); // no boxes: false
    // The alarm flag stays set; clearing CtrlFlag alone is enough to silence the point.
    p[1].CtrlFlag = 0;
    EXPECT_FALSE(k.session.FindAlarm(p, 2, l, 1, r, 1));
    r[0].CtrlFlag = 1;
    r[0].AlarmType.AlarmlFlag = 1;
    r[0].AlarmType.enAlarmType = 0;
    EXPECT_TRUE(k.session.FindHighAlarm(r, 1));
    // The flags are unchanged. Only type 0 counts as a high alarm, so type 1 gives false.
    r[0].AlarmType.enAlarmType = 1;
    EXPECT_FALSE(k.session.FindHighAlarm(r, 1));
}

TEST(SessionAlarms, MtAlarmAndAdditionDialogs)
{
    FakeAlarmPeers peers;
    Kind0 k;
    peers.handTo(k.session);
    k.decoder.kind = 0;
    // Stands in for a user who sets a global rule in the dialog; the values must travel back into
    // the session, where GetGlobalMtAlarm reads them.
    peers.log.mtAnswer = [](MtAlarmDialogApi &d) {
        static_cast<FakeMtAlarmDialog &>(d).global(1, 42.0f, 3.0f);
    };
    k.session.slot_ShowDlg_MtAlarm();
    settle();
    GlobalMtAlarm g;
    k.session.GetGlobalMtAlarm(g);
    EXPECT_EQ(g.mode, 1);
    EXPECT_EQ(g.high, 42.0);
    k.session.slot_Do_AdditionalTasks();
    // The order is part of the check: the measurement dialog gets its image alarm, unit and style
    // before it opens, and the task dialog loads the camera's address before it opens.
    EXPECT_EQ(peers.log.calls,
              (QStringList{"mt image alarm 0 0", "mt unit 0", "mt style", "mt open", "addition load 192.0.2.10",
                           "addition open"}));
    k.session.alarmOutputJob(true, "198.51.100.7", "admin", "secret");
    EXPECT_EQ(peers.log.calls.last(), "alarm out 198.51.100.7 admin secret 1");
}

TEST(SessionAlarms, DialogsStillOpenWhenTheSessionGoesCloseWithItAndAnswerNothing)
{
    FakeAlarmPeers peers;
    // Keeps the fake dialogs open until the test closes them, so the session can be destroyed
    // while they are still showing.
    peers.log.closeByThemselves = false;
    // Held by pointer so the test can end the session midway, while peers, declared earlier, lives
    // on to record what happened.
    auto k = std::make_unique<Kind0>();
    peers.handTo(k->session);
    k->decoder.kind = 0;
    AutoPopUp = true;
    k->session.slot_ShowDlg_MtAlarm();
    k->session.slot_Do_AdditionalTasks();
    k->session.slot_timerDone_CruiseDialog();
    // Open dialogs are not opened a second time.
    k->session.slot_ShowDlg_MtAlarm();
    k->session.slot_Do_AdditionalTasks();
    k->session.slot_timerDone_CruiseDialog();
    // Six requests give three openings, one for each kind of dialog.
    EXPECT_EQ(peers.log.calls.filter(" open").size(), 3) << peers.log.calls.join(", ").toStdString();
    EXPECT_TRUE(k->session.isWarningDialogOpen());
    ASSERT_EQ(peers.log.open.size(), 3);
    k.reset();
    EXPECT_EQ(peers.log.destroyed, 3);
    // Nothing is left to close, so no dialog can answer a session that is gone.
    EXPECT_FALSE(peers.log.closeOpen());
    // Runs events still queued after the session's end; none of them may reach it.
    settle();
}

TEST(SessionAlarms, DialogsAnsweredLaterAreLetGoAndOpenAgain)
{
    FakeAlarmPeers peers;
    peers.log.closeByThemselves = false;
    Kind0 k;
    peers.handTo(k.session);
    peers.log.answer = [](WarningCruisePopup &d) { static_cast<FakeWarningCruise &>(d).answerStopAll(); };
    k.session.slot_timerDone_CruiseDialog();
    k.session.slot_ShowDlg_MtAlarm();
    EXPECT_TRUE(k.session.isWarningDialogOpen());
    ASSERT_TRUE(peers.log.closeOpen());
    // The dialog counts as closed as soon as it is answered, before events are processed. Its
    // object is released later, which is why settle() precedes the destroyed count.
    EXPECT_FALSE(k.session.isWarningDialogOpen());
    settle();
    EXPECT_EQ(peers.log.destroyed, 2);
    k.session.slot_timerDone_CruiseDialog();
    k.session.slot_ShowDlg_MtAlarm();
    EXPECT_EQ(peers.log.warningRuns, 2);
    EXPECT_EQ(peers.log.calls.filter("mt open").size(), 2);
    ASSERT_TRUE(peers.log.closeOpen());
    settle();
}

// A session handed no peers opens and sends nothing, and says so once for each, however
// often it is asked.
TEST(SessionAlarms, ASessionHandedNoPeersOpensNoneAndSaysSoOnce)
{
    Kind0 k;
    k.decoder.kind = 0;
    AutoPopUp = true;
    LogCapture log;
    // The second round asks for the same four peers again, so a message written per request would
    // be counted twice.
    for (int round = 0; round < 2; ++round) {
        k.session.slot_timerDone_CruiseDialog();
        k.session.slot_ShowDlg_MtAlarm();
        k.session.slot_Do_AdditionalTasks();
        k.session.alarmOutputJob(true, "198.51.100.7", "admin", "secret");
    }
    settle();
    EXPECT_FALSE(k.session.isWarningDialogOpen());
    for (const char *what : {"alarm warning pop-up", "measurement alarm dialog", "additional task dialog",
                             "alarm output sender"}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(log.count(QStringLiteral("the session was handed no %1").arg(what)), 1) << log.joined().toStdString();
    }
}

TEST(SessionAlarms, AlarmOutputHoldSeenInTheCamera)
{
    resetSettings();
    Kind1Session k;
    PyranoThread &s = k.session;
    const QString &rec = k.rec;
    auto clock = std::make_shared<ManualSessionClock>();
    // The clock is handed over before the session starts, so the hold is timed by the test's steps
    // and not by real time.
    s.SetClock(clock);
    ASSERT_NO_FATAL_FAILURE(k.start());
    nIoDelayIndex = 3; // 30 s
    EnableIOAlarm = true;
    struct Step
    {
        qint64 atMs;
        bool on;
        bool outputAfter;
    };
    // Switching on at 0 s starts a hold of 30 s. The off at 10 s falls inside it and is ignored,
    // the off at 31 s merely ends it, and it takes another off at 32 s to switch the output.
    const Step steps[] = {
        {0, true, true},       // switches on
        {10000, false, true},  // the hold keeps it on
        {31000, false, true},  // ends the hold, still on
        {32000, false, false}, // the next off switches off
    };
    for (const Step &st : steps) {
        clock->set(st.atMs);
        s.slot_humanIOAlarm(st.on);
        EXPECT_EQ(s.alarmOutputOn(), st.outputAfter) << "at " << st.atMs;
    }
    s.SetStallIndex(9);
    QStringList seen;
    auto collect = [&] {
        seen.clear();
        for (const QJsonObject &r : CamSim::commandRequests(rec)) {
            const uint32_t code = uint32_t(r.value("code").toVariant().toLongLong());
            if (code == 10117 || code == COMMAND_SET_MT_STALL)
                seen << QString("%1:%2").arg(code).arg(r.value("payload").toString());
        }
        return !seen.isEmpty() && seen.last().startsWith(QString::number(COMMAND_SET_MT_STALL));
    };
    ASSERT_TRUE(waitFor(collect));
    // Four calls lead to just two output commands, 01 at 0 s and 00 at 32 s. The last entry is the
    // marker with its index 9.
    EXPECT_EQ(seen, (QStringList{"10117:01", "10117:00", QString("%1:09").arg(COMMAND_SET_MT_STALL)}));
    s.stopSession();
}

// The session's idea of the output follows what was really sent. Here the command channel is not
// running, so the request is logged as not sent and the state stays off.
TEST(SessionAlarms, AlarmOutputStateChangesOnlyWhenSent)
{
    Kind0 k;
    k.decoder.kind = 1; // channel not running
    nIoDelayIndex = 0;
    LogCapture log;
    k.session.slot_humanIOAlarm(true);
    EXPECT_FALSE(k.session.alarmOutputOn());
    EXPECT_TRUE(log.contains("not sent"));
}

