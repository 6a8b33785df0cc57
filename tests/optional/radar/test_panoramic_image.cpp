// The radar panorama: which part of a picture a cropped slot shows, crops by slot and for
// all, the grid's slots and lines as painted, rows and columns outside 1..254, and pictures
// whose rows are not a multiple of 4 bytes.
#include "RadarPictures.h"
#include "WidgetPanoramicImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The picture starts magenta, which is neither the black nor the yellow the tests look for, so a
// pixel the widget leaves unpainted cannot pass as background or as a grid line.
QImage paintOf(WidgetPanoramicImage &w)
{
    QImage out(w.size(), QImage::Format_RGB32);
    out.fill(Qt::magenta);
    w.render(&out);
    return out;
}

// Exact match, without tolerance: a grid pixel blended with what lies under it does not count.
bool isYellow(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 50; }

// Rows (or columns) whose every pixel is the grid's yellow.
int yellowLines(const QImage &img, bool horizontal)
{
    int lines = 0;
    const int outer = horizontal ? img.height() : img.width();
    const int inner = horizontal ? img.width() : img.height();
    for (int a = 0; a < outer; ++a) {
        int yellow = 0;
        for (int b = 0; b < inner; ++b)
            yellow += isYellow(horizontal ? img.pixel(b, a) : img.pixel(a, b));
        // The comparison adds 1 for a full line and 0 otherwise, so one foreign pixel is enough to
        // drop a line. Where lines cross, the shared pixel is yellow for both directions and
        // breaks neither count.
        lines += yellow == inner;
    }
    return lines;
}

} // namespace

TEST(PanoramicImage, SourceRectOfACrop)
{
    // The expected width is the picture's width less left and right: 384 - 10 - 10 = 364, and 383
    // - 191 - 191 = 1 is still a valid crop. 200 + 200 exceeds 384, so the whole picture comes
    // back. Two INT32_MAX values would overflow a 32-bit sum, hence the last case.
    struct Case
    {
        const char *name;
        PanoramaCrop crop;
        int width;
        QRect expected;
    } cases[] = {
        {"10/10 on 384", {10, 0, 10, 0}, 384, QRect(10, 0, 364, 288)},
        {"200/200 leaves nothing: whole", {200, 0, 200, 0}, 384, QRect(0, 0, 384, 288)},
        {"383 wide, one pixel left", {191, 0, 191, 0}, 383, QRect(191, 0, 1, 288)},
        {"none", {0, 0, 0, 0}, 384, QRect(0, 0, 384, 288)},
        {"negative left: whole", {-5, 0, 0, 0}, 384, QRect(0, 0, 384, 288)},
        {"huge values do not wrap", {INT32_MAX, 0, INT32_MAX, 0}, 384, QRect(0, 0, 384, 288)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WidgetPanoramicImage::sourceRect(c.crop, c.width, 288), c.expected);
    }
}

TEST(PanoramicImage, CropsBySlotAndForAll)
{
    WidgetPanoramicImage w;
    w.clipLeft(-1, 1); // "All", "→" with 1
    for (int i = 0; i < WidgetPanoramicImage::kCropRecords; ++i)
        ASSERT_EQ(w.crop(i).left, 1) << i;
    w.clipRight(3, 7);
    EXPECT_EQ(w.crop(3).right, 7);
    EXPECT_EQ(w.crop(2).right, 0);
    w.clipRight(3, -10); // a negative value reduces, never below 0
    EXPECT_EQ(w.crop(3).right, 0);
    w.clipLeft(254, -1);
    EXPECT_EQ(w.crop(254).left, 0);
    EXPECT_EQ(w.crop(253).left, 1);
    // The amount is added to what a record holds, not stored in its place: record 0 goes from 1 to
    // 3, while record 254, just taken down to 0, ends at 2.
    w.clipLeft(255, 2); // outside the records: all of them
    EXPECT_EQ(w.crop(0).left, 3);
    EXPECT_EQ(w.crop(254).left, 2);
    w.resetClip();
    for (int i = 0; i < WidgetPanoramicImage::kCropRecords; ++i) {
        const PanoramaCrop c = w.crop(i);
        // The OR of the four values is 0 only if all of them are 0, a negative one included.
        ASSERT_EQ(c.left | c.second | c.right | c.fourth, 0) << i;
    }
}

