// Drawing, capacities, handles and sends of the measurement scene, driven by synthetic
// mouse events on an offscreen overlay.
#include "OverlayFakes.h"
#include "QGraphicsItemFlagCircle.h"
#include "QGraphicsItemFlagHandle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsItemFlagRect.h"
#include "QGraphicsItemStaticText.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Collects the scene's items of one type() value. The cast is unchecked, so T must be the class
// that reports this type. The result keeps the order of scene->items(), which is stacking order
// and not creation order, so tests with several items look them up by number or position.
template <typename T>
std::vector<T *> itemsOf(QGraphicsSceneDraw *scene, int type)
{
    std::vector<T *> out;
    for (QGraphicsItem *i : scene->items())
        if (i->type() == type)
            out.push_back(static_cast<T *>(i));
    return out;
}

// Adds each comparison as 0 or 1. It needs no item class, so it also serves where only the
// presence of items matters.
int countOf(QGraphicsSceneDraw *scene, int type)
{
    int n = 0;
    for (QGraphicsItem *i : scene->items())
        n += i->type() == type;
    return n;
}

// Press and release on the same point are enough for a spot, while the other kinds need a drag.
TEST(OverlayScene, SpotClickPlacesSp1AndFallsBackToHand)
{
    OverlayFixture f;
    // The spy has to exist before the click, because it records only what is emitted after its
    // construction.
    QSignalSpy reset(f.scene(), &QGraphicsSceneDraw::signal_ResetDrawMode);
    f.drawWith(DrawSpot, {100, 50}, {100, 50});
    auto spots = itemsOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0]->scenePos(), QPointF(100, 50));
    EXPECT_EQ(spots[0]->number(), 0);
    // Numbers count from 0 but labels from 1, so number 0 reads "Sp1".
    EXPECT_EQ(spots[0]->label()->name(), QStringLiteral("Sp1"));
    // DrawTool is a static member, so its value is shared by all scenes and outlives the one that
    // set it.
    EXPECT_EQ(QGraphicsSceneDraw::DrawTool, DrawHand);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_FALSE(f.scene()->isDrawing());
}

// Each row draws `attempts` items of one kind on a fresh scene (optionally after the
// start-of-play clear) and expects `kept` of them.
struct CapacityCase
{
    const char *name;
    int tool;
    int type;
    bool clearedAtStart;
    int attempts;
    int kept;
};

TEST(OverlayScene, CapacitiesPerKind)
{
    // Except for circles, attempts go past the capacity: the fifth spot and the eleventh line or
    // box must be refused. After the clear no line or box is accepted at all, yet four spots still
    // are. Twelve circles exceed every other limit in the table.
    const CapacityCase cases[] = {
        {"spots on a new scene", DrawSpot, ItemSpot, false, 5, 4},
        {"lines on a new scene", DrawLine, ItemLine, false, 11, 10},
        {"boxes on a new scene", DrawBox, ItemBox, false, 11, 10},
        {"spots after start of play", DrawSpot, ItemSpot, true, 5, 4},
        {"lines after start of play", DrawLine, ItemLine, true, 2, 0},
        {"boxes after start of play", DrawBox, ItemBox, true, 2, 0},
        {"circles have no capacity", DrawCircle, ItemCircle, true, 12, 12},
    };
    for (const CapacityCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps the items, used numbers and capacities of one row out
        // of the next.
        OverlayFixture f;
        if (c.clearedAtStart)
            f.scene()->objectCount()->clear();
        QSignalSpy reset(f.scene(), &QGraphicsSceneDraw::signal_ResetDrawMode);
        for (int i = 0; i < c.attempts; ++i) {
            // Lays the attempts out on a grid of seven columns, 50 apart, with rows 60 apart.
            // Attempt 8, for instance, starts at (20 + 50 * 1, 20 + 60 * 1) = (70, 80). As drags
            // are only 30 by 30, no press lands on an item drawn earlier.
            const QPoint from(20 + 50 * (i % 7), 20 + 60 * (i / 7));
            // A spot is placed by a click, but a line, box or circle needs a real distance, since
            // a click without a drag leaves no item.
            f.drawWith(c.tool, from, c.tool == DrawSpot ? from : from + QPoint(30, 30));
        }
        EXPECT_EQ(countOf(f.scene(), c.type), c.kept);
        EXPECT_EQ(reset.count(), c.attempts); // every release resets the tool, refused or not
        EXPECT_EQ(QGraphicsSceneDraw::DrawTool, DrawHand);
    }
}

