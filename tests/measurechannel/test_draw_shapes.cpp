// The shape objects alone: handles, picking, overlap tests, painting and polygon vertices.
#include "CDrawPoint.h"
#include "CDrawPoly.h"
#include "CDrawRect.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Both corners belong to the rectangle and are kept as given, even when left > right. QRect counts
// the width as right - left + 1, so 10 to 30 is 21 wide.
QRect box(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); }

} // namespace

TEST(DrawShapes, RectangleHandlesPositionsCursorsAndDrags)
{
    // Handles are numbered from 1, clockwise from the top left corner. A corner handle moves two
    // edges, and a handle in the middle of a side moves one.
    struct Case { int handle; QPoint pos; Qt::CursorShape cursor; QRect dragged; };
    // Rectangle (10, 20)-(30, 40); mid-x = 10 + 21/2 = 20, mid-y = 20 + 21/2 = 30; drag to (0, 0).
    const Case cases[] = {
        {1, {10, 20}, Qt::SizeFDiagCursor, box(0, 0, 30, 40)},
        {2, {20, 20}, Qt::SizeVerCursor, box(10, 0, 30, 40)},
        {3, {30, 20}, Qt::SizeBDiagCursor, box(10, 0, 0, 40)},
        {4, {30, 30}, Qt::SizeHorCursor, box(10, 20, 0, 40)},
        {5, {30, 40}, Qt::SizeFDiagCursor, box(10, 20, 0, 0)},
        {6, {20, 40}, Qt::SizeVerCursor, box(10, 20, 30, 0)},
        {7, {10, 40}, Qt::SizeBDiagCursor, box(0, 20, 30, 0)},
        {8, {10, 30}, Qt::SizeHorCursor, box(0, 20, 30, 40)},
    };
    for (const Case &c : cases) {
        // A new rectangle for each case, because DragHandle changes it.
        CDrawRect r(box(10, 20, 30, 40));
        EXPECT_EQ(r.GetHandleCount(), 8);
        EXPECT_EQ(r.HandlePoint(c.handle), c.pos) << c.handle;
        EXPECT_EQ(r.HandleCursor(c.handle), c.cursor) << c.handle;
        r.DragHandle(c.handle, QPoint(0, 0), nullptr);
        // The result is not normalised: dragging handle 3 to (0, 0) leaves left = 10 and right =
        // 0.
        EXPECT_EQ(r.rect(), c.dragged) << c.handle;
    }
    CDrawRect r(box(10, 20, 30, 40));
    // A number beyond the eight handles gets the same cursor as handle 1.
    EXPECT_EQ(r.HandleCursor(9), Qt::SizeFDiagCursor);
}

TEST(DrawShapes, LineHasTwoHandlesStartAndEnd)
{
    // For a line the two corners are its start and end, so the upward slope from y = 50 to y = 20
    // has to be kept.
    CDrawRect line(box(10, 50, 60, 20));
    // The kind decides the handle count: the same class has eight handles as a rectangle and two
    // as a line.
    line.setShapeKind(CDrawRect::Line);
    EXPECT_EQ(line.GetHandleCount(), 2);
    EXPECT_EQ(line.HandlePoint(1), QPoint(10, 50));
    EXPECT_EQ(line.HandlePoint(2), QPoint(60, 20));
    EXPECT_EQ(line.HandleCursor(2), Qt::SizeFDiagCursor);
    line.DragHandle(2, QPoint(70, 5), nullptr);
    EXPECT_EQ(line.rect(), box(10, 50, 70, 5));
    line.DragHandle(1, QPoint(1, 2), nullptr);
    EXPECT_EQ(line.rect(), box(1, 2, 70, 5));
}

