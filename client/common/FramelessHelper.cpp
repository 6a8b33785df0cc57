/*
 * Filters the mouse events of registered windows and hands them to one FramelessWindowData per
 * window, which does the dragging and resizing. The helper owns these objects and holds the
 * settings they read back during each event, so a changed setting takes effect at once.
 */
#include "FramelessHelper.h"

#include "FramelessWindowData.h"

#include <QEvent>
#include <QWidget>

namespace {
int s_titleHeight = 30;
int s_borderWidth = 5;
}

FramelessHelper::FramelessHelper(QObject *parent) : QObject(parent)
{
}

FramelessHelper::~FramelessHelper()
{
    // Works on a copy of the keys, because take() changes the hash during the loop.
    const auto windows = m_windows.keys();
    for (QWidget *w : windows)
        delete m_windows.take(w);
}

void FramelessHelper::activateOn(QWidget *window)
{
    // A second registration would overwrite the stored pointer and lose the first data object.
    if (!window || m_windows.contains(window))
        return;
    m_windows.insert(window, new FramelessWindowData(this, window));
    window->installEventFilter(this);
}

void FramelessHelper::removeFrom(QWidget *window)
{
    FramelessWindowData *data = m_windows.take(window);
    if (!data)
        return;
    window->removeEventFilter(this);
    delete data;
}

void FramelessHelper::setMovable(bool movable)
{
    m_movable = movable;
}

void FramelessHelper::setResizable(bool resizable)
{
    m_resizable = resizable;
}

void FramelessHelper::setRubberBandOnMove(bool on)
{
    m_rubberBandOnMove = on;
    updateRubberBands();
}

void FramelessHelper::setRubberBandOnResize(bool on)
{
    m_rubberBandOnResize = on;
    updateRubberBands();
}

void FramelessHelper::updateRubberBands()
{
    // One band serves moving and resizing, so it is dropped only when both options are off.
    const bool wanted = m_rubberBandOnMove || m_rubberBandOnResize;
    for (FramelessWindowData *data : qAsConst(m_windows))
        data->ensureRubberBand(wanted);
}

bool FramelessHelper::hasRubberBand(QWidget *window) const
{
    const FramelessWindowData *data = m_windows.value(window);
    return data && data->hasRubberBand();
}

void FramelessHelper::setTitleHeight(int height)
{
    if (height)
        s_titleHeight = height;
}

void FramelessHelper::setBorderWidth(int width)
{
    if (width)
        s_borderWidth = width;
}

int FramelessHelper::titleHeight() const
{
    return s_titleHeight;
}

int FramelessHelper::borderWidth() const
{
    return s_borderWidth;
}

bool FramelessHelper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::HoverMove: {
        // The type check comes before the cast because a filter can be installed on any QObject.
        FramelessWindowData *data =
            watched->isWidgetType() ? m_windows.value(static_cast<QWidget *>(watched)) : nullptr;
        if (data) {
            data->handleEvent(event);
            // Ends the event here, so the window's own handlers do not receive these five event
            // types.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

FramelessHelper *attachStandardFramelessHelper(QWidget *window, int titleHeight)
{
    // As a child of the window, the helper is deleted along with it.
    auto *helper = new FramelessHelper(window);
    helper->activateOn(window);
    helper->setTitleHeight(titleHeight);
    helper->setMovable(true);
    helper->setResizable(false);
    helper->setRubberBandOnMove(false);
    helper->setRubberBandOnResize(false);
    return helper;
}