// With spots 0 and 1 on the scene, deleting 0 leaves a gap, and the next spot must fill that gap
// and not become number 2.
TEST(OverlayScene, FreedNumbersAreReusedFirst)
{
    OverlayFixture f;
    f.drawWith(DrawSpot, {50, 50}, {50, 50});
    f.drawWith(DrawSpot, {150, 50}, {150, 50});
    auto spots = itemsOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot);
    // Sets the selection of both spots explicitly, so that whatever drawing left selected,
    // deleteCurItem() acts on number 0 alone.
    for (auto *s : spots)
        s->setSelected(s->number() == 0);
    f.scene()->deleteCurItem();
    ASSERT_EQ(countOf(f.scene(), ItemSpot), 1);
    f.drawWith(DrawSpot, {250, 50}, {250, 50});
    // A set makes the check independent of item order. A number given out twice would still show,
    // because the set would then hold one entry instead of two.
    std::set<int> numbers;
    for (auto *s : itemsOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot))
        numbers.insert(s->number());
    EXPECT_EQ(numbers, (std::set<int>{0, 1}));
    // The scene's own record of used numbers has to agree with the items: the deleted number was
    // released and then taken again.
    EXPECT_EQ(f.scene()->spotNumbers, (std::set<int>{0, 1}));
}

