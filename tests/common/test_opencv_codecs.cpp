// OpenCV's codecs and video files through the module the client loads on first use: the
// pictures and files they make (FFmpeg's ffprobe reads the video), the picture files it
// reads, their errors, a module that cannot be loaded, and the client itself starting
// without OpenCV's codec libraries and the browser engine.
#include "OpenCvCodecs.h"
#include "OpenCvVideoWriter.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Blue grows with x, green with y, and red is flat. Values wrap at 256: with width 64 and shift 0
// the last blue is 252, but with shift 8 it is 260, stored as 4. The shift moves blue and red
// only.
cv::Mat gradient(int width, int height, int shift = 0)
{
    cv::Mat picture(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(4 * x + shift), uchar(4 * y), uchar(128 + shift));
    return picture;
}

// NORM_INF is the largest single difference, so zero means that all channel values agree. Size and
// type come first because cv::norm throws when they differ.
bool samePixels(const cv::Mat &a, const cv::Mat &b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// A program that is missing or takes over 60 s gives an empty array, the same as one that prints
// nothing, so callers have to check for something they expect in the output. Standard error is not
// returned.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return QByteArray();
    return p.readAllStandardOutput();
}

struct EncodeCase {
    const char *extension;
    // The length is taken by building a std::string from it, which stops at the first zero byte,
    // so a signature listed here must not contain one.
    const char *signature; // the file's first bytes
    bool lossless;
};

TEST(OpenCvCodecs, EncodesDecodesAndReadsPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const cv::Mat picture = gradient(64, 48);
    for (const EncodeCase &c : {EncodeCase{".png", "\x89PNG", true}, EncodeCase{".bmp", "BM", true},
                                EncodeCase{".jpg", "\xff\xd8\xff", false}}) {
        SCOPED_TRACE(c.extension);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(OpenCvCodecs::imencode(c.extension, picture, bytes));
        // This has to stop the test on failure: the next line builds an iterator that many bytes
        // past begin().
        ASSERT_GE(bytes.size(), std::string(c.signature).size());
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::string(c.signature).size()), c.signature);

        const cv::Mat decoded = OpenCvCodecs::imdecode(bytes, OpenCvCodecs::kReadColor);
        const std::string path = (dir.path() + "/picture").toStdString() + c.extension;
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before imread opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        const cv::Mat read = OpenCvCodecs::imread(path, OpenCvCodecs::kReadColor);
        ASSERT_EQ(decoded.size(), picture.size());
        // Decoding from memory and reading the file must agree exactly even for JPEG, since both
        // start from the same bytes.
        EXPECT_TRUE(samePixels(decoded, read));
        // For JPEG the summed difference is divided by 64 * 48 * 3 = 9216 channel values, so the
        // picture may be off by less than 3 levels on average.
        if (c.lossless)
            EXPECT_TRUE(samePixels(decoded, picture));
        else
            EXPECT_LT(cv::norm(decoded, picture, cv::NORM_L1) / double(picture.total() * 3), 3.0);
    }
}

TEST(OpenCvCodecs, BadInputComesBackEmptyOrAsOpenCvsException)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(OpenCvCodecs::imread((dir.path() + "/missing.jpg").toStdString(), OpenCvCodecs::kReadColor).empty());
    // The JPEG signature is there but no usable picture follows, so the bytes get past a look at
    // the signature and fail in the decoding, which gives an empty picture and no exception.
    const std::vector<uint8_t> garbage = {0xff, 0xd8, 0xff, 0xe0, 1, 2, 3};
    EXPECT_TRUE(OpenCvCodecs::imdecode(garbage, OpenCvCodecs::kReadColor).empty());

    const std::string text = (dir.path() + "/not-a-video.avi").toStdString();
    std::ofstream(text) << "no video here";
    cv::Mat frame;
    EXPECT_FALSE(OpenCvCodecs::firstVideoFrame(text, frame));
    EXPECT_TRUE(frame.empty());

    // OpenCV throws for an empty buffer and an unknown file type; its exception reaches the
    // caller.
    EXPECT_THROW(OpenCvCodecs::imdecode({}, OpenCvCodecs::kReadColor), cv::Exception);
    std::vector<uint8_t> bytes;
    EXPECT_THROW(OpenCvCodecs::imencode(".nosuchtype", gradient(8, 8), bytes), cv::Exception);
}

