// Video window widgets: the aspect fit, the loading label, and the overlay on entering.
#include "OverlayFakes.h"
#include "LiveviewFakes.h"
#include "LogCapture.h"
#include "OpenglWidgetEx.h"
#include "ProgramSettings.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "WidgetOnlinePreview_videoPlayer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct FitCase
{
    int fw, fh, W, H, zoom;
    QRect expected; // null: the player stays where it was
};

TEST(VideoWindow, FitVideoTable)
{
    const std::vector<FitCase> cases = {
        {640, 480, 1000, 500, 0, QRect(167, 0, 666, 500)},
        {640, 480, 600, 600, 0, QRect(0, 75, 600, 449)}, // 600 / float(4/3) lies just below 450
        {640, 480, 1000, 500, 1, QRect(0, 0, 1000, 500)},
        {384, 288, 10, 500, 0, QRect()},                  // narrower than 11 pixels
        {640, 0, 1000, 500, 0, QRect()},                  // no frame height yet: nothing
        {640, 480, 800, 600, 0, QRect(0, 0, 800, 599)},      // the same single-precision aspect
    };
    for (const FitCase &c : cases) {
        EXPECT_EQ(WidgetOnlinePreview_videoPlayerContainer::fitRect(c.fw, c.fh, c.W, c.H, c.zoom), c.expected)
            << c.fw << "x" << c.fh << " into " << c.W << "x" << c.H << " zoom " << c.zoom;
    }
}

TEST(VideoWindow, ConstructionWiresTheControllerAndHidesTileAndLabel)
{
    const LiveViewServices fakes = fakeControllers();
    WidgetOnlinePreview_videoPlayerContainer frame(nullptr, &fakes);
    auto *fake = fakeOf(frame.controller());
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->frame, &frame);
    EXPECT_EQ(fake->calls.mid(0, 2), (QStringList{"setVideoWindow", "attachVideoTile"}));
    EXPECT_EQ(fake->parent(), &frame);
    EXPECT_EQ(frame.videoPlayer()->objectName(), "_videoPlayer");
    EXPECT_EQ(frame.realVideoPlayer()->parent(), frame.videoPlayer());
    EXPECT_EQ(frame.openGLWidget()->parent(), frame.videoPlayer());
    EXPECT_EQ(frame.overlayDialog()->parent(), frame.videoPlayer());
    EXPECT_TRUE(frame.isRealVideoHidden());
    EXPECT_TRUE(frame.openGLWidget()->isHidden());
    EXPECT_FALSE(frame.isLoadingVisible());
    EXPECT_EQ(frame.loadingLabel()->size(), QSize(64, 64));
    EXPECT_EQ(frame.windowIndex(), 0);
}

// A window whose picture goes while its page is hidden (the live-view tab closed) shows as
// an idle window when the page comes back, not as a black picture.
TEST(VideoWindow, APictureHiddenWhileThePageIsAwayStaysHidden)
{
    const LiveViewServices fakes = fakeControllers();
    QWidget page;
    auto *frame = new WidgetOnlinePreview_videoPlayerContainer(&page, &fakes);
    page.resize(640, 480);
    frame->resize(640, 480);
    page.show();
    OpenglWidgetEx *tile = frame->openGLWidget();
    tile->ShowPicture(true);
    QApplication::processEvents();
    ASSERT_TRUE(tile->isVisible());

    page.hide();
    tile->ShowPicture(false);
    QApplication::processEvents();
    page.show();
    QApplication::processEvents();
    EXPECT_TRUE(tile->isHidden());
    EXPECT_FALSE(tile->isVisible());
}

TEST(VideoWindow, ResizeFitsThePlayerAndTellsTheController)
{
    const LiveViewServices fakes = fakeControllers();
    videoZoom = 0;
    WidgetOnlinePreview_videoPlayerContainer frame(nullptr, &fakes);
    auto *fake = fakeOf(frame.controller());
    fake->frame_size = QSize(640, 480);
    frame.resize(1000, 500);
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(frame.videoPlayer()->geometry(), QRect(167, 0, 666, 500));
    EXPECT_EQ(fake->viewSize, QSize(666, 500));
    // The loading label sits in the player's centre.
    EXPECT_EQ(frame.loadingLabel()->pos(), QPoint((666 - 64) / 2, (500 - 64) / 2));

    // Zoom 2 is reset to 0 and the aspect is kept.
    videoZoom = 2;
    frame.resize(600, 600);
    QApplication::processEvents();
    EXPECT_EQ(videoZoom, 0);
    EXPECT_EQ(frame.videoPlayer()->geometry(), QRect(0, 75, 600, 449));

    // Zoom 1 fills.
    videoZoom = 1;
    frame.resize(700, 300);
    QApplication::processEvents();
    EXPECT_EQ(frame.videoPlayer()->geometry(), QRect(0, 0, 700, 300));
    videoZoom = 0;

    // A frame height of 0 leaves the player as it is.
    fake->frame_size = QSize(640, 0);
    const QRect before = frame.videoPlayer()->geometry();
    frame.resize(900, 400);
    QApplication::processEvents();
    EXPECT_EQ(frame.videoPlayer()->geometry(), before);
}

