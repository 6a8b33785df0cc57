// The scheduled remux recorder against GStreamer's RTSP server over TCP with Digest and a
// password holding "@" and ":"; files finished whatever ended the recording, and readable
// after a kill -9; every picture whole when its slices follow repeated parameter sets; the
// folder rules; a stop while the input is still opening; the URL rules.
#include "FFmpeg2MP4.h"
#include "FreeSpaceProvider.h"
#include "MediaProbe.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "RecordingSpaceNotice.h"
#include "RtpTestUtil.h"
#include "RtspPeerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int64_t kGiB = 1024LL * 1024 * 1024;
// The cameras' 3 s is too short for a test server that builds its encoder on the first
// DESCRIBE of a loaded machine: these tests are not about the time-out.
constexpr int64_t kSocketTimeoutUs = 30000000;

class PlentyOfSpace : public FreeSpaceProvider
{
public:
    std::optional<int64_t> AvailableBytes(const QString &) override { return 100 * kGiB; }
};

// Waits until the recorder writes. A run whose input did not open ends, and the schedule
// starts it again at its next check; this does the same when the test peer was started
// again after GStreamer's known abort, so only that is retried.
bool recordingStarted(FFmpeg2MP4 &remux, RtspPeerProcess &server, int timeoutMs = 90000)
{
    QElapsedTimer t;
    t.start();
    int restarts = server.restarts();
    while (t.elapsed() < timeoutMs) {
        if (remux.IsRecording())
            return true;
        if (!remux.isRunning()) {
            // The aborted server takes a moment to go and listen again (a new GStreamer
            // process: seconds on a loaded machine).
            if (!waitFor([&] { return server.restarts() > restarts; }, 30000))
                return remux.IsRecording();
            restarts = server.restarts();
            remux.StartRecord();
        }
        waitFor([&] { return remux.IsRecording(); }, 50);
    }
    return false;
}

TEST(ScheduledRemux, DigestWithAwkwardPasswordGivesVideoOnlyFileOfThePacketLimit)
{
    const QString password = "p@ss:w/rd";
    RtspPeerProcess server;
    ASSERT_TRUE(server.start({"--auth", "digest", "--user", "admin", "--password", password}))
        << server.error().toStdString();
    QTemporaryDir dir;
    ScheduledRecordingDir = dir.path();
    ProgramSettings::publish();
    PlentyOfSpace space;
    FFmpeg2MP4 remux;
    remux.SetFreeSpaceProvider(&space);
    remux.SetTiming(RemuxTiming{3000, kSocketTimeoutUs});
    const QDateTime when(QDate(2026, 5, 6), QTime(7, 8, 9));
    remux.SetLocalTime([when] { return when; });
    remux.SetRecordParams("127.0.0.1", QString("rtsp://127.0.0.1:%1/mainstream").arg(server.port()), "admin",
                          password);
    remux.StartRecord();
    ASSERT_TRUE(recordingStarted(remux, server)) << server.state().toStdString();
    ASSERT_TRUE(waitFor([&] { return !remux.isRunning(); }, 60000));
    EXPECT_FALSE(remux.IsRecording());

    const QString path = dir.path() + "/127.0.0.1/127.0.0.1_20260506_070809.mp4";
    EXPECT_EQ(remux.LastFilePath(), path);
    ASSERT_TRUE(QFile::exists(path));
    const QJsonObject probe = MediaProbe::Probe(path);
    const QJsonArray streams = probe.value("streams").toArray();
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0].toObject().value("codec_name").toString(), "h264");
    const double duration = probe.value("format").toObject().value("duration").toString().toDouble();
    EXPECT_GT(duration, 2.0);
    EXPECT_LT(duration, 3.6);
}

double formatDuration(const QString &path)
{
    return MediaProbe::Probe(path).value("format").toObject().value("duration").toString().toDouble();
}

// Waits until the first MP4 in `folder` holds `seconds` of the stream as ffprobe reads it
// while it grows; `written` is what it held at the last look.
TestWait::Outcome waitForRecorded(const QString &folder, double seconds, int timeoutMs, double &written)
{
    return waitFor([&] {
        const QStringList now = QDir(folder).entryList({"*.mp4"}, QDir::Files);
        written = now.isEmpty() ? 0 : formatDuration(folder + "/" + now.first());
        if (written < seconds)
            QThread::msleep(200);
        return written >= seconds;
    }, timeoutMs);
}

