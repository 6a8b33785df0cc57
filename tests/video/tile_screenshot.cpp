// Saves screenshots of a video tile with a known scene (picture, two polygons, three
// people at 36.9, 37.2 and 37.6 degrees, the cross, the stop-recording mark while
// recording) and of the face-box setup dialog, for a look by eye. Run under xvfb-run; not
// part of ctest.
#include "DialogSetup.h"
#include "OpenglWidgetEx.h"
#include "ViewSwitches.h"
#include "WindowShown.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

static void save(QWidget *w, const QString &dir, const char *name)
{
    w->show();
    const QString path = dir + "/" + name + ".png";
    if (!TestWait::exposedAndPainted(w, path))
        return;
    // The screen's pixels, not a re-render: what the window system shows.
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(w->winId()).save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MORAVEL_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);

    const int w = 640, h = 480;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *p = rgb.data() + (size_t(y) * w + x) * 3;
            p[0] = uint8_t(40 + x / 8);
            p[1] = uint8_t(40 + y / 8);
            p[2] = 90;
        }
    OpenglWidgetEx tile;
    tile.resize(w, h);
    crossCursorEnabled = true;
    tile.SetFrameSize(384, 288);
    MT_POLYGON polys[2]{};
    polys[0].valid = 1;
    polys[0].count = 4;
    polys[0].points[0] = {20, 20};
    polys[0].points[1] = {120, 20};
    polys[0].points[2] = {120, 100};
    polys[0].points[3] = {20, 100};
    polys[1].valid = 1;
    polys[1].count = 3;
    polys[1].points[0] = {300, 20};
    polys[1].points[1] = {370, 20};
    polys[1].points[2] = {335, 90};
    tile.SetMarkers(polys, 2);
    TempPoint points[3]{};
    const float temps[3] = {36.9f, 37.2f, 37.6f};
    for (int i = 0; i < 3; ++i) {
        points[i].left = uint16_t(60 + 100 * i);
        points[i].top = 160;
        points[i].right = uint16_t(110 + 100 * i);
        points[i].bottom = 230;
        points[i].temperature = temps[i];
        points[i].valid = 1;
    }
    tile.SetTempPoints(points, 3);
    tile.SetRgbFrame(rgb.data(), 1, w, h);
    save(&tile, dir, "OpenglWidgetEx");

    QTemporaryDir tmp;
    tile.SwitchRecord(tmp.filePath("shot.avi"));
    for (int i = 0; i < 50 && !tile.IsRecording(); ++i) {
        tile.repaint();
        QTest::qWait(20);
    }
    tile.repaint();
    save(&tile, dir, "OpenglWidgetEx_recording");
    tile.SwitchRecord(QString());

    DialogSetup dialog;
    save(&dialog, dir, "DialogSetup");
    return 0;
}
