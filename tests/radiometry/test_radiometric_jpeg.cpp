/*
 * Checks the radiometric picture file: an ordinary JPEG with a measure block of raw data,
 * calibration, items and texts behind it. Most tests build a picture with makeExample, write it
 * through saveDurably, find the block with FindMeasureBlock, and then read or patch header fields
 * at fixed byte offsets or load the file back. Others damage the JPEG part or the block, make
 * writes fail, or compare the JPEG with one encoded by OpenCV. Python, ImageMagick, djpeg and
 * exiftool serve as outside readers. Tests that lower the file size limit change it for the whole
 * process and must restore it before going on.
 */
#include "JpgPlusImg.h"
#include "LittleEndian.h"
#include "LogLines.h"
#include "MeasureBlock.h"
#include "PaletteTable.h"
#include "PictureColouring.h"
#include "PictureFixture.h"
#include "PictureOverlays.h"
#include "TempUnits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <csignal>
#include <map>
#include <sys/resource.h>

using namespace PictureFixture;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file shows up as a failed
// content check in the caller.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT leaves only this helper, which is why it returns void; the calling test goes on. The
// file is flushed and closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct ToolRun
{
    // Stays -1 when the program did not start, ran over its time or crashed, so it cannot be taken
    // for a clean exit with 0.
    int code = -1;
    QString out;
};

// Runs a program to its end, for at most 60 seconds, with its error output mixed into the normal
// output so that a failed check can print both.
ToolRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    // exitCode means nothing after a crash, so it is used for a normal exit only.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAll());
    return r;
}

// Saves and waits until the file is on the disk (the write runs on the picture file writer).
bool saveDurably(JpgPlusImg &p, const QString &file, bool refresh)
{
    std::shared_future<bool> written;
    // The future is read only after Save has accepted the picture; before that it may hold no
    // state, and get() on such a future is undefined.
    return p.Save(file, refresh, &written) && written.get();
}

// 384 x 288 with 2 spots, 1 line, no boxes, empty texts, a 3,936-byte calibration block.
void makeExample(JpgPlusImg &p)
{
    fill(p, 384, 288, rampFrame(384, 288, 15, 45), calibrationBlock(3936));
    p.SetPalette(2);
    // Works on a copy of the record: without SetImageParams below, none of these values would
    // reach the picture.
    MT_IMG_INFO info = p.GetImageParams();
    info.InstrumentType = 7;
    info.InstrumentID = 123456;
    info.stMtPara.LensType = 3;
    info.stMtPara.Hum = 50;
    info.stMtPara.ObjDistX10 = 25;
    info.ftTransCoff = 0.9f;
    info.ReviseTemper = 1.5f;
    info.AgcMode = 2;
    info.SCMode = 1;
    p.SetImageParams(info);
    p.SetMtObjects({spot(0, 40, 50), spot(1, 300, 200)}, {line(0, 20, 100, 360, 100, 2)}, {});
}

