// Pictures and recordings of a playing window, judged by ffprobe and the JPEG reader:
// snapshot by capture mode, AVI and MP4 by recording mode with wall-clock length, distinct
// files for two windows, alarm recordings with their budget, the weekly schedule, and a
// stop of play that ends the window's recordings.
#include "CalibrationBlock.h"
#include "CamSim.h"
#include "DebugExeParams.h"
#include "LiveviewTestSupport.h"
#include "MediaProbe.h"
#include "JpgPlusImg.h"
#include "ProgramSettings.h"
#include "RealInfoPacket.h"
#include "RtspPeerProcess.h"
#include "SeqFileFormat.h"
#include "TempAppDir.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace LiveviewTest;

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

double durationOf(const QString &path)
{
    const QJsonObject probe = MediaProbe::Probe(path);
    const double stream = MediaProbe::Stream(probe, "video").value("duration").toString().toDouble();
    if (stream > 0)
        return stream;
    return probe.value("format").toObject().value("duration").toString().toDouble();
}

QStringList filesIn(const QString &folder, const QString &pattern)
{
    QStringList out;
    QDir d(folder);
    for (const QString &name : d.entryList({pattern}, QDir::Files, QDir::Name))
        out << d.filePath(name);
    for (const QString &sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        out += filesIn(d.filePath(sub), pattern);
    return out;
}

struct SettingsGuard
{
    int32_t capture = captureMode, recording = recordingMode, delay = RecordDelayTime;
    QString img = defaultImgPath, video = defaultVideoPath, seq = defaultSeqPath, alarm = alarmCaptureDir;
    QString scheduled = ScheduledRecordingDir;
    ~SettingsGuard()
    {
        captureMode = capture;
        recordingMode = recording;
        RecordDelayTime = delay;
        defaultImgPath = img;
        defaultVideoPath = video;
        defaultSeqPath = seq;
        alarmCaptureDir = alarm;
        ScheduledRecordingDir = scheduled;
        ProgramSettings::publish();
    }
};

class WindowRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!privateNetwork)
            GTEST_SKIP() << "no network namespace (needs root)";
        defaultImgPath = dir.filePath("pics") + "/";
        defaultVideoPath = dir.filePath("video") + "/";
        defaultSeqPath = dir.filePath("seq") + "/";
        alarmCaptureDir = dir.filePath("alarm") + "/";
        ScheduledRecordingDir = dir.filePath("scheduled");
        ProgramSettings::publish(); // the recorders read what was published
        for (const char *sub : {"pics", "video", "seq", "alarm", "scheduled"})
            QDir().mkpath(dir.filePath(sub));
        // The MP4 recordings are second sessions on the playing camera.
        ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--width", "640", "--height", "480",
                                "--fps", "25", "--no-audio", "--media-per-client"}))
            << peer.error().toStdString();
        commandPort = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl")));
        ASSERT_GT(commandPort, 0);
    }
    void play(Fixture &f)
    {
        f.c.startPlay(request(peer.port(), makeDevice(0, commandPort)));
        ASSERT_TRUE(f.waitForPicture());
        ASSERT_TRUE(waitFor([&] { return f.c.isDeviceConnected(); }));
    }

    SettingsGuard guard;
    QTemporaryDir dir;
    RtspPeerProcess peer;
    CamSim sim;
    int commandPort = 0;
};

TEST_F(WindowRecord, SnapshotByCaptureMode)
{
    Fixture f(0);
    play(f);
    QSignalSpy history(&f.c, &WOP_Control_videoPlayerContainer::signalAdd2History);

    captureMode = 7;
    f.c.ScreenShotOnce();
    spin(500); // negative check: no picture is saved meanwhile
    EXPECT_TRUE(filesIn(defaultImgPath, "*.jpg").isEmpty());
    EXPECT_EQ(history.count(), 0);

    captureMode = 0;
    f.c.ScreenShotOnce();
    ASSERT_TRUE(waitFor([&] { return history.count() == 1; }));
    const QString path = history.first().first().toString();
    EXPECT_EQ(filesIn(defaultImgPath, "*.jpg"), QStringList{path});
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(640, 480));
    spin(300); // negative check: no second picture follows
    EXPECT_EQ(history.count(), 1);
    f.c.StopVideo();
}

