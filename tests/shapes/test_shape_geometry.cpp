// The geometry the shape frameworks share, and the one drag handle: corners dragged across
// each other, hit bands, handle places under a zoom, when a handle shows and whom it tells.
#include "ShapeGeometry.h"
#include "ShapeHandle.h"
#include "ShapeSelection.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <array>
#include <optional>

using ShapeGeometry::CornerLayout;

TEST(ShapeGeometry, SpanRectIsNormalisedWhicheverCornersComeFirst)
{
    struct Case { QPointF a, b; QRectF span; };
    // Equal corners give an empty rectangle that still has its place, not a default one at the
    // origin. In the last case the left edge comes from the first point and the top from the
    // second.
    const Case cases[] = {
        {{10, 20}, {40, 60}, {10, 20, 30, 40}},
        {{40, 60}, {10, 20}, {10, 20, 30, 40}},
        {{40, 20}, {10, 60}, {10, 20, 30, 40}},
        {{5, 5}, {5, 5}, {5, 5, 0, 0}},
        {{-3.5, 2}, {1.5, -8}, {-3.5, -8, 5, 10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShapeGeometry::spanRect(c.a, c.b), c.span) << c.a.x() << "," << c.a.y();
}

// Whichever side the dragged corner ends up on, the places go clockwise from it. Dragged to (160,
// 50) it is the top right, so the next corner goes to the bottom right at (160, 100) and the last
// to the top left at (100, 50).
TEST(ShapeGeometry, CornerDraggedAcrossTheOppositeOneTurnsTheBoxInsideOut)
{
    // The opposite corner stays at (100, 100); places[k] is where corner (moved + k) % 4 goes.
    const QPointF q(100, 100);
    struct Case
    {
        const char *name;
        QPointF p;
        bool relaid;
        QRectF box;
        std::array<QPointF, 4> places;
    };
    const Case cases[] = {
        {"still above left", {40, 50}, true, {40, 50, 60, 50}, {{{40, 50}, {100, 50}, {100, 100}, {40, 100}}}},
        {"across to the right", {160, 50}, true, {100, 50, 60, 50}, {{{160, 50}, {160, 100}, {100, 100}, {100, 50}}}},
        {"across below and right", {160, 170}, true, {100, 100, 60, 70},
         {{{160, 170}, {100, 170}, {100, 100}, {160, 100}}}},
        {"across below", {40, 170}, true, {40, 100, 60, 70}, {{{40, 170}, {40, 100}, {100, 100}, {100, 170}}}},
        {"level with it", {40, 100}, false, {40, 100, 60, 0}, {}},
        {"upright over it", {100, 30}, false, {100, 30, 0, 70}, {}},
        {"on it", {100, 100}, false, {100, 100, 0, 0}, {}},
    };
    for (const Case &c : cases) {
        // A box without width or height has no clear side for its corners. The layout then says
        // relaid = false and the caller gets just the flat box.
        const CornerLayout l = ShapeGeometry::cornersAfterDrag(c.p, q);
        EXPECT_EQ(l.relaid, c.relaid) << c.name;
        EXPECT_EQ(l.box, c.box) << c.name;
        // The places mean nothing when the corners were not laid out again, so they are not
        // compared.
        if (!c.relaid)
            continue;
        EXPECT_EQ(l.places, c.places) << c.name;
        EXPECT_EQ(l.places[0], c.p) << c.name << ": the dragged corner stays under the pointer";
        EXPECT_EQ(l.places[2], q) << c.name << ": the opposite corner stays put";
    }
}

TEST(ShapeGeometry, LineHitBandIsThePensWidthAndASquareForOnePoint)
{
    QPen band;
    // A width of 10 reaches 5 to each side of the line, which puts 4 inside and 6 outside. On the
    // diagonal (53, 47) is about 4.2 away and hits, while (60, 40) is about 14 away.
    band.setWidth(10);
    struct Case { const char *name; QPointF a, b; bool together; QPointF at; bool hit; };
    const Case cases[] = {
        {"on the line", {0, 0}, {100, 0}, false, {50, 0}, true},
        {"4 beside it", {0, 0}, {100, 0}, false, {50, 4}, true},
        {"6 beside it", {0, 0}, {100, 0}, false, {50, 6}, false},
        {"past the end", {0, 0}, {100, 0}, false, {120, 0}, false},
        {"diagonal, beside", {0, 0}, {100, 100}, false, {53, 47}, true},
        {"diagonal, off", {0, 0}, {100, 100}, false, {60, 40}, false},
        {"one point: inside its square", {20, 20}, {20, 20}, true, {28, 28}, true},
        {"one point: above left of it", {20, 20}, {20, 20}, true, {18, 18}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShapeGeometry::lineHitShape(c.a, c.b, band, c.together).contains(c.at), c.hit) << c.name;
    QPainterPath empty;
    // Stroking nothing must give nothing, not a small spot at the origin that could be clicked.
    EXPECT_EQ(ShapeGeometry::strokeShape(empty, band), empty);
}

namespace {

// A handle that records what it tells its owner.
class ProbeHandle : public ShapeHandle
{
public:
    // The 7 is the item type, which type() has to give back.
    explicit ProbeHandle(bool geometryChanges, QGraphicsItem *parent) : ShapeHandle(7, geometryChanges, parent) {}
    // Optional, so that "not told" differs from being told of a move to (0, 0).
    std::optional<QPointF> movingTo;
    int movedCount = 0;

protected:
    void moving(const QPointF &next) override { movingTo = next; }
    void moved() override { ++movedCount; }
};

// Paints the handle straight into a small image, without a view, and counts the pixels that are
// not fully transparent. Colours do not matter, just whether anything was drawn.
int paintedPixels(ShapeHandle &handle)
{
    QImage image(11, 11, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so without this fill the count could include leftovers.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Puts the handle's origin on the middle pixel, so that 5 pixels fit on each side; the image
    // is as wide as the handle size checked further down.
    p.translate(5, 5);
    QStyleOptionGraphicsItem option;
    // In a view Qt would set this state. As paint is called directly, it has to be copied from the
    // handle by hand.
    if (handle.isSelected())
        option.state |= QStyle::State_Selected;
    handle.paint(&p, &option, nullptr);
    p.end();
    int n = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
            n += qAlpha(image.pixel(x, y)) != 0;
    return n;
}

} // namespace

TEST(ShapeGeometry, VertexSpanHoldsTheLeastAndGreatestCoordinates)
{
    const QPoint one[] = {{7, -3}};
    // A QRect made from two points includes both, so a single vertex gives a rectangle one pixel
    // wide and high, not an empty one.
    EXPECT_EQ(ShapeGeometry::vertexSpan(one, 1), QRect(QPoint(7, -3), QPoint(7, -3)));
    const QPoint many[] = {{10, 40}, {-5, 20}, {30, 60}, {0, -8}};
    // Each side may come from a different vertex: -5 from the second, -8 from the fourth, 30 and
    // 60 from the third.
    EXPECT_EQ(ShapeGeometry::vertexSpan(many, 4), QRect(QPoint(-5, -8), QPoint(30, 60)));
    // Only the first `count` vertices count.
    EXPECT_EQ(ShapeGeometry::vertexSpan(many, 2), QRect(QPoint(-5, 20), QPoint(10, 40)));
}

// Handles 1 to 8 clockwise from the top left; the edges keep the order they were given in.
TEST(ShapeGeometry, BoxHandlesSitOnCornersAndEdgeMiddlesAndDragTheirEdges)
{
    const QRect upright(QPoint(10, 20), QPoint(50, 40));
    // Such a QRect has a negative width: 10 - 50 + 1 = -39. The middle of 31 fits left + width / 2
    // with the half cut towards zero, 50 - 19; the upright box gives 10 + 41 / 2 = 30.
    const QRect crossed(QPoint(50, 40), QPoint(10, 20)); // dragged across itself
    struct Case
    {
        QRect edges;
        int handle;
        QPoint at;       // where the handle sits
        QRect dragged;   // the edges after it was dragged to (0, 100)
    };
    // A corner handle moves two edges and a middle one moves a single edge, ignoring the other
    // coordinate. The result is not normalised: handle 3 dragged to x = 0 leaves the right edge
    // left of the left one. Numbers outside 1 to 8 give the top left point and leave the edges
    // alone.
    const Case cases[] = {
        {upright, 1, {10, 20}, QRect(QPoint(0, 100), QPoint(50, 40))},
        {upright, 2, {30, 20}, QRect(QPoint(10, 100), QPoint(50, 40))},
        {upright, 3, {50, 20}, QRect(QPoint(10, 100), QPoint(0, 40))},
        {upright, 4, {50, 30}, QRect(QPoint(10, 20), QPoint(0, 40))},
        {upright, 5, {50, 40}, QRect(QPoint(10, 20), QPoint(0, 100))},
        {upright, 6, {30, 40}, QRect(QPoint(10, 20), QPoint(50, 100))},
        {upright, 7, {10, 40}, QRect(QPoint(0, 20), QPoint(50, 100))},
        {upright, 8, {10, 30}, QRect(QPoint(0, 20), QPoint(50, 40))},
        {upright, 0, {10, 20}, upright},
        {upright, 9, {10, 20}, upright},
        // A crossed box: its middles are a pixel off those of the upright one.
        {crossed, 2, {31, 40}, QRect(QPoint(50, 100), QPoint(10, 20))},
        {crossed, 4, {10, 31}, QRect(QPoint(50, 40), QPoint(0, 20))},
        {QRect(QPoint(10, 20), QPoint(13, 23)), 6, {12, 23}, QRect(QPoint(10, 20), QPoint(13, 100))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(ShapeGeometry::boxHandlePoint(c.edges, c.handle), c.at);
        EXPECT_EQ(ShapeGeometry::boxAfterHandleDrag(c.edges, c.handle, QPoint(0, 100)), c.dragged);
    }
}

TEST(ShapeHandle, HandlePlacesUnderAZoomOfTheScene)
{
    struct Case { QPointF owner; float sx, sy; };
    const Case cases[] = {{{10, 20}, 2.0f, 2.0f}, {{10, 20}, 0.5f, 0.5f}, {{0, 0}, 1.5f, 3.0f}, {{-40, 8}, 1.0f, 1.0f}};
    for (const Case &c : cases) {
        QGraphicsScene scene;
        // The scene takes the item over, and the handles are its children, so all of them are
        // deleted when the scene goes at the end of each round.
        auto *owner = new QGraphicsRectItem;
        scene.addItem(owner);
        owner->setPos(c.owner);
        std::array<ProbeHandle *, 2> handles{new ProbeHandle(true, owner), new ProbeHandle(true, owner)};
        handles[0]->placeQuietly(QPointF(0, 0));
        handles[1]->placeQuietly(QPointF(30, 40));
        // Clears the record, so that the check below is about the zoom alone.
        handles[0]->movingTo.reset();
        const QPointF before0 = handles[0]->scenePos(), before1 = handles[1]->scenePos();
        scaleHandlesAboutSceneOrigin(*owner, handles, c.sx, c.sy);
        // With the owner at (10, 20) and a factor of 2, the second handle goes from (40, 60) in
        // the scene to (80, 120). As the owner stays, its position inside the owner becomes (70,
        // 100), not twice (30, 40).
        EXPECT_EQ(handles[0]->scenePos(), QPointF(before0.x() * c.sx, before0.y() * c.sy));
        EXPECT_EQ(handles[1]->scenePos(), QPointF(before1.x() * c.sx, before1.y() * c.sy));
        EXPECT_EQ(owner->pos(), c.owner) << "the owner stays";
        EXPECT_FALSE(handles[0]->movingTo.has_value()) << "a zoom tells no one";
        EXPECT_EQ(handles[1]->movedCount, 0);
    }
}

TEST(ShapeHandle, TellsItsOwnerOfMovesButNotOfQuietOnes)
{
    struct Case { bool geometryChanges; bool quiet; bool toldBefore; int toldAfter; };
    const Case cases[] = {
        {true, false, true, 1},
        {true, true, false, 0},
        // Scene position changes alone bring the handle's own moves too.
        {false, false, true, 1},
        {false, true, false, 0},
    };
    for (const Case &c : cases) {
        QGraphicsScene scene;
        auto *owner = new QGraphicsRectItem;
        scene.addItem(owner);
        auto *h = new ProbeHandle(c.geometryChanges, owner);
        if (c.quiet)
            h->placeQuietly(QPointF(3, 4));
        else
            h->setPos(QPointF(3, 4));
        EXPECT_EQ(h->pos(), QPointF(3, 4));
        EXPECT_EQ(h->movingTo.has_value(), c.toldBefore);
        if (c.toldBefore) {
            EXPECT_EQ(*h->movingTo, QPointF(3, 4));
        }
        // One setPos must be told exactly once in either mode, neither missed nor doubled.
        EXPECT_EQ(h->movedCount, c.toldAfter);
        // The silence ends with the quiet call itself, so callers need not switch the messages on
        // again.
        EXPECT_TRUE(h->notifies()) << "quiet once, then telling again";
        EXPECT_EQ(h->type(), 7);
    }
}

TEST(ShapeHandle, ShowsWhileItsOwnerSaysSoOrWhileSelected)
{
    struct Case { const char *name; int shown; bool selected; bool painted; }; // shown: -1 none, 0 no, 1 yes
    const Case cases[] = {
        {"no owner state: outline", -1, false, true},
        {"owner hides, not selected", 0, false, false},
        {"owner hides, selected", 0, true, true},
        {"owner shows", 1, false, true},
    };
    for (const Case &c : cases) {
        QGraphicsScene scene;
        auto *h = new ProbeHandle(false, nullptr);
        scene.addItem(h);
        // The lambda below refers to this local variable, which lives until the end of the loop
        // body and so outlasts the painting.
        bool flag = c.shown == 1;
        if (c.shown >= 0)
            h->setShownWhile([&flag] { return flag; });
        // Qt ignores setSelected on an item without the selectable flag. The test does not set
        // that flag, so the handle has to bring it along.
        h->setSelected(c.selected);
        EXPECT_EQ(paintedPixels(*h) > 0, c.painted) << c.name;
    }
    // The image in paintedPixels has this size written out, so the two have to change together.
    EXPECT_EQ(ShapeHandle::size(), 11);
}

TEST(ShapeSelection, HandlesShowWhileTheItemOrAnyHandleIsSelected)
{
    struct Case { const char *name; bool item; int handle; bool shown; }; // handle: -1 none
    const Case cases[] = {
        {"nothing selected", false, -1, false},
        {"the item", true, -1, true},
        {"its first handle", false, 0, true},
        {"its last handle", false, 2, true},
    };
    for (const Case &c : cases) {
        QGraphicsScene scene;
        auto *owner = new QGraphicsRectItem(0, 0, 50, 50);
        owner->setFlag(QGraphicsItem::ItemIsSelectable);
        scene.addItem(owner);
        // Starts as null pointers. The loop below takes each slot by reference, since a copy would
        // leave the array empty.
        std::array<ShapeHandle *, 3> handles{};
        for (ShapeHandle *&h : handles)
            h = new ProbeHandle(false, owner);
        if (c.handle >= 0)
            handles[size_t(c.handle)]->setSelected(true);
        QStyleOptionGraphicsItem option;
        // The item's own selection is passed in the style option, as it would arrive in paint; the
        // owner itself stays unselected in the scene. The handles are asked directly instead.
        if (c.item)
            option.state |= QStyle::State_Selected;
        EXPECT_EQ(handlesShown(&option, handles), c.shown) << c.name;
    }
}

TEST(ShapeSelection, ARightClickSelectsTheItemAlone)
{
    QGraphicsScene scene;
    QGraphicsRectItem *a = scene.addRect(0, 0, 10, 10), *b = scene.addRect(20, 0, 10, 10);
    // The casts give both pointers one common type, which the braced list needs. The flag is set
    // before the selection, because an item that is not selectable ignores setSelected.
    for (QGraphicsItem *i : {static_cast<QGraphicsItem *>(a), static_cast<QGraphicsItem *>(b)}) {
        i->setFlag(QGraphicsItem::ItemIsSelectable);
        i->setSelected(true);
    }
    selectAlone(*b);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // Both were selected before, so this shows that the others were cleared and that the clicked
    // item was not dropped along with them.
    EXPECT_EQ(scene.selectedItems().size(), 1);
}
