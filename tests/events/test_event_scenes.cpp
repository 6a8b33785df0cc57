// The cross-border line scene and the polygon scene driven by the mouse on offscreen views
// the size of the event dialog's drawing area, and their areas in picture pixels.
#include "DrawGraphicsSceneLine.h"
#include "DrawGraphicsScenePolygon.h"
#include "DrawItemFlagHandle.h"
#include "DrawItemFlagText.h"
#include "DrawItemLine.h"
#include "DrawItemPolygon.h"
#include "DecoderEventSettings.h"
#include "EventAreaConfig.h"
#include "EventRecordBytes.h"
#include "EventSceneDriver.h"
#include "LogCapture.h"
#include "PyranoThread.h"
#include "TempAppDir.h"
#include "UiTextTable.h"

#include <QAction>
#include <QGraphicsView>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using LineDriver = EventSceneDriver<DrawGraphicsSceneLine>;
using PolygonDriver = EventSceneDriver<DrawGraphicsScenePolygon>;

// A scene also lists the handles and labels that belong to a line, so the cast picks out the lines
// themselves. The scene keeps ownership, and a pointer from this list is dead once its line has
// been deleted.
QList<DrawItemLine *> linesOf(const QGraphicsScene &scene)
{
    QList<DrawItemLine *> out;
    for (QGraphicsItem *item : scene.items(Qt::AscendingOrder))
        if (auto *line = dynamic_cast<DrawItemLine *>(item))
            out << line;
    return out;
}

// Finds a line by its zero-based number; the label shows one more, so index 1 is "Li2". Gives
// nullptr when no line has the number, which the tests use to see that a line is gone.
DrawItemLine *lineNumbered(const QGraphicsScene &scene, int index)
{
    for (DrawItemLine *line : linesOf(scene))
        if (line->Index() == index)
            return line;
    return nullptr;
}

// Ascending order lists the items from the bottom of the stack up, so among polygons of equal
// height the one added first comes first. The LoadArea test relies on this when it takes [1] and
// [2] as the later ones.
QList<DrawItemPolygon *> polygonsOf(const QGraphicsScene &scene)
{
    QList<DrawItemPolygon *> out;
    for (QGraphicsItem *item : scene.items(Qt::AscendingOrder))
        if (auto *p = dynamic_cast<DrawItemPolygon *>(item))
            out << p;
    return out;
}

// Builds a used area for LoadArea. The count follows the points unless one is given, and giving
// one makes a record whose count and points disagree, as a camera's record may.
EventAreaRecord area(QVector<QPoint> points, int32_t count = -100)
{
    EventAreaRecord r;
    r.used = true;
    // The size has to be taken before the points are moved out in the next statement; afterwards
    // the parameter could be empty. -100 stands for "no count given", which leaves -1 and 0 free
    // to be passed as real counts.
    r.pointCount = count == -100 ? int32_t(points.size()) : count;
    r.points = std::move(points);
    return r;
}

// Looks an action up by its exact text, so the tests do not depend on its place in the menu. Gives
// nullptr when there is none.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// ---- line scene ----

TEST(LineScene, PressDragReleaseMakesLi1AndAClickMakesNone)
{
    LineDriver d;
    // Counts how often the scene asks its page for select mode. It does so at the end of each
    // left-button gesture in this test, whether or not a line came out of it.
    QSignalSpy toSelect(&d.scene, &DrawGraphicsSceneLine::signal_SetToSelect);
    d.drawLine(QPoint(100, 50), QPoint(300, 50));
    ASSERT_EQ(d.scene.CountLines(), 1);
    DrawItemLine *line = linesOf(d.scene).value(0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Index(), 0);
    EXPECT_EQ(line->NameLabel()->Text(), "Li1");
    QPointF a, b;
    line->EndPoints(a, b);
    EXPECT_EQ(a, QPointF(100, 50));
    EXPECT_EQ(b, QPointF(300, 50));
    EXPECT_EQ(toSelect.count(), 1);

    d.click(QPoint(200, 200));
    EXPECT_EQ(d.scene.CountLines(), 1);
    // The click did not use up a number: index 0 belongs to Li1 and 1 is still free.
    EXPECT_EQ(d.scene.FirstFreeIndex(), 1);
    EXPECT_EQ(toSelect.count(), 2);
    // Select mode draws nothing, and still asks the page for select mode.
    d.scene.SetSelectMode();
    d.drawLine(QPoint(50, 300), QPoint(150, 300));
    EXPECT_EQ(d.scene.CountLines(), 1);
    EXPECT_EQ(toSelect.count(), 3);
    // Other buttons are no drawing at all.
    d.scene.SetDrawMode();
    d.press(QPoint(50, 200), Qt::RightButton);
    d.release(QPoint(60, 210), Qt::RightButton);
    EXPECT_EQ(d.scene.CountLines(), 1);
}

