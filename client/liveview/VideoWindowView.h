#pragma once
// What the window session controller needs of its video window frame and player: the
// window's grid index, its overlay dialog and tile, the player's size and the few
// operations the controller drives. The window frame implements it.
#include <QSize>

class OpenglWidgetEx;
class WidgetOnlinePreview_GraphicsView;

class VideoWindowView
{
public:
    virtual ~VideoWindowView() = default;
    // Index of the window in the video grid (0 to 3).
    virtual int windowIndex() const = 0;
    virtual WidgetOnlinePreview_GraphicsView *overlayDialog() const = 0;
    virtual OpenglWidgetEx *videoTile() const = 0;
    // Size of the window's player widget: the view the overlay items are drawn in.
    virtual QSize playerSize() const = 0;
    virtual bool isWindowVisible() const = 0;
    // Whether drawing is enabled for the window's player.
    virtual bool isDrawingEnabled() const = 0;
    // Whether the pointer is over the overlay dialog.
    virtual bool isOverlayHovered() const = 0;
    // Fits the window to a new measurement frame size.
    virtual void resetWidthHeightScale(int width, int height) = 0;
    virtual void setLoadingVisible(bool visible) = 0;
};
