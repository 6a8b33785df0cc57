// The scheduled remux recorder against GStreamer's RTSP server over TCP with Digest and a
// password holding "@" and ":"; the folder rules; a stop while the input is still opening;
// the URL rules.
#include "FFmpeg2MP4.h"
#include "FreeSpaceProvider.h"
#include "MediaProbe.h"
#include "ProgramSettings.h"
#include "RtpTestUtil.h"
#include "RtspPeerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int64_t kGiB = 1024LL * 1024 * 1024;

class PlentyOfSpace : public FreeSpaceProvider
{
public:
    std::optional<int64_t> AvailableBytes(const QString &) override { return 100 * kGiB; }
};

TEST(ScheduledRemux, DigestWithAwkwardPasswordGivesVideoOnlyFileOfThePacketLimit)
{
    const QString password = "p@ss:w/rd";
    RtspPeerProcess server;
    ASSERT_TRUE(server.start({"--auth", "digest", "--user", "admin", "--password", password}))
        << server.error().toStdString();
    QTemporaryDir dir;
    ScheduledRecordingDir = dir.path();
    PlentyOfSpace space;
    FFmpeg2MP4 remux;
    remux.SetFreeSpaceProvider(&space);
    remux.SetTiming(RemuxTiming{3000, 3000000});
    const QDateTime when(QDate(2026, 5, 6), QTime(7, 8, 9));
    remux.SetLocalTime([when] { return when; });
    remux.SetRecordParams("127.0.0.1", QString("rtsp://127.0.0.1:%1/mainstream").arg(server.port()), "admin",
                          password);
    remux.StartRecord();
    ASSERT_TRUE(waitFor([&] { return remux.IsRecording(); }, 30000));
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

TEST(ScheduledRemux, MissingFolderWritesNothing)
{
    QTemporaryDir dir;
    ScheduledRecordingDir = dir.path() + "/missing";
    FFmpeg2MP4 remux;
    remux.SetRecordParams("10.0.0.1", "rtsp://127.0.0.1:9/x", "u", "p");
    remux.StartRecord();
    ASSERT_TRUE(waitFor([&] { return !remux.isRunning(); }, 10000));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(remux.LastFilePath().isEmpty());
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
    FFmpeg2MP4 remux;
    remux.SetRecordParams("10.0.0.1", "rtsp:", "u", "p");
    remux.StartRecord();
    EXPECT_FALSE(remux.isRunning());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