TEST(VideoWindow, ResetWidthHeightScaleLogsAndFits)
{
    const LiveViewServices fakes = fakeControllers();
    videoZoom = 0;
    WidgetOnlinePreview_videoPlayerContainer frame(nullptr, &fakes);
    frame.resize(1000, 500);
    LogCapture log;
    frame.resetWidthHeightScale(640, 480);
    EXPECT_TRUE(log.contains("Reruvere-VID: ResetWidthHeightScale W 640  H 480")) << log.joined().toStdString();
    EXPECT_EQ(frame.videoPlayer()->geometry(), QRect(167, 0, 666, 500));
}

TEST(VideoWindow, EnteringShowsTheOverlayOnlyWhilePlaying)
{
    const LiveViewServices fakes = fakeControllers();
    WidgetOnlinePreview_videoPlayerContainer frame(nullptr, &fakes);
    auto *fake = fakeOf(frame.controller());
    frame.resize(640, 480);
    frame.show();
    WidgetOnlinePreview_videoPlayer *player = frame.videoPlayer();
    WidgetOnlinePreview_GraphicsView *overlay = frame.overlayDialog();

    QEvent enter(QEvent::Enter);
    fake->started = false;
    QApplication::sendEvent(player, &enter);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(player->isPointerInside());

    fake->started = true;
    QApplication::sendEvent(player, &enter);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(player->isPointerInside());
    EXPECT_EQ(overlay->geometry(), QRect(QPoint(0, 0), player->size()));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(player, &leave);
    EXPECT_FALSE(player->isPointerInside());

    // The periodic check never shows it, and hides it when the window stops.
    overlay->hide();
    player->ShowDrawWidget();
    EXPECT_FALSE(overlay->isVisible());
    overlay->show();
    fake->started = false;
    player->ShowDrawWidget();
    EXPECT_FALSE(overlay->isVisible());

    // A minimized main window hides it too.
    fake->started = true;
    overlay->show();
    auto previous = WidgetOnlinePreview_videoPlayer::mainWindowAway();
    WidgetOnlinePreview_videoPlayer::mainWindowAway() = [] { return true; };
    player->ShowDrawWidget();
    EXPECT_FALSE(overlay->isVisible());
    WidgetOnlinePreview_videoPlayer::mainWindowAway() = previous;
}

// A right click that lands on the picture while its overlay is hidden (a menu or dialog
// that just closed took the pointer off it) opens the background menu with that one click.
TEST(VideoWindow, OneRightClickOnAHiddenOverlayOpensTheMenu)
{
    struct Case
    {
        const char *name;
        bool playing;
        bool connected;
        bool overlayShown; // afterwards
        bool menu;         // the background menu opened
    };
    const Case cases[] = {
        {"playing", true, true, true, true},
        {"playing, camera not connected", true, false, true, false},
        {"stopped", false, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LiveViewServices fakes = fakeControllers();
        WidgetOnlinePreview_videoPlayerContainer frame(nullptr, &fakes);
        auto *fake = fakeOf(frame.controller());
        fake->started = c.playing;
        RecordingContainer container;
        container.connected = c.connected;
        WidgetOnlinePreview_GraphicsView *overlay = frame.overlayDialog();
        overlay->setContainer(&container);
        frame.resize(640, 480);
        frame.show();
        WidgetOnlinePreview_videoPlayer *player = frame.videoPlayer();
        overlay->hide();

        QWidget *opened = nullptr;
        QTimer::singleShot(0, [&] {
            opened = QApplication::activePopupWidget();
            if (opened)
                opened->close();
        });
        const QPoint at(player->width() / 2, player->height() - 5);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, player->mapToGlobal(at));
        QApplication::sendEvent(player, &click);
        QApplication::processEvents();
        EXPECT_EQ(overlay->isVisible(), c.overlayShown);
        auto *scene = static_cast<QGraphicsSceneDraw *>(overlay->graphicsView()->scene());
        EXPECT_EQ(opened != nullptr && opened == scene->backgroundMenu(), c.menu);
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
    }
}

TEST(VideoWindow, WithoutControllerTheOverlayShowsOnEntering)
{
    WidgetOnlinePreview_videoPlayer player;
    player.resize(300, 200);
    player.show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&player, &enter);
    EXPECT_TRUE(player.overlayDialog()->isVisible());
}

} // namespace

