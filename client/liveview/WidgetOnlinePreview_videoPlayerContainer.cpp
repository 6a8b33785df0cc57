/*
 * Builds one video window's frame: the controller made by the services, the player with its tile,
 * and the loading animation. A resize of the frame, or a call to resetWidthHeightScale with a new
 * frame size, goes through fitVideo, which asks fitRect for a rectangle, places the player there
 * and tells the controller the new view size. The remaining calls mostly pass on to the player or
 * the tile. Construction order matters, because the form's widgets look up the services while they
 * are being made.
 */
#include "WidgetOnlinePreview_videoPlayerContainer.h"

#include "LiveViewServices.h"
#include "OpenglWidgetEx.h"
#include "ProgramSettings.h"
#include "VideoWindowController.h"
#include "WidgetOnlinePreview_videoPlayer.h"
#include "ui_WidgetOnlinePreview_videoPlayerContainer.h"

#include <QDebug>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QStyleOption>

// The page's pictures live in this static library: register them before first use.
static void initLiveviewResources() { Q_INIT_RESOURCE(liveview); }

WidgetOnlinePreview_videoPlayerContainer::WidgetOnlinePreview_videoPlayerContainer(QWidget *parent,
                                                                                   const LiveViewServices *services)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_videoPlayerContainer)
{
    // Must come before setupUi: the form creates the player, whose constructor already asks
    // LiveViewServices::of for the overlay's shell and finds it by way of this frame.
    LiveViewServices::holdOn(this, services);
    // A function-local static runs the registration once per process, with the first window built;
    // the comma expression only supplies a value to initialize it with.
    static const bool resourcesReady = (initLiveviewResources(), true);
    Q_UNUSED(resourcesReady);
    // The form places the real-video widget, the loading label and the tile inside the player.
    ui->setupUi(this);
    m_player = ui->_videoPlayer;
    m_realVideo = ui->_realVideoPlayer;
    m_labelTipMovie = ui->_labelTipMovie;
    m_tile = ui->_openGLWidget;

    m_windowIndex = 0;
    m_controller = LiveViewServices::of(this).makeWindowController(this);
    // Ownership passes to this frame, yet the destructor still deletes the controller by hand to
    // choose the moment.
    m_controller->object()->setParent(this);
    m_controller->setVideoWindow(this);
    m_controller->attachVideoTile();

    m_player->setContainer(m_controller);
    m_realVideo->move(0, 0);
    m_controller->setViewSize(m_player->width(), m_player->height());

    // All video is painted by the tile.
    m_realVideo->hide();
    // With updates off it paints nothing even if something shows it later.
    m_realVideo->setUpdatesEnabled(false);
    m_tile->move(0, 0);
    m_tile->hide();
    m_labelTipMovie->hide();

    m_movie = new QMovie(QStringLiteral(":/Image/flowingGradifnt.gif"), QByteArray(), this);
    m_movie->setCacheMode(QMovie::CacheAll); // eight small frames, decoded once
    m_labelTipMovie->setMovie(m_movie);
    // The animation keeps running while the label is hidden, so setLoadingVisible only has to
    // switch visibility.
    m_movie->start();
    centerLoadingLabel();
}

// The controller goes first, while this frame (its view) is still whole: its destructor stops
// play and leaves the overlay, which it reaches through the frame.
WidgetOnlinePreview_videoPlayerContainer::~WidgetOnlinePreview_videoPlayerContainer()
{
    if (m_controller) {
        QObject *controller = m_controller->object();
        // Both pointers are cleared before the delete, so nothing called back through the frame or
        // the player during the controller's destructor finds it half destroyed. Deleting it also
        // takes it off the child list, so QWidget does not delete it again.
        m_controller = nullptr;
        m_player->setContainer(nullptr);
        delete controller;
    }
    delete ui;
}

WidgetOnlinePreview_GraphicsView *WidgetOnlinePreview_videoPlayerContainer::overlayDialog() const
{
    return m_player->overlayDialog();
}

