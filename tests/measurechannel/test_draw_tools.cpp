// The drawing tools under real mouse events on an offscreen view.
#include "CDrawPoint.h"
#include "CDrawPoly.h"
#include "CDrawRect.h"
#include "CDrawTool.h"
#include "CDrawView.h"
#include "CPolyTool.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

namespace {

// Sends events in the order the window system delivers them; a double-click is a press,
// a release, a double-click event and a release.
struct Mouse
{
    // Not owned; the view must outlive this object.
    CDrawView *view;
    void send(QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
    {
        // Qt reports no causing button for a move. The buttons still held are passed separately,
        // and for a release that set no longer contains the released one.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(p), QPointF(view->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so a test can check the view straight
        // away. It also lets the event live on the stack.
        QApplication::sendEvent(view, &e);
    }
    void move(QPoint p, bool held = false) { send(QEvent::MouseMove, p, held ? Qt::LeftButton : Qt::NoButton); }
    void press(QPoint p) { send(QEvent::MouseButtonPress, p, Qt::LeftButton); }
    void release(QPoint p) { send(QEvent::MouseButtonRelease, p, Qt::NoButton); }
    // The move comes first, as a real pointer has to reach the place before it can press there.
    void click(QPoint p)
    {
        move(p);
        press(p);
        release(p);
    }
    void doubleClick(QPoint p)
    {
        click(p);
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        release(p);
    }
    void drag(QPoint from, QPoint to)
    {
        // The pointer reaches the start with no button held; only the second move counts as a
        // drag.
        move(from);
        press(from);
        move(to, true);
        release(to);
    }
};

std::unique_ptr<CDrawView> makeView()
{
    auto view = std::make_unique<CDrawView>();
    view->resize(400, 300);
    return view;
}

CDrawPoly *onlyPoly(CDrawView &view)
{
    // Null means either a different number of objects or an object that is not a polygon, so
    // callers check it before use.
    if (view.m_drawObjects.size() != 1)
        return nullptr;
    return qobject_cast<CDrawPoly *>(view.m_drawObjects.first());
}

} // namespace

TEST(DrawTools, RectangleAndLineClickWithoutMoveMakeNothingAndSelectUnderneath)
{
    for (int shape : {int(ToolRect), int(ToolLine)}) {
        auto view = makeView();
        Mouse m{view.get()};
        auto *existing = new CDrawRect(QRect(QPoint(50, 50), QPoint(150, 150)));
        view->m_drawObjects.append(existing);
        // The shape is static and outlives each view, so it is set explicitly before each use.
        CDrawTool::c_drawShape = shape;
        // The click lies inside the existing rectangle. The empty new shape must be discarded and
        // the click then treated as a selection.
        m.click(QPoint(100, 100));
        ASSERT_EQ(view->m_drawObjects.size(), 1) << shape;
        ASSERT_EQ(view->m_selection.size(), 1);
        EXPECT_EQ(view->m_selection.first(), existing);
        EXPECT_EQ(CDrawTool::c_drawShape, int(ToolSelect));
        // The first click switched back to the selection tool, so the shape has to be chosen
        // again.
        CDrawTool::c_drawShape = shape;
        m.click(QPoint(300, 250)); // nothing there: nothing made, nothing selected
        EXPECT_EQ(view->m_drawObjects.size(), 1);
        EXPECT_TRUE(view->m_selection.isEmpty());
    }
}

TEST(DrawTools, RectangleDraggedToTheLowerRightStaysUnnormalised)
{
    auto view = makeView();
    Mouse m{view.get()};
    view->OnDrawRect();
    m.drag(QPoint(20, 30), QPoint(120, 130));
    ASSERT_EQ(view->m_drawObjects.size(), 1);
    auto *rect = qobject_cast<CDrawRect *>(view->m_drawObjects.first());
    ASSERT_NE(rect, nullptr);
    // The first corner followed the pointer: it ends to the lower right of the second.
    EXPECT_EQ(rect->rect().topLeft(), QPoint(120, 130));
    // The shape starts at the press point (20, 30) with zero size. QRect puts the right edge at
    // left + width - 1, so the second corner is (19, 29) and stays there.
    EXPECT_EQ(rect->rect().bottomRight(), QPoint(19, 29));
    EXPECT_EQ(CDrawTool::c_drawShape, int(ToolSelect));

    // Selection tool: the selected rectangle moves by a drag from inside.
    m.drag(QPoint(60, 60), QPoint(70, 65));
    EXPECT_EQ(rect->rect().topLeft(), QPoint(130, 135));
    // A click on empty space empties the selection.
    m.click(QPoint(350, 280));
    EXPECT_TRUE(view->m_selection.isEmpty());
}

TEST(DrawTools, PointToolMakesAPointThatFollowsThePointer)
{
    auto view = makeView();
    Mouse m{view.get()};
    view->OnDrawPoint();
    m.drag(QPoint(50, 50), QPoint(60, 70));
    ASSERT_EQ(view->m_drawObjects.size(), 1);
    EXPECT_TRUE(view->m_drawObjects.first()->inherits("CDrawPoint"));
    // The point is a box reaching 5 to each side of the release position (60, 70).
    EXPECT_EQ(view->m_drawObjects.first()->rect(), QRect(QPoint(55, 65), QPoint(65, 75)));
    // Its handles never start a resize: pressing on a corner moves it instead.
    m.drag(QPoint(55, 65), QPoint(58, 65));
    EXPECT_EQ(view->m_drawObjects.first()->rect(), QRect(QPoint(58, 65), QPoint(68, 75)));
}

TEST(DrawTools, PolygonClicksThenDoubleClickGiveThreeVertices)
{
    auto view = makeView();
    Mouse m{view.get()};
    view->OnDrawPolygon();
    m.click(QPoint(10, 10));
    m.click(QPoint(100, 20));
    // The second press of the double-click is at the same place and must not add a fourth vertex.
    m.doubleClick(QPoint(60, 90));
    CDrawPoly *poly = onlyPoly(*view);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->vertices(), (QVector<QPoint>{{10, 10}, {100, 20}, {60, 90}}));
    EXPECT_EQ(CDrawTool::c_drawShape, int(ToolSelect));
    // The tool is shared by all views, so it must let go of the finished polygon before the next
    // one is started.
    EXPECT_EQ(static_cast<CPolyTool *>(CDrawTool::FindToolByShape(ToolPolygon))->polygon(), nullptr);
}

