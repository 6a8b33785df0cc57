// File, path and picture helpers: thumbnails of files made by ffmpeg, names, folders, numbers.
#include "FileHelpers.h"
#include "FileIcons.h"
#include "TempAppDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cmath>

namespace {

bool runFfmpeg(const QStringList &args)
{
    QProcess p;
    p.start("ffmpeg", QStringList {"-hide_banner", "-loglevel", "error", "-y"} + args);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

QImage iconImage(const QIcon &icon, int w, int h)
{
    return icon.pixmap(w, h).toImage().convertToFormat(QImage::Format_RGB888);
}

// Mean absolute difference per channel over a region.
double meanDifference(const QImage &a, const QImage &b, const QRect &region)
{
    double sum = 0;
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
            sum += std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) + std::abs(ca.blue() - cb.blue());
            n += 3;
        }
    return n ? sum / n : 0;
}

bool allBlack(const QImage &image, const QRect &except = QRect())
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!except.contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0)
                return false;
    return true;
}

class Thumbnails : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        const QString d = dir->path();
        haveFfmpeg = !QStandardPaths::findExecutable("ffmpeg").isEmpty()
                     && runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=10", "-frames:v", "1", d + "/pic.jpg"})
                     && runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=10", "-t", "1", "-c:v", "mjpeg",
                                   d + "/clip.avi"})
                     // ffmpeg's own view of both, scaled to the thumbnail size.
                     && runFfmpeg({"-i", d + "/pic.jpg", "-vf", "scale=100:60", d + "/pic_100x60.png"})
                     && runFfmpeg({"-i", d + "/clip.avi", "-frames:v", "1", "-vf", "scale=100:60", d + "/clip_100x60.png"});
        QFile::copy(d + "/pic.jpg", d + "/UPPER.JPG");
        for (const char *name : {"broken.jpg", "broken.avi", "a.pdf", "b.rep", "c.mp4", "d.jpeg", "e.png", "f.ir2",
                                 "jpg", "g.tar.seq", "h.ir3"}) {
            QFile f(d + "/" + name);
            f.open(QIODevice::WriteOnly);
            f.write("this is not a picture nor a video");
        }
    }
    static void TearDownTestSuite() { delete dir; }
    static QString file(const char *name) { return dir->path() + "/" + name; }

    static QTemporaryDir *dir;
    static bool haveFfmpeg;
};
QTemporaryDir *Thumbnails::dir = nullptr;
bool Thumbnails::haveFfmpeg = false;

// The video mark's place on a 100 x 60 thumbnail: 38 x 42 at (32, 12).
const QRect kMark(100 / 2 - 18, 60 / 2 - 18, 38, 42);

} // namespace

TEST_F(Thumbnails, JpegIsScaledToTheAskedSize)
{
    if (!haveFfmpeg)
        GTEST_SKIP() << "ffmpeg could not make the fixtures";
    const QIcon icon = fileThumbnailIcon(file("pic.jpg"), 100, 60);
    ASSERT_FALSE(icon.isNull());
    ASSERT_EQ(icon.availableSizes().value(0), QSize(100, 60));
    const QImage got = iconImage(icon, 100, 60);
    const QImage want = QImage(file("pic_100x60.png")).convertToFormat(QImage::Format_RGB888);
    EXPECT_LT(meanDifference(got, want, got.rect()), 12.0) << "the thumbnail shows the picture";
    // The suffix is compared in lower case.
    EXPECT_EQ(iconImage(fileThumbnailIcon(file("UPPER.JPG"), 100, 60), 100, 60), got);
    EXPECT_EQ(iconImage(MakeFileIcon(file("pic.jpg"), 100, 60, 0), 100, 60), got);
}

TEST_F(Thumbnails, AviGetsItsFirstFrameWithTheVideoMark)
{
    if (!haveFfmpeg)
        GTEST_SKIP() << "ffmpeg could not make the fixtures";
    const QIcon icon = fileThumbnailIcon(file("clip.avi"), 100, 60);
    ASSERT_FALSE(icon.isNull());
    ASSERT_EQ(icon.availableSizes().value(0), QSize(100, 60));
    const QImage got = iconImage(icon, 100, 60);
    const QImage frame = QImage(file("clip_100x60.png")).convertToFormat(QImage::Format_RGB888);
    // Outside the mark: the first frame. Inside: the mark's white triangle.
    EXPECT_LT(meanDifference(got, frame, QRect(0, 0, 100, 12)), 15.0);
    EXPECT_LT(meanDifference(got, frame, QRect(75, 0, 25, 60)), 15.0);
    EXPECT_EQ(got.pixelColor(kMark.left() + 18, kMark.top() + 21), QColor(Qt::white));
    EXPECT_GT(meanDifference(got, frame, kMark), 30.0);
}