TEST(LineScene, WithFiveLinesAPressDrawsNothingButMovesTheLineUnderIt)
{
    LineDriver d;
    // The lines lie 60 px apart, at y = 40, 100, 160, 220 and 280, so the later press at (150, 40)
    // can only hit the first.
    for (int i = 0; i < 5; ++i)
        d.drawLine(QPoint(50, 40 + 60 * i), QPoint(250, 40 + 60 * i));
    ASSERT_EQ(d.scene.CountLines(), 5);
    // -1 means that all five numbers are taken, so a caller must check for it before using the
    // result as an index.
    EXPECT_EQ(d.scene.FirstFreeIndex(), -1);
    DrawItemLine *first = lineNumbered(d.scene, 0);
    ASSERT_TRUE(first);
    // Grab the first line at its middle and drag it down by 20 px.
    d.press(QPoint(150, 40));
    // The move comes in two steps of 10 px. Both ends must follow by the sum, from y = 40 to y =
    // 60, with no step lost or counted twice.
    d.dragTo(QPoint(150, 50));
    d.dragTo(QPoint(150, 60));
    d.release(QPoint(150, 60));
    EXPECT_EQ(d.scene.CountLines(), 5);
    QPointF a, b;
    first->EndPoints(a, b);
    EXPECT_EQ(a, QPointF(50, 60));
    EXPECT_EQ(b, QPointF(250, 60));
}

TEST(LineScene, DeletingLi2OfThreeGivesTheNextLineLi2)
{
    LineDriver d;
    for (int i = 0; i < 3; ++i)
        d.drawLine(QPoint(50, 40 + 60 * i), QPoint(250, 40 + 60 * i));
    DrawItemLine *li2 = lineNumbered(d.scene, 1);
    ASSERT_TRUE(li2);
    // DeleteSelect removes whatever is selected, so the selection is emptied first to leave Li2 as
    // the only line it can take.
    d.scene.clearSelection();
    li2->setSelected(true);
    d.scene.DeleteSelect();
    EXPECT_EQ(d.scene.CountLines(), 2);
    // The old pointer must not be used any more, so the line is looked up by its number. The next
    // line drawn takes the lowest free number, 1, and not 3.
    EXPECT_FALSE(lineNumbered(d.scene, 1));
    d.drawLine(QPoint(300, 300), QPoint(450, 200));
    DrawItemLine *again = lineNumbered(d.scene, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->NameLabel()->Text(), "Li2");
    // Nothing selected, or only a handle: nothing goes.
    d.scene.clearSelection();
    d.scene.DeleteSelect();
    again->EndA()->setSelected(true);
    d.scene.DeleteSelect();
    EXPECT_EQ(d.scene.CountLines(), 3);
    d.scene.ClearAll();
    EXPECT_EQ(d.scene.CountLines(), 0);
    EXPECT_EQ(d.scene.FirstFreeIndex(), 0);
}

