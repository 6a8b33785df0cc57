// Both event scenes over a camera frame, drawn with the mouse as an operator draws them, saved
// as one picture for a look by eye:
//   xvfb-run -a -s "-screen 0 1280x600x24" build/tests/events/event_scenes_screenshot frame.png out.png
// Prints the areas each scene hands to the camera, in frame pixels.
#include "DrawGraphicsSceneLine.h"
#include "DrawGraphicsScenePolygon.h"
#include "DrawItemLine.h"
#include "EventSceneDriver.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTextStream>

#include <opencv2/core.hpp>

#include <cstdio>

namespace {

QLabel *pictureUnder(QWidget *page, const QImage &frame, const QPoint &at)
{
    auto *label = new QLabel(page);
    label->setGeometry(at.x(), at.y(), 530, 371);
    label->setScaledContents(true);
    label->setPixmap(QPixmap::fromImage(frame));
    return label;
}

void caption(QWidget *page, const QString &text, const QPoint &at)
{
    auto *label = new QLabel(text, page);
    label->setStyleSheet("color: white");
    label->setGeometry(at.x(), at.y(), 530, 24);
}

void printAreas(const char *title, const QVector<EventAreaDraw> &areas)
{
    QTextStream out(stdout);
    out << title << ":\n";
    for (int i = 0; i < areas.size(); ++i) {
        if (!areas[i].inUse)
            continue;
        out << "  " << i + 1 << ":";
        for (const QPoint &p : areas[i].vertices)
            out << " (" << p.x() << "," << p.y() << ")";
        out << "\n";
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FRAME.png OUT.png\n", argv[0]);
        return 2;
    }
    const QImage frame = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB888);
    if (frame.isNull()) {
        std::fprintf(stderr, "%s: cannot read the frame %s\n", argv[0], argv[1]);
        return 1;
    }
    const cv::Mat mat(frame.height(), frame.width(), CV_8UC3, const_cast<uchar *>(frame.constBits()),
                      size_t(frame.bytesPerLine()));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Event areas"));
    window.setStyleSheet("QWidget{background-color: rgb(60,60,60)}");
    window.setGeometry(0, 0, 1090, 420);
    pictureUnder(&window, frame, QPoint(10, 10));
    pictureUnder(&window, frame, QPoint(550, 10));
    EventSceneDriver<DrawGraphicsSceneLine> lines(&window, QPoint(10, 10));
    EventSceneDriver<DrawGraphicsScenePolygon> polygons(&window, QPoint(550, 10));
    caption(&window, QStringLiteral("Cross-border lines (%1 x %2 frame)").arg(frame.width()).arg(frame.height()),
            QPoint(10, 388));
    caption(&window, QStringLiteral("Regional invasion polygons"), QPoint(550, 388));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "%s: the window was never shown\n", argv[0]);
        return 1;
    }
    lines.scene.SetBackground(mat);
    polygons.scene.SetBackground(mat);
    const QImage before = window.grab().toImage();

    // Lines in four directions, one loaded as the camera reports it.
    lines.drawLine(QPoint(60, 60), QPoint(260, 60));
    lines.drawLine(QPoint(320, 80), QPoint(480, 220));
    lines.drawLine(QPoint(120, 320), QPoint(120, 150));
    EventAreaRecord reported;
    reported.used = true;
    reported.pointCount = 2;
    reported.points = {QPoint(frame.width() * 3 / 4, frame.height() * 9 / 10),
                       QPoint(frame.width() / 2, frame.height() * 3 / 5)};
    lines.scene.LoadArea(reported, frame.width(), frame.height(), 4);
    for (QGraphicsItem *item : lines.scene.items())
        if (auto *line = dynamic_cast<DrawItemLine *>(item); line && line->Index() == 1)
            line->setSelected(true); // a selected line shows its end handles

    // Polygons of six, three and four vertices.
    for (QPoint p : {QPoint(40, 40), QPoint(200, 30), QPoint(260, 110), QPoint(220, 200), QPoint(90, 210),
                     QPoint(30, 130), QPoint(5, 5)})
        polygons.click(p);
    for (QPoint p : {QPoint(330, 40), QPoint(500, 60), QPoint(420, 170)})
        polygons.click(p);
    polygons.click(QPoint(5, 365), Qt::RightButton);
    for (QPoint p : {QPoint(120, 260), QPoint(330, 250), QPoint(360, 350), QPoint(100, 345)})
        polygons.click(p);
    polygons.click(QPoint(5, 365), Qt::RightButton);
    QApplication::processEvents();

    QVector<EventAreaDraw> areas;
    if (lines.scene.GetAreas(areas))
        printAreas("cross-border lines", areas);
    if (polygons.scene.GetAreas(areas))
        printAreas("regional invasion", areas);
    const QImage shot = window.grab().toImage();
    // The drawn areas (pure red where the frame was not) on both pages and the camera's
    // frame behind them.
    const auto isRed = [](const QColor &c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    int red[2] = {0, 0};
    QSet<QRgb> colours;
    for (int y = 10; y < 381; ++y)
        for (int x = 10; x < 1080; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (isRed(c) && !isRed(before.pixelColor(x, y)))
                ++red[x < 545 ? 0 : 1];
            colours.insert(qRgb(c.red() / 32, c.green() / 32, c.blue() / 32));
        }
    std::printf("red pixels %d and %d, %d other colours\n", red[0], red[1], int(colours.size()));
    if (red[0] < 200 || red[1] < 200 || colours.size() < 8) {
        std::fprintf(stderr, "%s: the picture lacks the drawn areas or the frame\n", argv[0]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!shot.save(out)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    std::printf("saved %s\n", argv[2]);
    return 0;
}