int videoPackets(const QString &path)
{
    return MediaProbe::PacketFlags(path, "v:0").size();
}

// How a recording ends: the schedule's end, switching it off and stopping the window all
// call StopRecord; closing the window or the client destroys the recorder.
struct StopCase
{
    const char *name;
    bool destroy;
    int fps;
};

class RemuxStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(RemuxStop, FileIsFinishedAndHoldsWhatWasRecorded)
{
    const StopCase c = GetParam();
    RtspPeerProcess server;
    ASSERT_TRUE(server.start({"--auth", "digest", "--fps", QString::number(c.fps)})) << server.error().toStdString();
    QTemporaryDir dir;
    ScheduledRecordingDir = dir.path();
    ProgramSettings::publish();
    PlentyOfSpace space;
    auto remux = std::make_unique<FFmpeg2MP4>();
    remux->SetFreeSpaceProvider(&space);
    remux->SetTiming(RemuxTiming{600000, kSocketTimeoutUs, 5000});  // only the stop ends this file
    remux->SetRecordParams("127.0.0.1", QString("rtsp://127.0.0.1:%1/mainstream").arg(server.port()), "admin",
                           "secret");
    // The file also keeps what the stream sent while it was probed, before the header.
    QElapsedTimer recorded;
    recorded.start();
    remux->StartRecord();
    ASSERT_TRUE(recordingStarted(*remux, server)) << server.state().toStdString();
    QThread::msleep(4000);
    if (c.destroy)
        remux.reset();
    else
        remux->StopRecord();
    const double seconds = recorded.elapsed() / 1000.0;
    if (remux) {
        EXPECT_FALSE(remux->isRunning());
    }

