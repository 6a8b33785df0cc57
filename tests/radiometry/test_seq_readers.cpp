/*
 * Builds infrared sequence files in memory, a 256-byte header followed by one block per frame, and
 * checks how they are recognised, listed, edited and rewritten. The bytes go to a temporary
 * directory and are opened through SeqVideoMap or SeqVideoFile; after WriteSeqFile the result is
 * opened again to compare frame count and contents. Notes such as "frame 17" tell the frames
 * apart, so a lost or shifted one shows. The rename function and the icon maker are set outside
 * the reader objects, so replacing one affects later code until it is set again.
 */
#include "FileHelpers.h"
#include "FileIcons.h"
#include "LittleEndian.h"
#include "LogLines.h"
#include "MeasureBlock.h"
#include "PictureFixture.h"
#include "SeqFileFormat.h"
#include "SeqFileIcon.h"
#include "SeqFileWriter.h"
#include "SeqTestFiles.h"
#include "SeqVideoFile.h"
#include "SeqVideoMap.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace SeqTestFiles;

namespace {

constexpr int W = 32, H = 24;

// The note holds the index, which shows after a rewrite whether a frame is still in its place.
std::vector<QByteArray> frames(int n, int palette = 5)
{
    std::vector<QByteArray> out;
    for (int i = 0; i < n; ++i)
        out.push_back(block(W, H, palette, QStringLiteral("frame %1").arg(i)));
    return out;
}

// Each test has its own directory, removed with the fixture, so the short file names can be used
// again from test to test.
class SeqReaders : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST(SeqFormat, HeaderHelpers)
{
    uint8_t h[256];
    // With 0xAA everywhere first, the zeros from byte 8 on can only have been written by
    // InitSeqFileHeader.
    std::memset(h, 0xAA, sizeof h);
    InitSeqFileHeader(h);
    InitSeqFileHeader(nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(h), 8), QByteArray::fromHex("7c230000b1200000"));
    for (int i = 8; i < 256; ++i)
        ASSERT_EQ(h[i], 0) << i;
    EXPECT_TRUE(IsSeqFileHeader(h));
    EXPECT_FALSE(IsSeqFileHeader(nullptr));
    QByteArray bytes(reinterpret_cast<char *>(h), 256);
    EXPECT_FALSE(IsSeqFileData(bytes)); // exactly the header: no frame can follow
    bytes.append('\0');
    EXPECT_TRUE(IsSeqFileData(bytes));
    // Each IsSeqVideoFile call logs its answer twice, as a word and as a number, so the two calls
    // leave four lines in this order.
    LogLines log;
    EXPECT_FALSE(IsSeqVideoFile(h, 256));
    EXPECT_TRUE(IsSeqVideoFile(h, 257));
    EXPECT_EQ(log.lines(), QStringList({"Infrared-Debug false", "Infrared-Debug 0", "Infrared-Debug true",
                                        "Infrared-Debug 1"}));
    // One wrong byte among the first eight is enough for the header to be refused.
    h[4] = 0;
    EXPECT_FALSE(IsSeqFileHeader(h));
}

