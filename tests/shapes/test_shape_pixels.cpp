// Every shape kind of the live overlay, the image editor, the event areas and the
// measurement-channel view drawn offscreen (plain, with handles shown, with one handle
// selected, scaled) and compared pixel for pixel with the pictures in goldens/.
// MORAVEL_WRITE_SHAPE_GOLDENS=1 writes the pictures instead of comparing.
#include "CDrawPoint.h"
#include "CDrawPoly.h"
#include "CDrawRect.h"
#include "DrawGraphicsSceneLine.h"
#include "DrawGraphicsScenePolygon.h"
#include "DrawItemFlagHandle.h"
#include "DrawItemLine.h"
#include "DrawItemPolygon.h"
#include "EditImageGraphicsScene.h"
#include "EditImageGraphicsView.h"
#include "EditImageItemCircle.h"
#include "EditImageItemHandle.h"
#include "EditImageItemLine.h"
#include "EditImageItemPoint.h"
#include "EditImageItemRect.h"
#include "JpgPlusImg.h"
#include "OverlayFakes.h"
#include "PictureFixture.h"
#include "ProgramSettings.h"
#include "QGraphicsItemFlagCircle.h"
#include "QGraphicsItemFlagHandle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsItemFlagRect.h"
#include "QGraphicsSceneDraw.h"

#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Only the value 1 switches to writing. An unset variable or text that is no number reads as 0, so
// the pictures are compared.
bool writing() { return qEnvironmentVariableIntValue("MORAVEL_WRITE_SHAPE_GOLDENS") == 1; }

QString goldenPath(const QString &name)
{
    // The folder is the source tree's, so a run that writes puts its pictures straight where later
    // runs read them.
    return QStringLiteral(MORAVEL_SOURCE_DIR "/tests/shapes/goldens/%1.png").arg(name);
}

// Differing pixels between the picture and its golden; -1 when there is no golden or the
// sizes differ. A mismatch leaves the picture in the build folder for a look.
int compareWithGolden(const QString &name, const QImage &picture)
{
    // The tests draw in the premultiplied format and a PNG loads in whatever format it was stored
    // in, so both sides are brought to ARGB32 before their pixels are compared.
    const QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    // In writing mode the result is 0 whatever was drawn, so a test can then fail here only
    // through a picture that could not be saved.
    if (writing()) {
        EXPECT_TRUE(shown.save(goldenPath(name))) << qPrintable(name);
        return 0;
    }
    const QImage golden = QImage(goldenPath(name)).convertToFormat(QImage::Format_ARGB32);
    // A missing or unreadable file loads as a null image. The size check also keeps the loop below
    // inside the golden, since it runs over the bounds of the new picture.
    if (golden.isNull() || golden.size() != shown.size()) {
        shown.save(QStringLiteral(MORAVEL_BINARY_DIR "/tests/shapes/%1.actual.png").arg(name));
        return -1;
    }
    // Each unequal pixel adds 1, with no tolerance: a difference of one level in one channel
    // counts as much as a wrong colour.
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != golden.pixel(x, y);
    if (differing)
        shown.save(QStringLiteral(MORAVEL_BINARY_DIR "/tests/shapes/%1.actual.png").arg(name));
    return differing;
}