class RadiometricJpeg : public ::testing::Test
{
protected:
    // Each test gets its own folder, removed with everything in it, so equal file names in
    // different tests do not meet.
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(RadiometricJpeg, SavedFileIsAPlainJpegWithTheBlockBehind)
{
    JpgPlusImg p;
    makeExample(p);
    const QString file = path("example.jpg");
    ASSERT_TRUE(saveDurably(p, file, true));
    EXPECT_FALSE(QFile::exists(file + ".tmp"));
    const QByteArray bytes = readFile(file);
    int pos = -1;
    ASSERT_TRUE(FindMeasureBlock(bytes, &pos));
    const uint8_t *hd = reinterpret_cast<const uint8_t *>(bytes.constData()) + pos;
    // The length field covers the whole block: 1,024 bytes of header, 384 x 288 x 2 = 221,184 of
    // raw data and 3,936 of calibration leave 232 bytes for two spots and a line.
    EXPECT_EQ(LittleEndian::u32(hd + 12), 226376u);
    // The block must reach exactly to the end of the file.
    EXPECT_EQ(bytes.size() - pos, 226376);
    EXPECT_EQ(LittleEndian::u32(hd + 968), 0u);
    EXPECT_EQ(LittleEndian::u32(hd + 980), 0u);
    EXPECT_EQ(LittleEndian::u32(hd + 948), 0u);
    // The box section starts right behind the single line record of 96 bytes, though there are no
    // boxes.
    EXPECT_EQ(LittleEndian::u32(hd + 944), LittleEndian::u32(hd + 936) + 96);
    // The header carries the palette's 768 colour bytes itself, from offset 36.
    EXPECT_EQ(0, std::memcmp(hd + 36, PaletteRow(2), 768));

    const ToolRun check = run(QStringLiteral(MORAVEL_PYTHON),
                          {QStringLiteral(MORAVEL_SOURCE_DIR "/tests/radiometry/check_measure_block.py"), file,
                           "384", "288", "2", "1", "0", "3936", "0", "0"});
    EXPECT_EQ(check.code, 0) << check.out.toStdString();

    const ToolRun identify = run(QStringLiteral("identify"), {"-format", "%m %w %h", file});
    EXPECT_EQ(identify.out.trimmed(), QStringLiteral("JPEG 384 288")) << identify.out.toStdString();
    // A binary PNM picture opens with P6, width, height and 255, so the first 20 bytes are enough
    // to prove that djpeg decodes the file.
    const ToolRun djpeg = run(QStringLiteral("sh"), {"-c", QStringLiteral("djpeg -pnm '%1' | head -c 20").arg(file)});
    EXPECT_TRUE(djpeg.out.startsWith(QStringLiteral("P6\n384 288\n255"))) << djpeg.out.toStdString();
    // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
    QFile::remove(QStringLiteral(MORAVEL_BINARY_DIR "/radiometric_example.jpg"));
    QFile::copy(file, QStringLiteral(MORAVEL_BINARY_DIR "/radiometric_example.jpg"));
    // exiftool sees an ordinary JPEG followed by data it does not know, where the block is.
    const ToolRun exif = run(QStringLiteral("exiftool"), {"-v3", file});
    EXPECT_TRUE(exif.out.contains(QStringLiteral("ImageWidth = 384"))) << exif.out.toStdString();
    // The offset is formatted in hexadecimal because exiftool prints it that way.
    EXPECT_TRUE(exif.out.contains(QStringLiteral("Unknown trailer (226376 bytes at offset 0x%1)").arg(pos, 0, 16)))
        << exif.out.toStdString();

    // The overlay rendered for a look (PNG beside the test binary).
    cv::Mat decoded;
    JpgPlusImg back;
    ASSERT_TRUE(back.Load(file, true, &decoded));
    ASSERT_EQ(decoded.cols, 384);
    // Wraps the decoded pixels without copying them; decoded must outlive the image.
    const QImage rgb(decoded.data, decoded.cols, decoded.rows, int(decoded.step), QImage::Format_BGR888);
    rgb.save(QStringLiteral(MORAVEL_BINARY_DIR "/radiometric_example.png"));
}

TEST_F(RadiometricJpeg, LoadSaveLoadKeepsTheFields)
{
    JpgPlusImg a;
    makeExample(a);
    a.SetMtObjects(a.Spots(), {line(0, 20, 100, 360, 100, 3)}, {box(0, 10, 10, 60, 40, 1)});
    // The dash and the Chinese character show that the text survives outside Latin-1.
    a.SetNote(QStringLiteral("Kessel 3 – Nordseite 北"));
    a.SetInfoPairs(QStringLiteral("Site(^_^)Plant A(^_^)"));
    ASSERT_TRUE(saveDurably(a, path("a.jpg"), true));

    JpgPlusImg b;
    ASSERT_TRUE(b.Load(path("a.jpg"), false, nullptr));
    // Saved without a refresh, so the values read from the first file are written again instead of
    // being measured anew.
    ASSERT_TRUE(saveDurably(b, path("b.jpg"), false));
    JpgPlusImg c;
    ASSERT_TRUE(c.Load(path("b.jpg"), false, nullptr));

    // Both generations are checked against the first picture: b shows what one round keeps, c what
    // a second one keeps.
    for (const JpgPlusImg *x : {&b, &c}) {
        int w = 0, h = 0;
        x->GetSize(&w, &h);
        EXPECT_EQ(w, 384);
        EXPECT_EQ(h, 288);
        EXPECT_EQ(x->GetNote(), a.GetNote());
        EXPECT_EQ(x->GetInfoPairs(), a.GetInfoPairs());
        EXPECT_EQ(x->GetRawLength(), a.GetRawLength());
        EXPECT_EQ(0, std::memcmp(x->GetRawData(), a.GetRawData(), size_t(a.GetRawLength())));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(x->GetMtData()), x->GetMtLength()),
                  calibrationBlock(3936));
        EXPECT_EQ(x->GetPalette(), 2);
        EXPECT_EQ(x->GetFilePalette(), 2);
        const MT_IMG_INFO i = x->GetImageParams();
        EXPECT_EQ(i.InstrumentType, 7u);
        EXPECT_EQ(i.InstrumentID, 123456u);
        EXPECT_EQ(i.stMtPara.LensType, 3);
        EXPECT_EQ(i.stMtPara.Hum, 50);
        EXPECT_EQ(i.stMtPara.ObjDistX10, 25u);
        EXPECT_FLOAT_EQ(i.stMtPara.Emissivity, 1.0f);
        EXPECT_FLOAT_EQ(i.stMtPara.BKTemper, 20.0f);
        EXPECT_FLOAT_EQ(i.ftTransCoff, 0.9f);
        EXPECT_FLOAT_EQ(i.ReviseTemper, 1.5f);
        EXPECT_EQ(i.AgcMode, 2);
        EXPECT_EQ(i.SCMode, 1);
        ASSERT_EQ(x->Spots().size(), 2);
        ASSERT_EQ(x->Lines().size(), 1);
        ASSERT_EQ(x->Boxes().size(), 1);
        EXPECT_EQ(x->Spots()[1].spot.stPt.x, 300);
        EXPECT_EQ(x->Lines()[0].level, 3); // kept on re-save
        EXPECT_EQ(x->Boxes()[0].level, 1);
        EXPECT_EQ(x->Boxes()[0].box.DownRight.y, 40);
        EXPECT_FLOAT_EQ(x->Spots()[0].spot.Temper, a.Spots()[0].spot.Temper);
        EXPECT_FLOAT_EQ(x->Lines()[0].line.AvgTemper, a.Lines()[0].line.AvgTemper);
        // The creation text has 19 characters, as in "2021/02/03 09:05:00".
        EXPECT_EQ(x->GetImageInfo().created.size(), 19);
        EXPECT_EQ(x->GetJpegBytes().left(2), QByteArray("\xff\xd8"));
    }
    // The re-save wrote the same block, its creation time included.
    const QByteArray fa = readFile(path("a.jpg"));
    const QByteArray fb = readFile(path("b.jpg"));
    int pa = 0, pb = 0;
    ASSERT_TRUE(FindMeasureBlock(fa, &pa));
    ASSERT_TRUE(FindMeasureBlock(fb, &pb));
    // Each block is cut at its own offset, so the JPEG parts in front do not enter the comparison.
    EXPECT_TRUE(fa.mid(pa) == fb.mid(pb));
}