// Hostile bytes after a valid first block: each ends the listing after that block, and nothing
// past the data is read (the data is copied into an exactly sized buffer for ASan).
TEST(SeqFormat, HostileListingEndsWithinTheData)
{
    const QByteArray good = block(W, H, 1, "a");
    struct Case
    {
        const char *name;
        std::function<QByteArray()> tail;
        int listed;
    };
    // Bytes 12 to 15 of a block hold its length, which three of the cases overwrite. A length that
    // is too small or reaches past the data ends the listing at 1, as does a cut-off block; only
    // the intact one makes it 2.
    const std::vector<Case> cases = {
        {"length 0", [&] { QByteArray b = good; LittleEndian::putU32(reinterpret_cast<uint8_t *>(b.data()) + 12, 0); return b; }, 1},
        {"length 1", [&] { QByteArray b = good; LittleEndian::putU32(reinterpret_cast<uint8_t *>(b.data()) + 12, 1); return b; }, 1},
        {"past the end", [&] { return good.left(good.size() - 1); }, 1},
        {"huge length", [&] { QByteArray b = good; LittleEndian::putU32(reinterpret_cast<uint8_t *>(b.data()) + 12, 0xFFFFFFFFu); return b; }, 1},
        {"header in the last bytes", [&] { return good.left(1000); }, 1},
        {"only 16 bytes", [&] { return good.left(16); }, 1},
        {"whole second block", [&] { return good; }, 2},
    };
    for (const Case &c : cases) {
        const QByteArray data = sequence(header(), {good, c.tail()});
        std::vector<uint8_t> exact(data.begin(), data.end());
        // The listing starts at byte 256, right behind the header, and returns the number of
        // blocks.
        int64_t n = ListSeqBlocks(exact.data(), int64_t(exact.size()), 256, int64_t(exact.size()), {});
        EXPECT_EQ(n, c.listed) << c.name;
        QTemporaryDir dir;
        ASSERT_TRUE(writeFile(dir.filePath("h.seq"), data));
        // The same bytes through each reader must give the count ListSeqBlocks gave. A damaged
        // tail does not make the file invalid: opening it still succeeds with the frames before
        // the damage.
        SeqVideoFile loaded;
        loaded.LoadFile(dir.filePath("h.seq"));
        EXPECT_EQ(loaded.GetFrameCount(), c.listed) << c.name;
        SeqVideoFile mapped;
        mapped.MapFile(dir.filePath("h.seq"));
        EXPECT_EQ(mapped.GetFrameCount(), c.listed) << c.name;
        SeqVideoMap map;
        EXPECT_TRUE(map.OpenSeqFile(dir.filePath("h.seq"))) << c.name;
        EXPECT_EQ(map.GetFrameCount(), c.listed) << c.name;
    }
}

TEST_F(SeqReaders, NotASequence)
{
    const QByteArray seq = sequence(header(), frames(2));
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    QByteArray badMagic = seq;
    // Writing through the non-const operator detaches the shared copy, so seq stays intact for the
    // header-only case.
    badMagic[4] = 0;
    const std::vector<Case> cases = {{"empty", {}}, {"header only", seq.left(256)}, {"bad magic", badMagic}};
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFile(file("x.seq"), c.bytes));
        SeqVideoMap map;
        EXPECT_FALSE(map.OpenSeqFile(file("x.seq"))) << c.name;
        EXPECT_EQ(map.GetFrameCount(), 0) << c.name;
        EXPECT_EQ(map.FrameAt(0), nullptr) << c.name;
        SeqVideoFile f;
        EXPECT_FALSE(f.LoadFile(file("x.seq"))) << c.name;
        EXPECT_FALSE(f.MapFile(file("x.seq"))) << c.name;
    }
}

