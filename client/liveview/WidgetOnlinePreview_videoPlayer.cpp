#include "WidgetOnlinePreview_videoPlayer.h"

#include "LiveViewServices.h"
#include "MainDialogRef.h"
#include "QGraphicsViewDraw.h"
#include "VideoWindowController.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "ui_WidgetOnlinePreview_videoPlayer.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QStyleOption>

std::function<bool()> &WidgetOnlinePreview_videoPlayer::mainWindowAway()
{
    static std::function<bool()> hook = [] {
        QWidget *w = mainDialog();
        return w && (w->isMinimized() || w->isHidden());
    };
    return hook;
}

WidgetOnlinePreview_videoPlayer::WidgetOnlinePreview_videoPlayer(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_videoPlayer)
{
    ui->setupUi(this);
    // A child stacked over the tile rather than a floating top-level dialog: it follows the
    // player without window-manager help and needs no compositor for its transparency.
    m_overlay = new WidgetOnlinePreview_GraphicsView(this);
    m_overlay->setShell(LiveViewServices::of(this).overlayShell);
    m_overlay->hide();
}

WidgetOnlinePreview_videoPlayer::~WidgetOnlinePreview_videoPlayer()
{
    delete ui;
}

void WidgetOnlinePreview_videoPlayer::setContainer(VideoWindowController *controller)
{
    m_controller = controller;
    m_overlay->setContainer(controller ? controller->overlayContainer() : nullptr);
}

void WidgetOnlinePreview_videoPlayer::placeOverlay()
{
    // The overlay is a child: the player's top-left is (0, 0) in its coordinates.
    m_overlay->setGeometry(0, 0, width(), height());
}

bool WidgetOnlinePreview_videoPlayer::mayShowOverlay() const
{
    return !m_controller || m_controller->isStreamStarted();
}

void WidgetOnlinePreview_videoPlayer::showOrHideOverlay()
{
    if (mayShowOverlay()) {
        placeOverlay();
        m_overlay->raiseAndShow();
        m_pointerInside = true;
    } else {
        m_overlay->hide();
    }
}

void WidgetOnlinePreview_videoPlayer::ShowDrawWidget()
{
    if (mainWindowAway()()) {
        m_overlay->hide();
        return;
    }
    if (mayShowOverlay()) {
        placeOverlay();
        if (isHidden())
            m_overlay->hide();
        return;
    }
    m_overlay->hide();
}

void WidgetOnlinePreview_videoPlayer::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void WidgetOnlinePreview_videoPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlay();
}

void WidgetOnlinePreview_videoPlayer::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    showOrHideOverlay();
}

void WidgetOnlinePreview_videoPlayer::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_pointerInside = false;
}

void WidgetOnlinePreview_videoPlayer::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    showOrHideOverlay();
}

// The overlay hides when the pointer leaves it, and a closing menu or dialog makes it leave
// while the pointer stays on the picture; the right click then lands here. It opens the
// overlay's menu at once instead of needing a second click.
void WidgetOnlinePreview_videoPlayer::contextMenuEvent(QContextMenuEvent *event)
{
    showOrHideOverlay();
    if (!m_overlay->isVisible())
        return;
    QWidget *viewport = m_overlay->graphicsView()->viewport();
    QContextMenuEvent forwarded(event->reason(), viewport->mapFromGlobal(event->globalPos()), event->globalPos(),
                                event->modifiers());
    QCoreApplication::sendEvent(viewport, &forwarded);
}

void WidgetOnlinePreview_videoPlayer::closeEvent(QCloseEvent *event)
{
    m_overlay->close();
    QWidget::closeEvent(event);
}
