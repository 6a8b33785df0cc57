// The window's decoder recording through the real AVI recorder: the decoded pictures of an
// ffmpeg-made stream end up in an AVI file that ffprobe reads at the stream's size, and the
// file is announced through the decoder; a device record stating a wrong frame rate does
// not change how long the file plays, neither the window's AVI nor the side panel's.
#include "DecoderFakes.h"
#include "DecoderRecordThread.h"
#include "H264TestStreams.h"
#include "MediaProbe.h"
#include "RecordQImage.h"
#include "RecordThread.h"
#include "RtpDecodeh264.h"
#include "RtpTestUtil.h"
#include "StreamStats.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

TEST(DecoderRecording, DecodedPicturesReachTheAviFile)
{
    QString error;
    const QString streams = QString(MORAVEL_BINARY_DIR) + "/h264-streams";
    QDir().mkpath(streams);
    const QString stream = H264TestStreams::make(streams, 320, 240, 60, {}, &error);
    ASSERT_FALSE(stream.isEmpty()) << error.toStdString();
    const QByteArray bytes = H264TestStreams::readAll(stream);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeTile tile;
    FakeSession session;
    FakeContainer container;
    StreamStats stats;
    DecoderRecordThread recorder;
    RtpDecodeh264 decoder;
    decoder.SetOpenglWidget(&tile);
    decoder.SetRecorder(&recorder);
    decoder.SetTrafficCounter(&stats);
    decoder.SetPyranoThread(&session);
    decoder.SetContainer(&container);
    decoder.SetVideoSize(320, 240);
    decoder.SetDeviceKind(0);
    decoder.OpenDecoder();
    QSignalSpy announced(&decoder, &RtpDecodeh264::signalAdd2History);

    // The first picture gives the decoder its size; recording starts on it.
    const int half = bytes.size() / 2;
    ASSERT_EQ(decoder.decodeFrame(reinterpret_cast<const uint8_t *>(bytes.constData()), half), 0);
    decoder.SetRecordPath(dir.path() + "/window.avi");
    decoder.StartRecord();
    ASSERT_TRUE(waitFor([&] { return recorder.IsWriterOpen(); }, 30000));
    ASSERT_EQ(decoder.decodeFrame(reinterpret_cast<const uint8_t *>(bytes.constData()) + half,
                                  bytes.size() - half), 0);
    ASSERT_TRUE(waitFor([&] { return recorder.recorder()->QueuedFrameCount() == 0; }, 30000));
    decoder.StopRecord();
    EXPECT_FALSE(recorder.IsRecording());

    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return announced.count() == 1;
    }, 10000));
    const QString file = announced.at(0).at(0).toString();
    EXPECT_EQ(file, dir.path() + "/window.avi");
    const QJsonObject v = MediaProbe::Stream(MediaProbe::Probe(file, {"-count_frames"}), "video");
    EXPECT_EQ(v.value("codec_name").toString(), "msmpeg4v2");
    EXPECT_EQ(v.value("width").toInt(), 320);
    EXPECT_EQ(v.value("height").toInt(), 240);
    EXPECT_GE(v.value("nb_read_frames").toString().toInt(), 1);
    EXPECT_EQ(MediaProbe::DecodeErrors(file), QString());
}

// Pictures come at `fps` in real time while the device record claims 108 frames/s.
class DecoderRecordingRate : public ::testing::TestWithParam<int> {};

TEST_P(DecoderRecordingRate, AviPlaysAsLongAsItWasRecorded)
{
    const int fps = GetParam();
    QString error;
    const QString streams = QString(MORAVEL_BINARY_DIR) + "/h264-streams";
    QDir().mkpath(streams);
    const QString stream = H264TestStreams::make(streams, 320, 240, 9 * fps, {"-bf", "0"}, &error);
    ASSERT_FALSE(stream.isEmpty()) << error.toStdString();
    const QByteArray bytes = H264TestStreams::readAll(stream);
    std::vector<int> offsets = H264TestStreams::pictureOffsets(bytes);
    ASSERT_EQ(offsets.size(), static_cast<size_t>(9 * fps));
    offsets.front() = 0;  // the parameter sets go with the first picture
    offsets.push_back(bytes.size());

    QTemporaryDir dir;
    FakeTile tile;
    FakeSession session;
    session.videoFrameRate = 108;
    FakeContainer container;
    StreamStats stats;
    DecoderRecordThread recorder;
    RtpDecodeh264 decoder;
    decoder.SetOpenglWidget(&tile);
    decoder.SetRecorder(&recorder);
    decoder.SetTrafficCounter(&stats);
    decoder.SetPyranoThread(&session);
    decoder.SetContainer(&container);
    decoder.SetVideoSize(320, 240);
    decoder.SetDeviceKind(0);
    decoder.OpenDecoder();
    decoder.SetRecordPath(dir.path() + "/window.avi");

    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0 = Clock::now();
    Clock::time_point firstRecorded{}, lastRecorded{};
    // When each call before the start returned: the decoder hands on a picture as the next
    // one comes (call 1 hands on picture 0), and the recorder's rate is measured from those.
    std::vector<Clock::time_point> handedOn;
    bool recording = false;
    for (int i = 0; i < 9 * fps; ++i) {
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * i / fps));
        if (i == 2 * fps)
            decoder.StartRecord();  // two seconds in: the rate is known
        const bool open = recorder.IsWriterOpen();
        ASSERT_EQ(decoder.decodeFrame(reinterpret_cast<const uint8_t *>(bytes.constData()) + offsets[i],
                                      offsets[i + 1] - offsets[i]), 0);
        if (i >= 1 && i < 2 * fps)
            handedOn.push_back(Clock::now());
        if (open) {
            if (!recording)
                firstRecorded = Clock::now();
            recording = true;
            lastRecorded = Clock::now();
        }
    }
    ASSERT_TRUE(recording);
    ASSERT_TRUE(waitFor([&] { return recorder.recorder()->QueuedFrameCount() == 0; }, 30000));
    decoder.StopRecord();
    // The decoder holds back one picture until the next one starts.
    const double wall = std::chrono::duration<double>(lastRecorded - firstRecorded).count();

    const QJsonObject v = MediaProbe::Stream(MediaProbe::Probe(dir.path() + "/window.avi"), "video");
    const QString rate = v.value("r_frame_rate").toString();
    // The pictures' real rate: the nominal one, unless a loaded machine held this loop so that
    // the pictures came at another rate; the file must then have that one.
    const double fed = double(handedOn.size() - 1) / std::chrono::duration<double>(handedOn.back() - handedOn.front()).count();
    const int expected = std::abs(fed - fps) < 0.4 ? fps : int(std::lround(fed));
    EXPECT_EQ(rate, QString("%1/1").arg(expected)) << "pictures were handed on at " << fed << " a second";
    const double duration =
        MediaProbe::Probe(dir.path() + "/window.avi").value("format").toObject().value("duration").toString().toDouble();
    EXPECT_NEAR(duration, wall, 1.0) << fps << " frames/s";
    // The tile's own recording (the side panel's) is stamped from the same figure.
    EXPECT_EQ(decoder.RecordingFrameRate(), fps);
}

