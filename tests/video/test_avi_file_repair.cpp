// Mending an AVI whose end was never written: a recorder's file cut at places a full disk
// leaves it (inside a picture, just after one, inside a chunk header, right after the movi
// list began) plays after the mend without a decoding error and holds exactly the pictures
// that were whole, by ffprobe's count, with an index whose key frames are ffprobe's; a
// finished file is left as it is, and what is no AVI is refused untouched.
#include "AviFileRepair.h"
#include "AviRecordingFile.h"
#include "MediaProbe.h"

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cstring>

namespace {

constexpr int kPictures = 40;

struct Packet
{
    qint64 pos;
    qint64 size;
    bool key;
};

// The video packets of a file as ffprobe reads them: where each chunk's data lies.
std::vector<Packet> packets(const QString &path)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pos,size,flags", "-of",
                        "csv=p=0", path});
    p.waitForFinished(60000);
    std::vector<Packet> out;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(',');
        if (f.size() >= 3)
            out.push_back({f[1].toLongLong(), f[0].toLongLong(), f[2].startsWith('K')});
    }
    return out;
}

class AviFileRepairTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_whole = s_dir->path() + "/whole.avi";
        AviRecordingFile file;
        ASSERT_TRUE(file.Open(s_whole, 15, 320, 240));
        cv::RNG rng(99);
        cv::Mat picture(240, 320, CV_8UC3);
        for (int i = 0; i < kPictures; ++i) {
            rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
            ASSERT_TRUE(file.Write(picture));
        }
        file.Close();
        s_packets = packets(s_whole);
    }
    static void TearDownTestSuite() { delete s_dir; }

    static QTemporaryDir *s_dir;
    static QString s_whole;
    static std::vector<Packet> s_packets;
};

QTemporaryDir *AviFileRepairTest::s_dir = nullptr;
QString AviFileRepairTest::s_whole;
std::vector<Packet> AviFileRepairTest::s_packets;

QString cutCopy(const QString &from, const QString &to, qint64 size)
{
    QFile::remove(to);
    if (!QFile::copy(from, to) || !QFile::resize(to, size))
        return {};
    return to;
}

TEST_F(AviFileRepairTest, FinishedFileIsLeftAlone)
{
    ASSERT_EQ(s_packets.size(), size_t(kPictures));
    QFile f(s_whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    AviFileRepair::Result r;
    ASSERT_TRUE(AviFileRepair::Mend(s_whole, r));
    EXPECT_TRUE(r.intact);
    EXPECT_FALSE(r.mended);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(AviFileRepairTest, NoAviIsRefusedUntouched)
{
    const QString path = s_dir->path() + "/not.avi";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16) + QByteArray(100, 'x'));
    f.close();
    AviFileRepair::Result r;
    EXPECT_FALSE(AviFileRepair::Mend(path, r));
    EXPECT_EQ(QFile(path).size(), 116);
}

// Where the file ends, from a picture's chunk: its data's first byte plus `offset`.
struct Cut
{
    const char *name;
    int picture;
    int offset;
};

class AviCut : public AviFileRepairTest, public ::testing::WithParamInterface<Cut>
{
};

TEST_P(AviCut, PlaysUpToItsLastWholePicture)
{
    const Cut c = GetParam();
    ASSERT_EQ(s_packets.size(), size_t(kPictures));
    const Packet &at = s_packets[size_t(c.picture)];
    const qint64 size = at.pos + c.offset;
    const QString path = cutCopy(s_whole, s_dir->path() + "/" + c.name + ".avi", size);
    ASSERT_FALSE(path.isEmpty());
    size_t whole = 0;
    while (whole < s_packets.size() && s_packets[whole].pos + s_packets[whole].size <= size)
        ++whole;

    AviFileRepair::Result r;
    ASSERT_TRUE(AviFileRepair::Mend(path, r)) << c.name;
    EXPECT_FALSE(r.intact);
    EXPECT_TRUE(r.mended);
    EXPECT_TRUE(r.indexed);
    EXPECT_EQ(r.pictures, qint64(whole)) << c.name;
    const QString errors = MediaProbe::DecodeErrors(path);
    EXPECT_TRUE(errors.isEmpty()) << c.name << ":\n" << errors.toStdString();
    const QJsonObject video = MediaProbe::Stream(MediaProbe::Probe(path, {"-count_frames"}), "video");
    EXPECT_EQ(video.value("nb_read_frames").toString().toInt(), int(whole)) << c.name;
    EXPECT_EQ(video.value("nb_frames").toString().toInt(), int(whole)) << c.name << ": the header's count";
    // The index marks the same key frames as the finished file's.
    const std::vector<Packet> mended = packets(path);
    ASSERT_EQ(mended.size(), whole);
    for (size_t i = 0; i < whole; ++i)
        EXPECT_EQ(mended[i].key, s_packets[i].key) << c.name << " picture " << i;
}

INSTANTIATE_TEST_SUITE_P(AviFileRepair, AviCut,
                         ::testing::Values(Cut{"InsideAPicture", 25, 100}, Cut{"RightAfterAPicture", 25, 0},
                                           Cut{"InsideAChunkHeader", 25, -5}, Cut{"InsideTheFirstPicture", 0, 10},
                                           Cut{"InsideTheLastPicture", kPictures - 1, 10}),
                         [](const ::testing::TestParamInfo<Cut> &info) { return std::string(info.param.name); });

} // namespace