TEST_F(WindowRecord, RecordingModesGiveFilesOfWallClockLength)
{
    struct Case
    {
        int mode;
        const char *pattern;
    };
    for (const Case &c : {Case{0, "*.avi"}, Case{2, "*.mp4"}}) {
        Fixture f(0);
        play(f);
        QSignalSpy history(&f.c, &WOP_Control_videoPlayerContainer::signalAdd2History);
        recordingMode = c.mode;
        f.c.StartRecording();
        ASSERT_TRUE(waitFor([&] { return f.c.IsRecording(); })) << c.mode;
        // The file's time begins when its writer creates it: the MP4 writer does so once it has
        // opened the camera's stream, which on a loaded machine can take a second or more.
        ASSERT_TRUE(waitFor([&] { return !filesIn(defaultVideoPath, c.pattern).isEmpty(); })) << c.mode;
        QElapsedTimer wall;
        wall.start();
        spin(6000); // pacing: a recording of six seconds
        f.c.StopRecording();
        const double seconds = wall.elapsed() / 1000.0;
        ASSERT_TRUE(waitFor([&] { return !f.c.IsRecording() && !filesIn(defaultVideoPath, c.pattern).isEmpty(); }))
            << c.mode;
        const QStringList files = filesIn(defaultVideoPath, c.pattern);
        ASSERT_EQ(files.size(), 1) << c.mode;
        ASSERT_TRUE(waitFor([&] { return history.count() >= 1; }, 20000)) << c.mode;
        // Never longer than the time recorded; shorter by at most the stream's key-frame
        // interval (1 s), which the writer may wait for, and a second for a loaded machine.
        // A file at the wrong speed (half or double) falls outside either way.
        const double duration = durationOf(files.first());
        EXPECT_LE(duration, seconds + 1.0) << c.mode << " " << files.first().toStdString();
        EXPECT_GE(duration, seconds - 2.0) << c.mode << " " << files.first().toStdString();
        // The MP4 stop only asks its run to end: the file it closed by itself is whole.
        if (c.mode == 2) {
            EXPECT_EQ(MediaProbe::DecodeErrors(files.first()), QString()) << files.first().toStdString();
        }
        f.c.StopVideo();
    }
    // A mode that is no recording records nothing.
    Fixture f(0);
    play(f);
    recordingMode = 5;
    f.c.StartRecording();
    spin(300); // negative check: no recording starts meanwhile
    EXPECT_FALSE(f.c.IsRecording());
    f.c.StopVideo();
}

TEST_F(WindowRecord, TwoWindowsInOneSecondGetDistinctFiles)
{
    Fixture a(0), b(1);
    play(a);
    play(b);
    recordingMode = 0;
    a.c.StartRecording();
    b.c.StartRecording();
    ASSERT_TRUE(waitFor([&] { return a.c.IsRecording() && b.c.IsRecording(); }));
    a.c.streamStats().zero();
    b.c.streamStats().zero();
    ASSERT_TRUE(waitFor([&] {
        return a.c.streamStats().videoFrameCount.load() >= 25 && b.c.streamStats().videoFrameCount.load() >= 25;
    }));
    // Stopping play ends a window's recording: no file goes on with another camera. The
    // recorder closes its file on its own thread, so the end is awaited.
    a.c.StopVideo();
    b.c.StopVideo();
    EXPECT_TRUE(waitFor([&] { return !a.c.IsRecording() && !b.c.IsRecording(); }))
        << "a window's recording did not end within 60 s of its play stopping";
    ASSERT_TRUE(waitFor([&] { return filesIn(defaultVideoPath, "*.avi").size() == 2; }));
    for (const QString &f : filesIn(defaultVideoPath, "*.avi"))
        EXPECT_GT(durationOf(f), 0.5) << f.toStdString();
}

