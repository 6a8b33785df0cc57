// The rolling MP4 writer: an x264 byte stream pushed in pieces becomes one file per
// segment (injected clock), each starting with a key frame, with only key frames as sync
// samples, the given size and a clean decode. The ring refuses what does not fit. Files cut
// off while being written (as a crash leaves them) play all but their last fragment, also
// the camera MP4's container with A-law sound.
#include "MediaProbe.h"
#include "Mp4FileRecorder.h"
#include "Mp4Writer.h"
#include "RtpTestUtil.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <vector>

namespace {

// 4 s of 320 x 240 at 25 fps, a key frame every second, no B frames.
QByteArray x264Stream(const QString &dir)
{
    const QString path = dir + "/source.h264";
    QProcess ff;
    ff.start("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "4",
                        "-c:v", "libx264", "-g", "25", "-bf", "0", "-f", "h264", path});
    ff.waitForFinished(60000);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void pushAll(Mp4FileRecorder &r, const QByteArray &bytes)
{
    const auto *d = reinterpret_cast<const uint8_t *>(bytes.constData());
    int at = 0;
    while (at < bytes.size()) {
        const int n = std::min(4096, static_cast<int>(bytes.size()) - at);
        if (r.PushBytes(d + at, n))
            at += n;
        else
            ASSERT_TRUE(waitFor([&] { return r.BufferedBytes() == 0; }, 10000));
    }
    ASSERT_TRUE(waitFor([&] { return r.BufferedBytes() == 0; }, 10000));
}

TEST(Mp4RollingWriter, TwoSegmentsBothPlayWithKeyFramesOnlyAsSyncSamples)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray stream = x264Stream(dir.path());
    ASSERT_GT(stream.size(), 1000);
    const QString folder = dir.path() + "/rolling/a folder name well beyond one hundred and twenty-eight bytes "
                                        "so that no fixed buffer of the old kind could hold it at all";
    const QDateTime t0(QDate(2026, 3, 4), QTime(5, 6, 7));
    std::atomic<int> elapsed{0};  // seconds; the writer's thread reads the clock
    Mp4FileRecorder r;
    r.SetClock([&] { return t0.addSecs(elapsed.load()); });
    ASSERT_TRUE(r.Start(folder, 1, 25, 320, 240));
    pushAll(r, stream.left(stream.size() / 2));
    elapsed = 61;
    // Pushed in one piece, so the writer frames it without looping in between: the roll
    // still takes the next key frame.
    const QByteArray second = stream.mid(stream.size() / 2);
    ASSERT_TRUE(r.PushBytes(reinterpret_cast<const uint8_t *>(second.constData()), second.size()));
    ASSERT_TRUE(waitFor([&] { return r.BufferedBytes() == 0; }, 10000));
    r.Stop();

    const QStringList files = QDir(folder).entryList({"*.mp4"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files, (QStringList{"2026-03-04_05-06-07.mp4", "2026-03-04_05-07-08.mp4"}));
    int frames = 0;
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + "/" + name;
        const QJsonObject v = MediaProbe::Stream(MediaProbe::Probe(path), "video");
        EXPECT_EQ(v.value("codec_name").toString(), "h264");
        EXPECT_EQ(v.value("width").toInt(), 320);
        EXPECT_EQ(v.value("height").toInt(), 240);
        const QStringList flags = MediaProbe::PacketFlags(path, "v");
        ASSERT_FALSE(flags.isEmpty());
        EXPECT_TRUE(flags.first().startsWith('K'));
        const int keys = flags.filter(QRegularExpression("^K")).size();
        EXPECT_EQ(keys, (flags.size() + 24) / 25);  // one per second of 25 pictures
        frames += flags.size();
        EXPECT_EQ(MediaProbe::DecodeErrors(path), QString());
    }
    EXPECT_EQ(frames, 100);
}

