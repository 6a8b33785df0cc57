// The MP4 recorder behind the real RTP receivers: GStreamer sends H.264 (payload type 96)
// and A-law (97) over UDP loopback; the file must start with a key frame, carry both
// tracks for the length of the stream and decode without a complaint; every picture of a
// stream with slices behind repeated parameter sets is the encoded one.
#include "MediaProbe.h"
#include "Mp4FileRecorder.h"
#include "Mp4ThreadV1.h"
#include "RtpAudioPackets.h"
#include "RtpAudioRecvThread.h"
#include "RtpPacketRecorder.h"
#include "RtpTestUtil.h"
#include "RtpThread.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kSeconds = 4;

QStringList senderArgs(const QString &kind, quint16 port, quint16 bindPort)
{
    return {QString(MORAVEL_SOURCE_DIR) + "/tests/sim/rtp_sender.py", "--kind", kind, "--live", "--seconds",
            QString::number(kSeconds), "--port", QString::number(port), "--bind-port", QString::number(bindPort),
            "--slices", "2", "--keyint", "25"};
}

// Between the receivers and the recorder: counts the pictures (datagrams with the marker bit)
// and the A-law samples handed on, so the test knows when the last datagram is in.
class CountingRecorder : public RtpPacketRecorder
{
public:
    explicit CountingRecorder(RtpPacketRecorder &to) : target(to) {}
    bool IsRecording() const override { return target.IsRecording(); }
    bool IsRecorderRunning() const override { return target.IsRecorderRunning(); }
    void FeedVideoPacket(const char *datagram, int length) override
    {
        if (length > 12 && (static_cast<uint8_t>(datagram[1]) & 0x80))
            ++pictures;
        target.FeedVideoPacket(datagram, length);
    }
    void FeedAudioPacket(const char *datagram, int length) override
    {
        if (length > 12)
            samples += length - 12;  // a byte per sample after the fixed header
        target.FeedAudioPacket(datagram, length);
    }
    void StopRecord() override { target.StopRecord(); }

    std::atomic<int> pictures{0};
    std::atomic<int> samples{0};

private:
    RtpPacketRecorder &target;
};