TEST_F(WindowRecord, AlarmRecordingsRunTheirBudget)
{
    Fixture f(0);
    play(f);
    RecordDelayTime = 2;
    QElapsedTimer wall;
    wall.start();
    f.c.StartRecording_Alarm(0, 1);
    ASSERT_TRUE(waitFor([&] { return f.c.IsRecording(); }));
    spin(1500); // pacing: part of the first budget runs before the second alarm
    f.c.StartRecording_Alarm(0, 1); // the same item again: a fresh budget
    f.c.StartRecording_Alarm(1, 0); // another item meanwhile: dropped
    ASSERT_TRUE(waitFor([&] { return !f.c.IsRecording(); }, 30000));
    const double seconds = wall.elapsed() / 1000.0;
    const QStringList files = filesIn(alarmCaptureDir, "*.avi");
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().contains("/127.0.0.1-Video/")) << files.first().toStdString();
    EXPECT_NEAR(durationOf(files.first()), 4.5, 1.0);
    EXPECT_LT(seconds, 9.0);
    f.c.StopVideo();
}

TEST_F(WindowRecord, TheWeeklyScheduleStartsAndStopsTheScheduledRecording)
{
    Fixture f(0);
    PtrDeviceData device = makeDevice(0, commandPort);
    f.c.startPlay(request(peer.port(), device));
    ASSERT_TRUE(f.waitForPicture());
    const QDateTime now = QDateTime::currentDateTime();
    const int slot = (now.date().dayOfWeek() - 1) * 144 + now.time().hour() * 2 + now.time().minute() / 30;
    device->scheduleOn = true;
    device->scheduleRow1On = true;
    // The live view's tick checks the schedule every second; the RTSP server may refuse a
    // second session for a moment (503), which a later tick retries.
    f.c.checkScheduledRecording();
    EXPECT_FALSE(f.c.isScheduledRecording()); // not in the schedule
    device->weeklySchedule[slot] = 1;
    if (slot + 1 < device->weeklySchedule.size())
        device->weeklySchedule[slot + 1] = 1; // a half-hour turning over during the test
    ASSERT_TRUE(f.waitForScheduledRecording());
    device->weeklySchedule.fill('\0');
    f.c.checkScheduledRecording();
    EXPECT_FALSE(f.c.isScheduledRecording());
    // The switch off stops it at once.
    device->weeklySchedule[slot] = 1;
    ASSERT_TRUE(f.waitForScheduledRecording());
    auto newest = [] {
        const QStringList files = filesIn(ScheduledRecordingDir, "*.mp4");
        return files.isEmpty() ? QString() : files.last();
    };
    ASSERT_TRUE(waitFor([&] { return QFileInfo(newest()).size() > 20000; })) << "pictures in the file";
    f.c.slotEnableScheduledRecording(false);
    EXPECT_FALSE(f.c.isScheduledRecording());
    EXPECT_FALSE(device->scheduleOn);
    const QStringList files = filesIn(ScheduledRecordingDir, "*.mp4");
    ASSERT_FALSE(files.isEmpty());
    EXPECT_TRUE(files.first().contains("/scheduled/127.0.0.1/")) << files.first().toStdString();
    // The switch off does not wait for the file: the run finishes it by itself.
    ASSERT_TRUE(waitFor([&] { return !f.c.scheduledRecorder().isRunning(); }));
    EXPECT_GT(durationOf(newest()), 0.0) << newest().toStdString();
    f.c.StopVideo();
}

TEST(WindowRecordSeq, RecordingMode1StartsAndStopsTheSessionsSequence)
{
    if (!privateNetwork)
        GTEST_SKIP() << "no network namespace (needs root)";
    SettingsGuard guard;
    QTemporaryDir dir;
    defaultSeqPath = dir.filePath("seq") + "/";
    ProgramSettings::publish();
    QDir().mkpath(defaultSeqPath);
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--no-audio"})) << peer.error().toStdString();
    CamSim sim;
    const int port = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl"), 1,
                                                 {"--udp-raw", "100000", "--udp-raw-rate", "10"}));
    ASSERT_GT(port, 0);
    Fixture f(0);
    f.c.startPlay(request(peer.port(), makeDevice(0, port)));
    ASSERT_TRUE(waitFor([&] { return f.c.pyranoThread()->GetRawFrameCount() > 0; }));
    recordingMode = 1;
    f.c.StartRecording();
    ASSERT_TRUE(waitFor([&] { return f.c.IsRecording(); }));
    const int first = f.c.pyranoThread()->GetRawFrameCount();
    ASSERT_TRUE(waitFor([&] { return f.c.pyranoThread()->GetRawFrameCount() >= first + 20; }));
    f.c.StopRecording();
    EXPECT_FALSE(f.c.IsRecording());
    const QStringList files = filesIn(defaultSeqPath, "*.seq");
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QFileInfo(files.first()).fileName().contains("127.0.0.1")) << files.first().toStdString();
    // Its frames need the camera's calibration block (the session's own tests check them);
    // here the window's part: one sequence file, named by the camera, with its header.
    EXPECT_GE(QFileInfo(files.first()).size(), qint64(SeqFileHeader::Size));
    f.c.StopVideo();
}

} // namespace