// Follows the creation time through the ways a picture can be written: a first save stamps it,
// reading and rewriting keeps it, a copy takes it along and a reset clears it.
TEST_F(RadiometricJpeg, ARewrittenPictureKeepsItsCreationTimeANewOneIsStampedNow)
{
    using JpgPlusHeader::CreatedFieldSize;
    using JpgPlusHeader::OffCreated;
    // Takes the whole fixed-size field, padding included, so stray bytes behind the text would be
    // noticed.
    const auto createdField = [](const uint8_t *block) {
        return QByteArray(reinterpret_cast<const char *>(block) + OffCreated, int(CreatedFieldSize));
    };
    // Fills the text up with zeros to the field size. As the text runs from year to second with
    // fixed widths, comparing the fields as bytes compares the times.
    const auto padded = [](const char *text) {
        const QByteArray field(text);
        return field + QByteArray(int(CreatedFieldSize) - field.size(), '\0');
    };
    const auto savedBlock = [&](JpgPlusImg &picture, const char *name) {
        EXPECT_TRUE(saveDurably(picture, path(name), true));
        const QByteArray bytes = readFile(path(name));
        int at = 0;
        EXPECT_TRUE(FindMeasureBlock(bytes, &at));
        return bytes.mid(at);
    };
    char before[CreatedFieldSize], after[CreatedFieldSize];
    // Taken before and after the save, the two times bracket the stamp, so the test holds even
    // when the second changes in between.
    FormatNowTime(before);
    JpgPlusImg made;
    makeExample(made);
    QByteArray block = savedBlock(made, "new.jpg");
    FormatNowTime(after);
    ASSERT_GT(block.size(), int(OffCreated + CreatedFieldSize));
    const QByteArray stamped = createdField(reinterpret_cast<const uint8_t *>(block.constData()));
    EXPECT_GE(stamped, padded(before));
    EXPECT_LE(stamped, padded(after));

    // A block taken years ago, read and written again as a sequence save does.
    block.replace(int(OffCreated), int(CreatedFieldSize), padded("2001/02/03 04:05:06"));
    JpgPlusImg read;
    ASSERT_TRUE(read.ParseMeasureBlock(reinterpret_cast<const uint8_t *>(block.constData()), size_t(block.size())));
    EXPECT_EQ(read.GetImageInfo().created, QStringLiteral("2001/02/03 04:05:06"));
    // Changing the items makes the rewritten block a different one, yet the time must still be the
    // old one.
    read.SetMtObjects({spot(0, 10, 10)}, {}, {});
    int length = 0;
    const uint8_t *rewritten = read.BuildMeasureBlock(&length, nullptr);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(createdField(rewritten), padded("2001/02/03 04:05:06"));

    // A copy keeps it; a picture reset is new again.
    JpgPlusImg copy;
    ASSERT_TRUE(read.CopyTo(&copy));
    const uint8_t *copied = copy.BuildMeasureBlock(&length, nullptr);
    ASSERT_TRUE(copied);
    EXPECT_EQ(createdField(copied), padded("2001/02/03 04:05:06"));
    // The time goes with the reset; otherwise the copy would still carry 2001 and fall below the
    // lower bound at the end.
    copy.Reset();
    makeExample(copy);
    const QByteArray renewed = savedBlock(copy, "renewed.jpg");
    ASSERT_GT(renewed.size(), int(OffCreated + CreatedFieldSize));
    EXPECT_GE(createdField(reinterpret_cast<const uint8_t *>(renewed.constData())), padded(before));
}

// In memory temperatures stay in Celsius; the picture's unit applies to what is written, and
// loading converts back.
TEST_F(RadiometricJpeg, FahrenheitPictureKeepsCelsiusInsideAndItsUnitInTheFile)
{
    JpgPlusImg a;
    makeExample(a);
    a.SetTempUnit(1);
    ASSERT_TRUE(saveDurably(a, path("f.jpg"), true));
    const float spotC = a.Spots()[0].spot.Temper;
    const QByteArray bytes = readFile(path("f.jpg"));
    int pos = 0;
    ASSERT_TRUE(FindMeasureBlock(bytes, &pos));
    const uint8_t *hd = reinterpret_cast<const uint8_t *>(bytes.constData()) + pos;
    // This byte records the unit the file's temperatures are in; without it the 68.0 below could
    // not be turned back into 20 °C.
    EXPECT_EQ(hd[984], 1);
    EXPECT_FLOAT_EQ(LittleEndian::f32(hd + 808), 68.0f); // 20 °C in the picture's unit
    const uint8_t *spotRecord = hd + LittleEndian::u32(hd + 928);
    // The spot's temperature lies 24 bytes into its record: 8 bytes in front, then 16 more.
    EXPECT_NEAR(LittleEndian::f32(spotRecord + 8 + 16), spotC * 1.8f + 32.0f, 1e-3);

    JpgPlusImg b;
    ASSERT_TRUE(b.Load(path("f.jpg"), false, nullptr));
    EXPECT_EQ(b.GetTempUnit(), 1);
    EXPECT_NEAR(b.GetImageParams().stMtPara.BKTemper, 20.0f, 1e-4);
    // Compared with a tolerance, since converting to Fahrenheit and back in floats can lose the
    // last digits.
    EXPECT_NEAR(b.Spots()[0].spot.Temper, spotC, 1e-4);
}