TEST_F(Thumbnails, UndecodableFilesGiveBlackPictures)
{
    const QImage jpg = iconImage(fileThumbnailIcon(file("broken.jpg"), 100, 60), 100, 60);
    ASSERT_EQ(jpg.size(), QSize(100, 60));
    EXPECT_TRUE(allBlack(jpg));
    // An avi that cannot be read: black with the video mark.
    const QImage avi = iconImage(fileThumbnailIcon(file("broken.avi"), 100, 60), 100, 60);
    ASSERT_EQ(avi.size(), QSize(100, 60));
    EXPECT_TRUE(allBlack(avi, kMark));
    EXPECT_EQ(avi.pixelColor(kMark.left() + 18, kMark.top() + 21), QColor(Qt::white));
    // A sequence without a readable first frame: black.
    EXPECT_TRUE(allBlack(iconImage(fileThumbnailIcon(file("g.tar.seq"), 100, 60), 100, 60)));
    EXPECT_TRUE(allBlack(iconImage(fileThumbnailIcon(file("h.ir3"), 100, 60), 100, 60)));
    EXPECT_TRUE(MakeFileIcon(file("broken.jpg"), 100, 60, 0).isNull());
    EXPECT_TRUE(MakeFileIcon(file("missing.jpg"), 100, 60, 0).isNull());
}

TEST_F(Thumbnails, KindsBySuffix)
{
    EXPECT_FALSE(fileThumbnailIcon(file("a.pdf"), 100, 60).isNull());
    EXPECT_FALSE(fileThumbnailIcon(file("b.rep"), 100, 60).isNull());
    EXPECT_FALSE(fileThumbnailIcon(file("c.mp4"), 100, 60).isNull());
    EXPECT_EQ(fileThumbnailIcon(file("a.pdf"), 100, 60).availableSizes().value(0), QSize(60, 80));
    for (const char *none : {"d.jpeg", "e.png", "f.ir2", "jpg", "missing.jpg", "missing.pdf"})
        EXPECT_TRUE(fileThumbnailIcon(file(none), 100, 60).isNull()) << none;
    // Sizes that make no picture give no icon, never a crash.
    EXPECT_TRUE(fileThumbnailIcon(file("broken.jpg"), 0, 60).isNull());
    EXPECT_TRUE(fileThumbnailIcon(file("broken.avi"), 100, -1).isNull());
    drawVideoFlag(nullptr, 100, 60);
    QImage null;
    drawVideoFlag(&null, 100, 60);
}

TEST(FileHelpers, RecordFileNames)
{
    const struct
    {
        const char *name;
        bool ok;
        const char *address, *date;
    } cases[] = {
        {"[192.168.001.010][20240305].mtg", true, "192.168.1.10", "20240305"},
        {"[10.0.0.7][2024035]", true, "10.0.0.7", "20240305"},
        {"[10.0.0.7][20241231]", true, "10.0.0.7", "20241231"},
        {"[10.0.0.7].csv", false, "", ""},
        {"10.0.0.7[20240305]", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto &c : cases) {
        QString address = "untouched", date = "untouched";
        EXPECT_EQ(parseRecordFileName(c.name, address, date), c.ok) << c.name;
        EXPECT_EQ(address, c.ok ? QString(c.address) : QString("untouched")) << c.name;
        EXPECT_EQ(date, c.ok ? QString(c.date) : QString("untouched")) << c.name;
    }
}

TEST(FileHelpers, FoldersOfTheApplication)
{
    TempAppDir app;
    EXPECT_EQ(appLogDir(), app.path() + "/Log");
    EXPECT_EQ(appXmlDir(), app.path() + "/Xml");
}

TEST(FileHelpers, ListDirEntries)
{
    QTemporaryDir dir;
    for (const char *name : {"b.jpg", "a.jpg", "c.txt", "d.jpg"}) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
    }
    QDir(dir.path()).mkdir("sub.jpg");
    std::vector<QString> entries {"stale"};
    QString current = dir.path() + "/b.jpg";
    int index = -1;
    ASSERT_TRUE(listDirEntries(dir.path(), entries, {"*.jpg"}, current, &index));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], QDir::toNativeSeparators(dir.path() + "/a.jpg"));
    EXPECT_EQ(entries[2], QDir::toNativeSeparators(dir.path() + "/d.jpg"));
    EXPECT_EQ(index, 1);
    int untouched = 42;
    std::vector<QString> keep {"kept"};
    QString none;
    EXPECT_FALSE(listDirEntries(dir.path() + "/missing", keep, {"*.jpg"}, none, &untouched));
    EXPECT_EQ(untouched, 42);
    EXPECT_EQ(keep.size(), 1u);
    EXPECT_TRUE(listDirEntries(dir.path(), entries, {"*.jpg"}, none, nullptr));
}