    const QStringList files = QDir(dir.path() + "/127.0.0.1").entryList({"*.mp4"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = dir.path() + "/127.0.0.1/" + files.first();
    const double duration = formatDuration(path);
    EXPECT_NEAR(duration, seconds, 1.0) << c.name;
    EXPECT_NEAR(videoPackets(path), seconds * c.fps, c.fps * 1.0) << c.name;
    EXPECT_TRUE(MediaProbe::DecodeErrors(path).isEmpty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(ScheduledRemux, RemuxStop,
                         ::testing::Values(StopCase{"stopped", false, 15}, StopCase{"destroyed", true, 25},
                                           StopCase{"stopped_30fps", false, 30}),
                         [](const ::testing::TestParamInfo<StopCase> &i) { return std::string(i.param.name); });

// Run by the next test in a child process, which it then kills: records until killed.
TEST(ScheduledRemuxChild, RecordsUntilKilled)
{
    const QByteArray url = qgetenv("MORAVEL_REMUX_CHILD_URL");
    if (url.isEmpty())
        return;  // only as the child of KillDuringRecordingLosesAtMostTheLastFragment
    ScheduledRecordingDir = QString::fromLocal8Bit(qgetenv("MORAVEL_REMUX_CHILD_DIR"));
    ProgramSettings::publish();
    PlentyOfSpace space;
    FFmpeg2MP4 remux;
    remux.SetFreeSpaceProvider(&space);
    remux.SetTiming(RemuxTiming{600000, kSocketTimeoutUs, 5000});
    remux.SetRecordParams("127.0.0.1", QString::fromUtf8(url), "admin", "secret");
    QElapsedTimer opening;
    opening.start();
    remux.StartRecord();
    ASSERT_TRUE(waitFor([&] { return remux.IsRecording(); }, 90000));
    std::printf("RECORDING %lld\n", static_cast<long long>(opening.elapsed()));
    std::fflush(stdout);
    waitFor([] { return false; }, 600000); // records until the parent kills it (long before this runs out)
}

TEST(ScheduledRemux, KillDuringRecordingLosesAtMostTheLastFragment)
{
    RtspPeerProcess server;
    ASSERT_TRUE(server.start({"--auth", "digest", "--fps", "15"})) << server.error().toStdString();
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MORAVEL_REMUX_CHILD_URL", QString("rtsp://127.0.0.1:%1/mainstream").arg(server.port()));
    env.insert("MORAVEL_REMUX_CHILD_DIR", dir.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ScheduledRemuxChild.RecordsUntilKilled"});
    ASSERT_TRUE(child.waitForStarted(10000)) << "not within 10 s";
    ASSERT_TRUE(waitFor([&] {
        child.waitForReadyRead(50);
        const QByteArray out = child.peek(1 << 16);
        return out.contains("RECORDING ") && out.indexOf('\n', out.indexOf("RECORDING ")) > 0;
    }, 60000)) << child.readAllStandardError().toStdString();
    QElapsedTimer recorded;
    recorded.start();
    const QByteArray out = child.peek(1 << 16);
    const int at = out.indexOf("RECORDING ");
    const double opened = out.mid(at + 10, out.indexOf('\n', at) - at - 10).toDouble() / 1000.0;
    // The kill comes once the file holds at least 4 s of the stream, as ffprobe reads it while
    // it grows: a loaded machine may open or deliver the stream late, never judged by the clock.
    const QString folder = dir.path() + "/127.0.0.1";
    double written = 0;
    ASSERT_TRUE(waitForRecorded(folder, 4.0, 120000, written)) << "the recording holds " << written << " s";
    child.kill();  // SIGKILL: no trailer, no flush
    const double seconds = opened + recorded.elapsed() / 1000.0;
    ASSERT_TRUE(child.waitForFinished(10000)) << "not within 10 s";

    const QStringList files = QDir(folder).entryList({"*.mp4"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = folder + "/" + files.first();
    // The stream has a key frame every second or more often; what was on disk before the kill
    // stays, and only the fragment being written when the process died may be missing.
    const double duration = formatDuration(path);
    EXPECT_GE(duration, written);
    EXPECT_LT(duration, seconds + 1.0);
    EXPECT_GT(videoPackets(path), (written - 1.0) * 15);
    const QStringList flags = MediaProbe::PacketFlags(path, "v:0");
    ASSERT_FALSE(flags.isEmpty());
    EXPECT_TRUE(flags.first().startsWith('K'));
}

// Every picture as ffmpeg decodes it (the md5 column of its framemd5).
QStringList pictureMd5s(const QString &path, const QStringList &input = {})
{
    QProcess ff;
    ff.start("ffmpeg", QStringList{"-nostdin", "-v", "error"} + input
                           + QStringList{"-i", path, "-map", "0:v:0", "-f", "framemd5", "-pix_fmt", "yuv420p", "-"});
    if (!ff.waitForFinished(60000))
        return {};
    QStringList md5s;
    for (const QByteArray &line : ff.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            md5s << QString::fromLatin1(line.split(',').last().trimmed());
    }
    return md5s;
}

// Pictures cut into slices, each slice behind repeated parameter sets (rtph264pay's
// config-interval): every picture of the file is the picture that was encoded.
struct SliceCase
{
    const char *name;
    int slices;
    int mtu;
    int threads;  // x264's; with zerolatency each thread codes its own slice
};

class RemuxSlices : public ::testing::TestWithParam<SliceCase> {};

TEST_P(RemuxSlices, EveryRecordedPictureIsTheEncodedOne)
{
    const SliceCase c = GetParam();
    QTemporaryDir dir;
    const QString dump = dir.path() + "/sent.h264";
    RtspPeerProcess server;
    ASSERT_TRUE(server.start({"--auth", "none", "--no-audio", "--fps", "25", "--slices", QString::number(c.slices),
                              "--threads", QString::number(c.threads), "--mtu", QString::number(c.mtu), "--dump", dump}))
        << server.error().toStdString();
    ScheduledRecordingDir = dir.path();
    ProgramSettings::publish();
    PlentyOfSpace space;
    FFmpeg2MP4 remux;
    remux.SetFreeSpaceProvider(&space);
    remux.SetTiming(RemuxTiming{600000, kSocketTimeoutUs, 5000});
    remux.SetRecordParams("127.0.0.1", QString("rtsp://127.0.0.1:%1/mainstream").arg(server.port()), "u", "p");
    remux.StartRecord();
    ASSERT_TRUE(recordingStarted(remux, server)) << c.name << ": " << server.state().toStdString();
    // Stopped once the growing file holds 2.5 s of the stream (as ffprobe reads it), however
    // late a loaded machine delivers it.
    const QString folder = dir.path() + "/127.0.0.1";
    double written = 0;
    EXPECT_TRUE(waitForRecorded(folder, 2.5, 60000, written))
        << c.name << ": the recording holds " << written << " s, not 2.5 s within 60 s";
    remux.StopRecord();
    const QString path = remux.LastFilePath();
    ASSERT_TRUE(QFile::exists(path));

    const QStringList recorded = pictureMd5s(path);
    ASSERT_GE(recorded.size(), 40) << c.name;
    // The server's dump lags behind what it sent: wait until it holds as many whole pictures
    // as the file (its size the same before and after reading it, so no picture is half written).
    QStringList sent;
    EXPECT_TRUE(waitFor([&] {
        const qint64 before = QFileInfo(dump).size();
        sent = pictureMd5s(dump, {"-f", "h264"});
        if (QFileInfo(dump).size() == before && sent.size() >= recorded.size())
            return true;
        QThread::msleep(100);
        return false;
    }, 30000)) << c.name << ": the dump holds " << sent.size() << " pictures, not " << recorded.size() << " within 30 s";
    // The shared stream began with the recorder's own connection: the file holds its
    // pictures from the first one on, in order, each whole.
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(recorded.first().toStdString(), sent.first().toStdString()) << c.name;
    ASSERT_LE(recorded.size(), sent.size());
    for (int i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(recorded[i].toStdString(), sent[i].toStdString()) << c.name << " picture " << i;
    EXPECT_EQ(videoPackets(path), recorded.size()) << c.name;
    const QStringList flags = MediaProbe::PacketFlags(path, "v:0");
    EXPECT_EQ(flags.filter(QRegularExpression("^K")).size(), (recorded.size() + 24) / 25) << c.name;
    EXPECT_TRUE(MediaProbe::DecodeErrors(path).isEmpty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(ScheduledRemux, RemuxSlices,
                         ::testing::Values(SliceCase{"single_slice", 0, 1400, 1}, SliceCase{"four_slices", 4, 1400, 1},
                                           SliceCase{"three_slices_in_fragments", 3, 300, 1},
                                           SliceCase{"slice_per_encoder_thread", 0, 1400, 3}),
                         [](const ::testing::TestParamInfo<SliceCase> &i) { return std::string(i.param.name); });

TEST(ScheduledRemux, MissingFolderWritesNothing)
{
    QTemporaryDir dir;
    ScheduledRecordingDir = dir.path() + "/missing";
    ProgramSettings::publish();
    FFmpeg2MP4 remux;
    remux.SetRecordParams("10.0.0.1", "rtsp://127.0.0.1:9/x", "u", "p");
    remux.StartRecord();
    ASSERT_TRUE(waitFor([&] { return !remux.isRunning(); }, 10000));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(remux.LastFilePath().isEmpty());
}

// A disk below the recording limit is told once when it gets there and once when it has
// room again, however often the schedule tries in between; the try after the room came
// back goes on to open the stream.
TEST(ScheduledRemux, LowSpaceIsToldOncePerChange)
{
    QTemporaryDir dir;
    ScheduledRecordingDir = dir.path();
    ProgramSettings::publish();
    struct Space : FreeSpaceProvider
    {
        std::atomic<int64_t> bytes{kGiB};
        std::optional<int64_t> AvailableBytes(const QString &) override { return bytes.load(); }
    } space;
    RecordingSpaceNotice &notice = RecordingSpaceNotice::instance();
    QSignalSpy changes(&notice, &RecordingSpaceNotice::changed);
    LogCapture log;
    FFmpeg2MP4 remux;
    remux.SetFreeSpaceProvider(&space);
    remux.SetRecordParams("cam", "rtsp://127.0.0.1:9/x", "u", "p");
    const auto tryOnce = [&] {
        remux.StartRecord();
        ASSERT_TRUE(waitFor([&] { return !remux.isRunning(); }, 30000)) << "a try did not end within 30 s";
    };
    for (int i = 0; i < 3; ++i)
        tryOnce();
    EXPECT_EQ(log.count(QStringLiteral("Insufficient disk space")), 1) << log.joined().toStdString();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(1).toBool(), false);
    EXPECT_EQ(notice.lowFolders(), QStringList{dir.filePath("cam")});
    EXPECT_FALSE(log.contains(QStringLiteral("Could not open input file"))) << "a try went on without room";

    space.bytes = 100 * kGiB;
    for (int i = 0; i < 2; ++i)
        tryOnce();
    EXPECT_EQ(log.count(QStringLiteral("Recording space available again")), 1) << log.joined().toStdString();
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(1).at(1).toBool(), true);
    EXPECT_TRUE(notice.lowFolders().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Could not open input file"))) << "with room the try opens the stream";
}

TEST(ScheduledRemux, StopWhileInputIsOpeningReturnsPromptly)
{
    // A peer that accepts the connection and never answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len);

    QTemporaryDir dir;
    ScheduledRecordingDir = dir.path();
    ProgramSettings::publish();
    PlentyOfSpace space;
    FFmpeg2MP4 remux;
    remux.SetFreeSpaceProvider(&space);
    remux.SetTiming(RemuxTiming{60000, 120000000});  // only the stop may end the opening
    remux.SetRecordParams("127.0.0.1", QString("rtsp://127.0.0.1:%1/x").arg(ntohs(a.sin_port)), "u", "p");
    remux.StartRecord();
    ASSERT_TRUE(waitFor([&] { return remux.isRunning(); }, 5000));
    QThread::msleep(300);
    EXPECT_FALSE(remux.IsRecording());
    QElapsedTimer t;
    t.start();
    remux.StopRecord();
    EXPECT_FALSE(remux.isRunning());
    EXPECT_LT(t.elapsed(), 60000);  // far below the two-minute socket time-out
    EXPECT_TRUE(remux.LastFilePath().isEmpty());
    ::close(listener);
}

class LowSpace : public FreeSpaceProvider
{
public:
    std::optional<int64_t> AvailableBytes(const QString &) override { return kGiB; }
};

TEST(ScheduledRemux, LowSpaceRemovesOldRecordingsThenSkipsTheRun)
{
    QTemporaryDir dir;
    ScheduledRecordingDir = dir.path();
    ProgramSettings::publish();
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/10.0.0.1"));
    for (const char *n : {"10.0.0.1_20260101_000000.mp4", "10.0.0.1_20260102_000000.mp4"}) {
        QFile f(dir.path() + "/10.0.0.1/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    LowSpace space;
    FFmpeg2MP4 remux;
    remux.SetFreeSpaceProvider(&space);
    remux.SetRecordParams("10.0.0.1", "rtsp://127.0.0.1:9/x", "u", "p");
    remux.StartRecord();
    ASSERT_TRUE(waitFor([&] { return !remux.isRunning(); }, 10000));
    // The disk stays full: every old recording went, and no new one was begun.
    EXPECT_TRUE(QDir(dir.path() + "/10.0.0.1").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(remux.LastFilePath().isEmpty());
}

struct UrlCase
{
    const char *url, *user, *password, *expected;
};

class RemuxUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(RemuxUrl, CredentialsPercentEncodedAfterScheme)
{
    const UrlCase c = GetParam();
    EXPECT_EQ(FFmpeg2MP4::InputUrl(c.url, c.user, c.password), QByteArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    ScheduledRemux, RemuxUrl,
    ::testing::Values(UrlCase{"rtsp://10.0.0.5:554/main", "admin", "p@ss:w/rd",
                              "rtsp://admin:p%40ss%3Aw%2Frd@10.0.0.5:554/main"},
                      UrlCase{"rtsp://cam/a", "us er", "", "rtsp://us%20er:@cam/a"},
                      UrlCase{"rtsp:/", "u", "p", ""}, UrlCase{"", "u", "p", ""},
                      UrlCase{"camera.local/stream", "u", "p", ""}));

TEST(ScheduledRemux, ShortUrlIsRefusedAndNothingStarts)
{
    QTemporaryDir dir;
    ScheduledRecordingDir = dir.path();
    ProgramSettings::publish();
    FFmpeg2MP4 remux;
    remux.SetRecordParams("10.0.0.1", "rtsp:", "u", "p");
    remux.StartRecord();
    EXPECT_FALSE(remux.isRunning());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