TEST_F(RadiometricJpeg, PlainJpegShortDataAndBadBlocksGiveNoPicture)
{
    JpgPlusImg a;
    makeExample(a);
    ASSERT_TRUE(saveDurably(a, path("a.jpg"), true));
    const QByteArray full = readFile(path("a.jpg"));
    int pos = 0;
    ASSERT_TRUE(FindMeasureBlock(full, &pos));

    writeFile(path("plain.jpg"), full.left(pos));
    JpgPlusImg p;
    EXPECT_FALSE(p.Load(path("plain.jpg"), true, nullptr));
    EXPECT_FALSE(p.IsValid());
    EXPECT_FALSE(p.Load(path("missing.jpg"), false, nullptr));
    int none = 0;
    // 256 bytes are less than the 1,024 of a header, so the search must find nothing and set the
    // position to -1 instead of reading on.
    EXPECT_FALSE(FindMeasureBlock(full.mid(pos, 256), &none));
    EXPECT_EQ(none, -1);
    writeFile(path("short.jpg"), full.left(300));
    EXPECT_FALSE(p.Load(path("short.jpg"), false, nullptr));

    // A block whose sections point past the data is refused whole.
    const QByteArray block = full.mid(full.size() - 226376);
    struct Patch
    {
        size_t field;
        uint32_t value;
    };
    // Each entry spoils one field. The huge values would wrap round in 32-bit sums of offset and
    // length, 226376 points exactly at the end where no record fits, and 300000 lies beyond it.
    for (const Patch &patch : {Patch{920, 0xFFFFFFF0u}, Patch{924, 0x7FFFFFFFu}, Patch{928, 226376u},
                               Patch{972, 5}, Patch{980, 100}, Patch{912, 300000u}}) {
        QByteArray bad = block;
        LittleEndian::putU32(reinterpret_cast<uint8_t *>(bad.data()) + patch.field, patch.value);
        // The two text fields only fail together: 226374 + 5 = 226379, three bytes past the end.
        if (patch.field == 972)
            LittleEndian::putU32(reinterpret_cast<uint8_t *>(bad.data()) + 968, 226374u);
        // Likewise 226300 + 100 = 226400, 24 bytes past the end.
        if (patch.field == 980)
            LittleEndian::putU32(reinterpret_cast<uint8_t *>(bad.data()) + 976, 226300u);
        JpgPlusImg q;
        // The note proves that a refused block changes nothing: the picture must still hold it
        // after the failed parse.
        q.SetNote(QStringLiteral("untouched"));
        EXPECT_FALSE(q.ParseMeasureBlock(reinterpret_cast<const uint8_t *>(bad.constData()), size_t(bad.size())))
            << patch.field;
        EXPECT_EQ(q.GetNote(), QStringLiteral("untouched"));
        EXPECT_FALSE(q.IsValid());
    }
    // The header test: raw length must match a size pair; negative sizes never match.
    QByteArray h = block.left(1024);
    auto *hd = reinterpret_cast<uint8_t *>(h.data());
    EXPECT_TRUE(IsMeasureBlockHeader(hd));
    // Two bytes more than the 221,184 that 384 x 288 asks for are enough to fail the test.
    LittleEndian::putU32(hd + 916, 2 * 384 * 288 + 2);
    EXPECT_FALSE(IsMeasureBlockHeader(hd));
    // Two negative sides multiply to the same positive 110,592 pixels, so the product alone would
    // match; the signs themselves must be tested.
    LittleEndian::putU32(hd + 16, uint32_t(-384));
    LittleEndian::putU32(hd + 20, uint32_t(-288));
    LittleEndian::putU32(hd + 24, uint32_t(-384));
    LittleEndian::putU32(hd + 28, uint32_t(-288));
    LittleEndian::putU32(hd + 916, 2 * 384 * 288);
    EXPECT_FALSE(IsMeasureBlockHeader(hd));
    // 65,536 x 32,768 x 2 overflows 32 bits to 0: a zero raw length is no match.
    LittleEndian::putU32(hd + 16, 65536);
    LittleEndian::putU32(hd + 20, 32768);
    LittleEndian::putU32(hd + 916, 0);
    EXPECT_FALSE(IsMeasureBlockHeader(hd));
    EXPECT_FALSE(IsMeasureBlockHeader(nullptr));
}