// Header count 0 with 40 blocks: 40 frames, and the rewrite says 40.
TEST_F(SeqReaders, CountsFramesAndRewritesTheCount)
{
    ASSERT_TRUE(writeFile(file("s.seq"), sequence(header(0), frames(40))));
    SeqVideoMap map;
    QSignalSpy progress(&map, &SeqVideoMap::signal_CurrentProgress);
    ASSERT_TRUE(map.OpenSeqFile(file("s.seq")));
    EXPECT_EQ(map.GetFrameCount(), 40);
    // The file's header says 0; the number found by listing replaces it in the reader's header
    // before anything is rewritten.
    EXPECT_EQ(map.Header().frameCount(), 40);
    EXPECT_EQ(map.GetCurrentIndex(), 0);
    // The setter hands back its argument even when it refuses it, so only GetCurrentIndex tells
    // what applies. Valid indices here are 0 to 39.
    EXPECT_EQ(map.SetCurrentIndex(40), 40);
    EXPECT_EQ(map.GetCurrentIndex(), 0);
    EXPECT_EQ(map.SetCurrentIndex(39), 39);
    EXPECT_EQ(map.CurrentFrame()->GetNote(), "frame 39");
    ASSERT_EQ(progress.count(), 1);
    EXPECT_DOUBLE_EQ(progress.at(0).at(0).toDouble(), 1.0);

    JpgPlusImg items;
    // The objects go to frame 0 although index 39 is current at this point: frame 0 comes back
    // with one spot and frame 1 with none.
    items.SetMtObjects({PictureFixture::spot(0, 3, 4)}, {}, {});
    ASSERT_TRUE(map.WriteSeqFile(file("s.seq"), &items));
    EXPECT_EQ(map.FrameAt(0), nullptr); // closed after a rewrite
    EXPECT_FALSE(QFileInfo::exists(file("s.seq.tmp")));
    SeqVideoFile back;
    ASSERT_TRUE(back.LoadFile(file("s.seq")));
    EXPECT_EQ(back.Header().frameCount(), 40);
    EXPECT_EQ(back.GetFrameCount(), 40);
    EXPECT_EQ(back.FrameAt(0)->Spots().size(), 1u);
    EXPECT_EQ(back.FrameAt(1)->Spots().size(), 0u);
    EXPECT_EQ(back.FrameAt(17)->GetNote(), "frame 17");
}

// The header's palette applies when 0 to 8; the parameters only with an emissivity above 0.
TEST_F(SeqReaders, HeaderAppliesToEveryFrame)
{
    struct Case
    {
        int palette;
        float emissivity;
        int wantPalette;
        float wantEmissivity;
        int wantDistance;
    };
    // The blocks carry palette 5. 8 is the last palette that applies, so 12 and 9 leave the frames
    // at 5. With emissivity 0 or −1 the block's own 1.0 stays, and the distance 77 is left out
    // along with it.
    const std::vector<Case> cases = {
        {3, 0.5f, 3, 0.5f, 77}, {8, 0.0f, 8, 1.0f, 0}, {12, 0.9f, 5, 0.9f, 77}, {9, -1.0f, 5, 1.0f, 0}};
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFile(file("p.seq"), sequence(header(3), frames(3, 5))));
        SeqVideoMap map;
        ASSERT_TRUE(map.OpenSeqFile(file("p.seq")));
        map.SetPalette(c.palette);
        map.SetEmissivity(c.emissivity);
        map.SetBackgroundTemper(30.0f);
        map.SetDistant(77);
        SeqVideoFile loaded;
        ASSERT_TRUE(loaded.LoadFile(file("p.seq")));
        loaded.SetPalette(c.palette);
        loaded.SetEmissivity(c.emissivity);
        loaded.SetDistant(77);
        for (int i = 0; i < 3; ++i) {
            for (JpgPlusImg *f : {map.FrameAt(i), loaded.FrameAt(i)}) {
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->GetPalette(), c.wantPalette) << c.palette;
                EXPECT_FLOAT_EQ(f->GetImageParams().stMtPara.Emissivity, c.wantEmissivity) << c.palette;
                EXPECT_EQ(int(f->GetImageParams().stMtPara.ObjDistX10), c.wantDistance) << c.palette;
            }
        }
        // The rewrite keeps the setters' values in the header and the frames as decoded.
        ASSERT_TRUE(map.WriteSeqFile(file("p.seq"), nullptr));
        SeqVideoMap again;
        ASSERT_TRUE(again.OpenSeqFile(file("p.seq")));
        // The header keeps 12 as it was set, although the frames fell back to 5; the frame itself
        // is stored with the palette that took effect.
        EXPECT_EQ(again.Header().palette(), c.palette);
        EXPECT_EQ(again.FrameAt(2)->GetFilePalette(), c.wantPalette);
    }
}

