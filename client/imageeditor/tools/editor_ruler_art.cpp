// Build-time generator of the pictures of the palette menus and the range rulers, drawn from
// the palette table so they show exactly the colours the pictures get: the horizontal strip of
// each palette ("色标/<name>_H.bmp", entry 0 at the left), the menu icons ("在线预览
// 画图工具栏/色标/<name>.ico" and "RulerIcon/<name>.png"), the range bar's two handles and the
// ruler's marker line. Writes them and "ruler_art.qrc" (prefix "/Image") into the folder
// given as the only argument. Shapes only, no text: no fonts and no display needed.
#include "PaletteTable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>

namespace {

QString g_root;
QStringList g_files;

bool writeBytes(const QString &relative, const QByteArray &bytes)
{
    const QString path = g_root + QStringLiteral("/res/") + relative;
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    g_files << QStringLiteral("res/") + relative;
    return true;
}

bool save(const QImage &image, const QString &relative, const char *format)
{
    const QString path = g_root + QStringLiteral("/res/") + relative;
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    g_files << QStringLiteral("res/") + relative;
    return true;
}

QRgb entry(int palette, int k)
{
    const uint8_t *row = PaletteRow(palette);
    const uint8_t *c = row + size_t(k) * 3; // blue, green, red
    return qRgb(c[2], c[1], c[0]);
}

// Entry 0 at the left, entry 255 at the right, one column each.
QImage horizontalStrip(int palette)
{
    QImage image(PaletteEntries, 18, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < PaletteEntries; ++x)
            image.setPixel(x, y, entry(palette, x));
    return image;
}

// A square icon: the palette from cold (bottom) to hot (top) in a thin dark frame.
QImage icon(int palette, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            const int k = (size - 1 - y) * 255 / (size - 1);
            image.setPixel(x, y, frame ? qRgb(40, 40, 40) : entry(palette, k));
        }
    return image;
}

void put16(QByteArray &b, uint32_t v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void put32(QByteArray &b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// An icon file with one 32-bit picture (bitmap form: colours bottom-up, then an empty
// transparency mask).
QByteArray icoFile(const QImage &image)
{
    const int w = image.width(), h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    const uint32_t dibSize = 40 + uint32_t(w * h * 4) + uint32_t(maskStride * h);
    QByteArray b;
    put16(b, 0);
    put16(b, 1); // icon
    put16(b, 1); // one picture
    b.append(char(w));
    b.append(char(h));
    b.append(char(0)); // no colour table
    b.append(char(0));
    put16(b, 1);
    put16(b, 32);
    put32(b, dibSize);
    put32(b, 6 + 16);
    put32(b, 40);
    put32(b, uint32_t(w));
    put32(b, uint32_t(h * 2)); // colours and mask
    put16(b, 1);
    put16(b, 32);
    put32(b, 0);
    put32(b, uint32_t(w * h * 4 + maskStride * h));
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            b.append(char(qBlue(c)));
            b.append(char(qGreen(c)));
            b.append(char(qRed(c)));
            b.append(char(qAlpha(c)));
        }
    b.append(QByteArray(maskStride * h, '\0'));
    return b;
}

// A range bar handle: a light tab with a notch pointing at the bar (to the right for the left
// handle, to the left for the right one).
QImage handle(bool left)
{
    QImage image(16, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (left) {
        path.moveTo(1, 1);
        path.lineTo(10, 1);
        path.lineTo(15, 9);
        path.lineTo(10, 17);
        path.lineTo(1, 17);
    } else {
        path.moveTo(15, 1);
        path.lineTo(6, 1);
        path.lineTo(1, 9);
        path.lineTo(6, 17);
        path.lineTo(15, 17);
    }
    path.closeSubpath();
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(225, 225, 225));
    p.drawPath(path);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int i = 0; i < 3; ++i) {
        const qreal x = left ? 4.5 + 2 * i : 7.5 + 2 * i;
        p.drawLine(QPointF(x, 5), QPointF(x, 13));
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    for (int p = 0; p < PaletteCount; ++p) {
        const QString name = QString::fromUtf8(PaletteBitmapName(p)).chopped(4); // without ".bmp"
        if (!save(horizontalStrip(p), QStringLiteral("色标/%1_H.bmp").arg(name), "BMP"))
            return 1;
        if (!save(icon(p, 16), QStringLiteral("RulerIcon/%1.png").arg(name), "PNG"))
            return 1;
        if (p <= 8 && !writeBytes(QStringLiteral("在线预览 画图工具栏/色标/%1.ico").arg(name), icoFile(icon(p, 16))))
            return 1;
    }
    QImage marker(31, 2, QImage::Format_RGB32);
    marker.fill(QColor(200, 200, 200));
    if (!save(handle(true), QStringLiteral("框选按钮/leftNormal3.png"), "PNG")
        || !save(handle(false), QStringLiteral("框选按钮/rightNormal3.png"), "PNG")
        || !save(marker, QStringLiteral("视频监控区/线31x2.png"), "PNG"))
        return 1;
    QFile qrc(g_root + QStringLiteral("/ruler_art.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&qrc);
    out.setCodec("UTF-8");
    out << "<RCC>\n  <qresource prefix=\"/Image\">\n";
    for (const QString &file : g_files)
        out << "    <file>" << file << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    out.flush();
    return qrc.error() == QFile::NoError ? 0 : 1;
}