// A left click with the spot tool is absent from the rows, as that is the one click that does
// place an item.
TEST(OverlayScene, ClickWithoutDragLeavesNothingAndRightButtonNeverDraws)
{
    struct Case
    {
        const char *name;
        int tool;
        Qt::MouseButton button;
        int type;
        bool drag;
    };
    const Case cases[] = {
        {"line click", DrawLine, Qt::LeftButton, ItemLine, false},
        {"box click", DrawBox, Qt::LeftButton, ItemBox, false},
        {"circle click", DrawCircle, Qt::LeftButton, ItemCircle, false},
        {"spot right", DrawSpot, Qt::RightButton, ItemSpot, false},
        {"line right", DrawLine, Qt::RightButton, ItemLine, false},
        {"box right", DrawBox, Qt::RightButton, ItemBox, false},
        {"circle right", DrawCircle, Qt::RightButton, ItemCircle, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OverlayFixture f;
        f.container.connected = false; // no background menu in the way
        // With an unknown image size nothing is sent anyway, so the size is set to give the check
        // for no calls a meaning.
        f.container.imageSize = QSize(384, 288);
        // Sets the tool directly, because this test also needs the right button.
        QGraphicsSceneDraw::DrawTool = c.tool;
        f.click({200, 200}, c.button);
        EXPECT_EQ(countOf(f.scene(), c.type), 0);
        EXPECT_TRUE(f.container.calls.empty()); // nothing the screen does not show reaches the camera
        // A number reserved for an item that is then dropped must be given back, or each stray
        // click would use up part of the capacity.
        EXPECT_TRUE(f.scene()->spotNumbers.empty() && f.scene()->lineNumbers.empty() &&
                    f.scene()->boxNumbers.empty());
    }
}

TEST(OverlayScene, LineDragRecordsItsEnds)
{
    OverlayFixture f;
    f.drawWith(DrawLine, {10, 10}, {110, 60});
    auto lines = itemsOf<QGraphicsItemFlagLine>(f.scene(), ItemLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->label()->name(), QStringLiteral("Li1"));
    LineInfo info;
    // measureInfo() reports the ends in view coordinates as drawn, start first. The scaling to
    // image pixels belongs to the sends.
    lines[0]->measureInfo(info);
    EXPECT_EQ(info.line.StartPt.x, 10);
    EXPECT_EQ(info.line.StartPt.y, 10);
    EXPECT_EQ(info.line.EndPt.x, 110);
    EXPECT_EQ(info.line.EndPt.y, 60);
}

// Corner rule: a box drawn from a press point to a release point in any direction spans
// the two points, the dragged handle (role 3) sits on the release point and the roles
// 0, 1, 2, 3 follow each other clockwise round the corners.
TEST(OverlayScene, BoxCornerRolesStayClockwise)
{
    struct Case
    {
        QPoint from, to;
    };
    // The same two opposite corners are reached along all four diagonal directions, so every row
    // must give the same rectangle and only the roles sit on different corners.
    const Case cases[] = {{{100, 100}, {200, 180}}, {{200, 180}, {100, 100}}, {{200, 100}, {100, 180}},
                          {{100, 180}, {200, 100}}};
    // Clockwise as seen on the screen, where y grows downwards, starting at the top left. The role
    // check below relies on this order.
    const QPointF corners[4] = {{100, 100}, {200, 100}, {200, 180}, {100, 180}};
    for (const Case &c : cases) {
        OverlayFixture f;
        f.drawWith(DrawBox, c.from, c.to);
        auto boxes = itemsOf<QGraphicsItemFlagRect>(f.scene(), ItemBox);
        ASSERT_EQ(boxes.size(), 1u);
        QGraphicsItemFlagRect *b = boxes[0];
        EXPECT_EQ(b->mapRectToScene(b->rect()), QRectF(100, 100, 100, 80));
        EXPECT_EQ(b->handle(3)->scenePos(), QPointF(c.to));
        // Maps each role to the index of the corner it sits on. The value -1 marks a handle that
        // is on none of them, and the assertion stops the test before such a value enters the
        // arithmetic below.
        int corner[4];
        for (int role = 0; role < 4; ++role) {
            corner[role] = -1;
            for (int k = 0; k < 4; ++k)
                if (b->handle(role)->scenePos() == corners[k])
                    corner[role] = k;
            ASSERT_GE(corner[role], 0) << "role " << role << " off the corners";
        }
        // The next role must be one corner further on, modulo 4. For the drag from (100, 100) to
        // (200, 180), role 3 is on corner 2 and role 0 on corner 3, giving (3 - 2 + 4) % 4 = 1.
        // Role 1 is then on corner 0, giving (0 - 3 + 4) % 4 = 1; adding 4 keeps the wrap from
        // going negative.
        for (int role = 0; role < 4; ++role)
            EXPECT_EQ((corner[(role + 1) % 4] - corner[role] + 4) % 4, 1) << "role " << role;
    }
}

TEST(OverlayScene, MenusCarryTheirTexts)
{
    OverlayFixture f;
    // Separators are actions too and have an empty text, which is why the expected lists contain
    // "" entries.
    auto texts = [](QMenu *m) {
        QStringList out;
        for (QAction *a : m->actions())
            out << a->text();
        return out;
    };
    EXPECT_EQ(texts(f.scene()->spotMenu()), (QStringList{"Draw", "Edit", "", "Delete"}));
    EXPECT_EQ(texts(f.scene()->lineMenu()), (QStringList{"Draw Max", "Draw Avg", "Draw Min", "Edit", "", "Delete"}));
    EXPECT_EQ(texts(f.scene()->boxMenu()), texts(f.scene()->lineMenu()));
    EXPECT_EQ(texts(f.scene()->circleMenu()), (QStringList{"Edit", "Delete"}));
    EXPECT_EQ(texts(f.scene()->backgroundMenu()),
              (QStringList{"Clear all markers", "", "Measurement parameters settings", "Image settings",
                           "Video settings", "Temp. measurement alarm"}));
}

// The window's camera settings entries each ask for their dialog.
TEST(OverlayScene, BackgroundMenuOpensTheCameraSettingsDialogs)
{
    OverlayFixture f;
    QGraphicsSceneDraw *s = f.scene();
    // Pairs the text of an entry with the signal it must emit. The signals are held as member
    // pointers, which QSignalSpy accepts directly, so a mistyped signal name fails at compile
    // time.
    const struct
    {
        const char *text;
        void (QGraphicsSceneDraw::*signal)();
    } cases[] = {
        {"Measurement parameters settings", &QGraphicsSceneDraw::signal_InfraredImageSetting},
        {"Image settings", &QGraphicsSceneDraw::signal_IrImageConfig},
        {"Video settings", &QGraphicsSceneDraw::signal_InfraredVideoSetting},
        {"Temp. measurement alarm", &QGraphicsSceneDraw::signal_MtAlarm},
    };
    for (const auto &c : cases) {
        // The spy is created anew for each row and therefore counts only the trigger of that row's
        // entry.
        QSignalSpy spy(s, c.signal);
        QAction *entry = nullptr;
        for (QAction *a : s->backgroundMenu()->actions())
            if (a->text() == QLatin1String(c.text))
                entry = a;
        // Stops here if no entry has this text, since the pointer is dereferenced next.
        ASSERT_NE(entry, nullptr) << c.text;
        entry->trigger();
        EXPECT_EQ(spy.count(), 1) << c.text;
    }
}

TEST(OverlayScene, DraggingBottomRightPastTopLeftTurnsTheBoxOver)
{
    OverlayFixture f;
    // The arguments are number, left, top, width and height, so the box spans (100, 100) to (200,
    // 180).
    f.scene()->AddRectInfo(0, 100, 100, 100, 80);
    auto *b = itemsOf<QGraphicsItemFlagRect>(f.scene(), ItemBox).at(0);
    // The item's own rectangle starts at its origin, and the place on the scene comes from the
    // item's position. The label offset below is relative to that origin.
    EXPECT_EQ(b->rect(), QRectF(0, 0, 100, 80));
    EXPECT_EQ(b->label()->pos(), QPointF(20, -10));
    b->setSelected(true);
    // Drag handle 2 (bottom-right at 200,180) to (60, 50), above and left of the top-left.
    f.drag({200, 180}, {60, 50});
    // Handles keep their index when the box turns over; only the corner they stand on changes.
    // Handle 0, opposite the dragged one, stays at (100, 100), and handles 1 and 3 move to
    // complete the clockwise order.
    EXPECT_EQ(b->handle(2)->scenePos(), QPointF(60, 50));  // dragged handle: top-left now
    EXPECT_EQ(b->handle(3)->scenePos(), QPointF(100, 50)); // then clockwise
    EXPECT_EQ(b->handle(0)->scenePos(), QPointF(100, 100)); // former top-left: bottom-right
    EXPECT_EQ(b->handle(1)->scenePos(), QPointF(60, 100));
    // Spanned by the dragged point (60, 50) and the fixed corner (100, 100), hence 40 wide and 50
    // high.
    EXPECT_EQ(b->mapRectToScene(b->rect()), QRectF(60, 50, 40, 50));
    EXPECT_EQ(b->label()->scenePos(), QPointF(80, 40)); // follows the top-left corner
}

// The release point (100, 180) has the same x as the opposite corner (100, 100), so the box has no
// width and neither side counts as left or right.
TEST(OverlayScene, HandleInLineWithOppositeCornerLeavesAFlatBox)
{
    OverlayFixture f;
    f.scene()->AddRectInfo(0, 100, 100, 100, 80);
    auto *b = itemsOf<QGraphicsItemFlagRect>(f.scene(), ItemBox).at(0);
    b->setSelected(true);
    f.dragDirect({200, 180}, {100, 180});
    EXPECT_EQ(b->rect().width(), 0);
    // Handle 1 keeps its old x of 200 although the rectangle is now flat, so handle positions and
    // rectangle do not agree in this state.
    EXPECT_EQ(b->handle(1)->scenePos(), QPointF(200, 100)); // the others stay
    EXPECT_EQ(b->handle(3)->scenePos(), QPointF(100, 180));
}

TEST(OverlayScene, CircleCornerRuleAndIntegerEllipses)
{
    OverlayFixture f;
    // Drawn from bottom right to top left, so the rectangle has to be put in order first: (240,
    // 170) with size 60 by 30.
    f.drawWith(DrawCircle, {300, 200}, {240, 170});
    auto circles = itemsOf<QGraphicsItemFlagCircle>(f.scene(), ItemCircle);
    ASSERT_EQ(circles.size(), 1u);
    QGraphicsItemFlagCircle *c = circles[0];
    EXPECT_EQ(c->mapRectToScene(c->rect()), QRectF(240, 170, 60, 30));
    EXPECT_EQ(c->handle(3)->scenePos(), QPointF(240, 170)); // the dragged corner
    EXPECT_EQ(c->handle(1)->scenePos(), QPointF(300, 200)); // its opposite stayed
    // The white ellipse lies one pixel inside the rectangle on each side, so 60 by 30 becomes 58
    // by 28. The inner one lies two pixels inside, leaving 56 by 26.
    EXPECT_EQ(QGraphicsItemFlagCircle::whiteEllipse(QRectF(0, 0, 60, 30)), QRect(1, 1, 58, 28));
    EXPECT_EQ(QGraphicsItemFlagCircle::innerEllipse(QRectF(0, 0, 60, 30)), QRect(2, 2, 56, 26));
    // Fractions are cut off before the inset. 60.9 counts as 60 and gives 58, where rounding to 61
    // would give 59, and the offset 0.5 counts as 0.
    EXPECT_EQ(QGraphicsItemFlagCircle::whiteEllipse(QRectF(0.5, 0.5, 60.9, 30.9)), QRect(1, 1, 58, 28));
}

// Halves go towards the larger value for either sign: 10.5 becomes 11 and -2.5 becomes -2, whereas
// rounding away from zero would give -3.
TEST(OverlayScene, SpotRecordRoundsHalvesUpwards)
{
    OverlayFixture f;
    f.scene()->AddPointInfo(0, 10.5, 5);
    auto *s = itemsOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot).at(0);
    s->setPos(10.5, -2.5);
    EXPECT_EQ(s->record().stPt.x, 11);
    // The expected value is cast because -2 wraps to 65534 in an unsigned 16-bit number.
    EXPECT_EQ(s->record().stPt.y, uint16_t(-2));
}