TEST(LineScene, BadgesLieRightAndLeftOfTheWayFromAToB)
{
    struct Case
    {
        // The way from A to B, with y growing downwards. Badge A lies to the right of it and badge
        // B to the left, shifted by 35 along each axis on which the way has a part across: (100,
        // 0) puts A at (0, 35), and (100, 100) puts it at (-35, 35).
        int dx, dy;
        QPointF a, b; // offsets from the middle
    };
    const Case cases[] = {
        {100, 0, {0, 35}, {0, -35}},      {100, 100, {-35, 35}, {35, -35}}, {0, 100, {-35, 0}, {35, 0}},
        {-100, 100, {-35, -35}, {35, 35}}, {-100, 0, {0, -35}, {0, 35}},    {-100, -100, {35, -35}, {-35, 35}},
        {0, -100, {35, 0}, {-35, 0}},     {100, -100, {35, 35}, {-35, -35}},
    };
    LineDriver d;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // Added straight to the scene, without the mouse, so that the ends are exact. It is
        // deleted at the end of the round, which also takes it out of the scene, so index 0 can be
        // used again.
        auto *line = new DrawItemLine(d.scene.ContextMenu(), 0);
        d.scene.addItem(line);
        const QPointF a(250, 180);
        const QPointF b = a + QPointF(c.dx, c.dy);
        line->SetEndPoints(a, b);
        // For the first case the ends are (250, 180) and (350, 180) and the middle is (300, 180),
        // so A belongs at (300, 215), B at (300, 145) and the name at (300, 170).
        const QPointF m = (a + b) / 2;
        EXPECT_TRUE(line->ALabel()->isVisible());
        EXPECT_TRUE(line->BLabel()->isVisible());
        EXPECT_EQ(line->ALabel()->scenePos(), m + c.a);
        EXPECT_EQ(line->BLabel()->scenePos(), m + c.b);
        EXPECT_EQ(line->NameLabel()->scenePos(), m + QPointF(0, -10));
        // Moving end B by hand moves the badges with it.
        line->EndB()->setPos(line->EndB()->pos() + QPointF(c.dx, c.dy));
        // End B has moved on by the same step, so the line is twice as long and its new middle is
        // the old end B. In the first case that is (350, 180), with badge A at (350, 215); the
        // direction is unchanged, and so is the offset.
        EXPECT_EQ(line->ALabel()->scenePos(), (a + a + QPointF(2 * c.dx, 2 * c.dy)) / 2 + c.a);
        delete line;
    }
}

TEST(LineScene, EndsNinePixelsApartHideNameAndBadgesTenShowThem)
{
    LineDriver d;
    auto *line = new DrawItemLine(d.scene.ContextMenu(), 2);
    d.scene.addItem(line);
    // A sum of 9 is below the limit and hides all three labels; 10 is the first that shows them. A
    // line is therefore kept, though unlabelled, when its ends are close together.
    line->SetEndPoints(QPointF(100, 100), QPointF(109, 100));
    EXPECT_FALSE(line->NameLabel()->isVisible());
    EXPECT_FALSE(line->ALabel()->isVisible());
    EXPECT_FALSE(line->BLabel()->isVisible());
    line->SetEndPoints(QPointF(100, 100), QPointF(110, 100));
    EXPECT_TRUE(line->NameLabel()->isVisible());
    EXPECT_EQ(line->NameLabel()->Text(), "Li3");
    EXPECT_TRUE(line->ALabel()->isVisible());
    EXPECT_TRUE(line->BLabel()->isVisible());
    // Four and five in each direction: |dx| + |dy| counts.
    line->SetEndPoints(QPointF(100, 100), QPointF(104.5, 104.9));
    EXPECT_FALSE(line->NameLabel()->isVisible());
    // The sum is exactly 10, while the straight distance is only about 7.07. A check on the true
    // length would still hide the name here.
    line->SetEndPoints(QPointF(100, 100), QPointF(105, 105));
    EXPECT_TRUE(line->NameLabel()->isVisible());
}

