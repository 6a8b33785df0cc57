// Shows an overlay with every item kind over a still picture and saves a screenshot:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tests/overlay/overlay_screenshot [out.png]
#include "ProgramSettings.h"
#include "QGraphicsItemFlagCircle.h"
#include "QGraphicsItemFlagHandle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsItemFlagRect.h"
#include "QGraphicsSceneDraw.h"
#include "WidgetOnlinePreview_GraphicsView.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QStringLiteral(MORAVEL_BINARY_DIR "/overlay_screenshot.png");
    bUSingOutlineText = true;
    HighTempIndication = LowTempIndication = true;

    // A still "thermal" picture: a warm blob on a cool gradient.
    QImage picture(768, 576, QImage::Format_RGB32);
    {
        // The painter lives in its own block so that it has ended before the picture is turned
        // into a pixmap below.
        QPainter p(&picture);
        QLinearGradient g(0, 0, 768, 576);
        g.setColorAt(0, QColor(20, 0, 60));
        g.setColorAt(1, QColor(120, 40, 20));
        p.fillRect(picture.rect(), g);
        QRadialGradient hot(QPointF(420, 260), 160);
        hot.setColorAt(0, QColor(255, 240, 120));
        // Alpha 0 at the rim lets the blob fade into the gradient instead of covering it.
        hot.setColorAt(1, QColor(255, 80, 0, 0));
        p.fillRect(picture.rect(), hot);
    }
    QWidget player;
    player.setWindowTitle(QStringLiteral("overlay"));
    player.resize(768, 576);
    // The screenshot reads the screen from its top left corner, 768 by 576 pixels, so the window
    // has to sit exactly there.
    player.move(0, 0);
    auto *tile = new QLabel(&player);
    tile->setPixmap(QPixmap::fromImage(picture));
    tile->setGeometry(0, 0, 768, 576);
    auto *overlay = new WidgetOnlinePreview_GraphicsView(&player);
    overlay->setGeometry(0, 0, 768, 576);
    player.show();
    overlay->raiseAndShow();
    // The overlay gets its enter event directly, without a pointer having to move over the window.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(overlay, &enter);
    overlay->setChannelOsdText(QStringLiteral("Video[25 FPS][512 K/S][768*576]\nTemp.[9 FPS][120 K/S][384*288]"));
    overlay->setChannelOsdVisible(true);

    QGraphicsSceneDraw *scene = overlay->scene();
    scene->AddPointInfo(0, 150, 120);
    scene->AddPointInfo(1, 420, 260);
    scene->AddLineInfo(0, QPointF(80, 420), QPointF(360, 480));
    scene->AddRectInfo(0, 500, 120, 200, 140);
    std::vector<PointInfo> spots;
    std::vector<LineInfo> lines;
    std::vector<RectInfo> boxes;
    // Reads the items just added back as records; the loops fill in temperatures and thermal
    // positions, and updateItemValues hands them to the scene.
    scene->getMeasureItems(spots, lines, boxes);
    for (PointInfo &s : spots) {
        s.spot.Temper = s.index == 0 ? 24.3f : 61.7f;
        s.spot.AlarmType.AlarmlFlag = s.index == 1 ? 1u : 0u; // Sp2 alarms
    }
    for (LineInfo &l : lines) {
        l.line.MaxTemper = 38.2f, l.line.MinTemper = 21.4f, l.line.AvgTemper = 29.9f;
        // Positions are in thermal pixels, 384 by 288, half the scene's 768 by 576: the line from
        // (80, 420) to (360, 480) becomes (40, 210) to (180, 240).
        l.line.StartPt = {40, 210}, l.line.EndPt = {180, 240}, l.line.MaxPt = {150, 233}, l.line.MinPt = {60, 214};
    }
    for (RectInfo &b : boxes) {
        b.box.MaxTemper = 55.0f, b.box.MinTemper = 30.1f, b.box.AvgTemper = 41.0f;
        b.box.TopLeft = {250, 60}, b.box.DownRight = {350, 130}, b.box.MaxPt = {270, 70}, b.box.MinPt = {340, 125};
    }
    scene->updateItemValues(spots, lines, boxes, 0);
    MT_IMG_INFO info{};
    // Doubled to scene size, this is (420, 260), the centre of the warm blob and the place of the
    // second spot.
    info.stMaxPt = {210, 130};
    info.stMinPt = {20, 20};
    scene->updateMaxMinMarkers(info, 384, 288);
    // A circle, and the box selected so its handles show.
    QGraphicsSceneDraw::DrawTool = DrawCircle;
    auto *circle = new QGraphicsItemFlagCircle(scene->circleMenu());
    scene->addItem(circle);
    circle->startAt(QPointF(560, 360));
    circle->handle(2)->setPos(150, 110);
    QGraphicsSceneDraw::DrawTool = DrawHand;
    for (QGraphicsItem *i : scene->items())
        if (i->type() == 2)
            i->setSelected(true);

    // The wait gives the event loop time to show and paint the window. The references stay valid,
    // as main does not return before exec does.
    QTimer::singleShot(500, [&] {
        // Grabs the screen rather than the widget, so the picture holds what the window really
        // shows with the overlay on top.
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 768, 576);
        const bool ok = shot.save(out);
        qInfo("%s %s", ok ? "saved" : "could not save", qPrintable(out));
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
