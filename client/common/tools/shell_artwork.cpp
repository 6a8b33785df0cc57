// Draws the pictures of the lock bar, the unlock dialog, the video layout picker, the icon
// buttons of the thermal camera panel and the tick of check boxes into the folder given as
// the only argument, with "artwork.qrc" listing them under ":/Image/res/". Shapes only, no
// text: the tool needs no fonts and no display.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// Output folder from the command line. main sets it before the first picture is drawn, because
// save builds every path from it.
QString g_root;
// Paths written so far, relative to the output folder and in drawing order. save adds a path only
// after its picture is on disk, and main turns the list into the resource entries, so a picture
// written without save would be missing from them.
QStringList g_files;

// Takes a path with forward slashes relative to "res/" and creates its subfolders on the way. A
// picture that cannot be written is reported and left out of g_files.
bool save(const QImage &image, const QString &relative)
{
    const QString path = g_root + QStringLiteral("/res/") + relative;
    // Section 0 to -2 drops the last part: "out/res/锁/Icon.png" gives "out/res/锁". The result of
    // mkpath is not looked at, since a folder that could not be made shows up as a failed
    // image.save just below.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    // With the prefix "/Image" that main writes, "res/锁/Icon.png" becomes the resource
    // ":/Image/res/锁/Icon.png".
    g_files << QStringLiteral("res/") + relative;
    return true;
}

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A QImage built from a size starts with undefined pixels, so whatever the drawing does not
    // cover, such as rounded corners, would hold garbage without this fill.
    image.fill(Qt::transparent);
    return image;
}

using Draw = std::function<void(QPainter &, const QRectF &)>;

// Runs the callback on an antialiased painter with the whole picture as its rectangle. The
// callback has finished before this returns, so callers may capture their locals by reference.
// Each picture gets a new painter, so no pen or brush carries over to the next one.
QImage picture(int w, int h, const Draw &draw)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(0, 0, w, h));
    return image;
}

void roundFill(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge, qreal radius)
{
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    // The pen is 1 wide and centred on the outline. Moving the outline in by half a pixel keeps
    // the whole stroke inside the picture: at width 23 it runs from 0.5 to 22.5 and covers columns
    // 0 and 22 fully.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

struct State
{
    // Goes into the file name, so changing it renames the pictures.
    const char *name;
    QColor fill;
    QColor edge;
};
// Shared by the thermal icons, which loop over it, and by lockPictures, which picks entries 0 to 2
// by index.
const State kButtonStates[] = {
    {"normal", QColor(0x4a, 0x50, 0x5e), QColor(0x78, 0x80, 0x92)},
    {"over", QColor(0x5e, 0x6a, 0x80), QColor(0xa8, 0xb2, 0xc6)},
    {"down", QColor(0x22, 0x5c, 0x9c), QColor(0x6a, 0xa6, 0xe6)},
};

// Glyphs of the thermal camera panel's icon buttons, drawn in white into a 23 x 24 box.
void calibrateGlyph(QPainter &p, const QPointF &c)
{
    // The circle stays hollow because thermalIcons clears the brush first. The four strokes run
    // from 9 to 3 units off the centre and so cross the ring at 6.
    p.drawEllipse(c, 6.0, 6.0);
    p.drawLine(QPointF(c.x(), c.y() - 9), QPointF(c.x(), c.y() - 3));
    p.drawLine(QPointF(c.x(), c.y() + 3), QPointF(c.x(), c.y() + 9));
    p.drawLine(QPointF(c.x() - 9, c.y()), QPointF(c.x() - 3, c.y()));
    p.drawLine(QPointF(c.x() + 3, c.y()), QPointF(c.x() + 9, c.y()));
}

void gearGlyph(QPainter &p, const QPointF &c)
{
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        // Eight teeth, 45 degrees apart. Since y grows downwards, i = 2 (90 degrees) gives the
        // tooth below the centre, from y + 4.5 to y + 8.
        const qreal a = qDegreesToRadians(i * 45.0);
        const QPointF in(c.x() + 4.5 * qCos(a), c.y() + 4.5 * qSin(a));
        const QPointF out(c.x() + 8.0 * qCos(a), c.y() + 8.0 * qSin(a));
        teeth.moveTo(in);
        teeth.lineTo(out);
    }
    // Works on a copy of the caller's pen, so the teeth get thicker while the colour and the round
    // caps stay.
    QPen pen = p.pen();
    pen.setWidthF(2.6);
    p.setPen(pen);
    p.drawPath(teeth);
    pen.setWidthF(1.6);
    p.setPen(pen);
    // Drawn after the teeth on purpose: the disc of radius 5.2 hides their inner ends, which start
    // at 4.5, and the dark hub then goes on top of the disc.
    p.setBrush(Qt::white);
    p.drawEllipse(c, 5.2, 5.2);
    p.setBrush(QColor(0x30, 0x34, 0x3c));
    p.drawEllipse(c, 2.0, 2.0);
    p.setBrush(Qt::NoBrush);
}