TEST(LineScene, RightClickSelectsOnlyThatLineAndChecksItsDirection)
{
    LineDriver d;
    d.drawLine(QPoint(50, 50), QPoint(250, 50));
    d.drawLine(QPoint(50, 200), QPoint(250, 200));
    DrawItemLine *li1 = lineNumbered(d.scene, 0);
    DrawItemLine *li2 = lineNumbered(d.scene, 1);
    ASSERT_TRUE(li1 && li2);
    // Li2 gets a direction of its own, so the menu's check marks tell which line they were taken
    // from; Li1 keeps the one it was made with, A<->B.
    li2->SetDirection(DrawItemLine::AToB);
    // Li1 is selected beforehand, so the menu request has to replace the selection and not add to
    // it.
    li1->setSelected(true);
    QMenu *menu = d.scene.ContextMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    QAction *both = actionNamed(menu, "A<->B");
    QAction *aToB = actionNamed(menu, "A->B");
    QAction *bToA = actionNamed(menu, "B->A");
    ASSERT_TRUE(both && aToB && bToA);

    // The right press itself draws nothing; the menu request selects Li2 alone.
    d.press(QPoint(150, 200), Qt::RightButton);
    d.contextMenu(QPoint(150, 200));
    d.release(QPoint(150, 200), Qt::RightButton);
    EXPECT_EQ(d.scene.CountLines(), 2);
    EXPECT_EQ(d.scene.selectedItems(), QList<QGraphicsItem *>({li2}));
    EXPECT_FALSE(both->isChecked());
    EXPECT_TRUE(aToB->isChecked());
    EXPECT_FALSE(bToA->isChecked());
    EXPECT_TRUE(menu->isVisible());
    // The menu is open without blocking the test. The timer fires once the waiting macro below
    // runs the event loop, and closes it.
    QTimer::singleShot(0, menu, &QMenu::close);
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);

    // The menu's choices act on the line it was opened on.
    bToA->trigger();
    EXPECT_EQ(li2->Direction(), DrawItemLine::BToA);
    d.contextMenu(QPoint(150, 50));
    EXPECT_EQ(d.scene.selectedItems(), QList<QGraphicsItem *>({li1}));
    // Opening the menu on another line sets the marks afresh. Without that, B->A, just chosen for
    // Li2, would still be checked for Li1.
    EXPECT_TRUE(both->isChecked());
    EXPECT_FALSE(bToA->isChecked());
    actionNamed(menu, "Delete")->trigger();
    menu->close();
    EXPECT_EQ(d.scene.CountLines(), 1);
    EXPECT_EQ(d.scene.FirstFreeIndex(), 0);
    // 7 matches none of the three directions, so no mark is left, not even the last one.
    d.scene.UpdateMenuChecks(7);
    EXPECT_FALSE(both->isChecked() || aToB->isChecked() || bToA->isChecked());
}

TEST(LineScene, LoadAreaDrawsOnlyTwoPointLinesOfAKnownVideoSize)
{
    LineDriver d;
    // Each of these four calls fails for one reason: three points instead of two, an unknown size,
    // a height of zero that cannot be divided by, and a count of 2 with one point behind it. None
    // of them may leave a line or take a number.
    d.scene.LoadArea(area({QPoint(10, 10), QPoint(100, 100), QPoint(50, 60)}), 384, 288, 0);
    d.scene.LoadArea(area({QPoint(10, 10), QPoint(100, 100)}), -1, -1, 1);
    d.scene.LoadArea(area({QPoint(10, 10), QPoint(100, 100)}), 384, 0, 1);
    d.scene.LoadArea(area({QPoint(10, 10)}, 2), 384, 288, 1); // a count the points do not back
    EXPECT_EQ(d.scene.CountLines(), 0);
    d.scene.LoadArea(area({QPoint(192, 144), QPoint(384, 288)}), 384, 288, 3);
    ASSERT_EQ(d.scene.CountLines(), 1);
    DrawItemLine *li4 = lineNumbered(d.scene, 3);
    ASSERT_TRUE(li4);
    EXPECT_EQ(li4->NameLabel()->Text(), "Li4");
    QPointF a, b;
    li4->EndPoints(a, b);
    // Picture pixels are scaled to the 530 x 371 drawing area: 192 * 530 / 384 = 265 and 144 * 371
    // / 288 = 185.5. The fraction is kept, so the ends do not snap to whole view pixels.
    EXPECT_NEAR(a.x(), 265, 1e-3);
    EXPECT_NEAR(a.y(), 185.5, 1e-3);
    EXPECT_NEAR(b.x(), 530, 1e-3);
    EXPECT_NEAR(b.y(), 371, 1e-3);
    // A loaded line keeps the number it is given, even with gaps below it, and drawing by hand
    // goes on from the lowest free one.
    EXPECT_EQ(d.scene.FirstFreeIndex(), 0);
}

// ---- polygon scene ----

TEST(PolygonScene, TheSeventhClickEndsAtSixVertices)
{
    PolygonDriver d;
    QSignalSpy toSelect(&d.scene, &DrawGraphicsScenePolygon::signal_SetToSelect);
    const QPoint clicks[] = {{100, 100}, {200, 80}, {300, 100}, {320, 200}, {200, 260}, {90, 200}, {60, 150}};
    // Each click adds a vertex, and even the sixth leaves the polygon open: it is still the
    // current one, and the page has not been asked for select mode.
    for (int i = 0; i < 6; ++i)
        d.click(clicks[i]);
    ASSERT_TRUE(d.scene.CurrentPolygon());
    EXPECT_EQ(d.scene.CurrentPolygon()->VertexCount(), 6);
    EXPECT_EQ(toSelect.count(), 0);
    // The click only closes the polygon. Its own point, (60, 150), is not added, as the comparison
    // with the first six clicks shows.
    d.click(clicks[6]);
    EXPECT_FALSE(d.scene.CurrentPolygon());
    ASSERT_EQ(d.scene.CountPolygons(), 1);
    DrawItemPolygon *p = polygonsOf(d.scene)[0];
    EXPECT_EQ(p->VertexCount(), 6);
    QList<QPointF> points;
    p->ScenePoints(points);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(points[i], QPointF(clicks[i]));
    EXPECT_EQ(toSelect.count(), 1);
    EXPECT_EQ(p->Index(), 0);
}