TEST(Mp4Recorder, GStreamerVideoAndAudioThroughTheReceivers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/record.mp4";

    Mp4ThreadV1 recorder;
    std::atomic<int> announced{0};
    QString announcedPath;
    QObject::connect(&recorder, &Mp4ThreadV1::signalAdd2History, [&](const QString &p) {
        announcedPath = p;
        ++announced;
    });
    recorder.SetFilePath(path);
    recorder.SetVideoSize(640, 480);
    CountingRecorder handedOn(recorder);

    RtpThread video;
    video.localPort = freeUdpPort();
    video.SetServerAddress("127.0.0.1");
    video.SetMp4Recorder(&handedOn);
    std::atomic<bool> videoReady{false};
    QObject::connect(&video, &RtpThread::rtpThreadReady, [&] { videoReady = true; });

    RtpAudioPackets audioPackets;
    RtpAudioRecvThread audio;
    const quint16 audioPort = freeUdpPort();
    const quint16 audioServerPort = freeUdpPort();
    audio.SetLocalPort(audioPort);
    audio.SetServerAddress("127.0.0.1");
    audio.SetServerPorts(audioServerPort, audioServerPort + 1);
    audio.SetAudioPackets(&audioPackets);
    audio.SetMp4Recorder(&handedOn);

    recorder.StartRecord();
    ASSERT_TRUE(waitFor([&] { return recorder.IsReady(); }, 10000));
    video.BeginRTP();
    audio.BeginAudio();
    ASSERT_TRUE(waitFor([&] { return videoReady.load(); }, 10000));
    ASSERT_TRUE(waitFor([&] { return udpPortBound(audioPort); }, 10000)); // the audio socket binds

    QProcess videoSender, audioSender;
    videoSender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    audioSender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    videoSender.start(MORAVEL_PYTHON, senderArgs("video", video.localPort, freeUdpPort()));
    // The file's audio begins with its first picture: audio sent before would not be in it,
    // and on a busy machine the video sender can take a second longer to get going.
    ASSERT_TRUE(waitFor([&] { return handedOn.pictures.load() > 0; }, 60000)) << "no picture reached the recorder";
    audioSender.start(MORAVEL_PYTHON, senderArgs("audio", audioPort, audioServerPort));
    ASSERT_TRUE(videoSender.waitForFinished(60000)) << "not within 60 s";
    ASSERT_TRUE(audioSender.waitForFinished(60000)) << "not within 60 s";
    EXPECT_EQ(videoSender.exitCode(), 0);
    EXPECT_EQ(audioSender.exitCode(), 0);
    // The last datagrams may still be on their way through the receivers.
    EXPECT_TRUE(waitFor([&] { return handedOn.pictures.load() >= kSeconds * 25 && handedOn.samples.load() >= kSeconds * 8000; },
                        20000))
        << "not every picture and audio sample sent reached the recorder within 20 s: " << handedOn.pictures.load()
        << " pictures, " << handedOn.samples.load() << " samples";

    recorder.StopRecord();
    video.StopRTP();
    audio.StopAudio();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(recorder.DroppedVideoUnits(), 0u);
    EXPECT_EQ(recorder.DroppedAudioPayloads(), 0u);
    ASSERT_EQ(announced.load(), 1);
    EXPECT_EQ(announcedPath, path);

    const QJsonObject probe = MediaProbe::Probe(path);
    const QJsonObject v = MediaProbe::Stream(probe, "video");
    const QJsonObject a = MediaProbe::Stream(probe, "audio");
    EXPECT_EQ(v.value("codec_name").toString(), "h264");
    EXPECT_EQ(v.value("width").toInt(), 640);
    EXPECT_EQ(v.value("height").toInt(), 480);
    EXPECT_EQ(a.value("codec_name").toString(), "pcm_alaw");
    EXPECT_EQ(a.value("sample_rate").toString(), "8000");
    EXPECT_EQ(a.value("channels").toInt(), 1);
    const double vd = v.value("duration").toString().toDouble();
    const double ad = a.value("duration").toString().toDouble();
    EXPECT_NEAR(vd, kSeconds, 0.5);
    EXPECT_NEAR(ad, kSeconds, 0.5);
    EXPECT_EQ(v.value("r_frame_rate").toString(), "25/1");

    const QStringList flags = MediaProbe::PacketFlags(path, "v");
    ASSERT_FALSE(flags.isEmpty());
    EXPECT_TRUE(flags.first().startsWith('K'));
    EXPECT_GE(flags.size(), kSeconds * 25 - 5);
    EXPECT_EQ(flags.filter(QRegularExpression("^K")).size(), kSeconds);  // keyint 25 at 25 fps
    EXPECT_EQ(MediaProbe::DecodeErrors(path), QString());
}

// RFC 4571 framed datagrams (16-bit big-endian length before each).
std::vector<QByteArray> framedDatagrams(const QString &path)
{
    QFile f(path);
    std::vector<QByteArray> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray all = f.readAll();
    int at = 0;
    while (at + 2 <= all.size()) {
        const int n = (static_cast<uint8_t>(all[at]) << 8) | static_cast<uint8_t>(all[at + 1]);
        at += 2;
        if (at + n > all.size())
            break;
        out.push_back(all.mid(at, n));
        at += n;
    }
    return out;
}