TEST(Mp4RollingWriter, FileCutOffWhileRecordingPlaysAllButTheLastFragment)
{
    QTemporaryDir dir;
    const QByteArray stream = x264Stream(dir.path());
    ASSERT_GT(stream.size(), 1000);
    Mp4FileRecorder r;
    ASSERT_TRUE(r.Start(dir.path() + "/rolling", 10, 25, 320, 240));
    // Up to the fourth key frame, then a copy of what the disk holds while the writer still
    // runs: what a crash would leave.
    std::vector<int> keyFrames;
    for (int at = stream.indexOf(QByteArray("\x00\x00\x01", 3)); at >= 0 && at + 3 < stream.size();
         at = stream.indexOf(QByteArray("\x00\x00\x01", 3), at + 3))
        if ((stream[at + 3] & 0x1F) == 5)
            keyFrames.push_back(at);
    ASSERT_EQ(keyFrames.size(), 4u);
    const int fourth = keyFrames[3] - 1;
    pushAll(r, stream.left(fourth));
    const QStringList files = QDir(dir.path() + "/rolling").entryList({"*.mp4"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString cut = dir.path() + "/cut.mp4";
    ASSERT_TRUE(QFile::copy(dir.path() + "/rolling/" + files.first(), cut));
    r.Stop();
    const QStringList flags = MediaProbe::PacketFlags(cut, "v");
    // Two whole seconds are in closed fragments; the third waits for the next key frame.
    EXPECT_GE(flags.size(), 50);
    EXPECT_LE(flags.size(), 75);
    EXPECT_EQ(MediaProbe::DecodeErrors(cut), QString());
    EXPECT_GT(MediaProbe::PacketFlags(dir.path() + "/rolling/" + files.first(), "v").size(), flags.size());
}

TEST(Mp4RollingWriter, MovWithALawCutOffWhileWritingPlaysAllButTheLastFragment)
{
    QTemporaryDir dir;
    const QByteArray stream = x264Stream(dir.path());
    ASSERT_GT(stream.size(), 1000);
    // The Annex-B units: 3- or 4-byte start codes.
    std::vector<std::pair<int, int>> units;  // offset, length
    int at = stream.indexOf(QByteArray("\x00\x00\x01", 3));
    while (at >= 0) {
        const int begin = at + 3;
        int next = stream.indexOf(QByteArray("\x00\x00\x01", 3), begin);
        int end = next < 0 ? stream.size() : next;
        if (next > 0 && stream[next - 1] == 0)
            --end;
        units.emplace_back(begin, end - begin);
        at = next;
    }
    const QString path = dir.path() + "/camera.mp4";
    Mp4Writer w;
    ASSERT_TRUE(w.Create(path, Mp4Writer::Container::Mov));
    const int video = w.AddH264Track(90000, 320, 240);
    const int audio = w.AddALawTrack(8000);
    ASSERT_GE(video, 0);
    ASSERT_GE(audio, 0);
    const std::vector<uint8_t> sound(320, 0xD5);  // 40 ms of A-law silence
    QString cut;
    int pictures = 0;
    for (const auto &u : units) {
        const auto *nal = reinterpret_cast<const uint8_t *>(stream.constData()) + u.first;
        const int type = nal[0] & 0x1F;
        if (type == 7)
            w.AddSequenceParameterSet(nal, u.second);
        else if (type == 8)
            w.AddPictureParameterSet(nal, u.second);
        if (type != 1 && type != 5)
            continue;
        QByteArray sampleBytes;
        sampleBytes.append(char(u.second >> 24)).append(char(u.second >> 16)).append(char(u.second >> 8));
        sampleBytes.append(char(u.second)).append(reinterpret_cast<const char *>(nal), u.second);
        const std::vector<uint8_t> sample(sampleBytes.begin(), sampleBytes.end());
        ASSERT_TRUE(w.WriteSample(video, sample.data(), int(sample.size()), 3600, type == 5));
        ASSERT_TRUE(w.WriteSample(audio, sound.data(), int(sound.size()), 320, true));
        if (++pictures == 75) {
            cut = dir.path() + "/cut.mp4";
            ASSERT_TRUE(QFile::copy(path, cut));
        }
    }
    ASSERT_EQ(pictures, 100);
    ASSERT_TRUE(w.Close());
    // Two whole seconds are in closed fragments; the third waits for the next key frame.
    const QStringList flags = MediaProbe::PacketFlags(cut, "v");
    EXPECT_GE(flags.size(), 50);
    EXPECT_LT(flags.size(), 75);
    EXPECT_GE(MediaProbe::PacketFlags(cut, "a").size(), 50u);
    EXPECT_EQ(MediaProbe::Stream(MediaProbe::Probe(cut), "audio").value("codec_name").toString(), "pcm_alaw");
    EXPECT_EQ(MediaProbe::DecodeErrors(cut), QString());
    EXPECT_EQ(MediaProbe::PacketFlags(path, "v").size(), 100);
}

TEST(Mp4RollingWriter, PushLargerThanFreeRoomIsRefused)
{
    QTemporaryDir dir;
    Mp4FileRecorder r;
    ASSERT_TRUE(r.Start(dir.path(), 10, 25, 320, 240));
    std::vector<uint8_t> bytes(Mp4FileRecorder::kRingSize + 5, 0x11);
    EXPECT_FALSE(r.PushBytes(bytes.data(), Mp4FileRecorder::kRingSize + 5));
    EXPECT_FALSE(r.PushBytes(bytes.data(), Mp4FileRecorder::kRingSize));
    EXPECT_EQ(r.RefusedPushes(), 2u);
    EXPECT_TRUE(r.PushBytes(bytes.data(), Mp4FileRecorder::kRingSize - 1));
    r.Stop();
    EXPECT_FALSE(r.PushBytes(bytes.data(), 10));  // not recording
    // Nothing decodable arrived: no file is left.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.mp4"}, QDir::Files).isEmpty());
}

TEST(Mp4RollingWriter, StartRefusesAFolderThatCannotBeMade)
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    Mp4FileRecorder r;
    EXPECT_FALSE(r.Start(dir.path() + "/file/sub", 10, 25, 320, 240));
    EXPECT_FALSE(r.IsRecording());
}

TEST(Mp4RollingWriter, RawFileConversion)
{
    QTemporaryDir dir;
    const QByteArray stream = x264Stream(dir.path());
    ASSERT_TRUE(Mp4FileRecorder::ConvertH264File(dir.path() + "/source.h264", dir.path() + "/out.mp4", 320, 240));
    const QStringList flags = MediaProbe::PacketFlags(dir.path() + "/out.mp4", "v");
    EXPECT_EQ(flags.size(), 100);
    EXPECT_EQ(flags.filter(QRegularExpression("^K")).size(), 4);
    EXPECT_EQ(MediaProbe::DecodeErrors(dir.path() + "/out.mp4"), QString());
}

} // namespace