QImage renderScene(QGraphicsScene &scene, const QRectF &source, double scale)
{
    QImage out((source.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without the fill, pixels that no item covers would
    // differ from run to run.
    out.fill(QColor(60, 70, 80));
    QPainter p(&out);
    scene.render(&p, QRectF(QPointF(0, 0), source.size() * scale), source);
    return out;
}

// The states each framework is drawn in.
enum class Look { Plain, Selected, HandleSelected, Scaled };
// One row of the table below. The name also ends the golden's file name, so renaming a look means
// renaming its pictures.
struct LookCase
{
    const char *name;
    Look look;
    double scale;
};
// The scaled look selects the shapes as well, so its pictures show the selected state enlarged,
// not the plain one.
const LookCase looks[] = {
    {"plain", Look::Plain, 1.0},
    {"selected", Look::Selected, 1.0},
    {"handle", Look::HandleSelected, 1.0},
    {"scaled", Look::Scaled, 1.75},
};

// setSelected adds to the scene's selection without clearing it, so the items end up selected
// together.
void selectAll(const QList<QGraphicsItem *> &items)
{
    for (QGraphicsItem *i : items)
        i->setSelected(true);
}

TEST(ShapePixels, LiveOverlay)
{
    // These settings outlive a single scene. They are fixed before anything is drawn, so the
    // pictures do not depend on what was set earlier in the process.
    bUSingOutlineText = true;
    HighTempIndication = LowTempIndication = true;
    for (const LookCase &c : looks) {
        SCOPED_TRACE(c.name);
        // Each look gets a fresh fixture, so no selection or moved handle carries over from the
        // look before.
        OverlayFixture f(640, 400);
        QGraphicsSceneDraw *scene = f.scene();
        scene->AddPointInfo(0, 60, 60);
        scene->AddLineInfo(0, QPointF(40, 300), QPointF(260, 350));
        scene->AddRectInfo(0, 320, 60, 180, 120);
        std::vector<PointInfo> spots;
        std::vector<LineInfo> lines;
        std::vector<RectInfo> boxes;
        // The entries are fetched from the scene rather than built here. Only readings and points
        // are changed before updateItemValues takes them back; the other fields return as they
        // came.
        scene->getMeasureItems(spots, lines, boxes);
        for (PointInfo &s : spots)
            s.spot.Temper = 24.3f;
        for (LineInfo &l : lines) {
            l.line.MaxTemper = 38.2f, l.line.MinTemper = 21.4f, l.line.AvgTemper = 29.9f;
            // The extreme points lie on the line from StartPt to EndPt: at x = 150 it has y = 210
            // + 110 * 30 / 140, about 233.6, given here as 233.
            l.line.StartPt = {40, 210}, l.line.EndPt = {180, 240}, l.line.MaxPt = {150, 233}, l.line.MinPt = {60, 214};
        }
        for (RectInfo &b : boxes) {
            b.box.MaxTemper = 55.0f, b.box.MinTemper = 30.1f, b.box.AvgTemper = 41.0f;
            b.box.TopLeft = {250, 60}, b.box.DownRight = {350, 130}, b.box.MaxPt = {270, 70}, b.box.MinPt = {340, 125};
        }
        scene->updateItemValues(spots, lines, boxes, 0);
        // DrawTool is static, not part of one scene. It is put back to DrawHand once the circle
        // has its size, before the drawing and the next look.
        QGraphicsSceneDraw::DrawTool = DrawCircle;
        auto *circle = new QGraphicsItemFlagCircle(scene->circleMenu());
        scene->addItem(circle);
        circle->startAt(QPointF(380, 250));
        circle->handle(2)->setPos(150, 110);
        QGraphicsSceneDraw::DrawTool = DrawHand;
        QList<QGraphicsItem *> shapes;
        QGraphicsItemFlagLine *line = nullptr;
        // Child items are left out by the parent check, so only whole shapes are gathered. One
        // point, line, rectangle and circle make the four expected below; a further parentless
        // item with a type from 0 to 3 would stop the test there.
        for (QGraphicsItem *i : scene->items()) {
            if (i->type() >= 0 && i->type() <= 3 && !i->parentItem())
                shapes << i;
            // The cast is unchecked and relies on type 1 being the line's.
            if (i->type() == 1 && !i->parentItem())
                line = static_cast<QGraphicsItemFlagLine *>(i);
        }
        ASSERT_EQ(shapes.size(), 4);
        ASSERT_TRUE(line);
        if (c.look == Look::Selected || c.look == Look::Scaled)
            selectAll(shapes);
        if (c.look == Look::HandleSelected)
            line->handle(1)->setSelected(true);
        const QImage shot = renderScene(*scene, QRectF(0, 0, 640, 400), c.scale);
        EXPECT_EQ(compareWithGolden(QStringLiteral("overlay_%1").arg(c.name), shot), 0);
    }
}

TEST(ShapePixels, ImageEditor)
{
    constexpr int W = 384, H = 288;
    JpgPlusImg picture;
    // The picture is computed once and serves all looks, so its pixels are the same in each of
    // them.
    PictureFixture::fill(picture, W, H, PictureFixture::rampFrame(W, H, 20.0f, 60.0f),
                         PictureFixture::calibrationBlock());
    for (const LookCase &c : looks) {
        SCOPED_TRACE(c.name);
        EditImageGraphicsScene scene;
        EditImageGraphicsView view;
        view.setScene(&scene);
        view.resize(800, 600);
        scene.FitToView(800, 600);
        scene.SetJpgPlusImg(picture);
        // Read after the picture is set. The shapes are placed by fractions of this rectangle,
        // counted from (0, 0): in a scene of 800 x 600, at(0.15, 0.2) would be (120, 120).
        const QRectF r = scene.sceneRect();
        auto at = [&](double rx, double ry) { return QPointF(rx * r.width(), ry * r.height()); };
        EditImageItemPoint *spot = scene.AddSpotAt(at(0.15, 0.2));
        EditImageItemLine *line = scene.AddLineAt(at(0.1, 0.6), at(0.45, 0.85));
        EditImageItemRect *box = scene.AddBoxAt(QRectF(at(0.55, 0.1), at(0.9, 0.45)));
        auto *circle = new EditImageItemCircle;
        scene.addItem(circle);
        // The corners go round the shape: top left, top right, bottom right, bottom left.
        circle->SetCorners(at(0.6, 0.55), at(0.85, 0.55), at(0.85, 0.85), at(0.6, 0.85));
        ASSERT_TRUE(spot && line && box);
        if (c.look == Look::Selected || c.look == Look::Scaled)
            selectAll({spot, line, box, circle});
        if (c.look == Look::HandleSelected)
            line->end2()->setSelected(true);
        const QImage shot = renderScene(scene, r, c.scale);
        EXPECT_EQ(compareWithGolden(QStringLiteral("editor_%1").arg(c.name), shot), 0);
    }
}

// A scene with its own view, for either kind of event area. InitContextMenu runs in the
// constructor because the test hands ContextMenu() to each item it makes.
template <class Scene>
struct EventScene
{
    QGraphicsView view;
    Scene scene;
    EventScene()
    {
        view.resize(530, 371);
        scene.InitContextMenu(&view);
        view.setScene(&scene);
        scene.setSceneRect(0, 0, 530, 371);
    }
};

TEST(ShapePixels, EventAreas)
{
    for (const LookCase &c : looks) {
        SCOPED_TRACE(c.name);
        EventScene<DrawGraphicsSceneLine> lines;
        auto *a = new DrawItemLine(lines.scene.ContextMenu(), 0);
        lines.scene.addItem(a);
        a->SetEndPoints(QPointF(60, 80), QPointF(300, 140));
        auto *b = new DrawItemLine(lines.scene.ContextMenu(), 1);
        lines.scene.addItem(b);
        b->SetEndPoints(QPointF(420, 60), QPointF(380, 300));
        EventScene<DrawGraphicsScenePolygon> polygons;
        auto *p = new DrawItemPolygon(polygons.scene.ContextMenu(), 0);
        polygons.scene.addItem(p);
        // The first corner has its own call; the other three follow in order round the outline.
        p->AddFirstVertex(QPointF(80, 200));
        for (QPointF v : {QPointF(250, 180), QPointF(300, 330), QPointF(120, 340)})
            p->AddVertex(v);
        if (c.look == Look::Selected || c.look == Look::Scaled) {
            selectAll({a, b});
            selectAll({p});
        }
        // Selection belongs to a scene, so one handle can be selected in each of the two.
        if (c.look == Look::HandleSelected) {
            a->EndB()->setSelected(true);
            p->Vertex(2)->setSelected(true);
        }
        const QRectF source(0, 0, 530, 371);
        EXPECT_EQ(compareWithGolden(QStringLiteral("event_lines_%1").arg(c.name),
                                    renderScene(lines.scene, source, c.scale)), 0);
        EXPECT_EQ(compareWithGolden(QStringLiteral("event_polygons_%1").arg(c.name),
                                    renderScene(polygons.scene, source, c.scale)), 0);
    }
}

// The channel view's shapes paint themselves; drawn here with and without their handles.
TEST(ShapePixels, ChannelShapes)
{
    for (const LookCase &c : looks) {
        if (c.look == Look::HandleSelected)
            continue; // the channel view has no separate handle items
        SCOPED_TRACE(c.name);
        CDrawRect rect(QRect(QPoint(20, 20), QPoint(140, 90)));
        CDrawRect ellipse(QRect(QPoint(170, 20), QPoint(300, 110)));
        ellipse.setShapeKind(CDrawRect::Ellipse);
        // The second point is higher than the first, which gives the QRect a negative height (130
        // - 200 + 1 = -69). Normalising it would lose the direction in which the line slopes.
        CDrawRect line(QRect(QPoint(30, 200), QPoint(150, 130)));
        line.setShapeKind(CDrawRect::Line);
        CDrawPoint point(QRect(QPoint(215, 155), QPoint(225, 165)));
        // Starts as an empty rectangle on the first corner; the outline comes from the vertices
        // appended below.
        CDrawPoly poly(QRect(QPoint(180, 180), QSize(0, 0)));
        for (QPoint v : {QPoint(180, 180), QPoint(300, 190), QPoint(280, 250), QPoint(200, 240)})
            poly.AppendVertex(v, nullptr);
        QImage shot((QSizeF(320, 270) * c.scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor(60, 70, 80));
        QPainter painter(&shot);
        // These shapes are no scene items, so the painter carries the scale that renderScene
        // applies elsewhere. Handles grow with it too.
        painter.scale(c.scale, c.scale);
        // Later shapes are painted over earlier ones and their handles, so the order is part of
        // the picture.
        for (CDrawObj *o : std::initializer_list<CDrawObj *>{&rect, &ellipse, &line, &point, &poly}) {
            o->Paint(&painter);
            if (c.look != Look::Plain)
                o->PaintHandles(&painter);
        }
        painter.end();
        EXPECT_EQ(compareWithGolden(QStringLiteral("channel_%1").arg(c.name), shot), 0);
    }
}

} // namespace