TEST(PolygonScene, TwoClicksThenARightClickRemoveThePolygonAndFreeItsNumber)
{
    PolygonDriver d;
    QSignalSpy toSelect(&d.scene, &DrawGraphicsScenePolygon::signal_SetToSelect);
    for (QPoint p : {QPoint(50, 50), QPoint(150, 50), QPoint(100, 120)})
        d.click(p);
    // A right click anywhere ends the polygon without adding a vertex. With three vertices it is
    // kept.
    d.click(QPoint(10, 10), Qt::RightButton);
    ASSERT_EQ(d.scene.CountPolygons(), 1);
    EXPECT_EQ(d.scene.FirstFreeIndex(), 1);
    d.click(QPoint(300, 200));
    d.click(QPoint(400, 200));
    // The open polygon already holds number 1 while it is being drawn, so 2 is the next free one.
    // Dropping it has to give 1 back.
    EXPECT_EQ(d.scene.FirstFreeIndex(), 2);
    d.click(QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(d.scene.CountPolygons(), 1);
    EXPECT_EQ(d.scene.FirstFreeIndex(), 1);
    EXPECT_FALSE(d.scene.CurrentPolygon());
    // One signal for the polygon kept and one for the polygon dropped: the page goes to select
    // mode either way.
    EXPECT_EQ(toSelect.count(), 2);
}

TEST(PolygonScene, ADoubleClickAfterTwoClicksGivesThree)
{
    PolygonDriver d;
    d.click(QPoint(50, 50));
    d.click(QPoint(150, 50));
    // The double click adds one vertex and then ends the polygon, so two clicks before it are
    // enough for a triangle, and one click before it gives only two vertices.
    d.doubleClick(QPoint(100, 150));
    ASSERT_EQ(d.scene.CountPolygons(), 1);
    EXPECT_EQ(polygonsOf(d.scene)[0]->VertexCount(), 3);
    EXPECT_FALSE(d.scene.CurrentPolygon());
    // A double click with only two vertices leaves nothing.
    d.click(QPoint(300, 50));
    d.doubleClick(QPoint(350, 150));
    EXPECT_EQ(d.scene.CountPolygons(), 1);
    EXPECT_EQ(d.scene.FirstFreeIndex(), 1);
}

TEST(PolygonScene, WithFivePolygonsAClickStartsNothing)
{
    PolygonDriver d;
    for (int i = 0; i < 5; ++i) {
        // The triangles start at x = 20, 120, 220, 320 and 420 and are 60 px wide, so they do not
        // touch each other, and the last ends at 480, inside the 530 px view.
        const int x = 20 + 100 * i;
        d.click(QPoint(x, 20));
        d.click(QPoint(x + 60, 20));
        d.click(QPoint(x + 30, 80));
        // Ends the polygon from a corner that none of the triangles covers.
        d.click(QPoint(5, 360), Qt::RightButton);
    }
    ASSERT_EQ(d.scene.CountPolygons(), 5);
    d.click(QPoint(200, 300));
    EXPECT_FALSE(d.scene.CurrentPolygon());
    EXPECT_EQ(d.scene.CountPolygons(), 5);
    // Select mode starts nothing either, with room.
    d.scene.ClearAll();
    // ClearAll has just freed every number, so here it can only be the mode that stops the click
    // from starting a polygon.
    d.scene.SetSelectMode();
    d.click(QPoint(200, 300));
    EXPECT_EQ(d.scene.CountPolygons(), 0);
}

TEST(PolygonScene, RightClickMenuDeletesOnlyThatPolygon)
{
    PolygonDriver d;
    for (int i = 0; i < 2; ++i) {
        const int x = 50 + 250 * i;
        d.click(QPoint(x, 50));
        d.click(QPoint(x + 150, 50));
        d.click(QPoint(x + 75, 200));
        d.click(QPoint(5, 360), Qt::RightButton);
    }
    ASSERT_EQ(d.scene.CountPolygons(), 2);
    // The polygons span x = 50 to 200 and 300 to 450 along y = 50, so this point touches the
    // second one only.
    d.contextMenu(QPoint(350, 50)); // on the second polygon's top edge
    ASSERT_EQ(d.scene.selectedItems().size(), 1);
    auto *picked = dynamic_cast<DrawItemPolygon *>(d.scene.selectedItems()[0]);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->Index(), 1);
    QMenu *menu = d.scene.ContextMenu();
    EXPECT_TRUE(menu->isVisible());
    QTimer::singleShot(0, menu, &QMenu::close);
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
    // Acts on the selected polygon, number 1, so the picked pointer must not be used after this.
    actionNamed(menu, "Delete")->trigger();
    EXPECT_EQ(d.scene.CountPolygons(), 1);
    EXPECT_EQ(d.scene.FirstFreeIndex(), 1);
}

