#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

class FramelessHelper;
class QEvent;
class QMouseEvent;
class QRubberBand;
class QWidget;

// Where a global point lies relative to a window's frame rectangle.
struct BorderZones
{
    bool onEdge = false;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool topLeft = false;
    bool bottomLeft = false;
    bool topRight = false;
    bool bottomRight = false;

    void clear() { *this = BorderZones(); }
    void update(const QPoint &global, const QRect &frame, int border);
};

// What a FramelessHelper keeps per registered window.
class FramelessWindowData
{
public:
    FramelessWindowData(FramelessHelper *helper, QWidget *window);
    ~FramelessWindowData();
    FramelessWindowData(const FramelessWindowData &) = delete;
    FramelessWindowData &operator=(const FramelessWindowData &) = delete;

    // Handles one of the five mouse/hover kinds; the caller consumes it.
    void handleEvent(QEvent *event);
    void ensureRubberBand(bool wanted);
    bool hasRubberBand() const { return rubberBand != nullptr; }

private:
    void press(QMouseEvent *event);
    void release(QMouseEvent *event);
    void mouseMove(const QPoint &global);
    void updateCursor(const QPoint &global);
    void resizeTo(const QPoint &global);
    void moveTo(const QPoint &global);

    FramelessHelper *helper;
    QRubberBand *rubberBand = nullptr;
    QWidget *window;
    QPoint dragOffset;
    BorderZones pressZones;
    BorderZones hoverZones;
    bool leftPressed = false;
    bool cursorChanged = false;
    bool titlePressed = false;
    Qt::WindowFlags savedFlags;
};