INSTANTIATE_TEST_SUITE_P(DecoderRecording, DecoderRecordingRate, ::testing::Values(15, 25, 30));

// The side panel's recording of a 15-picture stream whose device record states 25: the tile
// offers every decoded picture, the file is stamped with the decoder's recording rate and
// plays as long as it was recorded (within 5 %).
TEST(DecoderRecording, SidePanelAviPlaysAsLongAsItWasRecorded)
{
    constexpr int fps = 15;
    QString error;
    const QString streams = QString(MORAVEL_BINARY_DIR) + "/h264-streams";
    QDir().mkpath(streams);
    const QString stream = H264TestStreams::make(streams, 320, 240, 9 * fps, {"-bf", "0"}, &error);
    ASSERT_FALSE(stream.isEmpty()) << error.toStdString();
    const QByteArray bytes = H264TestStreams::readAll(stream);
    std::vector<int> offsets = H264TestStreams::pictureOffsets(bytes);
    ASSERT_EQ(offsets.size(), static_cast<size_t>(9 * fps));
    offsets.front() = 0;
    offsets.push_back(bytes.size());

    QTemporaryDir dir;
    FakeTile tile;
    tile.keepLast = true;
    FakeSession session;
    session.videoFrameRate = 25;
    FakeContainer container;
    StreamStats stats;
    RtpDecodeh264 decoder;
    decoder.SetOpenglWidget(&tile);
    decoder.SetTrafficCounter(&stats);
    decoder.SetPyranoThread(&session);
    decoder.SetContainer(&container);
    decoder.SetVideoSize(320, 240);
    decoder.SetDeviceKind(0);
    decoder.OpenDecoder();
    const QString path = dir.path() + "/panel.avi";
    RecordQImage panel;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0 = Clock::now();
    Clock::time_point first{}, last{};
    int taken = 0;
    for (int i = 0; i < 9 * fps; ++i) {
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * i / fps));
        ASSERT_EQ(decoder.decodeFrame(reinterpret_cast<const uint8_t *>(bytes.constData()) + offsets[i],
                                      offsets[i + 1] - offsets[i]), 0);
        if (i < 2 * fps)
            continue;
        const std::vector<uint8_t> rgb = tile.lastFrame();
        ASSERT_EQ(rgb.size(), size_t(320 * 240 * 3));
        const QImage picture(rgb.data(), 320, 240, 320 * 3, QImage::Format_RGB888);
        if (i == 2 * fps) {
            // Two seconds in, the rate is known; the side panel starts as the tile does.
            panel.Setup(path, QSize(320, 240), decoder.RecordingFrameRate());
            panel.Start();
            ASSERT_TRUE(waitFor([&] { return panel.PushImage(picture) || !panel.isRunning(); }, 30000))
                << "the side panel's writer did not open in 30 s";
            first = last = Clock::now();
            ++taken;
        } else if (panel.PushImage(picture)) {
            ++taken;
            last = Clock::now();
        }
    }
    panel.Stop();
    // The last picture taken is shown for one picture's time.
    const double wall = std::chrono::duration<double>(last - first).count() + 1.0 / fps;
    EXPECT_GT(taken, 6 * fps * 9 / 10) << "the side panel dropped pictures of a 15-picture stream";

    const QJsonObject probe = MediaProbe::Probe(path);
    const double duration = probe.value("format").toObject().value("duration").toString().toDouble();
    EXPECT_NEAR(duration, wall, 0.05 * wall) << "the side panel's file is stamped "
                                             << MediaProbe::Stream(probe, "video").value("r_frame_rate").toString().toStdString();
    EXPECT_EQ(MediaProbe::Stream(probe, "video").value("r_frame_rate").toString(), QString("%1/1").arg(fps));
}

} // namespace