TEST(EventScenes, DeleteInBothMenusIsTheUiText)
{
    const QString kept = UiTextTable::text(192);
    // The text is looked up while the menus are being built, so the entry has to be replaced
    // before InitContextMenu runs.
    UiTextTable::assign(192, QStringLiteral("#192")); // as a language file replaces it
    QGraphicsView view;
    DrawGraphicsSceneLine lines;
    DrawGraphicsScenePolygon polygons;
    lines.InitContextMenu(&view);
    polygons.InitContextMenu(&view);
    // Put back before the first ASSERT, which would leave the test early. The table is shared, so
    // the changed text would otherwise stay for the tests that follow in the same process.
    UiTextTable::assign(192, kept);
    for (QMenu *menu : {lines.ContextMenu(), polygons.ContextMenu()}) {
        ASSERT_TRUE(menu);
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions()[0]->text().toStdString(), "#192");
    }
}

TEST(PolygonScene, LoadAreaDrawsAtMostSixAndNothingBelowThree)
{
    PolygonDriver d;
    QVector<QPoint> eight;
    for (int i = 0; i < 8; ++i)
        eight << QPoint(20 + 40 * i, 30 + 10 * i);
    // Refused in turn: fewer than three points, an unknown video size, and a count of 3 with only
    // two points behind it.
    d.scene.LoadArea(area({QPoint(1, 1), QPoint(50, 50)}), 384, 288, 0);
    d.scene.LoadArea(area(eight.mid(0, 3)), -1, -1, 0);
    d.scene.LoadArea(area(eight.mid(0, 2), 3), 384, 288, 0);
    EXPECT_EQ(d.scene.CountPolygons(), 0);
    QSignalSpy toSelect(&d.scene, &DrawGraphicsScenePolygon::signal_SetToSelect);
    // The reader keeps six points of an area that says eight.
    d.scene.LoadArea(area(eight.mid(0, 6), 8), 384, 288, 2);
    ASSERT_EQ(d.scene.CountPolygons(), 1);
    DrawItemPolygon *p = polygonsOf(d.scene)[0];
    EXPECT_EQ(p->VertexCount(), 6);
    EXPECT_EQ(p->Index(), 2);
    // A loaded polygon is finished at once: one request for select mode, and no current polygon
    // left to which the next click would add a vertex.
    EXPECT_EQ(toSelect.count(), 1);
    EXPECT_FALSE(d.scene.CurrentPolygon());
    // Even handed eight points, six are drawn.
    d.scene.LoadArea(area(eight), 384, 288, 3);
    ASSERT_EQ(d.scene.CountPolygons(), 2);
    EXPECT_EQ(polygonsOf(d.scene)[1]->VertexCount(), 6);
    // A count below the points given draws that many.
    d.scene.LoadArea(area(eight, 4), 384, 288, 4);
    EXPECT_EQ(polygonsOf(d.scene)[2]->VertexCount(), 4);
}

// ---- one picture size for saving and loading ----