// These are globals because a Qt message handler is a plain function that cannot capture anything.
// Qt calls it on whichever thread logs, hence the lock.
QStringList g_warnings;
QMutex g_warningsLock;

// Messages of other kinds are dropped, not passed on, for as long as this handler is installed.
void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtWarningMsg)
        return;
    QMutexLocker lock(&g_warningsLock);
    g_warnings << text;
}

// An empty result stands for "no writer in this OpenCV", whether imencode returned false or threw,
// and the test below skips such a row. The 16 x 8 size is checked there again after reading.
std::vector<uint8_t> encoded(const char *extension)
{
    std::vector<uint8_t> bytes;
    try {
        if (!OpenCvCodecs::imencode(extension, gradient(16, 8), bytes))
            bytes.clear();
    } catch (const cv::Exception &) {
        bytes.clear(); // this OpenCV has no writer for it
    }
    return bytes;
}

// Copying by iterators keeps zero bytes, which the DICOM row needs for its preamble.
std::vector<uint8_t> bytesOf(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A file the user opens is decoded only when it is JPEG, PNG or BMP. The other formats are
// written by this OpenCV, which decodes them from memory (so the refusal is the client's);
// then headers of files no decoder should see.
TEST(OpenCvCodecs, ReadsOnlyJpegPngAndBmpFilesAndLogsTheRefusedOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char *name;
        std::vector<uint8_t> bytes;
        bool fromOpenCv; // written by imencode, when this OpenCV has a writer for it
        bool read;
    };
    // A DICOM file begins with a preamble of 128 bytes followed by the letters DICM; the bytes
    // after that are only filler.
    std::string dicom(128, '\0');
    dicom += "DICM" + std::string(64, '\x02');
    // The two cut rows stop just short of a full signature: two bytes where the JPEG row above
    // checks three, and six of PNG's eight. A file that short must be refused, not matched on the
    // part that is there.
    const std::vector<Row> rows = {
        {"jpeg", encoded(".jpg"), true, true},
        {"png", encoded(".png"), true, true},
        {"bmp", encoded(".bmp"), true, true},
        {"tiff", encoded(".tiff"), true, false},
        {"ppm", encoded(".ppm"), true, false},
        {"pgm", encoded(".pgm"), true, false},
        {"sun raster", encoded(".sr"), true, false},
        {"radiance", encoded(".hdr"), true, false},
        {"jpeg 2000", encoded(".jp2"), true, false},
        {"webp", encoded(".webp"), true, false},
        {"openexr", encoded(".exr"), true, false},
        {"dicom", bytesOf(dicom), false, false},
        {"text", bytesOf("not a picture\n"), false, false},
        {"empty", {}, false, false},
        {"jpeg magic cut", {0xff, 0xd8}, false, false},
        {"png magic cut", bytesOf("\x89PNG\r\n"), false, false},
    };
    const QtMessageHandler before = qInstallMessageHandler(keepWarning);
    // Counted because rows without a writer are skipped: ppm, pgm, sun raster and radiance plus
    // the five handmade rows give the nine that are required at the end.
    int refused = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row &r = rows[k];
        SCOPED_TRACE(r.name);
        if (r.fromOpenCv && r.bytes.empty())
            continue;
        if (r.fromOpenCv && !r.read) {
            EXPECT_FALSE(OpenCvCodecs::imdecode(r.bytes, OpenCvCodecs::kReadColor).empty());
        }
        // The file name has no extension, so the format can be told from the content only.
        const std::string path = (dir.path() + "/picture-" + QString::number(k)).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(r.bytes.data()), std::streamsize(r.bytes.size()));
        {
            // Emptied right before the call, so that the list afterwards holds the warnings of
            // this one file.
            QMutexLocker lock(&g_warningsLock);
            g_warnings.clear();
        }
        const cv::Mat read = OpenCvCodecs::imread(path, OpenCvCodecs::kReadColor);
        QStringList warnings;
        {
            QMutexLocker lock(&g_warningsLock);
            warnings = g_warnings;
        }
        if (r.read) {
            ASSERT_EQ(read.size(), cv::Size(16, 8));
            // The comparison is with the decoded bytes, not with the gradient, because JPEG does
            // not give the original pixels back.
            EXPECT_TRUE(samePixels(read, OpenCvCodecs::imdecode(r.bytes, OpenCvCodecs::kReadColor)));
            EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
        } else {
            ++refused;
            EXPECT_TRUE(read.empty());
            // The whole list is compared, so exactly one warning is allowed and it has to name the
            // path.
            EXPECT_EQ(warnings, QStringList{QStringLiteral("Picture file refused: %1 is no JPEG, PNG or BMP picture")
                                                .arg(QString::fromStdString(path))});
        }
    }
    qInstallMessageHandler(before);
    // PNM, Sun raster and Radiance are always built into OpenCV, and the five plain headers.
    EXPECT_GE(refused, 9);
}

