#pragma once

#include <QWidget>

#include <functional>

class VideoWindowController;
class WidgetOnlinePreview_GraphicsView;

namespace Ui {
class WidgetOnlinePreview_videoPlayer;
}

// The player of one video window: holds the video tile and the window's overlay, a transparent
// child stacked above the tile that shows while the pointer is over a playing video.
class WidgetOnlinePreview_videoPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetOnlinePreview_videoPlayer(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_videoPlayer() override;

    void setContainer(VideoWindowController *controller);
    VideoWindowController *container() const { return m_controller; }
    WidgetOnlinePreview_GraphicsView *overlayDialog() const { return m_overlay; }

    void setDrawingEnabled(bool on) { m_drawingEnabled = on; }
    bool isDrawingEnabled() const { return m_drawingEnabled; }
    bool isPointerInside() const { return m_pointerInside; }

    void placeOverlay();

    // Whether the main window is minimized or hidden; by default it asks the registered main
    // window (none: false).
    static std::function<bool()> &mainWindowAway();

public slots:
    void ShowDrawWidget();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool mayShowOverlay() const;
    void showOrHideOverlay();

    Ui::WidgetOnlinePreview_videoPlayer *ui;
    WidgetOnlinePreview_GraphicsView *m_overlay = nullptr;
    VideoWindowController *m_controller = nullptr;
    bool m_drawingEnabled = true;
    bool m_pointerInside = false;
};