template <class Scene>
void expectRoundTrip(Scene &scene, const QVector<QPoint> &points)
{
    scene.SetVideoSize(1920, 1080);
    // The frame has the video's shape but a third of its size. If the areas were read back by the
    // frame, x = 1000 would return as about 333, far outside the tolerance.
    scene.SetBackground(cv::Mat(360, 640, CV_8UC3, cv::Scalar(0, 0, 0)));
    scene.LoadArea(area(points), 1920, 1080, 1);
    QVector<EventAreaDraw> back;
    ASSERT_TRUE(scene.GetAreas(back));
    // The list has one entry for each of the five numbers, drawn or not, so an area's position in
    // it is its number.
    ASSERT_EQ(back.size(), 5);
    EXPECT_TRUE(back[1].inUse);
    EXPECT_FALSE(back[0].inUse);
    EXPECT_TRUE(back[0].vertices.isEmpty());
    ASSERT_EQ(back[1].vertices.size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        // One pixel is allowed because the way through the 530 x 371 view scales twice and cuts
        // the result to a whole number.
        EXPECT_LE(std::abs(back[1].vertices[i].x() - points[i].x()), 1) << i;
        EXPECT_LE(std::abs(back[1].vertices[i].y() - points[i].y()), 1) << i;
    }
}

TEST(EventScenePicture, AreasLoadedAndReadBackComeBackWithinAPixel)
{
    {
        LineDriver d;
        expectRoundTrip(d.scene, {QPoint(1000, 500), QPoint(1919, 1079)});
    }
    {
        PolygonDriver d;
        // The points lie on or near all four borders of the picture, where a clipped or shifted
        // scale would show first.
        expectRoundTrip(d.scene, {QPoint(0, 0), QPoint(1919, 3), QPoint(1500, 1079), QPoint(7, 1001)});
    }
}

TEST(EventScenePicture, WithoutAnySizeGetAreasSaysSoAndLeavesTheList)
{
    // Two entries, where a successful call gives five, so a list that was touched on failure can
    // be told by its size.
    const QVector<EventAreaDraw> before(2);
    {
        LineDriver d;
        d.drawLine(QPoint(100, 50), QPoint(300, 50));
        QVector<EventAreaDraw> list = before;
        LogCapture log;
        EXPECT_FALSE(d.scene.GetAreas(list));
        EXPECT_EQ(list.size(), 2);
        EXPECT_TRUE(log.contains("picture size is not known"));
        // An empty frame is no size either.
        d.scene.SetBackground(cv::Mat());
        EXPECT_FALSE(d.scene.GetAreas(list));
        // The frame's size is used when the video's is not known.
        d.scene.SetBackground(cv::Mat(288, 384, CV_8UC3));
        ASSERT_TRUE(d.scene.GetAreas(list));
        // The expected values use the same float steps and the same cut to int: 100 * 384 / 530 =
        // 72.45 gives 72, and 50 * 288 / 371 = 38.8 gives 38, not 39.
        const float sx = 384.f / 530.f;
        const float sy = 288.f / 371.f;
        EXPECT_EQ(list[0].vertices, QVector<QPoint>({QPoint(int(100.f * sx), int(50.f * sy)),
                                                      QPoint(int(300.f * sx), int(50.f * sy))}));
        // The video size wins over the frame's.
        d.scene.SetVideoSize(1060, 742);
        ASSERT_TRUE(d.scene.GetAreas(list));
        EXPECT_EQ(list[0].vertices, QVector<QPoint>({QPoint(200, 100), QPoint(600, 100)}));
    }
    {
        PolygonDriver d;
        for (QPoint p : {QPoint(50, 50), QPoint(150, 50), QPoint(100, 120)})
            d.click(p);
        QVector<EventAreaDraw> list = before;
        EXPECT_FALSE(d.scene.GetAreas(list));
        EXPECT_EQ(list.size(), 2);
    }
    // A scene without a view leaves the list alone too.
    DrawGraphicsScenePolygon alone;
    // The frame size is known here, so it is the missing view alone that makes the call fail: with
    // no view there is no drawing area to scale from.
    alone.SetBackground(cv::Mat(288, 384, CV_8UC3));
    QVector<EventAreaDraw> list = before;
    EXPECT_FALSE(alone.GetAreas(list));
    EXPECT_EQ(list.size(), 2);
    DrawGraphicsSceneLine aloneLines;
    EXPECT_FALSE(aloneLines.GetAreas(list));
}

// ---- the camera's record through the session, the reader, the scenes and the block ----