TEST_F(RadiometricJpeg, HeaderVariants)
{
    JpgPlusImg a;
    fill(a, 8, 4, rampFrame(8, 4, 20, 30), calibrationBlock());
    a.SetMtObjects({}, {line(0, 0, 0, 7, 0)}, {});
    MT_IMG_INFO info = a.GetImageParams();
    info.enColorRule = 15; // no valid palette
    // Gives the header's second size pair the true size, so that the first pair can be cleared
    // below and the block still be read.
    info.stResolution[RESOLUTION_TYPE_DIGITAL] = {8, 4};
    a.SetImageParams(info);
    int length = 0;
    const uint8_t *out = a.BuildMeasureBlock(&length, nullptr);
    QByteArray block(reinterpret_cast<const char *>(out), length);
    auto *hd = reinterpret_cast<uint8_t *>(block.data());
    // A colour rule without a palette is written as -1, and its colour table as zeros.
    EXPECT_EQ(LittleEndian::s32(hd + 32), -1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(hd + 36), 768), QByteArray(768, '\0'));
    int pos = -1;
    EXPECT_TRUE(FindMeasureBlock(block, &pos));
    // No JPEG was passed in, so the block starts at the very first byte.
    EXPECT_EQ(pos, 0);

    // First pair 0 x 0, second pair matching: read with the second pair.
    LittleEndian::putU32(hd + 16, 0);
    LittleEndian::putU32(hd + 20, 0);
    // A line whose level word holds 7 is read with level 0.
    LittleEndian::putU32(hd + LittleEndian::u32(hd + 936) + 8, 7);
    JpgPlusImg b;
    ASSERT_TRUE(b.ParseMeasureBlock(hd, size_t(block.size())));
    int w = 0, h = 0;
    b.GetSize(&w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(b.Lines()[0].level, 0);
    // The -1 comes back from the file as it was written.
    EXPECT_EQ(b.GetFilePalette(), -1);

    // A 1,024 x 768 frame with its JPEG part outgrows the first reservation.
    JpgPlusImg big;
    std::vector<int16_t> raw(1024 * 768, 100);
    fill(big, 1024, 768, raw, calibrationBlock());
    info = big.GetImageParams();
    info.stResolution[RESOLUTION_TYPE_DIGITAL] = {1024, 768};
    big.SetImageParams(info);
    // Any bytes will do for the JPEG part here, as it is only placed in front and not decoded.
    const QByteArray jpeg(100000, '\x55');
    out = big.BuildMeasureBlock(&length, &jpeg);
    // 1,572,864 is 1,024 x 768 x 2, the raw data; the rest is the JPEG part, the header and the
    // calibration block.
    EXPECT_EQ(length, 100000 + 1024 + 1572864 + calibrationBlock().size());
    EXPECT_TRUE(IsMeasureBlockHeader(out + 100000));
    // With no items and no texts, the calibration block ends the data, so its last byte shows that
    // the copy ran to the end.
    EXPECT_EQ(out[length - 1], uint8_t(calibrationBlock().back()));
}

TEST_F(RadiometricJpeg, CreationTimeText)
{
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 121 and 1 mean February 2021. Single digits
    // must be padded with a zero.
    t.tm_year = 121;
    t.tm_mon = 1;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    char buffer[24];
    // Filled with letters so that a missing terminator would show as trailing text.
    std::memset(buffer, 'x', sizeof buffer);
    FormatLocalTime(buffer, t);
    EXPECT_STREQ(buffer, "2021/02/03 09:05:00");
    FormatNowTime(buffer);
    EXPECT_EQ(std::strlen(buffer), 19u);
}

TEST_F(RadiometricJpeg, FailingSavesLeaveTheOldFile)
{
    JpgPlusImg p;
    makeExample(p);
    const QString file = path("keep.jpg");
    writeFile(file, QByteArray("old contents"));

    // The ".tmp" companion cannot be created.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("keep.jpg.tmp")));
    EXPECT_FALSE(p.Save(file, true));
    EXPECT_EQ(readFile(file), QByteArray("old contents"));
    // The folder must go again, or it would also block the saves that follow.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("keep.jpg.tmp")));

    // The disk fills up half-way (file size limit): nothing replaces the old file.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered in the copy. The hard limit stays, so the process may raise
    // the soft one again afterwards.
    rlimit small = old;
    // 64 KiB is less than the 226,376 bytes of the block alone, so the write is bound to stop
    // part-way.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The bytes are made and queued at once; the durable write fails and says so.
    LogLines log;
    std::shared_future<bool> written;
    const bool queued = p.Save(file, true, &written);
    const bool durable = queued && written.get(); // the write runs while the limit holds
    // Restored before any check: the limit holds for the whole process, and the good save at the
    // end needs it gone.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_TRUE(queued);
    EXPECT_FALSE(durable);
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: Saving picture failed, previous file kept: ") + file), 1);
    EXPECT_EQ(readFile(file), QByteArray("old contents"));
    // The half-written companion must not be left behind.
    EXPECT_FALSE(QFile::exists(file + ".tmp"));

    // Invalid pictures are refused before anything is written.
    JpgPlusImg empty;
    EXPECT_FALSE(empty.Save(file, true));
    // A refused save must not leave the picture marked as busy.
    EXPECT_FALSE(empty.IsBusy());

    // And a good save replaces it.
    EXPECT_TRUE(saveDurably(p, file, true));
    EXPECT_TRUE(readFile(file).startsWith("\xff\xd8"));
}