// Writing back the file that is mapped: no SIGBUS, frames intact, only written frames counted.
TEST_F(SeqReaders, RewritingTheMappedFileIsSafe)
{
    ASSERT_TRUE(writeFile(file("m.seq"), sequence(header(0), frames(6))));
    SeqVideoFile f;
    ASSERT_TRUE(f.MapFile(file("m.seq")));
    ASSERT_EQ(f.GetFrameCount(), 6);
    // Source and target are the same file, so the old one has to stay whole while frames are read
    // from its mapping. The new sequence therefore grows beside it and replaces it at the end.
    ASSERT_TRUE(f.WriteSeqFile(file("m.seq"), nullptr));
    EXPECT_EQ(f.GetFrameCount(), 0); // the mapping of the replaced file is gone
    SeqVideoFile back;
    ASSERT_TRUE(back.MapFile(file("m.seq")));
    EXPECT_EQ(back.Header().frameCount(), 6);
    EXPECT_EQ(back.GetFrameCount(), 6);
    EXPECT_EQ(back.FrameAt(5)->GetNote(), "frame 5");
    EXPECT_FALSE(QFileInfo::exists(file("m.seq.tmp")));

    // A frame that cannot be decoded is skipped and not counted.
    std::vector<QByteArray> blocks = frames(4);
    QByteArray &bad = blocks[2];
    // Only the calibration length is damaged. The block's own length is intact, so the listing
    // still counts 4 and the failure appears when frame 2 is decoded.
    LittleEndian::putU32(reinterpret_cast<uint8_t *>(bad.data()) + JpgPlusHeader::OffCalLength, 0x7FFFFFFF);
    ASSERT_TRUE(writeFile(file("d.seq"), sequence(header(4), blocks)));
    SeqVideoMap map;
    ASSERT_TRUE(map.OpenSeqFile(file("d.seq")));
    ASSERT_EQ(map.GetFrameCount(), 4);
    ASSERT_EQ(map.FrameAt(2), nullptr);
    ASSERT_TRUE(map.WriteSeqFile(file("d.seq"), nullptr));
    SeqVideoFile d;
    ASSERT_TRUE(d.LoadFile(file("d.seq")));
    // Four listed less one that cannot be decoded leaves 3. The header has to follow the blocks
    // actually written, not the number listed.
    EXPECT_EQ(d.Header().frameCount(), 3);
    EXPECT_EQ(d.GetFrameCount(), 3);
}

TEST_F(SeqReaders, FailedRenameKeepsTheOriginal)
{
    const QByteArray original = sequence(header(0), frames(3));
    // Stands in for the last step of a rewrite, moving the finished temporary file over the
    // target, and reports a failure.
    SeqFileWriter::setRenamer([](const QString &, const QString &, QString *error) {
        *error = QStringLiteral("refused by the test");
        return false;
    });
    for (int which = 0; which < 2; ++which) {
        ASSERT_TRUE(writeFile(file("r.seq"), original));
        // Starting from true means that only the rewrite's own answer can satisfy the check below.
        bool ok = true;
        if (which == 0) {
            SeqVideoMap map;
            ASSERT_TRUE(map.OpenSeqFile(file("r.seq")));
            map.SetPalette(2);
            ok = map.WriteSeqFile(file("r.seq"), nullptr);
        } else {
            SeqVideoFile f;
            ASSERT_TRUE(f.MapFile(file("r.seq")));
            f.SetPalette(2);
            ok = f.WriteSeqFile(file("r.seq"), nullptr);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(readFile(file("r.seq")), original) << which;
        EXPECT_TRUE(QFileInfo::exists(file("r.seq.tmp"))); // the edited sequence is kept beside it
        // Removed so that the second round can find only its own temporary file.
        QFile::remove(file("r.seq.tmp"));
    }
    // An empty function puts normal renaming back, which later rewrites in the same process rely
    // on.
    SeqFileWriter::setRenamer({});
}

// While a rewrite lets the GUI run, a second rewrite or a close of the same object is refused.
TEST_F(SeqReaders, SecondRewriteIsRefused)
{
    ASSERT_TRUE(writeFile(file("t.seq"), sequence(header(0), frames(3))));
    SeqVideoMap map;
    ASSERT_TRUE(map.OpenSeqFile(file("t.seq")));
    int refused = 0;
    // Connected after opening, so the progress of opening is not counted. During the rewrite the
    // signal comes once per frame, and each time the nested WriteSeqFile returns false. Had
    // Close() taken effect, the outer rewrite would have lost its remaining frames.
    QObject::connect(&map, &SeqVideoMap::signal_CurrentProgress, [&] {
        if (map.IsRewriting() && !map.WriteSeqFile(file("t.seq"), nullptr))
            ++refused;
        map.Close();
    });
    ASSERT_TRUE(map.WriteSeqFile(file("t.seq"), nullptr));
    EXPECT_EQ(refused, 3);
    SeqVideoFile back;
    ASSERT_TRUE(back.LoadFile(file("t.seq")));
    EXPECT_EQ(back.GetFrameCount(), 3);
}

namespace {
// A common pixel format without alpha lets two icons be compared with ==.
QImage iconImage(const QIcon &icon, int w, int h) { return icon.pixmap(w, h).toImage().convertToFormat(QImage::Format_RGB32); }
// An image without pixels counts as black too.
bool allBlack(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != QColor(Qt::black))
                return false;
    return true;
}
} // namespace