TEST(DrawTools, FirstActionDoubleClickLeavesTwoVertices)
{
    auto view = makeView();
    Mouse m{view.get()};
    view->OnDrawPolygon();
    m.doubleClick(QPoint(40, 40));
    CDrawPoly *poly = onlyPoly(*view);
    ASSERT_NE(poly, nullptr);
    // The second vertex is one pixel to the right of the first. An equal point would have been
    // ignored as a repeat, leaving a single vertex.
    EXPECT_EQ(poly->vertices(), (QVector<QPoint>{{40, 40}, {41, 40}}));
    EXPECT_EQ(CDrawTool::c_drawShape, int(ToolSelect));
}

TEST(DrawTools, PressOnTheFirstVertexCloses)
{
    auto view = makeView();
    Mouse m{view.get()};
    view->OnDrawPolygon();
    m.click(QPoint(10, 10));
    m.click(QPoint(100, 20));
    m.click(QPoint(60, 90));
    // This press only closes the polygon: it adds no vertex, and the vertex following the pointer
    // is not left behind.
    m.click(QPoint(10, 10));
    CDrawPoly *poly = onlyPoly(*view);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->vertices(), (QVector<QPoint>{{10, 10}, {100, 20}, {60, 90}}));
    EXPECT_EQ(CDrawTool::c_drawShape, int(ToolSelect));
}

