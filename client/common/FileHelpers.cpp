/*
 * Makes thumbnails of library files and offers small path, number and text helpers.
 * fileThumbnailImage() picks a maker by suffix: MakeFileImage(), the AVI reader here, a black tile
 * or a built-in picture. The work is done on QImage, and thumbnailIcon() is the one step that
 * creates a QPixmap, which belongs to the GUI thread. MakeFileImage() in turn calls
 * drawVideoFlag() here, so the two sources depend on each other.
 */
#include "FileHelpers.h"

#include "AppPaths.h"
#include "CommonResources.h"
#include "FileIcons.h"
#include "ImageStyleHelpers.h"
#include "OpenCvCodecs.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstring>

bool g_fullScreen = false;

namespace {

// The mark in the form a pixmap loaded from it keeps, so it paints the same bytes; a picture,
// not a pixmap, so thumbnails can be made off the GUI thread.
const QImage &videoMark()
{
    // A local static is initialised once even when several threads arrive together. A failed load
    // is kept as a null image and not tried again.
    static const QImage mark = [] {
        initCommonResources();
        const QImage loaded(QStringLiteral(":/Image/res/库文件/videoFlag.png"));
        if (loaded.isNull())
            return loaded;
        return loaded.convertToFormat(loaded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
    }();
    return mark;
}

QImage blackPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage black(width, height, QImage::Format_RGB888);
    black.fill(Qt::black);
    return black;
}

QImage resourcePicture(const QString &resource)
{
    initCommonResources();
    return QImage(resource);
}

QImage aviThumbnail(const QString &path, int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    cv::Mat frame;
    try {
        OpenCvCodecs::firstVideoFrame(QFile::encodeName(path).toStdString(), frame);
    } catch (const cv::Exception &) {
        // Drops anything stored before the exception, so the test below falls back to a black
        // frame.
        frame.release();
    }
    // The colour conversion and the 3 bytes per pixel below need 8-bit, three-channel data; any
    // other frame is replaced by black, and the mark is still drawn on it.
    if (frame.empty() || frame.type() != CV_8UC3)
        frame = cv::Mat::zeros(height, width, CV_8UC3);
    cv::Mat scaled, rgb;
    cv::resize(frame, scaled, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    cv::cvtColor(scaled, rgb, cv::COLOR_BGR2RGB);
    // The row length is given because the matrix rows are packed: 50 pixels take 150 bytes, while
    // QImage would by default assume rows padded to 152. copy() is needed because the wrapped
    // buffer is freed with the matrix.
    QImage image = QImage(rgb.data, width, height, 3 * width, QImage::Format_RGB888).copy();
    drawVideoFlag(&image, width, height);
    return image;
}

} // namespace

QIcon thumbnailIcon(const QImage &image)
{
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon fileThumbnailIcon(const QString &path, int width, int height)
{
    return thumbnailIcon(fileThumbnailImage(path, width, height));
}

QImage fileThumbnailImage(const QString &path, int width, int height)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QImage();
    const QString name = info.fileName();
    // The last dot counts: "scan.v2.JPG" gives "jpg". A name without a dot gets an empty suffix
    // and ends in the null picture at the bottom.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (suffix == QLatin1String("jpg")) {
        const QImage image = MakeFileImage(path, width, height, 0);
        // An existing file that cannot be turned into a picture still gets a black tile, so a null
        // result is not a sign of a damaged file here.
        return image.isNull() ? blackPicture(width, height) : image;
    }
    if (suffix == QLatin1String("seq")) {
        const QImage image = MakeFileImage(path, width, height, 1);
        return image.isNull() ? blackPicture(width, height) : image;
    }
    if (suffix == QLatin1String("ir3"))
        return blackPicture(width, height);
    if (suffix == QLatin1String("avi"))
        return aviThumbnail(path, width, height);
    if (suffix == QLatin1String("pdf"))
        return resourcePicture(QStringLiteral(":/Image/res/库文件/Logo_PDF2.png"));
    if (suffix == QLatin1String("rep"))
        return resourcePicture(QStringLiteral(":/Image/res/库文件/Logo_Report2.png"));
    if (suffix == QLatin1String("mp4"))
        return resourcePicture(QStringLiteral(":/Image/res/库文件/mp4.ico"));
    return QImage();
}

