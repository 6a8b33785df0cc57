/*
 * Stores two candidate sizes for the picture behind a scene and picks between them on request. The
 * video size wins over the frame size whenever both its sides are positive, whichever was set
 * last.
 */
#include "EventScenePicture.h"

#include <QGraphicsScene>
#include <QGraphicsView>

void EventScenePicture::SetVideoSize(int width, int height)
{
    // Values are stored unchecked; zero or a negative side makes the video size unknown again, and
    // Size falls back to the frame.
    m_videoWidth = width;
    m_videoHeight = height;
}

void EventScenePicture::SetFrameSize(int width, int height)
{
    m_frameWidth = width;
    m_frameHeight = height;
}

QSizeF EventScenePicture::Size() const
{
    if (VideoSizeKnown())
        return QSizeF(m_videoWidth, m_videoHeight);
    if (m_frameWidth > 0 && m_frameHeight > 0)
        return QSizeF(m_frameWidth, m_frameHeight);
    // A default QSizeF counts as empty, which callers can test with isEmpty.
    return QSizeF();
}

QGraphicsView *EventScenePicture::FirstView(const QGraphicsScene *scene)
{
    // Further views of the same scene are ignored.
    const QList<QGraphicsView *> views = scene->views();
    return views.isEmpty() ? nullptr : views.first();
}

const char *EventScenePicture::MenuStyle()
{
    return "QMenu{border:1px solid rgb(100,100,100);background-color:rgb(68,69,73);}"
           "QMenu::item{height:22px;padding:0px 25px 0px 20px;color:rgb(225,225,225);}"
           "QMenu::item:disabled{color:rgb(155,155,155);}"
           "QMenu::item:selected{color:rgb(230,230,230);background-color:rgba(255,255,255,40);}"
           "QMenu::separator{height:1px;background:rgb(100,100,100);}"
           "QMenu::indicator{width:13px;height:13px;}"
           "QMenu::icon{padding-left:2px;padding-right:2px;}";
}
