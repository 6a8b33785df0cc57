// Draws the combo-box pictures of the pan-tilt panel style that the alarm dialogs' lists use
// into the folder given as the only argument, with "alarms_artwork.qrc" listing them under
// ":/Image/res/". Shapes only: the tool needs no fonts and no display.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

// Only the alias has spaces and non-ASCII characters; the file name on disk has neither.
struct Picture
{
    const char *file;  // on disk, ASCII
    const char *alias; // under ":/Image/"
};

QImage comboBody()
{
    QImage image(66, 26, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show outside the rounded corners.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 26);
    g.setColorAt(0, QColor(0x4a, 0x50, 0x5e));
    g.setColorAt(1, QColor(0x34, 0x38, 0x42));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x78, 0x80, 0x92), 1));
    // A one-pixel pen centred on half coordinates covers whole pixels: edges at 0.5 and 65.5 fill
    // columns 0 and 65 of the 66.
    p.drawRoundedRect(QRectF(0.5, 0.5, 65, 25), 3, 3);
    return image;
}

QImage comboArrow()
{
    QImage image(24, 26, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x78, 0x80, 0x92), 1));
    p.drawLine(QPointF(0.5, 4), QPointF(0.5, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Points down, centred in the 24x26 image: x runs 7 to 17 around 12, y 10 to 16 around 13.
    const QPointF tri[3] = {QPointF(7, 10), QPointF(17, 10), QPointF(12, 16)};
    p.drawPolygon(tri, 3);
    return image;
}

} // namespace

// Returns 2 for wrong arguments, 1 when a file cannot be written and 0 on success. The output
// folder must exist, as opening a file does not create it.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const Picture pictures[] = {
        {"combo_normal_66x26.png", "res/云台控制/组合框_Button-normal 66x26.png"},
        {"combo_arrow_normal_24x26.png", "res/云台控制/组合框箭头_Button-normal 24x26.png"},
    };
    // Same order as pictures: the loop pairs them by index, and its bound of 2 must grow with
    // both.
    const QImage images[] = {comboBody(), comboArrow()};
    QFile qrc(root + QStringLiteral("/alarms_artwork.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&qrc);
    // The aliases are not ASCII, and the text stream would otherwise encode them by the system
    // locale.
    out.setCodec("UTF-8");
    out << "<RCC>\n  <qresource prefix=\"/Image\">\n";
    for (int i = 0; i < 2; ++i) {
        const QString path = root + QLatin1Char('/') + QLatin1String(pictures[i].file);
        if (!images[i].save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        out << "    <file alias=\"" << QString::fromUtf8(pictures[i].alias) << "\">" << pictures[i].file << "</file>\n";
    }
    out << "  </qresource>\n</RCC>\n";
    // Pushes the buffered text to the file first, so that a failed write shows in error() below.
    out.flush();
    return qrc.error() == QFile::NoError ? 0 : 1;
}