namespace {

TEST(VideoWindow, IdleControllerUntilTheSessionControllerIsRegistered)
{
    WidgetOnlinePreview_videoPlayerContainer frame;
    ASSERT_NE(frame.controller(), nullptr);
    EXPECT_EQ(fakeOf(frame.controller()), nullptr);
    EXPECT_EQ(frame.controller()->object()->parent(), &frame);
    frame.resize(640, 480);
    frame.show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(frame.videoPlayer(), &enter);
    EXPECT_FALSE(frame.overlayDialog()->isVisible()); // not playing
}

} // namespace

namespace {

// A frame makes its controller with the services of the nearest widget that holds them: its
// own, then up its parent chain; with none held anywhere, the built-in ones (the camera
// session's controller).
TEST(VideoWindow, AFrameMakesItsControllerWithTheNearestServicesHeld)
{
    const LiveViewServices fakes = fakeControllers();
    const LiveViewServices real;
    enum Held { None, Fakes, Real };
    struct Case
    {
        const char *name;
        Held page, inner, frame; // what the page, a widget between it and the frame, the frame hold
        bool fake;
    };
    const Case cases[] = {
        {"nothing held", None, None, None, false},
        {"the page", Fakes, None, None, true},
        {"the widget between", None, Fakes, None, true},
        {"the frame itself", None, None, Fakes, true},
        {"the nearer of two", Fakes, Real, None, false},
        {"the frame's own over the page's", Real, None, Fakes, true},
        {"the frame's own built-in ones over the page's", Fakes, None, Real, false},
    };
    const auto of = [&](Held h) { return h == Fakes ? &fakes : h == Real ? &real : nullptr; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        LiveViewServices::holdOn(&page, of(c.page));
        auto *inner = new QWidget(&page);
        LiveViewServices::holdOn(inner, of(c.inner));
        auto *frame = new WidgetOnlinePreview_videoPlayerContainer(inner, of(c.frame));
        EXPECT_EQ(fakeOf(frame->controller()) != nullptr, c.fake);
        EXPECT_EQ(frame->controller()->object()->parent(), frame);
    }
}

} // namespace

namespace {

// The names, kinds and parents the video window's forms give: the enclosing forms' style
// sheets select by them, and the tile must sit inside the player to paint over it.
TEST(VideoWindow, FormsGiveTheirNamesKindsAndParents)
{
    const LiveViewServices fakes = fakeControllers();
    WidgetOnlinePreview_videoPlayerContainer frame(nullptr, &fakes);
    QWidget *player = frame.videoPlayer();
    struct Child
    {
        const char *name;
        const char *kind;
        QObject *parent;
        QWidget *accessor;
    };
    const std::vector<Child> children = {
        {"_videoPlayer", "WidgetOnlinePreview_videoPlayer", &frame, frame.videoPlayer()},
        {"_realVideoPlayer", "QWidget", player, frame.realVideoPlayer()},
        {"_labelTipMovie", "QLabel", player, frame.loadingLabel()},
        {"_openGLWidget", "OpenglWidgetEx", player, frame.openGLWidget()},
    };
    for (const Child &c : children) {
        auto *w = frame.findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_STREQ(w->metaObject()->className(), c.kind) << c.name;
        EXPECT_EQ(w->parent(), c.parent) << c.name;
        EXPECT_EQ(w, c.accessor) << c.name;
    }
    EXPECT_TRUE(frame.loadingLabel()->hasScaledContents());
    EXPECT_NE(frame.loadingLabel()->movie(), nullptr);

    WidgetOnlinePreview_videoPlayer alone;
    WidgetOnlinePreview_multiVideo grid;
    struct Top
    {
        QWidget *widget;
        const char *name;
        QSize size, minimum;
    };
    const std::vector<Top> tops = {
        {&alone, "WidgetOnlinePreview_videoPlayer", QSize(400, 300), QSize(0, 0)},
        {&frame, "WidgetOnlinePreview_videoPlayerContainer", QSize(760, 550), QSize(10, 10)},
        {&grid, "WidgetOnlinePreview_multiVideo", QSize(702, 555), QSize(0, 0)},
    };
    for (const Top &t : tops) {
        EXPECT_EQ(t.widget->objectName(), QLatin1String(t.name));
        EXPECT_EQ(t.widget->windowTitle(), QStringLiteral("Form")) << t.name;
        EXPECT_EQ(t.widget->size(), t.size) << t.name;
        EXPECT_EQ(t.widget->minimumSize(), t.minimum) << t.name;
    }

    // The player's style sheet selects it by its class and paints its background.
    alone.show();
    QApplication::processEvents();
    const QImage shot = alone.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(200, 150)), QColor(49, 49, 49));
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(49, 49, 49));
}

} // namespace