// ---- what reaches the camera ----

TEST(OverlaySends, PositionsAreScaledToTheImage)
{
    struct Case
    {
        const char *name;
        int tool;
        QPoint from, to;
        std::string what;
        std::vector<int> xy;
    };
    // The view is twice the image size in both directions, so each coordinate is halved. The box
    // is dragged from bottom right to top left but must be sent as top-left and bottom-right
    // corner, not as size. In the last row 767 halves to 383.5 and must arrive as 383, the last
    // column of an image 384 wide.
    const Case cases[] = {
        {"spot", DrawSpot, {200, 100}, {200, 100}, "point", {100, 50}},
        {"line", DrawLine, {100, 100}, {300, 200}, "line", {50, 50, 150, 100}},
        {"box", DrawBox, {300, 200}, {100, 100}, "rect", {50, 50, 150, 100}},
        {"spot at the last view pixel", DrawSpot, {767, 575}, {767, 575}, "point", {383, 287}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OverlayFixture f;
        f.container.imageSize = QSize(384, 288);
        f.drawWith(c.tool, c.from, c.to);
        // Drawing one item causes exactly one call; moves during the drag send nothing of their
        // own.
        ASSERT_EQ(f.container.calls.size(), 1u);
        EXPECT_EQ(f.container.calls[0].what, c.what);
        EXPECT_EQ(f.container.calls[0].number, 0);
        EXPECT_EQ(f.container.calls[0].xy, c.xy);
        EXPECT_TRUE(f.container.calls[0].enabled);
    }
}

TEST(OverlaySends, PositionsOutsideThePictureAreHeldAtItsEdge)
{
    OverlayFixture f;
    f.container.imageSize = QSize(384, 288);
    f.scene()->AddPointInfo(0, 10, 10);
    auto *spot = itemsOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot).at(0);
    // Placed by code, as a mouse event inside the view could not reach such a position. Neither
    // AddPointInfo() nor setPos() sends anything, so the single call checked below is that of
    // Send_AddPoint().
    spot->setPos(-20, 900);
    f.scene()->Send_AddPoint(spot);
    ASSERT_EQ(f.container.calls.size(), 1u);
    // x = -20 is raised to 0. y = 900 would scale to 450 and is lowered to 287, the last row of an
    // image 288 high.
    EXPECT_EQ(f.container.calls[0].xy, (std::vector<int>{0, 287}));
}