TEST(DrawTools, TenthReleaseFinishesWithTenVerticesEvenAfterAMove)
{
    for (bool movedBeforeRelease : {false, true}) {
        auto view = makeView();
        Mouse m{view.get()};
        view->OnDrawPolygon();
        QVector<QPoint> expected;
        for (int i = 0; i < 10; ++i) {
            // A zigzag from x = 20 to x = 290 stays inside the 400 x 300 view and never returns to
            // the first vertex, which would close the polygon early.
            const QPoint p(20 + 30 * i, i % 2 ? 40 : 200);
            expected.append(p);
            m.move(p);
            m.press(p);
            // After the tenth press the vertex must stay where it was pressed, so this move, and
            // the release 7 and 9 pixels away, must not change the expected list.
            if (i == 9 && movedBeforeRelease)
                m.move(p + QPoint(7, 9), true);
            m.release(i == 9 && movedBeforeRelease ? p + QPoint(7, 9) : p);
        }
        CDrawPoly *poly = onlyPoly(*view);
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->vertices(), expected) << movedBeforeRelease;
        EXPECT_EQ(CDrawTool::c_drawShape, int(ToolSelect));
    }
}

TEST(DrawTools, MovingVertexFollowsThePointer)
{
    auto view = makeView();
    Mouse m{view.get()};
    view->OnDrawPolygon();
    m.click(QPoint(10, 10));
    // No button is held: after the first click the second vertex already exists and follows the
    // plain move.
    m.move(QPoint(80, 70));
    CDrawPoly *poly = onlyPoly(*view);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->vertices(), (QVector<QPoint>{{10, 10}, {80, 70}}));
}

TEST(DrawTools, SecondViewNeverTouchesAPolygonTheFirstDestroyed)
{
    {
        // The inner scope destroys the view while the shared tool is still building its polygon,
        // so a pointer kept by the tool would dangle.
        auto first = makeView();
        Mouse m{first.get()};
        first->OnDrawPolygon();
        m.click(QPoint(10, 10));
        m.click(QPoint(50, 10));
        // The view ends with its polygon still under construction.
    }
    auto second = makeView();
    Mouse m{second.get()};
    second->OnDrawPolygon();
    m.click(QPoint(30, 30));
    m.move(QPoint(90, 40));
    // The vertex following the pointer already stands at (90, 40), so the double-click there
    // finishes with two vertices.
    m.doubleClick(QPoint(90, 40));
    CDrawPoly *poly = onlyPoly(*second);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->vertexCount(), 2);
    EXPECT_EQ(poly->GetPoints()[0], QPoint(30, 30));

    // Delete All during construction: the next press starts a new polygon.
    second->OnDrawPolygon();
    m.click(QPoint(100, 100));
    second->DeleteAllObjects();
    // Deleting the objects must also clear the tool's pointer; otherwise the next click would go
    // on with a destroyed polygon.
    EXPECT_EQ(static_cast<CPolyTool *>(CDrawTool::FindToolByShape(ToolPolygon))->polygon(), nullptr);
    m.click(QPoint(120, 120));
    // Exactly one object shows that the click began a new polygon and nothing of the deleted one
    // is left.
    ASSERT_NE(onlyPoly(*second), nullptr);
    EXPECT_EQ(onlyPoly(*second)->GetPoints()[0], QPoint(120, 120));
}

TEST(DrawTools, ViewPaintsBackgroundAndSelectionHandles)
{
    auto view = makeView();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 200));
    view->SetBackgroundImage(picture);
    picture.fill(Qt::red); // the view keeps its own copy
    auto *rect = new CDrawRect(QRect(QPoint(100, 100), QPoint(200, 200)));
    view->m_drawObjects.append(rect);
    // Handles are painted for selected objects, so the corner check below depends on this call.
    view->SelectObject(rect, false);
    // grab paints the widget into a pixmap, so the view need not be shown on a screen.
    const QImage shot = view->grab().toImage();
    EXPECT_EQ(shot.pixel(10, 10), qRgb(10, 20, 200));
    EXPECT_EQ(shot.pixel(100, 100), qRgb(0, 128, 0)); // a handle square over the corner
    // The middle of the rectangle shows the background, so shapes are not filled. It is also far
    // beyond the picture's own 40 x 30 pixels, so the picture covers the view.
    EXPECT_EQ(shot.pixel(150, 150), qRgb(10, 20, 200));
    auto empty = makeView();
    // Without a background picture the view is painted plain grey.
    EXPECT_EQ(empty->grab().toImage().pixel(5, 5), qRgb(200, 200, 200));
}