// Zoom 1 stretches to the whole target; other values keep the aspect and centre the player. A 640
// x 480 frame in 800 x 450 is limited by height: w = 600, x = 100. In 600 x 600 it is limited by
// width: h = 449 after truncation, y = 75.
QRect WidgetOnlinePreview_videoPlayerContainer::fitRect(int fw, int fh, int W, int H, int zoom)
{
    if (W < 11 || H < 11)
        return {};
    if (zoom == 1)
        return QRect(0, 0, W, H);
    // Before the first frame there is no aspect to keep.
    if (fw <= 0 || fh <= 0)
        return {};
    // The aspect is rounded to single precision; the products and quotients are taken in
    // double, so 600 / float(4/3) stays just below 450.
    const float a = float(fw) / float(fh);
    // The target's ratio is rounded to float like the frame's, so equal aspects compare equal and
    // take the branch below, which uses the full width.
    if (float(double(W) / H) > a) {
        const int w = int(double(a) * H);
        return QRect(int((W - w) * 0.5), 0, w, H);
    }
    const int h = int(W / double(a));
    return QRect(0, int((H - h) * 0.5), W, h);
}

void WidgetOnlinePreview_videoPlayerContainer::fitVideo(int fw, int fh, int W, int H)
{
    if (W < 11 || H < 11)
        return;
    // The setting itself is written back: anything above 1 becomes 0, the aspect-keeping mode.
    if (videoZoom > 1)
        videoZoom = 0;
    const QRect r = fitRect(fw, fh, W, H, videoZoom);
    if (r.isNull())
        return;
    // Resizing the player also resizes its overlay, through the player's own resize event. The
    // controller gets the same size afterwards, so view and picture agree.
    m_player->setGeometry(r);
    m_controller->setViewSize(r.width(), r.height());
}

void WidgetOnlinePreview_videoPlayerContainer::resetWidthHeightScale(int width, int height)
{
    qInfo().noquote() << QStringLiteral("Reruvere-VID: ResetWidthHeightScale W") << width << QStringLiteral(" H")
                      << height;
    // The parameters hide QWidget's width() and height(), hence the explicit this: the first pair
    // is the video frame, the second the space available.
    fitVideo(width, height, this->width(), this->height());
}

void WidgetOnlinePreview_videoPlayerContainer::centerLoadingLabel()
{
    const int pw = m_player->width(), ph = m_player->height();
    const int lw = m_labelTipMovie->width(), lh = m_labelTipMovie->height();
    // A label larger than the player in either direction stays where it was. Otherwise a 60 x 40
    // label in a 300 x 200 player goes to (120, 80).
    if (lw <= pw && lh <= ph)
        m_labelTipMovie->move((pw - lw) / 2, (ph - lh) / 2);
}

void WidgetOnlinePreview_videoPlayerContainer::setLoadingVisible(bool on)
{
    m_labelTipMovie->setVisible(on);
    if (on)
        m_labelTipMovie->raise();
}

bool WidgetOnlinePreview_videoPlayerContainer::isLoadingVisible() const
{
    // Asks relative to the player, so the answer is right even while the window itself is not on
    // screen.
    return m_labelTipMovie->isVisibleTo(m_player);
}

void WidgetOnlinePreview_videoPlayerContainer::setDrawingEnabled(bool on)
{
    m_player->setDrawingEnabled(on);
}

void WidgetOnlinePreview_videoPlayerContainer::setTileMapPos(float a1, float b1, float a2, float b2, unsigned char enable)
{
    if (m_tile)
        m_tile->SetMapPos(a1, b1, a2, b2, enable != 0);
}

bool WidgetOnlinePreview_videoPlayerContainer::isRealVideoHidden() const
{
    return m_realVideo->isHidden();
}

void WidgetOnlinePreview_videoPlayerContainer::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void WidgetOnlinePreview_videoPlayerContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize f = m_controller->frameSize();
    // Before the first frame the size is not positive, and the player then moves only if zoom is
    // 1. The label is centred afterwards because it depends on the player's new size.
    fitVideo(f.width(), f.height(), width(), height());
    centerLoadingLabel();
}

QSize WidgetOnlinePreview_videoPlayerContainer::playerSize() const
{
    return m_player->size();
}

bool WidgetOnlinePreview_videoPlayerContainer::isDrawingEnabled() const
{
    return m_player->isDrawingEnabled();
}

bool WidgetOnlinePreview_videoPlayerContainer::isOverlayHovered() const
{
    // The player sets this flag only when it shows its overlay, so entering the picture of a
    // stream that has not started leaves it false.
    return m_player->isPointerInside();
}
