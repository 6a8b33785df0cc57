// The window's decoder recording through the real AVI recorder: the decoded pictures of an
// ffmpeg-made stream end up in an AVI file that ffprobe reads at the stream's size, and the
// file is announced through the decoder.
#include "DecoderFakes.h"
#include "DecoderRecordThread.h"
#include "H264TestStreams.h"
#include "MediaProbe.h"
#include "RecordThread.h"
#include "RtpDecodeh264.h"
#include "RtpTestUtil.h"
#include "StreamStats.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