// `seconds` of the sender's two-slice H.264 stream (a key frame each second) as the datagrams
// it wrote to a file in `folder`; none when the sender failed (the failure is reported).
std::vector<QByteArray> senderVideoDatagrams(const QString &folder, int seconds)
{
    const QString rtpPath = folder + "/video.rtp";
    QProcess sender;
    sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sender.start(MORAVEL_PYTHON, {QString(MORAVEL_SOURCE_DIR) + "/tests/sim/rtp_sender.py", "--kind", "video",
                                  "--seconds", QString::number(seconds), "--keyint", "25", "--slices", "2",
                                  "--rtp-out", rtpPath});
    const bool finished = sender.waitForFinished(60000);
    EXPECT_TRUE(finished) << "not within 60 s";
    if (!finished)
        return {};
    EXPECT_EQ(sender.exitCode(), 0);
    if (sender.exitCode() != 0)
        return {};
    return framedDatagrams(rtpPath);
}

TEST(Mp4Recorder, LostPacketResumesAtNextKeyFrameAndDecodesCleanly)
{
    QTemporaryDir dir;
    const std::vector<QByteArray> datagrams = senderVideoDatagrams(dir.path(), kSeconds);
    ASSERT_GT(datagrams.size(), 200u);

    const QString path = dir.path() + "/lossy.mp4";
    Mp4ThreadV1 recorder;
    recorder.SetFilePath(path);
    recorder.SetVideoSize(640, 480);
    recorder.StartRecord();
    ASSERT_TRUE(waitFor([&] { return recorder.IsReady(); }, 10000));
    const size_t lost = datagrams.size() * 3 / 8;  // inside the second second, not its key frame
    for (size_t i = 0; i < datagrams.size(); ++i) {
        if (i == lost)
            continue;
        ASSERT_TRUE(waitFor([&] { return recorder.QueuedVideoUnits() < Mp4ThreadV1::kQueueEntries - 4; }, 10000));
        recorder.FeedVideoPacket(datagrams[i].constData(), datagrams[i].size());
    }
    ASSERT_TRUE(waitFor([&] { return recorder.QueuedVideoUnits() == 0; }, 10000));
    recorder.StopRecord();
    EXPECT_EQ(recorder.DroppedVideoUnits(), 0u);

    const QStringList flags = MediaProbe::PacketFlags(path, "v");
    ASSERT_FALSE(flags.isEmpty());
    EXPECT_TRUE(flags.first().startsWith('K'));
    EXPECT_LT(flags.size(), kSeconds * 25);       // the rest of the broken second is left out
    EXPECT_GE(flags.size(), (kSeconds - 1) * 25);  // and nothing more
    EXPECT_EQ(flags.filter(QRegularExpression("^K")).size(), kSeconds);
    EXPECT_EQ(MediaProbe::DecodeErrors(path), QString());
    const QJsonObject v = MediaProbe::Stream(MediaProbe::Probe(path), "video");
    EXPECT_NEAR(v.value("duration").toString().toDouble(), kSeconds, 0.5);  // timing from the RTP clock
}

// How the recording is stopped does not change its file: a stop that only asks (the run
// closes the file by itself) and one that waits for the run write the same bytes from the
// same stream, and they decode without a complaint.
TEST(Mp4Recorder, StopWithoutWaitingWritesTheSameFile)
{
    QTemporaryDir dir;
    const std::vector<QByteArray> datagrams = senderVideoDatagrams(dir.path(), 3);
    ASSERT_GT(datagrams.size(), 150u);

    struct Case
    {
        const char *name;
        bool waits;
    };
    QByteArray files[2];
    int n = 0;
    for (const Case &c : {Case{"the stop waits", true}, Case{"the stop only asks", false}}) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + QString("/stop%1.mp4").arg(n);
        Mp4ThreadV1 recorder;
        recorder.SetFilePath(path);
        recorder.SetVideoSize(640, 480);
        recorder.StartRecord();
        ASSERT_TRUE(waitFor([&] { return recorder.IsReady(); }, 10000)) << "the file was not opened";
        for (const QByteArray &d : datagrams) {
            ASSERT_TRUE(waitFor([&] { return recorder.QueuedVideoUnits() < Mp4ThreadV1::kQueueEntries - 4; }, 10000));
            recorder.FeedVideoPacket(d.constData(), d.size());
        }
        ASSERT_TRUE(waitFor([&] { return recorder.QueuedVideoUnits() == 0; }, 10000));
        if (c.waits) {
            recorder.StopRecord();
        } else {
            recorder.RequestStop();
            EXPECT_FALSE(recorder.IsRecording());
            ASSERT_TRUE(waitFor([&] { return recorder.isFinished(); }, 10000)) << "the run did not end";
        }
        EXPECT_EQ(recorder.DroppedVideoUnits(), 0u);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        files[n] = f.readAll();
        EXPECT_EQ(MediaProbe::DecodeErrors(path), QString());
        EXPECT_EQ(MediaProbe::PacketFlags(path, "v").size(), 3 * 25);
        ++n;
    }
    ASSERT_FALSE(files[0].isEmpty());
    EXPECT_EQ(files[0].size(), files[1].size());
    EXPECT_TRUE(files[0] == files[1]) << "the two stops wrote different files";
    // For comparing builds (--gtest_output=xml): the file's digest.
    ::testing::Test::RecordProperty(
        "sha256", QCryptographicHash::hash(files[0], QCryptographicHash::Sha256).toHex().toStdString());
}

