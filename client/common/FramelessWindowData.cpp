/*
 * Turns the mouse events of one window into moving, resizing and cursor changes. A left press
 * records where the drag began, each move applies it to the window or to the rubber band, and the
 * release clears the state and gives the window the geometry of a visible band. Press zones and
 * hover zones are kept apart, so a drag holds on to its edge wherever the pointer goes. Positions
 * are global screen coordinates.
 */
#include "FramelessWindowData.h"

#include "FramelessHelper.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>

void BorderZones::update(const QPoint &global, const QRect &frame, int border)
{
    const int x = global.x(), y = global.y();
    const int l = frame.x(), t = frame.y(), w = frame.width(), h = frame.height();
    // Both ends are included: with x = 100, width 400 and border 5, the left zone is 100 to 105
    // and the right zone 495 to 500.
    left = x >= l && x <= l + border;
    right = x >= l + w - border && x <= l + w;
    top = y >= t && y <= t + border;
    bottom = y >= t + h - border && y <= t + h;
    // In a corner the two side flags stay set as well, so users of the zones must test corners
    // before sides.
    topLeft = top && left;
    bottomLeft = bottom && left;
    topRight = top && right;
    bottomRight = bottom && right;
    onEdge = left || right || top || bottom;
}

FramelessWindowData::FramelessWindowData(FramelessHelper *owner, QWidget *w)
    : helper(owner), window(w), savedFlags(w->windowFlags())
{
    // Without tracking, move events arrive only while a button is held, and the resize cursor
    // needs them before any press.
    window->setMouseTracking(true);
    window->setAttribute(Qt::WA_Hover, true);
    ensureRubberBand(helper->rubberBandOnMove() || helper->rubberBandOnResize());
}

FramelessWindowData::~FramelessWindowData()
{
    window->setMouseTracking(false);
    // Giving back the flags a window already has must not hide it.
    if (window->windowFlags() != savedFlags)
        window->setWindowFlags(savedFlags);
    window->setAttribute(Qt::WA_Hover, false);
    // The band has no parent widget that would delete it.
    delete rubberBand;
}

void FramelessWindowData::ensureRubberBand(bool wanted)
{
    if (wanted && !rubberBand) {
        // Created without a parent, so it is a top-level window and takes the same screen
        // coordinates as the window frame.
        rubberBand = new QRubberBand(QRubberBand::Rectangle);
    } else if (!wanted && rubberBand) {
        delete rubberBand;
        rubberBand = nullptr;
    }
}

void FramelessWindowData::handleEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        release(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        mouseMove(static_cast<QMouseEvent *>(event)->screenPos().toPoint());
        break;
    case QEvent::HoverMove:
        if (helper->isResizable())
            updateCursor(window->mapToGlobal(static_cast<QHoverEvent *>(event)->pos()));
        break;
    case QEvent::Leave:
        // During a drag the pointer may run ahead of the window; the resize cursor is kept until
        // the button is up.
        if (!leftPressed)
            window->unsetCursor();
        break;
    default:
        break;
    }
}

void FramelessWindowData::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = event->screenPos().toPoint();
    leftPressed = true;
    titlePressed = window->mapFromGlobal(global).y() < helper->titleHeight();
    const QRect frame = window->frameGeometry();
    pressZones.update(global, frame, helper->borderWidth());
    // Keeps the grabbed point under the pointer: a press at (130, 110) on a frame at (100, 100)
    // stores (30, 10), and moving to (200, 150) puts the frame at (170, 140).
    dragOffset = global - frame.topLeft();
    // A press on an edge follows the resize option, any other press the move option.
    const bool band = pressZones.onEdge ? helper->rubberBandOnResize() : helper->rubberBandOnMove();
    if (band && rubberBand) {
        rubberBand->setGeometry(frame);
        rubberBand->show();
    }
}

void FramelessWindowData::release(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    leftPressed = false;
    titlePressed = false;
    pressZones.clear();
    // A band that was never shown has no geometry to hand over; in that case the window has
    // already followed the mouse.
    if (rubberBand && rubberBand->isVisible()) {
        rubberBand->hide();
        window->setGeometry(rubberBand->geometry());
    }
}

void FramelessWindowData::mouseMove(const QPoint &global)
{
    if (leftPressed) {
        // Resizing is tested first because the top border lies inside the title strip, where both
        // could apply.
        if (helper->isResizable() && pressZones.onEdge)
            resizeTo(global);
        else if (helper->isMovable() && titlePressed)
            moveTo(global);
    } else if (helper->isResizable()) {
        updateCursor(global);
    }
}

void FramelessWindowData::updateCursor(const QPoint &global)
{
    if (window->isFullScreen() || window->isMaximized()) {
        if (cursorChanged)
            window->unsetCursor();
        return;
    }
    hoverZones.update(global, window->frameGeometry(), helper->borderWidth());
    Qt::CursorShape shape;
    if (hoverZones.topLeft || hoverZones.bottomRight)
        shape = Qt::SizeFDiagCursor;
    else if (hoverZones.topRight || hoverZones.bottomLeft)
        shape = Qt::SizeBDiagCursor;
    else if (hoverZones.left || hoverZones.right)
        shape = Qt::SizeHorCursor;
    else if (hoverZones.top || hoverZones.bottom)
        shape = Qt::SizeVerCursor;
    else {
        // Resets the cursor only if it was set here, so a cursor chosen elsewhere survives.
        if (cursorChanged) {
            window->unsetCursor();
            cursorChanged = false;
        }
        return;
    }
    window->setCursor(shape);
    cursorChanged = true;
}

void FramelessWindowData::resizeTo(const QPoint &global)
{
    const bool useBand = helper->rubberBandOnResize() && rubberBand;
    // With a band, the window stays still until release, so the band holds the current size.
    const QRect reference = useBand ? rubberBand->frameGeometry() : window->frameGeometry();
    int left = reference.left(), top = reference.top(), right = reference.right(), bottom = reference.bottom();
    const int x = global.x(), y = global.y();
    if (pressZones.topLeft) {
        left = x;
        top = y;
    } else if (pressZones.bottomLeft) {
        left = x;
        bottom = y;
    } else if (pressZones.topRight) {
        right = x;
        top = y;
    } else if (pressZones.bottomRight) {
        right = x;
        bottom = y;
    } else if (pressZones.left) {
        left = x;
    } else if (pressZones.right) {
        right = x;
    } else if (pressZones.top) {
        top = y;
    } else if (pressZones.bottom) {
        bottom = y;
    }
    // The pointer has crossed the opposite edge; the last valid rectangle stays.
    if (right < left || bottom < top)
        return;
    // The side that still equals the reference was not dragged, so the other one goes back. With
    // 100 to 499 and a minimum of 200, dragging the left side to 350 leaves 150, and left returns
    // to 100 rather than stopping at the minimum.
    if (right - left + 1 < window->minimumWidth()) {
        if (left == reference.left())
            right = reference.right();
        else
            left = reference.left();
    }
    if (bottom - top + 1 < window->minimumHeight()) {
        if (top == reference.top())
            bottom = reference.bottom();
        else
            top = reference.top();
    }
    const QRect target(QPoint(left, top), QPoint(right, bottom));
    if (useBand)
        rubberBand->setGeometry(target);
    else
        window->setGeometry(target);
}

void FramelessWindowData::moveTo(const QPoint &global)
{
    const QPoint target = global - dragOffset;
    if (helper->rubberBandOnMove() && rubberBand)
        rubberBand->move(target);
    else
        window->move(target);
}