void saveGlyph(QPainter &p, const QPointF &c)
{
    const QRectF body(c.x() - 7, c.y() - 7, 14, 14);
    p.drawRoundedRect(body, 1.5, 1.5);
    // White is switched on for the upper rectangle alone; the body and the lower rectangle are
    // outlines and need the empty brush.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(c.x() - 4, c.y() - 7, 7, 4.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.x() - 4.5, c.y() + 1.5, 9, 5.5));
}

void autoFocusGlyph(QPainter &p, const QPointF &c)
{
    const qreal d = 7, l = 3.5;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // The signs select one of four corners, and the arms run from it back towards the
            // centre. For sx = sy = -1 the corner is (-7, -7) from the centre and the arms end at
            // (-3.5, -7) and (-7, -3.5).
            const QPointF corner(c.x() + sx * d, c.y() + sy * d);
            p.drawLine(corner, QPointF(corner.x() - sx * l, corner.y()));
            p.drawLine(corner, QPointF(corner.x(), corner.y() - sy * l));
        }
    p.setBrush(Qt::white);
    p.drawEllipse(c, 2.0, 2.0);
    p.setBrush(Qt::NoBrush);
}

void farGlyph(QPainter &p, const QPointF &c)
{
    QPolygonF hills;
    hills << QPointF(c.x() - 8, c.y() + 6) << QPointF(c.x() - 3, c.y() - 4) << QPointF(c.x() + 1, c.y() + 1)
          << QPointF(c.x() + 4, c.y() - 2) << QPointF(c.x() + 8, c.y() + 6);
    // drawPolygon joins the last point to the first, which gives the base line at y + 6.
    p.drawPolygon(hills);
}

void nearGlyph(QPainter &p, const QPointF &c)
{
    for (int i = 0; i < 5; ++i) {
        // Five petals, 72 degrees apart; the -90 puts the first one straight up, at y - 5.
        const qreal a = qDegreesToRadians(i * 72.0 - 90.0);
        p.drawEllipse(QPointF(c.x() + 4 * qCos(a), c.y() - 1 + 4 * qSin(a)), 2.6, 2.6);
    }
    p.drawLine(QPointF(c.x(), c.y() + 3), QPointF(c.x(), c.y() + 9));
}

bool thermalIcons()
{
    const struct
    {
        const char *name;
        void (*glyph)(QPainter &, const QPointF &);
    } icons[] = {
        {"校准", calibrateGlyph}, {"远程配置", gearGlyph}, {"保存", saveGlyph},
        {"自动聚焦", autoFocusGlyph}, {"聚焦远", farGlyph}, {"聚焦近", nearGlyph},
    };
    bool ok = true;
    for (const auto &icon : icons)
        for (const State &s : kButtonStates) {
            const QImage image = picture(23, 24, [&](QPainter &p, const QRectF &r) {
                roundFill(p, r, s.fill, s.edge, 3);
                // Has to follow roundFill, which leaves its own pen and brush on the painter. The
                // glyph functions set neither at their start and count on this white pen and the
                // empty brush.
                p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                // For the 23 x 24 box the centre is (11.5, 12), so strokes reaching 9 units out
                // stay inside the frame.
                icon.glyph(p, r.center());
            });
            // The &= still calls save after an earlier failure, so one run reports every picture
            // of the group that cannot be written.
            ok &= save(image, QStringLiteral("热像仪控制/%1_%2.png")
                                  .arg(QString::fromUtf8(icon.name), QLatin1String(s.name)));
        }
    return ok;
}