// A stop asked for at once after the start, before the recorder's thread has got going, must
// still end that run: the run must not raise the flag again behind the stop and go on
// recording until the next one.
TEST(Mp4Recorder, AStopRightAfterTheStartEndsTheRun)
{
    QTemporaryDir dir;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        Mp4ThreadV1 recorder;
        recorder.SetFilePath(dir.path() + QString("/quick%1.mp4").arg(i));
        recorder.SetVideoSize(640, 480);
        recorder.StartRecord();
        recorder.RequestStop();
        EXPECT_FALSE(recorder.IsRecording());
        ASSERT_TRUE(waitFor([&] { return recorder.isFinished(); }, 10000)) << "the run went on after its stop";
    }
}

// Every picture as ffmpeg decodes it (the md5 column of its framemd5).
QStringList pictureMd5s(const QString &path)
{
    QProcess ff;
    ff.start("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-map", "0:v:0", "-f", "framemd5", "-pix_fmt",
                        "yuv420p", "-"});
    if (!ff.waitForFinished(60000))
        return {};
    QStringList md5s;
    for (const QByteArray &line : ff.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            md5s << QString::fromLatin1(line.split(',').last().trimmed());
    }
    return md5s;
}

// GStreamer's payloader repeats the parameter sets before every slice of a key picture
// (config-interval): the camera MP4 and the raw-stream conversion hold every encoded
// picture whole, as ffmpeg decodes the encoder's own stream.
struct SliceCase
{
    const char *name;
    int slices;
    int mtu;
    const char *aggregate;
    int threads;  // x264's; with zerolatency each thread codes its own slice
};

class Mp4Slices : public ::testing::TestWithParam<SliceCase> {};