TEST_F(SeqReaders, Thumbnails)
{
    ASSERT_TRUE(writeFile(file("a.seq"), sequence(header(0), {block(160, 120, 4, "first")})));
    EXPECT_FALSE(MakeSeqFileIcon(file("a.seq"), 80, 60).isNull());
    // A JPEG, a missing file and a sequence whose first block lies beyond 5 MiB: empty.
    JpgPlusImg pic;
    PictureFixture::fill(pic, W, H, PictureFixture::rampFrame(W, H, 10, 30), PictureFixture::calibrationBlock());
    ASSERT_TRUE(pic.Save(file("p.jpg"), true));
    EXPECT_TRUE(MakeSeqFileIcon(file("p.jpg"), 80, 60).isNull());
    EXPECT_TRUE(MakeSeqFileIcon(file("none.seq"), 80, 60).isNull());
    // 1,800 × 1,500 pixels of 2 bytes are 5,400,000 bytes, more than the 5,242,880 that are read,
    // so the block never arrives complete.
    const QByteArray big = block(1800, 1500, 4, "big"); // 5.4 MB: cut at the 5 MiB read
    ASSERT_GT(big.size() + 256, 5242880);
    ASSERT_TRUE(writeFile(file("big.seq"), sequence(header(0), {big})));
    EXPECT_TRUE(MakeSeqFileIcon(file("big.seq"), 80, 60).isNull());

    // The file library's thumbnail of a sequence: black until the sequence code registers.
    setSeqFileIconMaker(nullptr);
    // The file itself is valid, as the icon made from it above shows, so the black comes from the
    // absent maker.
    EXPECT_TRUE(allBlack(iconImage(fileThumbnailIcon(file("a.seq"), 80, 60), 80, 60)));
    InstallSeqFileIcons();
    const QImage thumb = iconImage(fileThumbnailIcon(file("a.seq"), 80, 60), 80, 60);
    ASSERT_EQ(thumb.size(), QSize(80, 60));
    EXPECT_FALSE(allBlack(thumb));
    // The registered path must give the same picture as the direct call, with nothing drawn over
    // it or scaled differently.
    EXPECT_EQ(thumb, iconImage(MakeSeqFileIcon(file("a.seq"), 80, 60), 80, 60));
    // With a maker registered, an empty icon still ends as black, so an unreadable sequence looks
    // the same as one without a maker.
    EXPECT_TRUE(allBlack(iconImage(fileThumbnailIcon(file("big.seq"), 80, 60), 80, 60)));
}