TEST(EventScenesRoundTrip, ACameraRecordLoadedAndSavedAgainKeepsItsAreas)
{
    using namespace EventRecordBytes;
    TempAppDir app;
    QByteArray record = emptyRecord();
    const QVector<QPoint> line0 = {QPoint(10, 20), QPoint(383, 287)};
    const QVector<QPoint> line3 = {QPoint(200, 5), QPoint(17, 250)};
    const QVector<QPoint> hexagon = {QPoint(30, 30), QPoint(120, 20), QPoint(200, 60),
                                     QPoint(190, 200), QPoint(90, 240), QPoint(20, 150)};
    const QVector<QPoint> triangle = {QPoint(250, 30), QPoint(370, 40), QPoint(300, 280)};
    putArea(record, 388, 0, true, 3, 2, line0);
    putArea(record, 388, 3, true, 3, 2, line3);
    putArea(record, 388, 4, false, 3, 2, line3); // not used: not drawn
    putArea(record, 196, 1, true, 3, 6, hexagon);
    putArea(record, 196, 2, true, 3, 3, triangle);
    putArea(record, 196, 4, true, 3, 2, triangle.mid(0, 2)); // two points: no polygon
    record[587] = 3;

    // The camera's answer as the session stores it, read back as the event page reads it.
    PyranoThread session;
    session.processEventPacket(record.constData(), record.size());
    EventAreaConfig config;
    ASSERT_TRUE(EventAreaConfig::Read(session.GetEventIni(), config));

    LineDriver lines;
    PolygonDriver invasion;
    // The area's place in the record is passed on as the number of its line or polygon. That keeps
    // the second line in area 3 when it is saved, although only two lines are drawn.
    for (int i = 0; i < 5; ++i) {
        if (config.crossBorder[i].used)
            lines.scene.LoadArea(config.crossBorder[i], 384, 288, i);
        if (config.invasion[i].used)
            invasion.scene.LoadArea(config.invasion[i], 384, 288, i);
    }
    EXPECT_EQ(lines.scene.CountLines(), 2);
    EXPECT_EQ(invasion.scene.CountPolygons(), 2);

    // Saved again with no frame yet: the video size places them where the camera had them.
    QVector<EventAreaDraw> lineAreas, polygonAreas;
    // Neither SetVideoSize nor SetBackground has been called on these scenes, so the 384 x 288
    // handed to LoadArea has to be remembered for the way back.
    ASSERT_TRUE(lines.scene.GetAreas(lineAreas));
    ASSERT_TRUE(invasion.scene.GetAreas(polygonAreas));
    const QByteArray lineBlock = DecoderEventSettings::BuildBlock(DecoderEventSettings::CrossBorder, lineAreas, 3, nullptr);
    const QByteArray polygonBlock =
        DecoderEventSettings::BuildBlock(DecoderEventSettings::RegionalInvasion, polygonAreas, 3, nullptr);
    // The block read as the camera reads its own: the same areas within a pixel.
    QByteArray echoed = emptyRecord();
    // Each block must be exactly 192 bytes long, since 196 + 192 = 388. A shorter or longer one
    // would move everything behind it to the wrong offset.
    echoed.replace(388, 192, lineBlock);
    echoed.replace(196, 192, polygonBlock);
    EventAreaConfig back;
    ASSERT_TRUE(EventAreaConfig::Read(echoed, back));
    // The sizes are compared first, both because a lost point is a failure and because the loop
    // indexes the two lists together.
    const auto near = [](const QVector<QPoint> &got, const QVector<QPoint> &want) {
        if (got.size() != want.size())
            return false;
        for (int i = 0; i < got.size(); ++i)
            if (std::abs(got[i].x() - want[i].x()) > 1 || std::abs(got[i].y() - want[i].y()) > 1)
                return false;
        return true;
    };
    // Area 4 is gone from both kinds, for different reasons: the line was not marked as used,
    // while the invasion area was, but had only two points. An area the scene cannot draw is
    // therefore saved as unused.
    const bool linesUsed[] = {true, false, false, true, false};
    const bool polygonsUsed[] = {false, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.crossBorder[i].used, linesUsed[i]);
        EXPECT_EQ(back.invasion[i].used, polygonsUsed[i]);
    }
    EXPECT_TRUE(near(back.crossBorder[0].points, line0));
    EXPECT_TRUE(near(back.crossBorder[3].points, line3));
    EXPECT_TRUE(near(back.invasion[1].points, hexagon));
    EXPECT_TRUE(near(back.invasion[2].points, triangle));
}

} // namespace