TEST_F(RadiometricJpeg, BackgroundSaveWorksOnACopy)
{
    JpgPlusImg p;
    makeExample(p);
    // The job works on its own copy, so the live picture is free at once and may be changed while
    // the file is written.
    QFuture<bool> f = p.SaveAsync(path("bg.jpg"));
    EXPECT_FALSE(p.IsBusy());
    p.SetMtObjects({}, {}, {}); // the live picture moves on
    f.waitForFinished();
    EXPECT_TRUE(f.result());
    JpgPlusImg back;
    ASSERT_TRUE(back.Load(path("bg.jpg"), false, nullptr));
    // The two spots were cleared in the live picture after the call; finding them in the file
    // proves the copy.
    EXPECT_EQ(back.Spots().size(), 2);
    // The folder does not exist, so the job must end with false instead of hanging.
    QFuture<bool> g = p.SaveAsyncNoRefresh(path("no/such/folder/bg.jpg"));
    g.waitForFinished();
    EXPECT_FALSE(g.result());

    // A durable write that fails after the bytes were made (the disk fills up) is reported
    // through the job's future and the log.
    LogLines log;
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QFuture<bool> h = p.SaveAsync(path("full.jpg"));
    // The limit has to hold until the job is done; restored earlier, the write might succeed.
    h.waitForFinished();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_FALSE(h.result());
    // The failure is logged twice, once by the file writer and once by the background job, and
    // each line must come exactly once.
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: Saving picture failed, previous file kept: ") + path("full.jpg")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: Background save failed: ") + path("full.jpg")), 1);
    EXPECT_FALSE(QFile::exists(path("full.jpg")));
}

// Humidity is a whole percent in memory but a float fraction in the file, so the way back must
// round. 29 is stored as 0.29f, slightly below 0.29; times 100 that is 28.9999992, and cutting it
// off would give 28.
TEST_F(RadiometricJpeg, EveryWholeHumidityPercentSurvivesSaveAndLoad)
{
    // Each percent is saved, loaded, saved again from the loaded picture and loaded again.
    QStringList lost;
    for (int percent = 0; percent <= 100; ++percent) {
        JpgPlusImg a;
        fill(a, 64, 60, rampFrame(64, 60, 20, 30), calibrationBlock());
        MT_IMG_INFO info = a.GetImageParams();
        info.stMtPara.Hum = uint8_t(percent);
        a.SetImageParams(info);
        ASSERT_TRUE(saveDurably(a, path("h.jpg"), true));
        const QByteArray first = readFile(path("h.jpg"));
        int pos = 0;
        ASSERT_TRUE(FindMeasureBlock(first, &pos));
        // The value at offset 828 is compared exactly: the division is done in double and rounded
        // to float once, and the test does the same.
        const float stored = LittleEndian::f32(reinterpret_cast<const uint8_t *>(first.constData()) + pos + 828);
        EXPECT_EQ(stored, float(percent / 100.0)) << percent;

        JpgPlusImg b;
        ASSERT_TRUE(b.Load(path("h.jpg"), false, nullptr));
        ASSERT_TRUE(saveDurably(b, path("h2.jpg"), false));
        JpgPlusImg c;
        ASSERT_TRUE(c.Load(path("h2.jpg"), false, nullptr));
        const int once = b.GetImageParams().stMtPara.Hum;
        const int twice = c.GetImageParams().stMtPara.Hum;
        // Collects every lost percent instead of stopping at the first, so one run shows the whole
        // pattern.
        if (once != percent || twice != percent)
            lost << QStringLiteral("%1 -> %2 -> %3").arg(percent).arg(once).arg(twice);
    }
    EXPECT_TRUE(lost.isEmpty()) << lost.join(QStringLiteral(", ")).toStdString();
}

TEST_F(RadiometricJpeg, RefusedCandidateInsideTheJpegDoesNotHideTheBlock)
{
    JpgPlusImg a;
    makeExample(a);
    ASSERT_TRUE(saveDurably(a, path("a.jpg"), true));
    const QByteArray file = readFile(path("a.jpg"));
    int real = 0;
    ASSERT_TRUE(FindMeasureBlock(file, &real));
    // The fakes start from the real header, so only the patched words can make the reader refuse
    // them.
    const QByteArray header = file.mid(real, 1024);

    // Fake headers that pass the header test but that the reader refuses: sections outside
    // the data, or a frame larger than the image record can hold.
    struct Fake
    {
        const char *name;
        std::vector<std::pair<size_t, uint32_t>> words;
    };
    // The second fake is consistent in itself: 70000 x 1 x 2 = 140000 is the raw length it names,
    // so it passes the header test. Zeros in the other fields keep those sections from being the
    // reason for refusal.
    const std::vector<Fake> fakes = {
        {"raw section outside", {{912, 0xFFFFFF00u}}},
        {"frame too large", {{16, 70000}, {20, 1}, {24, 70000}, {28, 1}, {916, 140000}, {924, 0}, {932, 0}, {940, 0}}},
    };
    for (const Fake &fake : fakes) {
        SCOPED_TRACE(fake.name);
        QByteArray pattern = header;
        for (const auto &w : fake.words)
            LittleEndian::putU32(reinterpret_cast<uint8_t *>(pattern.data()) + w.first, w.second);
        // A precondition: a fake that failed the header test would not be a candidate, and the
        // test would prove nothing.
        ASSERT_TRUE(IsMeasureBlockHeader(reinterpret_cast<const uint8_t *>(pattern.constData())));
        // The pattern rides in a JPEG comment segment right behind the start marker, so
        // every decoder still sees an ordinary picture.
        QByteArray comment("\xff\xfe", 2);
        // A segment's length is big-endian and counts its own two bytes: 1,024 + 2 = 1,026,
        // written as 04 02.
        comment.append(char((pattern.size() + 2) >> 8)).append(char((pattern.size() + 2) & 0xff));
        comment.append(pattern);
        const QByteArray doctored = file.left(2) + comment + file.mid(2);
        const QString doctoredPath = path("doctored.jpg");
        writeFile(doctoredPath, doctored);
        int first = -1;
        ASSERT_TRUE(FindMeasureBlock(doctored, &first));
        // Two bytes of start marker and four of comment marker and length put the fake at offset
        // 6.
        ASSERT_EQ(first, 6); // the fake is the first candidate

        LogLines log;
        JpgPlusImg b;
        cv::Mat decoded;
        ASSERT_TRUE(b.Load(doctoredPath, true, &decoded));
        // The refusal is logged once, with the candidate's offset, and the search then goes on to
        // the real block.
        EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: Measure block candidate at 6 refused")), 1);
        int w = 0, h = 0;
        b.GetSize(&w, &h);
        EXPECT_EQ(w, 384);
        EXPECT_EQ(h, 288);
        EXPECT_EQ(b.GetRawLength(), a.GetRawLength());
        EXPECT_EQ(0, std::memcmp(b.GetRawData(), a.GetRawData(), size_t(a.GetRawLength())));
        EXPECT_EQ(b.Spots().size(), 2);
        // The JPEG part must reach up to the real block, with the comment still in it. Cut at the
        // fake, it would be 6 bytes long.
        EXPECT_EQ(b.GetJpegBytes(), doctored.left(real + comment.size()));
        EXPECT_EQ(decoded.cols, 384);
        EXPECT_EQ(decoded.rows, 288);
        const ToolRun djpeg =
            run(QStringLiteral("sh"), {"-c", QStringLiteral("djpeg -pnm '%1' | head -c 20").arg(doctoredPath)});
        EXPECT_TRUE(djpeg.out.startsWith(QStringLiteral("P6\n384 288\n255"))) << djpeg.out.toStdString();

        // Without a real block behind it, the refused candidate gives no picture.
        writeFile(path("fake-only.jpg"), doctored.left(real + comment.size()));
        JpgPlusImg c;
        c.SetNote(QStringLiteral("untouched"));
        EXPECT_FALSE(c.Load(path("fake-only.jpg"), false, nullptr));
        EXPECT_EQ(c.GetNote(), QStringLiteral("untouched"));
        EXPECT_FALSE(c.IsValid());
    }
}

