// Event packets of the camera and alarm captures: sounds per event group, the motion-area
// configuration, short packets, the capture hold-off in both capture modes and the
// radiometric capture written before it is announced.

#include "CalibrationBlock.h"
#include "CamSim.h"
#include "CaptureFileNames.h"
#include "DebugExeParams.h"
#include "FakeSessionDecoder.h"
#include "LogCapture.h"
#include "ProcessFootprint.h"
#include "ProgramSettings.h"
#include "PyranoThread.h"
#include "RealInfoPacket.h"
#include "SessionTestSupport.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtEndian>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using SessionTest::freeUdpPort;
using SessionTest::shortTiming;
using SessionTest::waitFor;

// The tests build packets and raw frames by hand, drive a PyranoThread with them and check what
// comes out: snapshots at the fake decoder, sound signals, log lines and files on disk. Session
// bundles one PyranoThread with its decoder, folder and hand-set clock; most tests call the packet
// or capture entry points directly, and one goes through a simulated camera. Program settings such
// as AlarmCaptureTime are globals, so a test assigns them after constructing Session, whose
// constructor resets them. The SessionWriter tests use the save queue alone and hold its thread on
// a mutex to make the order of events certain.
void putU32(QByteArray &b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

// Lays out a result packet as a little-endian 32-bit kind followed by 16 alarm bits, low byte
// first. For 0x0041 the six bytes are 00 10 CD AB 41 00.
QByteArray eventResult(uint16_t bits)
{
    QByteArray b(6, '\0');
    putU32(b, 0, 0xABCD1000u);
    b[4] = char(bits & 0xFF);
    b[5] = char(bits >> 8);
    return b;
}

// Builds a configuration packet of any length from 4 bytes up. The body is a running pattern, so a
// shifted or cut copy would not compare equal to the packet that was sent.
QByteArray motionArea(int length)
{
    QByteArray b(length, '\0');
    for (int i = 4; i < length; ++i)
        b[i] = char(i * 13);
    putU32(b, 0, 0xABCD1001u);
    // The flags overwrite the pattern, so they come after it. Byte 584 exists from a length of 585
    // on; a 584-byte packet therefore goes out without them, which is the short case tested below.
    if (length >= 585) {
        putU32(b, 580, 1u);
        b[584] = 7;
    }
    return b;
}

// The folder and the decoder are declared before the session, so they are destroyed after it; the
// session is given a plain pointer to the decoder.
struct Session
{
    TempAppDir app;
    FakeSessionDecoder decoder;
    PyranoThread session;
    std::shared_ptr<ManualSessionClock> clock = std::make_shared<ManualSessionClock>();
    std::atomic<int> sounds{0};
    explicit Session(int kind = 1)
    {
        // The reset comes before the two paths are assigned, so that they are what the session
        // finds. Both point into the temporary folder, which keeps captures out of real
        // directories.
        resetProgramSettings();
        DebugExeParams::reset();
        defaultImgPath = app.path();
        alarmCaptureDir = app.path() + "/D/";
        decoder.kind = kind;
        session.SetDecoder(&decoder);
        session.SetClock(clock);
        session.SetDeviceAddress("127.0.0.1", 1);
        // The direct connection counts in whichever thread emits, with no event loop needed, hence
        // the atomic counter. A signal that switches the sound off adds 0.
        QObject::connect(&session, &PyranoThread::signal_SoundAlarmOpen, &session,
                         [this](bool on) { sounds += on ? 1 : 0; }, Qt::DirectConnection);
    }
    // Hands the packet over on the calling thread, so its log lines and snapshot requests can be
    // checked as soon as this returns.
    void feed(const QByteArray &b) { session.processEventPacket(b.constData(), b.size()); }
    // A real-time information packet whose alarm type is 4; it gives the picture its size.
    void receiveRealInfo()
    {
        RealInfoPacket info;
        info.info.AlarmType.enAlarmType = 4;
        const QByteArray bytes = info.build();
        session.checkRealInfo(bytes.constData(), bytes.size());
    }
};

} // namespace