TEST(OpenCvCodecs, WritesAVideoFfprobeReadsAndItsFirstPictureComesBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = (dir.path() + "/clip.avi").toStdString();
    {
        OpenCvVideoWriter writer;
        ASSERT_TRUE(writer.open(path, OpenCvVideoWriter::fourcc('M', 'P', '4', '2'), 25.0, cv::Size(64, 48)));
        ASSERT_TRUE(writer.isOpened());
        // Each picture is shifted by 8 more than the one before, up to 72, so the first one can be
        // told from the last.
        for (int i = 0; i < 10; ++i)
            writer.write(gradient(64, 48, 8 * i));
        // The file is complete only once the writer is released, so this has to come before
        // ffprobe and firstVideoFrame read it.
        writer.release();
        EXPECT_FALSE(writer.isOpened());
    }
    // With -count_frames ffprobe decodes the stream and counts the pictures, so the 10 expected
    // below does not rest on a number in the file's header.
    const QByteArray probe = run("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                             "stream=codec_name,width,height,nb_read_frames", "-of", "csv=p=0",
                                             QString::fromStdString(path)});
    EXPECT_EQ(probe.trimmed(), "msmpeg4v2,64,48,10");

    cv::Mat first;
    ASSERT_TRUE(OpenCvCodecs::firstVideoFrame(path, first));
    ASSERT_EQ(first.size(), cv::Size(64, 48));
    ASSERT_EQ(first.type(), CV_8UC3);
    // The bound leaves room for the codec's loss but not for the wrong end of the clip: the last
    // picture's red is off by 72, which alone averages 24 over the three channels.
    EXPECT_LT(cv::norm(first, gradient(64, 48), cv::NORM_L1) / double(first.total() * 3), 12.0);
}

TEST(OpenCvCodecs, LoadsOnceWhenThreadsAskTogether)
{
    OpenCvCodecs::preload();
    std::vector<std::thread> threads;
    // The vector has its full size before any thread starts and is not resized later, so each
    // thread writes its own element without a lock.
    std::vector<OpenCvCodecsModule *> seen(8, nullptr);
    // The index is captured by value, because the loop goes on changing it while the threads run.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = OpenCvCodecs::module(); });
    for (std::thread &t : threads)
        t.join();
    // Checked first, since eight null pointers would also be equal to each other.
    ASSERT_NE(seen[0], nullptr);
    for (OpenCvCodecsModule *m : seen)
        EXPECT_EQ(m, seen[0]);
}