namespace {

// The marker segments of a JPEG in front of its scan data: marker -> each segment's bytes.
std::multimap<int, QByteArray> jpegSegments(const QByteArray &jpeg)
{
    std::multimap<int, QByteArray> out;
    // Starts behind the two-byte start marker, which has no length field.
    int pos = 2;
    // Four bytes must remain for marker and length; the loop also ends at the first byte that is
    // not 0xFF.
    while (pos + 4 <= jpeg.size() && uint8_t(jpeg[pos]) == 0xFF) {
        const int marker = uint8_t(jpeg[pos + 1]);
        const int length = (uint8_t(jpeg[pos + 2]) << 8) | uint8_t(jpeg[pos + 3]);
        // The length counts its own two bytes but not the marker, so a segment takes 2 + length
        // bytes in all.
        out.emplace(marker, jpeg.mid(pos, 2 + length));
        // Compressed data without a length follows the scan header, so the walk cannot go on
        // behind it.
        if (marker == 0xDA)
            break;
        pos += 2 + length;
    }
    return out;
}

} // namespace

TEST_F(RadiometricJpeg, JpegPartIsTheOneOpenCvWroteForThePicture)
{
    JpgPlusImg a;
    makeExample(a);
    a.SetMtObjects(a.Spots(), a.Lines(), {box(0, 100, 60, 250, 200, 2)});
    ASSERT_TRUE(saveDurably(a, path("a.jpg"), true));
    JpgPlusImg loaded;
    cv::Mat ours;
    ASSERT_TRUE(loaded.Load(path("a.jpg"), true, &ours));
    const QByteArray jpeg = loaded.GetJpegBytes();

    // The picture as the save used to make it: colours, items and overlay on a
    // blue-green-red picture, encoded by OpenCV.
    cv::Mat reference = ApplyPalette(
        RawToGray8(reinterpret_cast<const int16_t *>(a.GetRawData()), 384, 288, a.GetHistBuffer()), 2);
    a.DrawMtObjects(reference);
    DrawImageInfo(reference, 2, a.GetMaxTemper(), a.GetMinTemper(), true, true, false, false, a.GetTempUnit());
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(cv::imencode(".jpg", reference, encoded));
    const QByteArray openCv(reinterpret_cast<const char *>(encoded.data()), int(encoded.size()));

    // Same frame header (baseline, 3 components, 4:2:0), quantisation and Huffman tables.
    const auto mine = jpegSegments(jpeg);
    const auto theirs = jpegSegments(openCv);
    // Frame header, quantisation tables, Huffman tables and scan header, in that order.
    for (int marker : {0xC0, 0xDB, 0xC4, 0xDA}) {
        std::vector<QByteArray> m, t;
        // A multimap keeps equal keys in the order they were added, so the vectors also compare
        // the order of repeated tables.
        for (auto [it, end] = mine.equal_range(marker); it != end; ++it)
            m.push_back(it->second);
        for (auto [it, end] = theirs.equal_range(marker); it != end; ++it)
            t.push_back(it->second);
        // Two empty lists would be equal too, so this makes sure that the segment is there at all.
        EXPECT_FALSE(m.empty()) << std::hex << marker;
        EXPECT_EQ(m, t) << std::hex << marker;
    }
    // And the same picture: both decoded, no pixel differs by more than one level (text
    // edges blended in another pixel format).
    const cv::Mat decodedReference = cv::imdecode(encoded, cv::IMREAD_COLOR);
    // absdiff needs equal sizes, so a mismatch has to end the test here.
    ASSERT_EQ(ours.size(), decodedReference.size());
    cv::Mat difference;
    cv::absdiff(ours, decodedReference, difference);
    double largest = 0;
    // With the channels laid out as one, the maximum covers blue, green and red together.
    cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
    EXPECT_LE(largest, 1.0);
    EXPECT_TRUE(jpeg.startsWith("\xff\xd8\xff"));
    EXPECT_TRUE(jpeg.endsWith("\xff\xd9"));
}

