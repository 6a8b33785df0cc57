// Writes the seed corpora of the sequence and radiometric JPEG fuzz targets with the
// program's own writers: sequences of small measurement blocks, radiometric picture files
// (JPEG and block) and the plain JPEG frames a camera sends.
//   make_fuzz_seeds OUTPUT_FOLDER   (one folder per target is made inside it)
#include "JpegCodec.h"
#include "PictureFixture.h"
#include "SeqTestFiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

// Failures are reported and returned rather than ending the program: main joins the results with
// &=, so the remaining seeds are still written and the exit code becomes 1.
bool put(const QString &folder, const QString &name, const QByteArray &bytes)
{
    if (!QDir().mkpath(folder) || !SeqTestFiles::writeFile(folder + "/" + name, bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", qPrintable(folder), qPrintable(name));
        return false;
    }
    return true;
}

QByteArray pictureFile(int w, int h, int palette, bool items)
{
    JpgPlusImg picture;
    PictureFixture::fill(picture, w, h, PictureFixture::rampFrame(w, h, 18.0f, 42.0f),
                         PictureFixture::calibrationBlock());
    picture.SetPalette(palette);
    // The items stay inside the picture for the sizes used here: at 32 by 24 the line runs to (31,
    // 23) and the box from (1, 1) to (30, 22).
    if (items)
        picture.SetMtObjects({PictureFixture::spot(0, w / 2, h / 2)}, {PictureFixture::line(0, 0, 0, w - 1, h - 1)},
                             {PictureFixture::box(0, 1, 1, w - 2, h - 2)});
    picture.SetNote(QStringLiteral("seed"));
    int length = 0;
    const uint8_t *bytes = picture.BuildFileBytes(false, &length);
    // QByteArray makes its own copy here, so the result does not depend on the picture, which is
    // destroyed on return. A null result becomes an empty array.
    return bytes ? QByteArray(reinterpret_cast<const char *>(bytes), length) : QByteArray();
}

QByteArray jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Red grows with x, green with y, and blue mixes both, so the frame is not a flat colour. At
    // width 32 the last column has red 31 * 255 / 32 = 247.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x ^ y) & 0xFF));
    OutputBuffer out;
    const size_t n = JpegCodec::EncodeRgb32(image.constBits(), w, h, size_t(image.bytesPerLine()),
                                            JpegCodec::DefaultQuality, out);
    return QByteArray(reinterpret_cast<const char *>(out.data()), int(n));
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is built, because Qt chooses its platform plugin
    // there. It lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the picture files draw their texts
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    using namespace SeqTestFiles;
    const QByteArray a = block(16, 12, 0, QStringLiteral("first"));
    const QByteArray b = block(16, 12, 3, QStringLiteral("second"), 0.95f);
    const QByteArray c = block(32, 24, 5, QStringLiteral("large"));
    bool ok = true;

    const QString seq = out + "/fuzz_seq_video_file";
    ok &= put(seq, "one-frame", sequence(header(1), {a}));
    ok &= put(seq, "three-frames", sequence(header(3), {a, b, a}));
    // The header's count and the blocks disagree on purpose: here it says 0 before two blocks of
    // different sizes, and in the next seed it says 2 while the second block is cut in half.
    ok &= put(seq, "count-unset", sequence(header(0), {b, c}));
    ok &= put(seq, "cut-short", sequence(header(2), {a, b.left(b.size() / 2)}));

    const QString icon = out + "/fuzz_seq_file_icon";
    ok &= put(icon, "first-frame", sequence(header(1), {c}));
    ok &= put(icon, "two-frames", sequence(header(2), {a, b}));

    const QString file = out + "/fuzz_jpg_plus_decode";
    ok &= put(file, "plain", pictureFile(16, 12, 0, false));
    ok &= put(file, "items", pictureFile(32, 24, 2, true));
    ok &= put(file, "odd-size", pictureFile(17, 13, 7, false));

    const QString frames = out + "/fuzz_radiometric_jpeg_frame";
    ok &= put(frames, "even", jpeg(32, 24));
    ok &= put(frames, "odd", jpeg(33, 25));
    const QByteArray picture = pictureFile(16, 12, 1, true);
    // Keeps everything up to and including the first FF D9, the JPEG end-of-image marker; the 2
    // adds the marker's own bytes.
    ok &= put(frames, "picture-part", picture.left(picture.indexOf(QByteArray("\xFF\xD9", 2)) + 2));
    return ok ? 0 : 1;
}
