/*
 * Paints measured items, the unit mark and the palette bar onto pictures, and builds the label and
 * value texts of reports. The drawing entry points check the picture, open a painter on it and
 * hand over to one shared routine for items and one for the information overlay, so matrix and Qt
 * pictures get the same drawing. Items drawn at the picture's own size and the information overlay
 * use a unit given by the picture or the caller; the scaled drawing and the report texts use the
 * current display unit.
 */
#include "PictureOverlays.h"

#include "JpgPlusImg.h"
#include "Palettes.h"
#include "TempUnits.h"
#include "UiTextTable.h"

#include <QImage>
#include <QPainter>

#include <opencv2/imgproc.hpp>

const QString PairSeparator = QStringLiteral("(^_^)");

namespace {

QString one(float v) { return QString::number(double(v), 'f', 1); }

// Paints on the pixels of a blue-green-red picture through an RGB view (blue and red are
// swapped for the painting and swapped back afterwards).
template <class Paint>
void paintOn(cv::Mat &picture, Paint paint)
{
    if (picture.empty() || picture.type() != CV_8UC3)
        return;
    cv::cvtColor(picture, picture, cv::COLOR_BGR2RGB);
    {
        // The view borrows the matrix's pixels, and the row step is passed because rows may be
        // padded. Painter and view end with this block, before the channels are swapped back.
        QImage view(picture.data, picture.cols, picture.rows, int(picture.step), QImage::Format_RGB888);
        QPainter painter(&view);
        paint(painter);
    }
    cv::cvtColor(picture, picture, cv::COLOR_RGB2BGR);
}

} // namespace

QString MtLevelLabel(int level, float maxT, float minT, float avgT, int unit)
{
    switch (level) {
    case 1:
        return QStringLiteral("Min ") + one(CelsiusToUnit(minT, unit));
    case 2:
        return QStringLiteral("Avg ") + one(CelsiusToUnit(avgT, unit));
    case 3:
        // A difference carries no zero point: on the Fahrenheit scale a span of 10 degrees Celsius
        // is 18, not 50.
        return QStringLiteral("Δ= ") + one(CelsiusDiffToUnit(maxT - minT, unit));
    default:
        return QStringLiteral("Max ") + one(CelsiusToUnit(maxT, unit));
    }
}

namespace {

// Maps item coordinates to pixels of the drawn picture, truncating toward zero: with sx = 640 /
// 384 an item at x 100 lands on 166. The defaults draw at the picture's own size. The rises are in
// target pixels and are not scaled.
struct Scale
{
    float sx = 1.0f;
    float sy = 1.0f;
    int valueRise = 10; // spot value above the spot
    int labelRise = 25; // spot label above the spot
    int x(int v) const { return int(float(v) * sx); }
    int y(int v) const { return int(float(v) * sy); }
};

void drawItems(QPainter &painter, const JpgPlusImg &picture, const Scale &s, int unit)
{
    // The counter numbers by list position and restarts for each kind, while the report text uses
    // the stored index plus 1; both give the same names as long as the indexes follow list order.
    int n = 1;
    for (const PointInfo &p : picture.Spots()) {
        painter.setPen(QPen(p.colour, 1));
        const int x = s.x(p.spot.stPt.x);
        const int y = s.y(p.spot.stPt.y);
        painter.drawLine(x + 5, y, x - 5, y);
        painter.drawLine(x, y + 5, x, y - 5);
        painter.drawText(x, y - s.valueRise, one(CelsiusToUnit(p.spot.Temper, unit)));
        painter.drawText(x, y - s.labelRise, QStringLiteral("Sp%1").arg(n++));
    }
    n = 1;
    for (const LineInfo &l : picture.Lines()) {
        painter.setPen(QPen(l.colour, 1));
        const int x1 = s.x(l.line.StartPt.x);
        const int y1 = s.y(l.line.StartPt.y);
        painter.drawLine(x1, y1, s.x(l.line.EndPt.x), s.y(l.line.EndPt.y));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawText(x1, y1 - 5, MtLevelLabel(l.level, l.line.MaxTemper, l.line.MinTemper, l.line.AvgTemper, unit));
        painter.drawText(x1, y1 - 20, QStringLiteral("Li%1").arg(n++));
    }
    n = 1;
    for (const RectInfo &b : picture.Boxes()) {
        painter.setPen(QPen(b.colour, 1));
        const int x1 = s.x(b.box.TopLeft.x);
        const int y1 = s.y(b.box.TopLeft.y);
        const int x2 = s.x(b.box.DownRight.x);
        const int y2 = s.y(b.box.DownRight.y);
        // With a one-pixel pen the far edges fall on x1 + width and y1 + height, so this size,
        // without a + 1, puts them on the corner at x2, y2.
        painter.drawRect(x1, y1, x2 - x1, y2 - y1);
        painter.drawText(x1, y1 - 5, MtLevelLabel(b.level, b.box.MaxTemper, b.box.MinTemper, b.box.AvgTemper, unit));
        painter.drawText(x1, y1 - 20, QStringLiteral("Bx%1").arg(n++));
    }
}

} // namespace