TEST_P(Mp4Slices, EveryRecordedPictureIsTheEncodedOne)
{
    const SliceCase c = GetParam();
    QTemporaryDir dir;
    const QString rtpPath = dir.path() + "/video.rtp";
    const QString esPath = dir.path() + "/sent.h264";
    QProcess sender;
    sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sender.start(MORAVEL_PYTHON, {QString(MORAVEL_SOURCE_DIR) + "/tests/sim/rtp_sender.py", "--kind", "video",
                                  "--seconds", "2", "--keyint", "10", "--width", "320", "--height", "240",
                                  "--slices", QString::number(c.slices), "--threads", QString::number(c.threads),
                                  "--mtu", QString::number(c.mtu),
                                  "--aggregate", c.aggregate, "--rtp-out", rtpPath, "--es-out", esPath});
    ASSERT_TRUE(sender.waitForFinished(60000)) << "not within 60 s";
    ASSERT_EQ(sender.exitCode(), 0);
    const QStringList sent = pictureMd5s(esPath);
    ASSERT_EQ(sent.size(), 50) << c.name;

    const QString path = dir.path() + "/camera.mp4";
    Mp4ThreadV1 recorder;
    recorder.SetFilePath(path);
    recorder.SetVideoSize(320, 240);
    recorder.StartRecord();
    ASSERT_TRUE(waitFor([&] { return recorder.IsReady(); }, 10000));
    for (const QByteArray &d : framedDatagrams(rtpPath)) {
        ASSERT_TRUE(waitFor([&] { return recorder.QueuedVideoUnits() < Mp4ThreadV1::kQueueEntries - 4; }, 10000));
        recorder.FeedVideoPacket(d.constData(), d.size());
    }
    ASSERT_TRUE(waitFor([&] { return recorder.QueuedVideoUnits() == 0; }, 10000));
    recorder.StopRecord();
    EXPECT_EQ(recorder.DroppedVideoUnits(), 0u);
    const QStringList recorded = pictureMd5s(path);
    // The last picture has no successor to end it before the stop: it is written at the stop.
    ASSERT_EQ(recorded.size(), sent.size()) << c.name;
    for (int i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(recorded[i].toStdString(), sent[i].toStdString()) << c.name << " camera MP4 picture " << i;
    EXPECT_EQ(MediaProbe::PacketFlags(path, "v").size(), sent.size()) << c.name;

    // The same pictures through the raw-stream path (Annex B to MP4).
    const QString converted = dir.path() + "/converted.mp4";
    ASSERT_TRUE(Mp4FileRecorder::ConvertH264File(esPath, converted, 320, 240));
    const QStringList fromRaw = pictureMd5s(converted);
    ASSERT_EQ(fromRaw.size(), sent.size()) << c.name;
    for (int i = 0; i < fromRaw.size(); ++i)
        ASSERT_EQ(fromRaw[i].toStdString(), sent[i].toStdString()) << c.name << " converted picture " << i;
}

INSTANTIATE_TEST_SUITE_P(Mp4Recorder, Mp4Slices,
                         ::testing::Values(SliceCase{"single_slice", 1, 1400, "none", 1},
                                           SliceCase{"four_slices", 4, 1400, "none", 1},
                                           SliceCase{"three_slices_in_fragments", 3, 300, "none", 1},
                                           SliceCase{"four_slices_aggregated", 4, 1400, "zero-latency", 1},
                                           SliceCase{"slice_per_encoder_thread", 1, 1400, "none", 3}),
                         [](const ::testing::TestParamInfo<SliceCase> &i) { return std::string(i.param.name); });

TEST(Mp4Recorder, FileThatCannotBeCreatedIsNotAnnounced)
{
    Mp4ThreadV1 recorder;
    std::atomic<int> announced{0};
    QObject::connect(&recorder, &Mp4ThreadV1::signalAdd2History, [&](const QString &) { ++announced; });
    recorder.SetFilePath("/nonexistent-folder/x/record.mp4");
    recorder.StartRecord();
    ASSERT_TRUE(waitFor([&] { return !recorder.isRunning(); }, 10000));
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(announced.load(), 0);
}

TEST(Mp4Recorder, RecordingWithoutVideoLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/empty.mp4";
    Mp4ThreadV1 recorder;
    std::atomic<int> announced{0};
    QObject::connect(&recorder, &Mp4ThreadV1::signalAdd2History, [&](const QString &) { ++announced; });
    recorder.SetFilePath(path);
    recorder.StartRecord();
    ASSERT_TRUE(waitFor([&] { return recorder.IsReady(); }, 10000));
    // Audio alone, before any picture, is not kept.
    Bytes a = rtp(true, 97, 1, Bytes(160, 0xD5));
    recorder.FeedAudioPacket(reinterpret_cast<const char *>(a.data()), static_cast<int>(a.size()));
    recorder.StopRecord();
    EXPECT_EQ(announced.load(), 0);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