TEST(PanoramicImage, RowsColumnsSlotsAndGridLines)
{
    struct Case
    {
        const char *name;
        int rows, columns;
        // Where a setter refuses its value the expectation is the widget's initial grid: 2 rows
        // when 0 is refused, 5 columns when 255 is.
        int expectRows, expectColumns;
    } cases[] = {
        {"3 x 4", 3, 4, 3, 4},
        {"0 rows leaves rows", 0, 4, 2, 4},
        {"255 columns leaves columns", 3, 255, 3, 5},
        {"1 x 1: no lines", 1, 1, 1, 1},
        {"254 columns", 2, 254, 2, 254},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WidgetPanoramicImage w;
        // 1016 is 254 x 4, so even the widest case has cells four pixels wide and its 253 lines
        // stay apart.
        w.resize(1016, 300);
        w.setRows(c.rows);
        w.setColumns(c.columns);
        // Called after both setters and before slotCount(), which is expected to match the new
        // grid.
        w.rebuildSlots();
        EXPECT_EQ(w.rows(), c.expectRows);
        EXPECT_EQ(w.columns(), c.expectColumns);
        EXPECT_EQ(w.slotCount(), c.expectRows * c.expectColumns);
        const QImage img = paintOf(w);
        // Lines run only between cells, not along the outer border: 3 rows give 2 lines, 1 row
        // gives none.
        EXPECT_EQ(yellowLines(img, true), c.expectRows - 1);
        EXPECT_EQ(yellowLines(img, false), c.expectColumns - 1);
        w.setShowGrid(false);
        const QImage plain = paintOf(w);
        EXPECT_EQ(yellowLines(plain, true) + yellowLines(plain, false), 0);
        EXPECT_EQ(plain.pixel(5, 5), qRgb(0, 0, 0)) << "the empty panorama is black";
    }
}

TEST(PanoramicImage, PlacedPicturesKeepTheirRows)
{
    // 383 pixels: rows of 1149 bytes, not a multiple of 4. Each pixel carries its position.
    for (int width : {383, 384, 41, 1}) {
        SCOPED_TRACE(width);
        const int height = 7;
        // The rows are packed without padding and the block ends with the last one. A reader that
        // rounded 1149 bytes up to 1152 would drift by one pixel per row and run past the end.
        std::unique_ptr<unsigned char[]> rgb(new unsigned char[size_t(width) * height * 3]);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                unsigned char *p = rgb.get() + (size_t(y) * width + x) * 3;
                // The column is split over two bytes because it can exceed 255: x = 300 gives 44
                // and 1, which keeps it apart from column 44.
                p[0] = uchar(x);
                p[1] = uchar(x >> 8);
                p[2] = uchar(y * 30);
            }
        WidgetPanoramicImage w;
        w.placeFrame(4, rgb.get(), width, height);
        const QImage slot = w.slotImage(4);
        ASSERT_EQ(slot.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(slot.pixel(x, y), qRgb(x & 255, x >> 8, y * 30)) << x << "," << y;
        // Outside the slots nothing is placed.
        w.placeFrame(10, rgb.get(), width, height);
        // The initial grid has 2 x 5 slots, numbered 0 to 9, so 10 and -1 are the nearest numbers
        // outside it.
        w.placeFrame(-1, rgb.get(), width, height);
        for (int s = 0; s < w.slotCount(); ++s)
            EXPECT_EQ(w.slotImage(s).isNull(), s != 4) << s;
    }
}

TEST(PanoramicImage, CroppedSlotPaintsTheCroppedPart)
{
    // A picture whose left 10 columns are red, right 10 blue, the middle green: cropped
    // 10/10 the slot shows only green.
    const int width = 384, height = 20;
    QByteArray rgb(width * height * 3, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char *p = rgb.data() + (y * width + x) * 3;
            // Picks the channel to fill: x = 9 gives 0 (red), 10 to 373 give 1 (green), 374 gives
            // 2 (blue). The other two channels stay 0.
            p[x < 10 ? 0 : (x >= width - 10 ? 2 : 1)] = char(255);
        }
    WidgetPanoramicImage w;
    w.resize(500, 200); // cells of 100 x 100
    w.setShowGrid(false);
    w.placeFrame(0, reinterpret_cast<const unsigned char *>(rgb.constData()), width, height);
    const QImage plain = paintOf(w);
    // 384 columns squeezed into 100 put about 3.8 source columns into one painted pixel, so pixel
    // 1 lies well inside the 10 red ones.
    EXPECT_EQ(qRed(plain.pixel(1, 50)), 255) << "uncropped: the red edge shows";
    w.setClipEnabled(true);
    w.clipLeft(0, 10);
    w.clipRight(0, 10);
    const QImage cropped = paintOf(w);
    // 0 and 99 are the cell's outermost pixels, where a crop that is a little too small would
    // first let red or blue through.
    for (int x : {0, 1, 50, 98, 99}) {
        const QRgb c = cropped.pixel(x, 50);
        EXPECT_GT(qGreen(c), 200) << x;
        EXPECT_LT(qRed(c) + qBlue(c), 60) << x;
    }
    EXPECT_EQ(cropped.pixel(150, 50), qRgb(0, 0, 0)) << "the next slot is empty";
}