void JpgPlusImg::DrawMtObjects(cv::Mat &picture) const
{
    // Burnt into the picture's own file: shown in the picture's unit, like its unit mark.
    paintOn(picture, [&](QPainter &painter) { drawItems(painter, *this, Scale{}, m_tempUnit); });
}

void JpgPlusImg::DrawMtObjects(QImage &picture) const
{
    if (picture.isNull())
        return;
    // Qt paints on its own image directly, so no channel swap is needed here.
    QPainter painter(&picture);
    drawItems(painter, *this, Scale{}, m_tempUnit);
}

void DrawMtObjectsScaled(const JpgPlusImg &picture, cv::Mat &target, int targetWidth, int targetHeight)
{
    // The width is tested before it is rounded down, so the smallest width that passes, 16, stays
    // 16.
    if (target.empty() || targetHeight == target.rows || targetWidth == target.cols || targetWidth <= 15
        || targetHeight <= 0)
        return;
    targetWidth &= ~3;
    int w = 0, h = 0;
    picture.GetSize(&w, &h);
    // Without a usable size of its own the picture's items are taken to be in pixels of the
    // target, whose size is read before it is resized.
    if (w < 1 || h < 1) {
        w = target.cols;
        h = target.rows;
    }
    Scale s;
    s.sx = float(targetWidth) / float(w);
    s.sy = float(targetHeight) / float(h);
    s.valueRise = 5;
    s.labelRise = 20;
    cv::Mat resized;
    cv::resize(target, resized, cv::Size(targetWidth, targetHeight), 0, 0, cv::INTER_LINEAR);
    // The target now refers to new pixels; other matrix headers that shared the old ones keep the
    // unscaled picture.
    target = resized;
    // Painting follows the resize so that lines stay one pixel wide and text keeps its size.
    paintOn(target, [&](QPainter &painter) { drawItems(painter, picture, s, GetTempUnit()); });
}

namespace {

void paintImageInfo(QPainter &painter, int W, int H, int palette, float maximum, float minimum, bool unitMark,
                    bool paletteBar, int unit)
{
    painter.setFont(OverlayFont);
    if (unitMark) {
        painter.setOpacity(0.4);
        painter.fillRect(1, 3, 20, 18, Qt::black);
        painter.setOpacity(1.0);
        painter.setPen(Qt::white);
        painter.drawText(5, 17, TempUnitSymbol(unit));
    }
    if (paletteBar && palette >= 0 && palette < PaletteImageList.size()) {
        // On a 640 x 480 picture the bar covers x 615 to 629 and y 30 to 449, between the box of
        // the maximum above and that of the minimum below.
        const QRect bar(W - 25, 30, 15, H - 60);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        // In that example the outline falls at x 614 and 630, just outside the bar, so the palette
        // image drawn next does not cover it.
        painter.drawRect(bar.adjusted(-1, -1, 0, 0));
        painter.drawImage(bar, PaletteImageList[palette]);
        painter.setOpacity(0.4);
        painter.fillRect(W - 36, 3, 33, 18, Qt::black);
        painter.fillRect(W - 36, H - 23, 33, 18, Qt::black);
        painter.setOpacity(1.0);
        painter.setPen(Qt::white);
        painter.drawText(W - 33, 17, one(CelsiusToUnit(maximum, unit)));
        painter.drawText(W - 33, H - 10, one(CelsiusToUnit(minimum, unit)));
    }
}

} // namespace