// Two separate reasons for silence are tested in turn: first no image size is set, then the size
// is known but the item is a circle.
TEST(OverlaySends, NothingWhileTheImageSizeIsUnknownOrForCircles)
{
    OverlayFixture f;
    f.drawWith(DrawSpot, {200, 100}, {200, 100});
    f.drawWith(DrawLine, {100, 100}, {300, 200});
    EXPECT_TRUE(f.container.calls.empty());
    // From here on the missing size no longer explains an empty call list.
    f.container.imageSize = QSize(384, 288);
    f.drawWith(DrawCircle, {400, 300}, {500, 400});
    auto *c = itemsOf<QGraphicsItemFlagCircle>(f.scene(), ItemCircle).at(0);
    c->setSelected(true);
    f.drag({500, 400}, {520, 420}); // a circle handle
    // Selected again so that deleteCurItem() surely has the circle to act on after the drag.
    c->setSelected(true);
    f.scene()->deleteCurItem();
    EXPECT_TRUE(f.container.calls.empty());
}

TEST(OverlaySends, LineEndReleaseSendsOnce)
{
    OverlayFixture f;
    f.container.imageSize = QSize(384, 288);
    f.scene()->AddLineInfo(0, QPointF(100, 100), QPointF(300, 200));
    auto *l = itemsOf<QGraphicsItemFlagLine>(f.scene(), ItemLine).at(0);
    l->setSelected(true);
    f.drag({300, 200}, {400, 260});
    // One call for the whole drag, made with the final position. The untouched end stays (50, 50)
    // and the dragged one scales from (400, 260) to (200, 130).
    ASSERT_EQ(f.container.count("line"), 1);
    EXPECT_EQ(f.container.calls.back().xy, (std::vector<int>{50, 50, 200, 130}));
}

