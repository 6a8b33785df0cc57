#pragma once

#include "VideoWindowView.h"

#include <QRect>
#include <QWidget>

struct LiveViewServices;
class OpenglWidgetEx;
class QLabel;
class QMovie;
class VideoWindowController;
class WidgetOnlinePreview_GraphicsView;
class WidgetOnlinePreview_videoPlayer;

namespace Ui {
class WidgetOnlinePreview_videoPlayerContainer;
}

// The frame of one video window: makes the window's session controller and player, keeps the
// player fitted to the video's aspect ratio and shows the loading animation.
class WidgetOnlinePreview_videoPlayerContainer : public QWidget, public VideoWindowView
{
    Q_OBJECT
public:
    // `services`: what it and its widgets make (null: those of the nearest ancestor holding them).
    explicit WidgetOnlinePreview_videoPlayerContainer(QWidget *parent = nullptr, const LiveViewServices *services = nullptr);
    ~WidgetOnlinePreview_videoPlayerContainer() override;

    // The player's place for a frame of fw x fh in a target of W x H (the null rectangle:
    // leave the player where it is).
    static QRect fitRect(int fw, int fh, int W, int H, int zoom);
    void fitVideo(int fw, int fh, int W, int H);
    void resetWidthHeightScale(int width, int height) override;
    void centerLoadingLabel();
    void setLoadingVisible(bool on) override;
    bool isLoadingVisible() const;

    VideoWindowController *controller() const { return m_controller; }
    WidgetOnlinePreview_videoPlayer *videoPlayer() const { return m_player; }
    QWidget *realVideoPlayer() const { return m_realVideo; }
    OpenglWidgetEx *openGLWidget() const { return m_tile; }
    WidgetOnlinePreview_GraphicsView *overlayDialog() const override;
    OpenglWidgetEx *videoTile() const override { return m_tile; }
    QSize playerSize() const override;
    bool isWindowVisible() const override { return isVisible(); }
    bool isDrawingEnabled() const override;
    bool isOverlayHovered() const override;
    QLabel *loadingLabel() const { return m_labelTipMovie; }

    void setWindowIndex(int index) { m_windowIndex = index; }
    int windowIndex() const override { return m_windowIndex; }
    void setDrawingEnabled(bool on);
    void setTileMapPos(float a1, float b1, float a2, float b2, unsigned char enable);
    bool isRealVideoHidden() const;
    void emptyHook(float, float, float, float) {}

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Ui::WidgetOnlinePreview_videoPlayerContainer *ui;
    WidgetOnlinePreview_videoPlayer *m_player = nullptr;
    QWidget *m_realVideo = nullptr;
    QLabel *m_labelTipMovie = nullptr;
    OpenglWidgetEx *m_tile = nullptr;
    QMovie *m_movie = nullptr;
    VideoWindowController *m_controller = nullptr;
    int m_windowIndex = 0;
};