// Run in a process of its own with the module's path pointing nowhere (the module is loaded
// once per process).
TEST(OpenCvCodecs, WithoutTheModuleEverythingFailsQuietlyAndIsLoggedOnce)
{
    // One test plays both parts: without the variable it starts this same program again and judges
    // its output, with it the checks further down run.
    if (qEnvironmentVariableIsEmpty("OPENCV_CODECS_TEST_CHILD")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("OPENCV_CODECS_TEST_CHILD", "1");
        env.insert("MORAVEL_OPENCV_CODECS_MODULE", "/nonexistent/libmoravel_opencv_codecs.so");
        child.setProcessEnvironment(env);
        // Merging the channels lets readAll return the log text whether it went to standard output
        // or to standard error.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // /proc/self/exe is this test program itself, and the filter limits the child to this one
        // test.
        child.start("/proc/self/exe", {"--gtest_filter=OpenCvCodecs.WithoutTheModuleEverythingFailsQuietlyAndIsLoggedOnce"});
        ASSERT_TRUE(child.waitForFinished(60000)) << "not within 60 s";
        const QByteArray out = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << out.constData();
        // The child makes several calls that need the module, yet the message may appear only
        // once.
        EXPECT_EQ(out.count("OpenCV codecs (pictures and video files cannot be read or written) not loaded"), 1)
            << out.constData();
        EXPECT_TRUE(out.contains("/nonexistent/libmoravel_opencv_codecs.so")) << out.constData();
        // The parent must stop here, because an earlier test may already have loaded the module in
        // this process.
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = (dir.path() + "/clip.avi").toStdString();
    EXPECT_EQ(OpenCvCodecs::module(), nullptr);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(OpenCvCodecs::imencode(".png", gradient(8, 8), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(OpenCvCodecs::imdecode({1, 2, 3}, OpenCvCodecs::kReadColor).empty());
    EXPECT_TRUE(OpenCvCodecs::imread(path, OpenCvCodecs::kReadColor).empty());
    cv::Mat frame;
    EXPECT_FALSE(OpenCvCodecs::firstVideoFrame(path, frame));
    OpenCvVideoWriter writer;
    EXPECT_FALSE(writer.open(path, OpenCvVideoWriter::fourcc('M', 'P', '4', '2'), 25.0, cv::Size(64, 48)));
    EXPECT_FALSE(writer.isOpened());
    writer.write(gradient(64, 48)); // nothing to write to, and no fault
    writer.release();
}

// The client starts without OpenCV's codec libraries and all they bring along, and without
// the browser engine: both are modules it opens when first needed.
TEST(OpenCvCodecs, TheClientDoesNotLinkTheCodecLibrariesOrTheBrowserEngine)
{
    const QByteArray needed = run("readelf", {"-d", MORAVEL_CLIENT_PROGRAM});
    // A positive check comes first: if readelf failed, the output would be empty and the "does not
    // contain" checks would all pass.
    ASSERT_TRUE(needed.contains("libopencv_core")) << needed.constData();
    // "libQt5WebEngine" is a common beginning of names, so it also catches libQt5WebEngineCore and
    // libQt5WebEngineWidgets.
    for (const char *library : {"libopencv_imgcodecs", "libopencv_videoio", "libQt5WebEngine"})
        EXPECT_FALSE(needed.contains(library)) << library;
    // readelf shows only what the program itself asks for; ldd follows the dependencies of its
    // libraries too, so a library pulled in indirectly is found here.
    const QByteArray loaded = run("ldd", {MORAVEL_CLIENT_PROGRAM});
    ASSERT_TRUE(loaded.contains("libQt5Widgets")) << loaded.constData();
    for (const char *library : {"libgdal", "libQt5WebEngineCore", "libopencv_imgcodecs"})
        EXPECT_FALSE(loaded.contains(library)) << library;
}

} // namespace
