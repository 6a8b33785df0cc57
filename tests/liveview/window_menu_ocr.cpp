// The overlay's context menus of a video window on a real X server: each menu opened over
// the window's picture is grabbed from the screen, cropped to the menu, saved, and read by
// OCR; its entries must be readable (menus take the program's menu style, not the
// transparency of the window and its overlay).
//   xvfb-run -a -s "-screen 0 1024x768x24" window_menu_ocr OUT_DIR [--wm openbox]
#include "LiveviewFakes.h"
#include "QGraphicsSceneDraw.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "WidgetOnlinePreview_singleVideo.h"
#include "WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <functional>

#include <cstdio>

namespace {

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    return TestWait::withEventLoop(done, timeoutMs);
}

// A window manager has taken the screen once it names its check window on the root.
bool windowManagerRuns()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return p.waitForFinished(10000) && p.readAllStandardOutput().contains("window id");
}

// OCR of a light-on-dark crop: grey, negated and enlarged, as tesseract reads dark on light.
QString ocr(const QImage &crop, const QString &dir, const QString &name)
{
    QImage grey = crop.convertToFormat(QImage::Format_Grayscale8);
    grey.invertPixels();
    const QString path = dir + '/' + name + "_ocr.png";
    grey.scaled(grey.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path);
    QProcess p;
    // One thread: tesseract's OpenMP workers crawl on a loaded machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("tesseract"), {path, QStringLiteral("stdout"), QStringLiteral("--psm"), QStringLiteral("6")});
    if (!p.waitForFinished(120000)) {
        std::fprintf(stderr, "%s: tesseract did not finish within 120 s\n", qPrintable(name));
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QImage darkPicture()
{
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(QColor(10, 10, 30));
    return img;
}

double meanBrightness(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            sum += qGray(grey.pixel(x, y));
    return grey.isNull() ? 0 : sum / (grey.width() * grey.height());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_menu_ocr OUT_DIR [--wm openbox]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const bool openbox = argc > 3 && QByteArray(argv[2]) == "--wm" && QByteArray(argv[3]) == "openbox";
    QProcess wm;
    if (openbox) {
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!wm.waitForStarted(10000) || !waitUntil(windowManagerRuns)) {
            std::fprintf(stderr, "FAIL: openbox did not start\n");
            return 1;
        }
    }
    const QString tag = openbox ? QStringLiteral("openbox") : QStringLiteral("bare");

    // A video window whose picture is dark, with its overlay dialog shown over it.
    const LiveViewServices fakes = fakeControllers();
    WidgetOnlinePreview_singleVideo window(nullptr, &fakes);
    window.resize(640, 520);
    window.move(0, 0);
    window.show();
    WidgetOnlinePreview_videoPlayerContainer *frame = window.GetContainer();
    frame->openGLWidget()->SetImage(darkPicture());
    WidgetOnlinePreview_GraphicsView *overlay = frame->overlayDialog();
    overlay->raiseAndShow();
    QWidget &player = window;
    QGraphicsSceneDraw *scene = overlay->scene();
    scene->AddPointInfo(0, 150, 120);
    if (!waitUntil([&] { return player.windowHandle() && player.windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "FAIL: the window never showed\n");
        return 1;
    }

    struct Case
    {
        const char *name;
        QMenu *menu;
        QStringList texts;
    };
    const Case cases[] = {
        {"background_menu", scene->backgroundMenu(), {QStringLiteral("Clear all markers")}},
        {"spot_menu", scene->spotMenu(), {QStringLiteral("Draw"), QStringLiteral("Edit"), QStringLiteral("Delete")}},
    };
    int failures = 0;
    for (const Case &c : cases) {
        if (!c.menu) {
            std::fprintf(stderr, "FAIL: %s: no menu\n", c.name);
            ++failures;
            continue;
        }
        c.menu->popup(player.mapToGlobal(QPoint(200, 150)));
        if (!waitUntil([&] { return c.menu->isVisible() && c.menu->windowHandle() && c.menu->windowHandle()->isExposed(); })) {
            std::fprintf(stderr, "FAIL: %s never showed\n", c.name);
            ++failures;
            continue;
        }
        // Painted at once and flushed: the grab that follows on the same X connection sees
        // the finished menu.
        c.menu->repaint();
        const QRect g = c.menu->geometry();
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
        const QString shotPath = out + '/' + tag + '_' + c.name + ".png";
        shot.save(shotPath);
        const QString text = ocr(shot, out, tag + '_' + c.name);
        const double brightness = meanBrightness(shot);
        std::printf("%s %s: %dx%d, mean brightness %.0f, saved %s, OCR: %s\n", qPrintable(tag), c.name, g.width(),
                    g.height(), brightness, qPrintable(shotPath), qPrintable(text.simplified()));
        for (const QString &want : c.texts) {
            if (!text.contains(want, Qt::CaseInsensitive)) {
                std::fprintf(stderr, "FAIL: %s %s: \"%s\" not read\n", qPrintable(tag), c.name, qPrintable(want));
                ++failures;
            }
        }
        c.menu->hide();
        waitUntil([&] { return !c.menu->isVisible(); });
    }
    if (openbox) {
        wm.terminate();
        wm.waitForFinished(10000);
    }
    return failures ? 1 : 0;
}
