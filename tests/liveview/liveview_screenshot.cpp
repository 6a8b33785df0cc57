// The live-view page in a main window with four video windows fed moving pictures; saves
// screenshots of the normal page, of the pointer over window 0 (overlay shown), after leaving
// it, and of fake full screen. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/tests/liveview/liveview_screenshot [folder]
// Exits non-zero when a picture is not what the page must show.
#include "LiveviewFakes.h"
#include "MainDialogRef.h"
#include "OpenglWidgetEx.h"
#include "WidgetOnlinePreview.h"
#include "WidgetOnlinePreview_Center.h"
#include "WidgetOnlinePreview_ControlArea.h"
#include "WidgetOnlinePreview_DeviceList.h"
#include "WidgetOnlinePreview_DeviceListItem.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "WidgetOnlinePreview_Main.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"
#include "WidgetOnlinePreview_videoPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QImage frame(int t, int hue)
{
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 640, 480);
    g.setColorAt(0, QColor::fromHsv(hue, 200, 60));
    g.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 220, 200));
    p.fillRect(img.rect(), g);
    p.setBrush(QColor(255, 230, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(80 + (t * 7) % 480, 240), 50, 50); // a warm object moving across
    return img;
}

void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool save(const QString &folder, const char *name, QImage *out = nullptr)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    std::printf("%s\n", qPrintable(path));
    if (out)
        *out = shot;
    return shot.save(path);
}

int failures = 0;
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MORAVEL_BINARY_DIR);
    const LiveViewServices fakes = fakeControllers();

    QWidget main;
    main.setStyleSheet(QStringLiteral("QWidget#main{background:rgb(30,30,30);}"));
    main.setObjectName(QStringLiteral("main"));
    auto *column = new QVBoxLayout(&main);
    column->setContentsMargins(0, 40, 0, 0); // room for the main window's own title strip
    auto *page = new WidgetOnlinePreview(nullptr, &fakes);
    column->addWidget(page);
    setMainDialog(&main);
    main.setGeometry(60, 40, 1400, 900);
    main.show();

    WidgetOnlinePreview_Center *center = page->mainLayout()->center();
    QObject::connect(center, &WidgetOnlinePreview_Center::signal_EnterFakeFullScreen, page,
                     &WidgetOnlinePreview::EnterFakeFullScreen);
    WidgetOnlinePreview_multiVideo *grid = center->videoGrid();
    center->SegmentWnd(2);
    wait(200);

    const char *ips[4] = {"192.0.2.10", "192.0.2.10", "192.0.2.11", ""};
    for (int i = 0; i < 4; ++i) {
        WidgetOnlinePreview_singleVideo *w = grid->GetVideo(i);
        w->SetVideoTitle(QString::fromLatin1(ips[i]));
        auto *fake = fakeOf(w->controller());
        if (i < 3) {
            fake->started = true;
            fake->frame_size = QSize(640, 480);
            w->GetContainer()->resetWidthHeightScale(640, 480);
            w->GetContainer()->openGLWidget()->show();
        } else {
            w->GetContainer()->setLoadingVisible(true); // waiting for the first frame
        }
    }
    // Three cameras in the device list, two captured pictures in the history strip.
    WidgetOnlinePreview_DeviceList *devices = page->mainLayout()->controlArea()->deviceList();
    devices->setItemCount(3);
    for (int i = 0; i < 3; ++i) {
        devices->itemAt(i)->setDeviceName(QStringLiteral("Camera %1").arg(i + 1));
        devices->itemAt(i)->setIpAddress(QStringLiteral("192.0.2.%1").arg(10 + i));
    }
    for (int i = 0; i < 2; ++i) {
        const QString path = folder + QStringLiteral("/liveview_capture_%1.jpg").arg(i);
        frame(30 * i, 100 * i).save(path, "JPEG");
        page->addToListWidget(path);
    }
    int t = 0;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        ++t;
        for (int i = 0; i < 3; ++i)
            grid->GetVideo(i)->GetContainer()->openGLWidget()->SetImage(frame(t, i * 100));
    });
    feed.start(40);
    wait(800);

    QImage normal;
    check(save(folder, "liveview_page.png", &normal), "save page");
    // The loading animation stands in window 3, the moving picture in window 0.
    WidgetOnlinePreview_videoPlayerContainer *f3 = grid->GetVideo(3)->GetContainer();
    check(f3->isLoadingVisible(), "loading animation in window 3");

    // The pointer enters window 0: the overlay comes up over the moving picture.
    WidgetOnlinePreview_videoPlayer *player0 = grid->GetVideo(0)->GetContainer()->videoPlayer();
    QCursor::setPos(player0->mapToGlobal(player0->rect().center()));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(player0, &enter);
    wait(400);
    QImage over;
    check(save(folder, "liveview_overlay_shown.png", &over), "save overlay");
    check(grid->GetVideo(0)->GetContainer()->overlayDialog()->isVisible(), "overlay shown on entering");
    // The pointer leaves: the overlay hides itself.
    QCursor::setPos(QPoint(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid->GetVideo(0)->GetContainer()->overlayDialog(), &leave);
    QApplication::sendEvent(player0, &leave);
    wait(300);
    check(save(folder, "liveview_overlay_left.png"), "save left");
    check(!grid->GetVideo(0)->GetContainer()->overlayDialog()->isVisible(), "overlay hidden after leaving");

    // Fake full screen: the tool bar's top-left at the screen's top-left.
    center->SetFullScreen(1);
    wait(800);
    QImage full;
    check(save(folder, "liveview_fake_full_screen.png", &full), "save full screen");
    const QPoint toolBarAt = center->mapToGlobal(QPoint(0, 0));
    std::printf("tool bar at %d,%d\n", toolBarAt.x(), toolBarAt.y());
    check(toolBarAt == QPoint(0, 0), "tool bar at the screen's top-left");
    check(full.pixelColor(3, 3) == QColor(43, 43, 43), "tool bar background at (3, 3)");
    check(page->historyList()->isHidden() && page->mainLayout()->infoArea()->isHidden(),
          "history strip and analysis area hidden");
    center->SetFullScreen(0);
    wait(300);
    check(main.geometry() == QRect(60, 40, 1400, 900), "geometry restored");
    setMainDialog(nullptr);
    std::printf("%s\n", failures ? "FAILED" : "OK");
    return failures ? 1 : 0;
}