void padlock(QPainter &p, const QRectF &r, const QColor &colour, bool open)
{
    const qreal w = r.width(), h = r.height();
    const QRectF body(r.left() + w * 0.12, r.top() + h * 0.45, w * 0.76, h * 0.5);
    const QRectF shackle(r.left() + w * 0.26, r.top() + h * 0.08, w * 0.48, h * 0.6);
    // The stroke scales with the lock but does not get thinner than 2: a width of 25 gives 3.
    // drawArc below counts in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse.
    p.setPen(QPen(colour, qMax(2.0, w * 0.12), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (open) // swung up and to the right, free of the body on one side
        p.drawArc(shackle.translated(w * 0.2, -h * 0.06), 0, 180 * 16);
    else
        p.drawArc(shackle, 0, 180 * 16);
    if (!open) {
        // The arc ends at the middle of the shackle's rectangle, 0.38 of the height, while the
        // body starts at 0.45; these legs close the gap.
        p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
        p.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), body.top()));
    } else {
        // The shift repeats the one given to the open arc above; change both together or the leg
        // comes away from the arc.
        const qreal x = shackle.right() + w * 0.2;
        p.drawLine(QPointF(x, shackle.center().y() - h * 0.06), QPointF(x, body.top()));
    }
    // The body is painted after the shackle so that it covers the ends of the legs.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(QColor(0x30, 0x30, 0x34));
    p.drawEllipse(QPointF(body.center().x(), body.center().y() - body.height() * 0.08), w * 0.08, w * 0.08);
}

bool lockPictures()
{
    bool ok = true;
    ok &= save(picture(427, 56, [](QPainter &p, const QRectF &r) {
                   QLinearGradient g(r.topLeft(), r.bottomLeft());
                   g.setColorAt(0, QColor(0x4a, 0x4e, 0x58));
                   g.setColorAt(1, QColor(0x2c, 0x2f, 0x36));
                   p.setPen(QPen(QColor(0x82, 0x88, 0x96), 1));
                   p.setBrush(g);
                   p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
               }),
               QStringLiteral("锁/底图.png"));
    ok &= save(picture(29, 41, [](QPainter &p, const QRectF &r) {
                   padlock(p, r.adjusted(2, 4, -2, -4), QColor(0xe6, 0x46, 0x46), false);
               }),
               QStringLiteral("锁/Icon.png"));
    ok &= save(picture(24, 32, [](QPainter &p, const QRectF &r) {
                   padlock(p, r.adjusted(1, 2, -1, -2), Qt::white, true);
               }),
               QStringLiteral("锁/Icon_unlock.png"));
    // The space at the end of the name is part of the file name, "button_disable .png".
    const State disabled = {"disable ", QColor(0x3a, 0x3c, 0x42), QColor(0x50, 0x53, 0x5a)};
    for (const State &s : {kButtonStates[0], kButtonStates[1], kButtonStates[2], disabled})
        ok &= save(picture(58, 49, [&s](QPainter &p, const QRectF &r) { roundFill(p, r, s.fill, s.edge, 5); }),
                   QStringLiteral("锁/button_%1.png").arg(QLatin1String(s.name)));
    ok &= save(picture(427, 76, [](QPainter &p, const QRectF &r) {
                   p.setPen(QPen(QColor(0x5a, 0x5e, 0x68), 1));
                   p.setBrush(QColor(0x37, 0x38, 0x3d));
                   // The top edge lies at -1, outside the picture, so the frame shows only on the
                   // left, right and bottom.
                   p.drawRect(r.adjusted(0.5, -1, -0.5, -0.5));
               }),
               QStringLiteral("解锁/底图.png"));
    ok &= save(picture(120, 24, [](QPainter &p, const QRectF &r) {
                   roundFill(p, r, QColor(0x24, 0x25, 0x29), QColor(0x78, 0x7c, 0x88), 3);
               }),
               QStringLiteral("解锁/文本底图.png"));
    return ok;
}

// The layout pictograms: the screen split into columns x rows panes.
QImage layoutIcon(int columns, int rows, const QColor &ink)
{
    return picture(21, 21, [&](QPainter &p, const QRectF &r) {
        const QRectF box = r.adjusted(2.5, 3.5, -2.5, -3.5);
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        p.setPen(QPen(ink, 1));
        for (int c = 1; c < columns; ++c) {
            // The box is 16 wide and starts at 2.5, so four columns give lines at 6.5, 10.5 and
            // 14.5. Counting from 1 means a single column draws none. The width is a qreal and is
            // multiplied first, so nothing is lost to integer division.
            const qreal x = box.left() + box.width() * c / columns;
            p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        }
        for (int row = 1; row < rows; ++row) {
            const qreal y = box.top() + box.height() * row / rows;
            p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        }
    });
}