TEST(OverlaySends, DeleteSwitchesTheObjectOffAndClearAllEmptiesFirst)
{
    OverlayFixture f;
    f.container.imageSize = QSize(384, 288);
    f.scene()->AddPointInfo(0, 50, 50);
    f.scene()->AddLineInfo(0, QPointF(100, 100), QPointF(200, 100));
    f.scene()->AddRectInfo(0, 300, 300, 50, 50);
    // The comparison takes in spots, lines and boxes, and so depends on ItemSpot and ItemLine not
    // being larger than ItemBox.
    for (QGraphicsItem *i : f.scene()->items())
        if (i->type() <= ItemBox)
            i->setSelected(true);
    f.scene()->deleteCurItem();
    EXPECT_EQ(f.container.count("deletePoint"), 1);
    EXPECT_EQ(f.container.count("deleteLine"), 1);
    EXPECT_EQ(f.container.count("deleteRect"), 1);
    EXPECT_EQ(countOf(f.scene(), ItemSpot) + countOf(f.scene(), ItemLine) + countOf(f.scene(), ItemBox), 0);

    f.scene()->AddPointInfo(1, 50, 50);
    f.scene()->AddRectInfo(2, 300, 300, 50, 50);
    // Drops the three delete calls, so that the size check at the end sees only what clearing
    // causes.
    f.container.calls.clear();
    // Starts at -1 to tell a callback that never ran from one that found no items.
    int itemsWhenSent = -1;
    // Counts the items at the moment the clear command reaches the container. A result of 0 proves
    // that the scene was emptied before the command went out.
    f.container.onClearAll = [&] { itemsWhenSent = countOf(f.scene(), ItemSpot) + countOf(f.scene(), ItemBox); };
    f.scene()->clearAllAction()->trigger(); // "Clear all markers"
    EXPECT_EQ(itemsWhenSent, 0);
    EXPECT_EQ(f.container.count("clearAll"), 1);
    // Clearing sends a single command and no delete call for each object.
    EXPECT_EQ(f.container.calls.size(), 1u);
    EXPECT_TRUE(f.scene()->spotNumbers.empty() && f.scene()->boxNumbers.empty());
}