namespace {

// "captureMode" 1: the window's session saves the camera's next raw frame as a radiometric
// picture, which the picture core opens again with its temperatures.
TEST(WindowRadiometricSnapshot, CaptureMode1SavesTheNextRawFrame)
{
    TempAppDir app;
    LiveviewTest::Fixture f(0);
    PyranoThread *s = f.c.pyranoThread();
    QTemporaryDir dir;
    const QString calibration = dir.filePath("cal.bin");
    const QByteArray block = SessionTest::writeCalibrationBlock(calibration);
    ASSERT_FALSE(block.isEmpty());
    RealInfoPacket info;
    info.info.AlarmType.enAlarmType = 4;
    const QByteArray infoBytes = info.build();
    s->checkRealInfo(infoBytes.constData(), infoBytes.size()); // gives the picture its size
    s->buildMeasureObjects(2, block.constData(), block.size());

    QSignalSpy announced(&f.c, &WOP_Control_videoPlayerContainer::signalAdd2History);
    const int before = captureMode;
    captureMode = 1;
    f.c.ScreenShotOnce();
    captureMode = before;
    QByteArray raw(640 * 480 * 2, '\0');
    for (int i = 0; i < raw.size() / 2; ++i)
        qToLittleEndian<qint16>(qint16(3000 + (i % 640)), raw.data() + 2 * i);
    s->buildMeasureObjects(1, raw.constData(), raw.size());
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return announced.count() > 0; }));
    const QString path = announced.first().first().toString();
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    JpgPlusImg picture;
    EXPECT_TRUE(picture.Load(path, true, nullptr)) << path.toStdString();
}

// The overlay's measured spots go with the radiometric picture the session saves.
TEST(WindowRadiometricSnapshot, TheSavedPictureCarriesTheMeasuredSpots)
{
    if (!privateNetwork)
        GTEST_SKIP() << "no network namespace (needs root)";
    TempAppDir app;
    SettingsGuard guard;
    QTemporaryDir dir;
    const QString calibration = dir.filePath("cal.bin");
    ASSERT_FALSE(SessionTest::writeCalibrationBlock(calibration).isEmpty());
    RtspPeerProcess peer;
    ASSERT_TRUE(peer.start({"--auth", "digest", "--password", kPassword, "--no-audio"})) << peer.error().toStdString();
    CamSim sim;
    const int port = sim.startCommand(camsimArgs(
        dir.filePath("cam.jsonl"), 1, {"--udp-raw", "1000000", "--udp-raw-rate", "10", "--udp-calibration", calibration}));
    ASSERT_GT(port, 0);
    Fixture f(0);
    f.c.startPlay(request(peer.port(), makeDevice(0, port)));
    PyranoThread *s = f.c.pyranoThread();
    ASSERT_TRUE(waitFor([&] { return s->GetRawFrameCount() > 0 && !s->GetMtParamData().isEmpty(); }));
    ASSERT_TRUE(f.waitForTemperature(0, 36.5f));

    QSignalSpy announced(&f.c, &WOP_Control_videoPlayerContainer::signalAdd2History);
    captureMode = 1;
    f.c.ScreenShotOnce();
    ASSERT_TRUE(waitFor([&] { return announced.count() > 0; }));
    const QString path = announced.first().first().toString();
    JpgPlusImg picture;
    ASSERT_TRUE(picture.Load(path, true, nullptr)) << path.toStdString();
    ASSERT_EQ(picture.Spots().size(), 1);
    EXPECT_EQ(picture.Spots().first().spot.stPt.x, 100);
    EXPECT_EQ(picture.Spots().first().spot.stPt.y, 80);
    f.c.StopVideo();
}

} // namespace