void DrawImageInfo(cv::Mat &picture, int palette, float maximum, float minimum, bool unitMark,
                   bool paletteBar, bool flag3, bool flag4, int unit)
{
    if (picture.empty() || picture.rows <= 50 || picture.cols <= 50 || !(unitMark || paletteBar || flag3 || flag4))
        return;
    paintOn(picture, [&](QPainter &painter) {
        paintImageInfo(painter, picture.cols, picture.rows, palette, maximum, minimum, unitMark, paletteBar, unit);
    });
}

void DrawImageInfo(QImage &picture, int palette, float maximum, float minimum, bool unitMark, bool paletteBar,
                   bool flag3, bool flag4, int unit)
{
    if (picture.isNull() || picture.height() <= 50 || picture.width() <= 50
        || !(unitMark || paletteBar || flag3 || flag4))
        return;
    QPainter painter(&picture);
    paintImageInfo(painter, picture.width(), picture.height(), palette, maximum, minimum, unitMark, paletteBar, unit);
}

QString BuildMtResultText(const JpgPlusImg &picture)
{
    const int unit = GetTempUnit();
    QStringList pieces;
    for (const PointInfo &p : picture.Spots())
        pieces << QStringLiteral("Sp%1").arg(p.index + 1) << one(CelsiusToUnit(p.spot.Temper, unit));
    auto triple = [&](const QString &name, float maxT, float minT, float avgT) {
        pieces << name + QStringLiteral("\tMax") << one(CelsiusToUnit(maxT, unit));
        pieces << QStringLiteral("\tMin") << one(CelsiusToUnit(minT, unit));
        pieces << QStringLiteral("\tAvg") << one(CelsiusToUnit(avgT, unit));
    };
    for (const LineInfo &l : picture.Lines())
        triple(QStringLiteral("Li%1").arg(l.index + 1), l.line.MaxTemper, l.line.MinTemper, l.line.AvgTemper);
    for (const RectInfo &b : picture.Boxes())
        triple(QStringLiteral("Bx%1").arg(b.index + 1), b.box.MaxTemper, b.box.MinTemper, b.box.AvgTemper);
    // A single spot at 36.5 in the display unit gives "Sp1(^_^)36.5"; no separator ends the text,
    // and a picture without items gives an empty one.
    return pieces.join(PairSeparator);
}

QString BuildMtParamPairs(const JpgPlusImg &picture)
{
    const MT_IMG_INFO info = picture.GetImageParams();
    const int unit = GetTempUnit();
    QString text;
    // Each pair ends with a separator, so splitting the whole text on it yields an empty last
    // piece.
    auto pair = [&](const QString &label, const QString &value) {
        text += label + PairSeparator + value + PairSeparator;
    };
    pair(UiTextTable::text(109), QString::number(double(info.stMtPara.Emissivity), 'f', 2)); // "Emissivity:"
    pair(UiTextTable::text(110) + GetTempUnitSuffix(), one(CelsiusToUnit(info.stMtPara.BKTemper, unit))); // "Refl. Temp."
    // The distance is stored in tenths of a metre: 25 is 2.5 m before the unit conversion.
    pair(UiTextTable::text(111) + GetDistanceUnitSuffix(), // "Distance:"
         one(MetreToDistanceUnit(float(info.stMtPara.ObjDistX10 / 10.0), GetDistanceUnit())));
    // A stored 60 is shown as the fraction 0.60.
    pair(UiTextTable::text(113), QString::number(info.stMtPara.Hum / 100.0, 'f', 2)); // "Relative Humidity"
    // The correction is an offset: it converts as a difference.
    pair(UiTextTable::text(112) + GetTempUnitSuffix(), one(CelsiusDiffToUnit(info.ReviseTemper, unit))); // "Modified Temp."
    pair(UiTextTable::text(115), QString::number(double(info.ftTransCoff), 'f', 2)); // "Transmittance"
    return text;
}