TEST_F(RadiometricJpeg, GrayCmykAndDamagedJpegPartsDecode)
{
    JpgPlusImg a;
    makeExample(a);
    ASSERT_TRUE(saveDurably(a, path("a.jpg"), true));
    const QByteArray file = readFile(path("a.jpg"));
    int pos = 0;
    ASSERT_TRUE(FindMeasureBlock(file, &pos));
    writeFile(path("plain.jpg"), file.left(pos));

    // libjpeg gives gray as blue-green-red itself; CMYK it refuses (logged) and OpenCV converts.
    struct Case
    {
        const char *colourSpace; // ImageMagick's name, also what identify reports
        int refusals;
    };
    for (const Case &c : {Case{"Gray", 0}, Case{"CMYK", 1}}) {
        SCOPED_TRACE(c.colourSpace);
        const QString out = path("part.jpg");
        ASSERT_EQ(run(QStringLiteral("convert"), {path("plain.jpg"), "-colorspace", c.colourSpace, out}).code, 0);
        const ToolRun identify = run(QStringLiteral("identify"), {"-format", "%[channels]", out});
        // Makes sure the conversion really changed the colour space; otherwise the case would test
        // an ordinary colour JPEG.
        EXPECT_EQ(identify.out.trimmed(), QString::fromLatin1(c.colourSpace).toLower());
        LogLines log;
        // Puts the converted JPEG in front of the untouched block, so the raw data must still load
        // in full.
        writeFile(path("mixed.jpg"), readFile(out) + file.mid(pos));
        JpgPlusImg b;
        cv::Mat picture;
        ASSERT_TRUE(b.Load(path("mixed.jpg"), true, &picture));
        EXPECT_EQ(picture.type(), CV_8UC3);
        EXPECT_EQ(picture.cols, 384);
        EXPECT_EQ(picture.rows, 288);
        EXPECT_EQ(b.GetRawLength(), a.GetRawLength());
        EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: JPEG: Unsupported color conversion")), c.refusals);
    }

    // A CMYK part whose header claims 30068 x 26168 is not handed to OpenCV, which would
    // allocate 2.3 GB for it: no picture.
    QByteArray cmyk = readFile(path("part.jpg"));
    // part.jpg is left over from the last round of the loop, so CMYK must stay the last case.
    const int sof = cmyk.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0) << "no baseline frame header in the CMYK part";
    // Behind the marker come two bytes of length and one of precision; then height and width, two
    // bytes each: 0x7574 is 30068 and 0x6638 is 26168.
    cmyk.replace(sof + 5, 4, QByteArray("\x75\x74\x66\x38", 4));
    writeFile(path("huge.jpg"), cmyk + file.mid(pos));
    {
        JpgPlusImg huge;
        // Starts with a size, so finding it empty proves that Load cleared it and did not merely
        // leave it alone.
        cv::Mat none(10, 10, CV_8UC3);
        ASSERT_TRUE(huge.Load(path("huge.jpg"), true, &none));
        EXPECT_TRUE(none.empty());
    }

    // A JPEG part cut short still gives the picture (decoded as far as it goes, logged);
    // a part that is no JPEG at all gives an empty picture, and the block still loads.
    LogLines log;
    // Keeps the first half of the JPEG and puts the whole block straight behind it.
    writeFile(path("cut.jpg"), file.left(pos / 2) + file.mid(pos));
    JpgPlusImg c;
    cv::Mat cut;
    ASSERT_TRUE(c.Load(path("cut.jpg"), true, &cut));
    EXPECT_EQ(cut.cols, 384);
    EXPECT_GE(log.count(QStringLiteral("Reruvere-VID: JPEG: ")), 1);
    writeFile(path("junk.jpg"), QByteArray(5000, 'j') + file.mid(pos));
    cv::Mat junk(10, 10, CV_8UC3);
    // Load still succeeds: the measure block counts, and a missing picture is reported only
    // through the empty matrix.
    ASSERT_TRUE(c.Load(path("junk.jpg"), true, &junk));
    EXPECT_TRUE(junk.empty());

    // A part that only starts like a JPEG and has "DICM" at byte 128: OpenCV would hand it to
    // its DICOM reader, which asserts and ends the program. It gives an empty picture.
    QByteArray dicom(128, '\0');
    // Start marker and a third byte, then zeros up to offset 128, where the text is appended; the
    // end marker closes the part.
    dicom[0] = char(0xFF);
    dicom[1] = char(0xD8);
    dicom[2] = char(0xC0);
    dicom += QByteArray("DICM\xE3\xFF\xD9");
    writeFile(path("dicom.jpg"), dicom + file.mid(pos));
    cv::Mat notJpeg(10, 10, CV_8UC3);
    ASSERT_TRUE(c.Load(path("dicom.jpg"), true, &notJpeg));
    EXPECT_TRUE(notJpeg.empty());
}