TEST(SessionEvents, AlarmResultsThroughTheCameraStream)
{
    Session s;
    // With all three switches on, the silence of the second packet can come from its bit alone and
    // not from a disabled group.
    SoundAlarmCrossBorderAlarm = SoundAlarmMotionDetection_Poly = SoundAlarmRegionalInvasion = true;
    AlarmCaptureTime = 0; // every alarm captures
    QTemporaryDir dir;
    CamSim sim;
    const int port = sim.startCommand({"--record", dir.filePath("records.jsonl"), "--udp-event",
                                       QString(eventResult(0x0041).toHex()), "--udp-event",
                                       QString(eventResult(0x0020).toHex())});
    ASSERT_GT(port, 0);
    s.session.SetTiming(shortTiming());
    s.session.SetDeviceAddress("127.0.0.1", port);
    s.session.SetLocalUdpPort(freeUdpPort());
    // Capturing starts before the session does, so neither of the two event lines can be missed by
    // the count below.
    LogCapture log;
    s.session.startSession();
    ASSERT_TRUE(waitFor([&] { return log.count("Event: EventResult Alarm") == 2; }));
    s.session.stopSession();
    EXPECT_EQ(s.decoder.count("snapshot "), 2);
    EXPECT_EQ(s.sounds.load(), 2); // bits 0 and 6 of the first packet; bit 5 belongs to no group
}

// A group sounds once per packet however many of its bits are set: 0xFFFF gives 3 sounds, not 16.
// Bit 15 follows the invasion switch alone, as the two 0x8000 rows show.
TEST(SessionEvents, SoundsPerGroup)
{
    struct Row
    {
        const char *name;
        uint16_t bits;
        bool cross, poly, invasion;
        int sounds;
    };
    const Row rows[] = {
        {"0x0041 all on", 0x0041, true, true, true, 2},
        {"0x0020 all on", 0x0020, true, true, true, 0},
        {"0x8000 invasion only", 0x8000, false, false, true, 1},
        {"0x8000 invasion off", 0x8000, true, true, false, 0},
        {"0xFFFF all on", 0xFFFF, true, true, true, 3},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Session s;
        AlarmCaptureTime = 0;
        SoundAlarmCrossBorderAlarm = r.cross;
        SoundAlarmMotionDetection_Poly = r.poly;
        SoundAlarmRegionalInvasion = r.invasion;
        s.feed(eventResult(r.bits));
        EXPECT_EQ(s.sounds.load(), r.sounds);
        // The picture does not depend on the sound switches: a silent alarm such as 0x0020 is
        // captured too.
        EXPECT_EQ(s.decoder.count("snapshot "), 1);
    }
}