// Right click on the empty view: the background menu opens only while the camera is connected.
TEST(OverlayScene, BackgroundMenuNeedsAConnectedDevice)
{
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        OverlayFixture f;
        f.container.connected = connected;
        QWidget *opened = nullptr;
        // Queued before the event is sent: if the menu runs its own event loop inside sendEvent(),
        // the timer fires in that loop and closes the menu, which lets sendEvent() return.
        QTimer::singleShot(0, [&] {
            opened = QApplication::activePopupWidget();
            if (opened)
                opened->close();
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(300, 300), f.viewport()->mapToGlobal(QPoint(300, 300)));
        QApplication::sendEvent(f.viewport(), &e);
        // Runs the timer if no menu loop has done so. Its callback refers to local variables and
        // must not be left pending beyond this pass.
        QApplication::processEvents();
        // Both sides are booleans: when connected the popup must be the background menu itself,
        // and when not connected it must be something else or none.
        EXPECT_EQ(opened == f.scene()->backgroundMenu(), connected);
        if (!connected && QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
    }
}

// The background menu ends with "Exit Full Screen" only while the live view is in full screen.
TEST(OverlayScene, BackgroundMenuOffersTheExitFromFullScreenOnlyInFullScreen)
{
    // testSet tells whether the scene gets a full-screen test at all; without one the entry must
    // not be offered.
    struct Case
    {
        const char *name;
        bool testSet, fullScreen, offered;
    };
    const Case cases[] = {
        {"no full-screen test", false, false, false},
        {"not in full screen", true, false, false},
        {"in full screen", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OverlayFixture f;
        f.container.connected = true;
        if (c.testSet)
            f.scene()->setFullScreenTest([&c] { return c.fullScreen; });
        // The texts of the menu a right click on the empty view opens.
        const auto openMenu = [&f] {
            QStringList shown;
            QTimer::singleShot(0, [&shown] {
                // Reads the texts while the menu is open, since an entry added for this opening
                // may be gone afterwards.
                if (QWidget *opened = QApplication::activePopupWidget()) {
                    for (QAction *a : opened->actions())
                        shown << a->text();
                    opened->close();
                }
            });
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(300, 300),
                                f.viewport()->mapToGlobal(QPoint(300, 300)));
            QApplication::sendEvent(f.viewport(), &e);
            QApplication::processEvents();
            return shown;
        };
        // Twice: the entry of one opening must neither stay for nor repeat on the next.
        for (int i = 0; i < 2; ++i) {
            const QStringList shown = openMenu();
            ASSERT_FALSE(shown.isEmpty()) << "the background menu opened";
            EXPECT_EQ(shown.first(), QStringLiteral("Clear all markers"));
            // Counts the entry instead of just looking for it, so that a second copy on the second
            // opening is noticed.
            EXPECT_EQ(shown.count(QStringLiteral("Exit Full Screen")), c.offered ? 1 : 0);
        }
    }
}

// What a right click on the view opened: the menu and the check states of its checkable
// actions; `act` runs while it is open.
struct OpenedMenu
{
    // Stays null if no menu opened. Otherwise it points to a menu owned elsewhere, so it is valid
    // only as long as the fixture.
    QMenu *menu = nullptr;
    QMap<QString, bool> checks;
};

// Sends a context menu event at viewport position p and inspects the menu from a zero timer that
// fires while it is open. The locals captured by reference stay valid because processEvents() runs
// a pending timer before the function returns.
OpenedMenu rightClick(OverlayFixture &f, QPoint p, std::function<void(QMenu *)> act = {})
{
    OpenedMenu seen;
    QTimer::singleShot(0, [&] {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m)
            return;
        seen.menu = m;
        // Check states are read before act runs, so a toggle made by act shows up only in the next
        // call.
        for (QAction *a : m->actions())
            if (a->isCheckable())
                seen.checks[a->text()] = a->isChecked();
        if (act)
            act(m);
        m->close();
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, f.viewport()->mapToGlobal(p));
    QApplication::sendEvent(f.viewport(), &e);
    QApplication::processEvents();
    return seen;
}

// Returns the first action with this exact text, or null if there is none; callers that trigger
// the result directly rely on the entry being there.
QAction *actionNamed(QMenu *m, const QString &text)
{
    for (QAction *a : m->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// An item's menu shows that item's chart flags as check marks; a toggle in the menu changes
// the item it was opened on.
TEST(OverlayScene, ItemMenusCheckTheItemsChartFlags)
{
    OverlayFixture f;
    f.container.imageSize = QSize(384, 288);
    f.scene()->AddPointInfo(0, 100, 100);
    f.scene()->AddPointInfo(1, 160, 100);
    f.scene()->AddLineInfo(0, QPointF(200, 50), QPointF(300, 50));
    f.scene()->AddLineInfo(1, QPointF(200, 250), QPointF(300, 250));
    auto spots = itemsOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot);
    auto lines = itemsOf<QGraphicsItemFlagLine>(f.scene(), ItemLine);
    ASSERT_EQ(spots.size(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    // Item order is not the order of adding, so items are found by position. Any other x gives the
    // second spot, which works only because exactly two exist, as asserted above.
    auto spotAt = [&](double x) { return spots[0]->scenePos().x() == x ? spots[0] : spots[1]; };
    auto lineAt = [&](double y) { return lines[0]->startScenePos().y() == y ? lines[0] : lines[1]; };
    spotAt(100)->setChartFlag(true);
    QGraphicsItemFlagLine *upper = lineAt(50);
    upper->setChartMax(true);
    upper->setChartAvg(true);

    // Both spots share one menu object, so its check marks must be set anew at each opening.
    // Comparing the whole map also proves that "Edit" and "Delete" are not checkable.
    OpenedMenu m = rightClick(f, {100, 100});
    EXPECT_EQ(m.menu, f.scene()->spotMenu());
    EXPECT_EQ(m.checks, (QMap<QString, bool>{{"Draw", true}}));
    // The same menu showed a check mark a moment ago; it must not carry over to a spot without the
    // flag.
    m = rightClick(f, {160, 100});
    EXPECT_EQ(m.checks, (QMap<QString, bool>{{"Draw", false}}));

    // Halfway between the line's ends at x = 200 and x = 300, so the click hits the line itself.
    m = rightClick(f, {250, 50});
    EXPECT_EQ(m.menu, f.scene()->lineMenu());
    EXPECT_EQ(m.checks, (QMap<QString, bool>{{"Draw Max", true}, {"Draw Avg", true}, {"Draw Min", false}}));
    m = rightClick(f, {250, 250});
    EXPECT_EQ(m.checks, (QMap<QString, bool>{{"Draw Max", false}, {"Draw Avg", false}, {"Draw Min", false}}));

    // "Draw Min" chosen on the upper line: its flag and the next check mark follow.
    rightClick(f, {250, 50}, [](QMenu *menu) { actionNamed(menu, "Draw Min")->trigger(); });
    EXPECT_TRUE(upper->chartMin());
    // The other line uses the same menu and action, and the toggle must not reach it.
    EXPECT_FALSE(lineAt(250)->chartMin());
    m = rightClick(f, {250, 50});
    EXPECT_EQ(m.checks, (QMap<QString, bool>{{"Draw Max", true}, {"Draw Avg", true}, {"Draw Min", true}}));
}

TEST(OverlayScene, DeleteKeyRemovesTheFocusedSpotAndDoubleClickEdits)
{
    OverlayFixture f;
    f.container.imageSize = QSize(384, 288);
    // Declared outside the dialog, so that the title and the number of runs can still be read once
    // the dialog is gone.
    FakeItemDialog::Shared answers;
    answers.accept = false;
    f.scene()->setItemDialogMaker([&] { return std::make_unique<FakeItemDialog>(&answers); });
    f.scene()->AddPointInfo(2, 100, 100);
    // Takes the place of the second press: the events follow Qt's order of press, release, double
    // click, release.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPoint(100, 100), f.viewport()->mapToGlobal(QPoint(100, 100)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    f.press({100, 100});
    f.release({100, 100});
    QApplication::sendEvent(f.viewport(), &dbl);
    f.release({100, 100});
    EXPECT_EQ(answers.runs, 1);
    EXPECT_EQ(answers.title, QStringLiteral("Sp3"));

    auto spots = itemsOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot);
    ASSERT_EQ(spots.size(), 1u);
    // The Delete key acts on the focused item, so the focus is given to the spot explicitly.
    f.scene()->setFocusItem(spots[0]);
    f.dlg.activateWindow();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(f.scene(), &del);
    EXPECT_EQ(countOf(f.scene(), ItemSpot), 0);
    EXPECT_EQ(f.container.count("deletePoint"), 1);
    // The call carries the number counted from 0, so the spot labelled "Sp3" is deleted as 2.
    EXPECT_EQ(f.container.calls.back().number, 2);
}

TEST(OverlayScene, HoverStateIdlesAfterFourSeconds)
{
    OverlayFixture f;
    f.scene()->setHoverState(1);
    // 13 steps of 300 make 3900, just short of four seconds, and the state holds. The next step
    // brings the sum to 4200 and resets it to 0.
    for (int i = 0; i < 13; ++i)
        f.scene()->addIdleTime(300);
    EXPECT_EQ(f.scene()->hoverState(), 1);
    f.scene()->addIdleTime(300);
    EXPECT_EQ(f.scene()->hoverState(), 0);
    // With the cursor reported as outside, a state of 1 does not last even without any idle time.
    f.scene()->setCursorInsideTest([] { return false; });
    f.scene()->setHoverState(1);
    EXPECT_EQ(f.scene()->hoverState(), 0);
}

} // namespace