TEST(FileHelpers, NumbersAndTexts)
{
    EXPECT_EQ(positiveIntText(0), "0");
    EXPECT_EQ(positiveIntText(-5), "0");
    EXPECT_EQ(positiveIntText(7), "7");
    for (const auto &c : std::vector<std::pair<uint32_t, uint32_t>> {{0, 0}, {3, 3}, {4, 0}, {4294967295u, 0}}) {
        uint32_t v = c.first;
        clampEnum0to3(&v);
        EXPECT_EQ(v, c.second);
    }
    clampEnum0to3(nullptr);
    EXPECT_EQ(toByte(0x1234), 0x34);
    EXPECT_EQ(toByte(-1), 255);
    EXPECT_EQ(roundToInt(2.5f), 3);
    EXPECT_EQ(roundToInt(-0.4f), 0);
    EXPECT_EQ(roundToInt(-1.6f), -1);
    EXPECT_TRUE(isAsciiAlnum("Abc123"));
    EXPECT_FALSE(isAsciiAlnum(""));
    EXPECT_FALSE(isAsciiAlnum("a b"));
    EXPECT_FALSE(isAsciiAlnum("a_b"));
    EXPECT_FALSE(isAsciiAlnum(QString::fromUtf8("caf\u00e9")));
    EXPECT_FALSE(alwaysFalseCheck("anything"));
    uint8_t header[256] = {0x7C, 0x23, 0, 0, 0xB1, 0x20, 0, 0}; // 9084, 8369
    EXPECT_TRUE(isSeqFileOfSize(header, 257));
    EXPECT_FALSE(isSeqFileOfSize(header, 256));
    EXPECT_FALSE(isSeqFileOfSize(header, -1));
    EXPECT_FALSE(isSeqFileOfSize(nullptr, 1000));
    header[4] = 0;
    EXPECT_FALSE(isSeqFileOfSize(header, 257));
}

TEST(FileHelpers, QImageToMatInto)
{
    QImage rgb(3, 2, QImage::Format_RGB888);
    rgb.fill(Qt::black);
    rgb.setPixelColor(0, 0, Qt::red);
    cv::Mat m;
    qImageToMatInto(rgb, m);
    ASSERT_EQ(m.type(), CV_8UC3);
    EXPECT_EQ(m.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(rgb.pixelColor(0, 0), QColor(Qt::red));

    QImage indexed(4, 3, QImage::Format_Indexed8);
    indexed.setColorCount(256);
    indexed.fill(7);
    cv::Mat mi;
    qImageToMatInto(indexed, mi);
    EXPECT_EQ(mi.type(), CV_8UC1);
    EXPECT_EQ(mi.data, indexed.constBits());
    EXPECT_EQ(mi.at<uint8_t>(2, 3), 7);

    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 40));
    cv::Mat ma;
    qImageToMatInto(argb, ma);
    EXPECT_EQ(ma.at<cv::Vec4b>(1, 1), cv::Vec4b(30, 20, 10, 40));

    cv::Mat kept(1, 1, CV_8UC1, cv::Scalar(99));
    qImageToMatInto(QImage(8, 8, QImage::Format_Mono), kept);
    EXPECT_EQ(kept.at<uint8_t>(0, 0), 99);
    qImageToMatInto(QImage(), kept);
    EXPECT_EQ(kept.at<uint8_t>(0, 0), 99);
}

TEST(FileHelpers, FullScreenFromACorner)
{
    g_fullScreen = false;
    QWidget w;
    showFullScreenOnScreen(&w, -1, -1);
    EXPECT_TRUE(g_fullScreen);
    EXPECT_TRUE(w.isVisible());
    g_fullScreen = false;
    showFullScreenOnScreen(nullptr, 0, 0);
    EXPECT_FALSE(g_fullScreen);
}