TEST(DrawShapes, PickAtUsesTheFiveBoxAndTheRawRectangle)
{
    CDrawRect r(box(10, 20, 30, 40));
    // For a selected shape the result is the number of the handle hit, or 0. For an unselected one
    // it is 1 inside and 0 outside.
    struct Case { QPoint p; bool selected; int expect; };
    // A handle's box runs from h - 5 up to but not including h + 5. Handle 1 at x = 10 therefore
    // covers 5 to 14, handle 2 at x = 20 covers 15 to 24, and neighbouring boxes do not overlap
    // here.
    const Case cases[] = {
        {{5, 15}, true, 1},   // h.x - 5 <= x
        {{4, 20}, true, 0},   // just outside
        {{14, 24}, true, 1},  // < h + 5
        {{15, 20}, true, 2},  // x = 15: handle 1's box ends, handle 2 (20, 20) begins
        {{34, 44}, true, 5},
        {{35, 40}, true, 0},
        {{20, 30}, true, 0},  // inside but on no handle
        {{20, 30}, false, 1},
        {{30, 30}, false, 0}, // right edge excluded
        {{10, 20}, false, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(r.PickAt(c.p, nullptr, c.selected), c.expect) << c.p.x() << "," << c.p.y() << " " << c.selected;
    CDrawRect reversed(box(30, 40, 10, 20));
    EXPECT_EQ(reversed.PickAt(QPoint(20, 30), nullptr, false), 0); // raw corners: left > right
}

TEST(DrawShapes, OverlapsRectByKind)
{
    // A rectangle of one pixel stands for a point in the overlap tests.
    auto pixel = [](int x, int y) { return QRect(x, y, 1, 1); };
    CDrawRect rect(box(100, 100, 10, 10)); // un-normalised: overlap uses the normalised one
    // The point (3, 3) lies within these bounds but about 66 from the centre, beyond the radius of
    // about 50, so the ellipse must not report it.
    CDrawRect ellipse(box(0, 0, 100, 100));
    ellipse.setShapeKind(CDrawRect::Ellipse);
    // The line falls 0.6 in y for each step in x: at x = 10 it is at y = 54, at x = 50 at y = 30.
    // At x = 90 it is at y = 6, far from the tested (90, 50).
    CDrawRect rising(box(0, 60, 100, 0)); // bottom-left to top-right
    rising.setShapeKind(CDrawRect::Line);
    CDrawRect diagonal(box(0, 0, 100, 100)); // exactly 45 degrees
    diagonal.setShapeKind(CDrawRect::Line);
    CDrawRect other(box(0, 0, 100, 100));
    other.setShapeKind(7);
    // Grown by 3 on each side, 45 to 55 becomes 42 to 58, so 42 and 58 hit and 59 misses.
    CDrawPoint point(box(45, 45, 55, 55));
    struct Case { const char *what; CDrawObj *obj; QRect r; bool expect; };
    const Case cases[] = {
        {"rect inside", &rect, pixel(50, 50), true},
        {"rect outside", &rect, pixel(5, 5), false},
        {"ellipse centre", &ellipse, pixel(50, 50), true},
        {"ellipse corner", &ellipse, pixel(3, 3), false},
        {"rising line mid", &rising, pixel(50, 30), true},
        {"rising line near start", &rising, pixel(10, 54), true},
        {"rising other diagonal", &rising, pixel(10, 10), false},
        {"rising other diagonal end", &rising, pixel(90, 50), false},
        {"45 degree line", &diagonal, pixel(50, 50), false},
        {"unknown kind", &other, pixel(50, 50), false},
        {"point grown by 3", &point, pixel(58, 50), true},
        {"point beyond 3", &point, pixel(59, 50), false},
        {"point grown above", &point, pixel(50, 42), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.obj->OverlapsRect(c.r), c.expect) << c.what;
}

TEST(DrawShapes, UnnormalisedRectanglePaintedBetweenItsCorners)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    CDrawRect rect(box(40, 40, 10, 10));
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        rect.Paint(&painter);
    }
    // Looks at the 3 x 3 pixels around the point, so an edge drawn one pixel to either side still
    // counts. The point must lie at least one pixel inside the image.
    auto greenAt = [&](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixel(x + dx, y + dy) == qRgb(0, 255, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(greenAt(40, 25)); // the first corner's edge
    EXPECT_TRUE(greenAt(10, 25)); // the second corner's edge
    EXPECT_TRUE(greenAt(25, 10));
    EXPECT_TRUE(greenAt(25, 40));
    EXPECT_EQ(image.pixel(25, 25), qRgb(0, 0, 0)); // never filled
    // Outside both corners, so nothing may be drawn here.
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 0));
}

TEST(DrawShapes, PolygonBoundsRepeatsAndGrowth)
{
    CDrawPoly poly(QRect(QPoint(10, 10), QSize(0, 0)));
    // The starting rectangle allocates no vertex storage; that begins with the first AppendVertex.
    EXPECT_EQ(poly.capacity(), 0);
    poly.AppendVertex(QPoint(10, 10), nullptr);
    poly.AppendVertex(QPoint(5, 20), nullptr);
    EXPECT_EQ(poly.rect(), box(5, 10, 10, 20));
    poly.AppendVertex(QPoint(5, 20), nullptr); // a repeat of the last is ignored
    EXPECT_EQ(poly.vertexCount(), 2);
    EXPECT_EQ(poly.capacity(), 10);
    // Eight more fill the first block of ten exactly, without making it grow.
    for (int i = 0; i < 8; ++i)
        poly.AppendVertex(QPoint(30 + i, 40), nullptr);
    EXPECT_EQ(poly.vertexCount(), 10);
    EXPECT_EQ(poly.capacity(), 10);
    // The eleventh vertex makes the storage grow by another ten. The first and last points are
    // checked afterwards to show that growing lost nothing.
    poly.AppendVertex(QPoint(50, 50), nullptr);
    EXPECT_EQ(poly.vertexCount(), 11);
    EXPECT_EQ(poly.capacity(), 20);
    EXPECT_EQ(poly.GetPoints()[0], QPoint(10, 10));
    EXPECT_EQ(poly.GetPoints()[10], QPoint(50, 50));
    EXPECT_EQ(poly.GetHandleCount(), 11);
    // Handle numbers start at 1 and vertex indexes at 0, so handle 2 is vertex 1.
    EXPECT_EQ(poly.HandlePoint(2), QPoint(5, 20));
    EXPECT_EQ(poly.HandleCursor(1), Qt::ArrowCursor);
}

TEST(DrawShapes, PolygonMovesAllVerticesAlikeAndDragsOne)
{
    CDrawPoly poly(QRect(QPoint(10, 10), QSize(0, 0)));
    for (QPoint p : {QPoint(10, 10), QPoint(40, 12), QPoint(25, 30)})
        poly.AppendVertex(p, nullptr);
    EXPECT_EQ(poly.rect(), box(10, 10, 40, 30));
    // A pure shift of the bounds moves each vertex by the same amount: (10, 10) becomes (15, 7).
    poly.SetBounds(poly.rect().translated(5, -3), nullptr);
    EXPECT_EQ(poly.vertices(), (QVector<QPoint>{{15, 7}, {45, 9}, {30, 27}}));
    EXPECT_EQ(poly.rect(), box(15, 7, 45, 27));
    // Moves the third vertex alone; the bounds must then be worked out again and reach (60, 50).
    poly.DragHandle(3, QPoint(60, 50), nullptr);
    EXPECT_EQ(poly.vertices(), (QVector<QPoint>{{15, 7}, {45, 9}, {60, 50}}));
    EXPECT_EQ(poly.rect(), box(15, 7, 60, 50));
    EXPECT_TRUE(poly.OverlapsRect(QRect(40, 20, 1, 1)));
    // The point is inside the bounding rectangle but outside the triangle, so a test of the bounds
    // alone would wrongly hit.
    EXPECT_FALSE(poly.OverlapsRect(QRect(16, 45, 1, 1)));
    poly.ScalePoints(0.5f, 2.0f);
    EXPECT_EQ(poly.GetPoints()[0], QPoint(8, 14)); // trunc(7.5 + 0.5), trunc(14 + 0.5)
}

TEST(DrawShapes, PointHandleDragChangesNothing)
{
    CDrawPoint point(box(45, 45, 55, 55));
    // The point shape inherits the rectangle's eight handle numbers, so each of them is tried.
    for (int h = 1; h <= 8; ++h) {
        point.DragHandle(h, QPoint(0, 0), nullptr);
        EXPECT_EQ(point.rect(), box(45, 45, 55, 55));
        EXPECT_EQ(point.HandleCursor(h), Qt::ArrowCursor);
    }
    EXPECT_TRUE(point.inherits("CDrawPoint"));
    EXPECT_TRUE(point.inherits("CDrawRect"));
}