// One valid 664-byte configuration is stored first; the packets after it must each log their own
// reason and leave that stored copy, the signal count and the snapshots as they were.
TEST(SessionEvents, MotionAreaConfigurationAndShortPackets)
{
    Session s;
    QSignalSpy announced(&s.session, &PyranoThread::signal_queue_EventIni);
    const QByteArray config = motionArea(664);
    LogCapture log;
    s.feed(config);
    EXPECT_EQ(s.session.GetEventIni(), config);
    EXPECT_EQ(announced.count(), 1);
    // Both values come from motionArea: the 1 written at offset 580 is logged as true, and the 7
    // at offset 584 as the detection value.
    EXPECT_TRUE(log.contains("Event: GUI_MD_AREA_BCK :  true"));
    EXPECT_TRUE(log.contains("Event: globalMotionDetection  7"));

    struct Row
    {
        const char *name;
        QByteArray bytes;
        const char *logged;
    };
    QByteArray unknown(8, '\x01');
    QByteArray plus(848, '\0');
    putU32(plus, 0, 0xABCD1002u);
    // The lengths sit right at the limits: 665 is one byte over the accepted 664, 584 stops just
    // before the last flag byte, 3 bytes cannot hold the 4-byte kind, and 5 bytes hold the kind
    // but half of the alarm bits.
    const Row rows[] = {
        {"665-byte configuration", motionArea(665), "GUI_MD_AREA_BCK  665 664"},
        {"configuration ending before its flags", motionArea(584), "ends before its flags"},
        {"no event kind", QByteArray("\x00\x10\xcd", 3), "has no event kind"},
        {"empty", QByteArray(), "has no event kind"},
        {"result without bits", eventResult(0x41).left(5), "has no alarm bits"},
        {"extended configuration", plus, "GUI_MD_AREA_BCK_PLUS  848 848"},
        {"unknown kind", unknown, "Check failure"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Without clearing, a line logged for an earlier row could satisfy this row's check.
        log.clear();
        s.feed(r.bytes);
        EXPECT_TRUE(log.contains(r.logged)) << log.joined().toStdString();
        EXPECT_EQ(s.session.GetEventIni(), config);
        EXPECT_EQ(announced.count(), 1);
        EXPECT_EQ(s.decoder.count("snapshot "), 0);
    }
}

TEST(SessionEvents, SnapshotHoldOff)
{
    struct Step
    {
        // Time on the manual clock, not the gap to the previous step; the snapshot count beside it
        // is likewise the running total.
        qint64 atMs;
        int snapshots;
    };
    struct Row
    {
        const char *name;
        int captureTime;
        std::vector<Step> steps;
        int settingAfter;
    };
    const Row rows[] = {
        {"30 s: 5 s apart one, 31 s apart two", 30, {{0, 1}, {5000, 1}, {31000, 2}}, 30},
        {"0: every alarm, no hold-off", 0, {{0, 1}, {1000, 2}, {2000, 3}}, 0},
        {"negative becomes 30", -5, {{0, 1}, {29000, 1}, {31000, 2}}, 30},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Session s;
        AlarmCaptureTime = r.captureTime;
        for (const Step &st : r.steps) {
            // The clock moves first so that the expiry check sees this step's time, and a hold
            // that has run out is lifted before the alarm arrives. With 30 s, the alarm at 5000 ms
            // is swallowed and the one at 31000 ms gives the second snapshot.
            s.clock->set(st.atMs);
            s.session.expireAlarmCaptureHold();
            s.session.slot_AlarmCapture();
            EXPECT_EQ(s.decoder.count("snapshot "), st.snapshots) << "at " << st.atMs;
        }
        // On this thread the slot corrects the global itself, so -5 reads 30 afterwards, while 0
        // is a valid setting and stays.
        EXPECT_EQ(AlarmCaptureTime, r.settingAfter);
        if (r.captureTime == 0) {
            EXPECT_EQ(s.session.alarmCaptureHold(), 0);
        }
    }
}

// An alarm seen on a worker thread acts on the settings the GUI thread published and leaves
// the setting itself to the GUI thread, which keeps a value it changed meanwhile.
TEST(SessionEvents, WorkerAlarmCaptureLeavesTheSettingToTheGuiThread)
{
    struct Row
    {
        const char *name;
        int guiValueMeanwhile; // 0: unchanged
        int settingAfter;
    };
    const Row rows[] = {{"put back to 30 by the GUI thread", 0, 30}, {"a newer GUI value stays", 12, 12}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Session s;
        captureMode = 0;
        AutoCapture = true;
        AlarmCaptureTime = -5;
        // Publishing freezes the values the worker will see: AutoCapture on and a capture time of
        // -5.
        ProgramSettings::publish();
        AutoCapture = false; // not published: the worker still captures
        std::thread worker([&] { s.session.processEventPacket(eventResult(0x0020).constData(), 6); });
        // Joining before the checks makes the worker's results visible here and leaves no thread
        // touching the session while they are read.
        worker.join();
        EXPECT_EQ(s.decoder.count("snapshot "), 1);
        // The worker corrects the time for its own hold, 30 instead of -5, without touching the
        // global.
        EXPECT_EQ(s.session.alarmCaptureHold(), 30);
        EXPECT_EQ(AlarmCaptureTime, -5); // the worker never writes it
        if (r.guiValueMeanwhile)
            AlarmCaptureTime = r.guiValueMeanwhile;
        // Runs the correction the worker queued for this thread. It turns -5 into 30, but finds 12
        // in the second row and keeps it.
        QCoreApplication::processEvents();
        EXPECT_EQ(AlarmCaptureTime, r.settingAfter);
        // The 12 was assigned without publishing, so the snapshot can hold it only because the
        // queued step published the settings again.
        EXPECT_EQ(ProgramSettings::snapshot()->AlarmCaptureTime, r.settingAfter);
    }
}

TEST(SessionEvents, RadiometricCaptureIsWrittenThenAnnounced)
{
    Session s(0);
    s.session.SetDecoder(nullptr); // no picture decoder: frames are only stored
    captureMode = 1;
    AlarmCaptureTime = -5;
    QTemporaryDir dir;
    const QString calibration = dir.filePath("cal.bin");
    const QByteArray block = SessionTest::writeCalibrationBlock(calibration);
    ASSERT_FALSE(block.isEmpty());
    s.receiveRealInfo();
    // Type 2 hands over the calibration block; type 1, further down, hands over a raw frame.
    s.session.buildMeasureObjects(2, block.constData(), block.size());

    QStringList announced;
    // No direct connection here: the list is not guarded, so the lambda has to run in the thread
    // the session object belongs to, which is this one.
    QObject::connect(&s.session, &PyranoThread::signalAdd2History, &s.session,
                     [&](QString path) { announced << path; });
    s.session.slot_AlarmCapture();
    EXPECT_EQ(AlarmCaptureTime, 30);
    EXPECT_EQ(s.session.alarmCaptureHold(), 30);
    // The alarm writes nothing yet. It leaves a save pending and asks the camera for raw frames;
    // the next raw frame completes it.
    EXPECT_TRUE(s.session.IsRawSavePending());
    // Kind 0 without raw frames asks for one a second.
    EXPECT_EQ(s.session.pendingRequests().snapshot().rawFpsX10, 10);
    s.session.slot_AlarmCapture(); // held off
    QByteArray raw(640 * 480 * 2, '\0');
    // A horizontal ramp from 3000 to 3639 in each row, stored as little-endian 16-bit values.
    for (int i = 0; i < raw.size() / 2; ++i)
        qToLittleEndian<qint16>(qint16(3000 + (i % 640)), raw.data() + 2 * i);
    s.session.buildMeasureObjects(1, raw.constData(), raw.size());
    ASSERT_TRUE(waitFor([&] { return !announced.isEmpty(); }));
    s.session.stopSession();
    // Two alarms but one path: the second came during the hold-off.
    ASSERT_EQ(announced.size(), 1);
    EXPECT_TRUE(announced[0].startsWith(alarmCaptureDir + "127.0.0.1/")) << announced[0].toStdString();
    EXPECT_TRUE(QFile::exists(announced[0]));
    QProcess djpeg;
    // Decoding the file with an independent program proves more than its existence: djpeg also
    // exits non-zero when it merely warns, as it does for a truncated picture.
    djpeg.start("djpeg", {"-outfile", dir.filePath("out.ppm"), announced[0]});
    ASSERT_TRUE(djpeg.waitForFinished(60000)) << "not within 60 s";
    EXPECT_EQ(djpeg.exitCode(), 0) << djpeg.readAllStandardError().toStdString();
}

// A picture a second for an hour must not pile up threads or mappings until the session stops:
// 400 saves, each written and announced, leave the process with what it had after the first.
TEST(SessionEvents, ManySavesHoldConstantThreadsAndMappings)
{
    Session s(1);
    s.session.SetDecoder(nullptr);
    AlarmCaptureTime = 30;
    s.receiveRealInfo();
    QTemporaryDir dir;
    const QByteArray block = SessionTest::writeCalibrationBlock(dir.filePath("cal.bin"));
    ASSERT_FALSE(block.isEmpty());
    s.session.buildMeasureObjects(2, block.constData(), block.size());
    QByteArray raw(640 * 480 * 2, '\0');
    for (int i = 0; i < raw.size() / 2; ++i)
        qToLittleEndian<qint16>(qint16(3000 + (i % 640)), raw.data() + 2 * i);
    std::atomic<int> announced{0};
    QObject::connect(&s.session, &PyranoThread::signalAdd2History, &s.session, [&](QString) { ++announced; },
                     Qt::DirectConnection);
    // Never more waiting than the writer holds: each save here is meant to be written.
    const int burst = std::min(8, s.session.writer().capacity());
    // Each round requests a save and supplies the frame that fulfils it. The indices must run on
    // between calls, because the waits compare the total announced with i + 1.
    auto save = [&](int first, int count) {
        for (int i = first; i < first + count; ++i) {
            s.session.GetRawFrame(dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
            s.session.buildMeasureObjects(1, raw.constData(), raw.size());
            // The request is used up when the frame is handed over, not when the file is written,
            // so the next one can follow at once.
            ASSERT_FALSE(s.session.IsRawSavePending());
            // With a burst of 8, the round for i = 7 waits for 8 announcements, which empties the
            // queue before more is posted.
            if ((i + 1) % burst == 0) {
                ASSERT_TRUE(waitFor([&] { return announced.load() == i + 1; }, 120000)) << announced.load();
            }
        }
        ASSERT_TRUE(waitFor([&] { return announced.load() == first + count; }, 120000));
    };
    save(0, 16); // warms up the writer, the encoder and the allocator
    const ProcessFootprint before = ProcessFootprint::read();
    save(16, 384);
    const ProcessFootprint after = ProcessFootprint::read();
    s.session.stopSession();
    EXPECT_EQ(announced.load(), 400);
    // A dropped save would make the footprint look better than it is, so the comparison counts
    // only with none dropped.
    EXPECT_EQ(s.session.writer().dropped(), 0u);
    EXPECT_TRUE(QFile::exists(dir.filePath("p399.jpg")));
    // One thread per save would add hundreds of threads and mappings and gigabytes of stacks.
    EXPECT_LE(after.threads, before.threads + 2) << before.threads << " -> " << after.threads;
    EXPECT_LE(after.mappings, before.mappings + 40) << before.mappings << " -> " << after.mappings;
    // The allowance is 256 MiB, as the footprint is given in kilobytes.
    EXPECT_LE(after.virtualKb, before.virtualKb + 256 * 1024) << before.virtualKb << " -> " << after.virtualKb;
}

// The writer's queue is bounded: what does not fit is dropped and counted, the rest is written
// in order, and finishing writes what waits.
TEST(SessionWriter, BoundedQueueDropsAndCounts)
{
    SessionWriter writer(QStringLiteral("test"), 3);
    std::mutex gate;
    std::unique_lock<std::mutex> hold(gate);
    std::vector<int> order;
    std::mutex orderMutex;
    // The number is copied into the job, since it runs after this call has returned; the mutexes
    // and the list outlive the writer's use of them and are taken by reference.
    auto job = [&](int n) {
        return [&, n] {
            std::lock_guard<std::mutex> wait(gate); // the first job blocks until released
            std::lock_guard<std::mutex> lock(orderMutex);
            order.push_back(n);
        };
    };
    LogCapture log;
    ASSERT_TRUE(writer.post(job(0)));
    // Job 0 has to leave the queue before it is filled. Then jobs 1 to 3 take the three places and
    // 4 and 5 are refused, giving 4 accepted and 2 dropped.
    ASSERT_TRUE(waitFor([&] { return writer.pending() == 0; })); // taken, blocked on the gate
    int accepted = 1;
    for (int n = 1; n <= 5; ++n)
        accepted += writer.post(job(n)) ? 1 : 0;
    EXPECT_EQ(accepted, 4);
    EXPECT_EQ(writer.dropped(), 2u);
    EXPECT_TRUE(log.contains("queue full")) << log.joined().toStdString();
    // The gate opens before finish, which would otherwise wait for a job that waits for this
    // thread.
    hold.unlock();
    writer.finish();
    EXPECT_EQ(writer.completed(), 4u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    // A finished writer starts again with the next job.
    ASSERT_TRUE(writer.post(job(9)));
    writer.finish();
    EXPECT_EQ(order.back(), 9);
}

// A finish that overruns its bound returns, says so, and leaves the saves to the thread; the
// writer takes jobs again once that thread has ended.
TEST(SessionWriter, FinishReturnsWithinItsBoundAndTheSavesStillLand)
{
    SessionWriter writer(QStringLiteral("test"), 3);
    std::mutex gate;
    std::unique_lock<std::mutex> hold(gate);
    std::atomic<int> done{0};
    auto job = [&] {
        std::lock_guard<std::mutex> wait(gate);
        ++done;
    };
    ASSERT_TRUE(writer.post(job));
    ASSERT_TRUE(writer.post(job));
    LogCapture log;
    QElapsedTimer clock;
    clock.start();
    // The first job is stuck on the gate, so the 100 ms must run out and finish reports false.
    EXPECT_FALSE(writer.finish(100));
    // The extra 2000 ms allow for a loaded machine.
    EXPECT_LT(clock.elapsed(), 100 + 2000);
    EXPECT_TRUE(log.contains("test writer: saves not done within 100 ms")) << log.joined().toStdString();
    EXPECT_FALSE(writer.post(job)); // still finishing
    hold.unlock();
    ASSERT_TRUE(waitFor([&] { return done.load() == 2; }));
    // Posting is retried until the old thread has ended. The first accepted post stops the loop,
    // so exactly one more job is queued and the total becomes 3.
    ASSERT_TRUE(waitFor([&] { return writer.post(job); }));
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(done.load(), 3);
    EXPECT_EQ(writer.completed(), 3u);
}

// A save request that gets no raw frame within the hold time is dropped and logged by name, so a
// frame arriving afterwards must not produce a picture of a moment long past.
TEST(SessionEvents, PendingRawSaveExpiresInsteadOfSavingLate)
{
    Session s(1);
    s.session.SetDecoder(nullptr);
    AlarmCaptureTime = 30;
    s.receiveRealInfo();
    QSignalSpy announced(&s.session, &PyranoThread::signalAdd2History);
    s.session.GetRawFrame(s.app.file("late.jpg"));
    s.session.GetRawFrame(s.app.file("second.jpg")); // ignored while one waits
    // Past the 30 s of AlarmCaptureTime, so the check below gives up the waiting request.
    s.clock->set(31000);
    LogCapture log;
    s.session.expireAlarmCaptureHold();
    EXPECT_FALSE(s.session.IsRawSavePending());
    EXPECT_TRUE(log.contains("late.jpg")) << log.joined().toStdString();
    const QByteArray raw(640 * 480 * 2, '\x10');
    s.session.buildMeasureObjects(1, raw.constData(), raw.size());
    s.session.stopSession();
    EXPECT_EQ(announced.count(), 0);
    EXPECT_FALSE(QFile::exists(s.app.file("late.jpg")));
}