void drawVideoFlag(QImage *image, int width, int height)
{
    if (!image || image->isNull())
        return;
    const QImage &mark = videoMark();
    if (mark.isNull())
        return;
    QPainter painter(image);
    // The corner lies 18 pixels left of and above the middle, which centres a mark of 36 x 36: on
    // a 160 x 120 thumbnail it is (62, 42).
    painter.drawImage(width / 2 - 18, height / 2 - 18, mark);
}

bool parseRecordFileName(const QString &name, QString &address, QString &date)
{
    const QByteArray local = name.toLocal8Bit();
    int a = 0, b = 0, c = 0, d = 0, year = 0, month = 0, day = 0;
    // The widths cut eight digits without separators into year, month and day; a plain %d would
    // take them all as the year. Unless all seven numbers are read, both outputs stay untouched.
    const int n = std::sscanf(local.constData(), "[%d.%d.%d.%d][%4d%2d%2d]", &a, &b, &c, &d, &year, &month, &day);
    if (n != 7)
        return false;
    address = QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d);
    char text[32];
    // Puts back the leading zeros lost in the conversion to numbers, so month 3 is written as
    // "03".
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    date = QString::fromLatin1(text);
    return true;
}

QString appLogDir()
{
    return AppPaths::appDir() + QStringLiteral("/Log");
}

QString appXmlDir()
{
    return AppPaths::appDir() + QStringLiteral("/Xml");
}

bool listDirEntries(const QString &dir, std::vector<QString> &entries, const QStringList &filters,
                    QString &current, int *index)
{
    const QDir folder(dir);
    if (!folder.exists())
        return false;
    const QStringList names = folder.entryList(filters, QDir::Files | QDir::Readable, QDir::Name);
    entries.clear();
    // Both sides of the comparison below need the same separators; on Windows "a/b.jpg" would
    // otherwise not match "a\b.jpg".
    current = QDir::toNativeSeparators(current);
    for (int i = 0; i < names.size(); ++i) {
        const QString path = QDir::toNativeSeparators(dir + QLatin1Char('/') + names.at(i));
        entries.push_back(path);
        // Without a match the index is not written, so the caller has to set a "not found" value
        // beforehand.
        if (index && !current.isEmpty() && current == path)
            *index = i;
    }
    return true;
}

void showFullScreenOnScreen(QWidget *widget, int left, int top)
{
    if (!widget || !QApplication::desktop())
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const QSize size = screens.first()->size();
    widget->hide();
    widget->showFullScreen();
    // Comes after showFullScreen(), which sets a geometry of its own. The second corner is
    // inclusive: a 1920 x 1080 screen ends at (1919, 1079), and left = 100 leaves a width of 1820.
    widget->setGeometry(QRect(QPoint(left, top), QPoint(size.width() - 1, size.height() - 1)));
    widget->show();
    g_fullScreen = true;
}

QString positiveIntText(int value)
{
    return value < 1 ? QStringLiteral("0") : QString::number(value);
}

void clampEnum0to3(uint32_t *value)
{
    // A value out of range goes to 0, not to the nearest limit: 7 becomes 0.
    if (value && *value > 3)
        *value = 0;
}

int toByte(int value)
{
    // Keeps the low eight bits instead of limiting the value: 300 gives 44 and -1 gives 255.
    return value & 0xFF;
}

int roundToInt(float value)
{
    // The cast cuts off the fraction, so for values from 0 up 2.4 gives 2 and 2.5 gives 3.
    return int(value + 0.5f);
}

bool isAsciiAlnum(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QByteArray local = text.toLocal8Bit();
    for (const char ch : local) {
        const auto c = static_cast<unsigned char>(ch);
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

bool isSeqFileOfSize(const uint8_t *header, int64_t size)
{
    // The two magic words of a sequence header, 9084 and 8369 little-endian.
    static const uint8_t magic[8] = {0x7C, 0x23, 0, 0, 0xB1, 0x20, 0, 0};
    // A file of exactly 256 bytes is refused. The header must offer at least 8 readable bytes, as
    // only null is checked.
    return size > 256 && header && std::memcmp(header, magic, sizeof magic) == 0;
}

bool alwaysFalseCheck(QString text)
{
    Q_UNUSED(text)
    return false;
}

void qImageToMatInto(const QImage &image, cv::Mat &mat)
{
    switch (image.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
        mat = qImageToMat(image);
        break;
    default:
        break;
    }
}