bool layoutPicker()
{
    // The spaces here and in the first file name below are part of the paths.
    const QString folder = QStringLiteral("在线预览 画图工具栏/");
    bool ok = true;
    ok &= save(picture(141, 42, [](QPainter &p, const QRectF &r) {
                   roundFill(p, r, QColor(0xdc, 0xe0, 0xe8), QColor(0x8a, 0x90, 0xa0), 3);
               }),
               folder + QStringLiteral("视频分割窗口_菜单项底图 .png"));
    ok &= save(picture(2, 23, [](QPainter &p, const QRectF &) {
                   p.setPen(QColor(0x9a, 0xa0, 0xad));
                   p.drawLine(0, 0, 0, 22);
                   p.setPen(Qt::white);
                   p.drawLine(1, 0, 1, 22);
               }),
               folder + QStringLiteral("线.png"));
    ok &= save(picture(29, 39, [](QPainter &p, const QRectF &r) {
                   roundFill(p, r.adjusted(1, 1, -1, -1), QColor(0xbc, 0xc8, 0xdc), QColor(0x8a, 0x9c, 0xba), 3);
               }),
               folder + QStringLiteral("WndCountSelect_Icon_over.png"));
    ok &= save(picture(29, 39, [](QPainter &p, const QRectF &r) {
                   roundFill(p, r.adjusted(1, 1, -1, -1), QColor(0x2d, 0x6c, 0xb4), QColor(0x1c, 0x4c, 0x88), 3);
               }),
               folder + QStringLiteral("WndCountSelect_Icon_down.png"));
    // The first pictogram stands for the two-window split, as its caption says.
    const struct
    {
        // count only names the files; columns and rows decide what is drawn.
        int count, columns, rows;
    } layouts[] = {{1, 2, 1}, {4, 2, 2}, {9, 3, 3}, {16, 4, 4}};
    for (const auto &l : layouts) {
        ok &= save(layoutIcon(l.columns, l.rows, QColor(0x30, 0x34, 0x3c)),
                   folder + QStringLiteral("WndCount%1_Icon_normal.png").arg(l.count));
        ok &= save(layoutIcon(l.columns, l.rows, Qt::white),
                   folder + QStringLiteral("WndCount%1_Icon_down.png").arg(l.count));
    }
    return ok;
}

// The tick of a checked check box, filling the box inside its frame.
bool checkBoxTicks()
{
    bool ok = true;
    const struct
    {
        const char *name;
        QColor fill;
    } ticks[] = {{"checked", QColor(0x00, 0x8c, 0xdc)}, {"checked_disabled", QColor(0x6e, 0x72, 0x7a)}};
    for (const auto &t : ticks)
        ok &= save(picture(11, 11, [&t](QPainter &p, const QRectF &r) {
                       p.fillRect(r, t.fill);
                       p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                       // Points in pixels of the 11 x 11 picture; they do not scale if its size
                       // changes.
                       const QPointF tick[] = {{2.2, 5.6}, {4.5, 8.0}, {8.8, 2.8}};
                       p.drawPolyline(tick, 3);
                   }),
                   QStringLiteral("复选框/%1.png").arg(QLatin1String(t.name)));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    // Stops at the first group that had a failure. No resource list is written then, so an
    // incomplete set of pictures ends with exit code 1.
    if (!thermalIcons() || !lockPictures() || !layoutPicker() || !checkBoxTicks())
        return 1;
    QFile qrc(g_root + QStringLiteral("/artwork.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&qrc);
    // Has to come before the first output, because the paths contain Chinese characters that the
    // default codec may not be able to write.
    out.setCodec("UTF-8");
    out << "<RCC>\n  <qresource prefix=\"/Image\">\n";
    for (const QString &file : g_files)
        out << "    <file>" << file << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    // The stream buffers its text. Without the flush a write error, such as a full disk, would
    // appear only after the exit code had been worked out.
    out.flush();
    return qrc.error() == QFile::NoError ? 0 : 1;
}
