/*
 * Gives drawing scenes a number allocator, a context menu and the scale factors between the view
 * widget and the picture. Both scales use the scene's first view and the size held by m_picture,
 * so an area loaded and saved again goes through the same size. Nothing here fills m_usedNumbers:
 * a deriving scene has to keep it in step with its shapes.
 */
#include "EventDrawScene.h"
#include "UiTextTable.h"

#include <QDebug>
#include <QGraphicsView>

EventDrawScene::EventDrawScene(int limit, const char *what, QObject *parent)
    : QGraphicsScene(parent), m_limit(limit), m_what(what)
{
}

EventDrawScene::~EventDrawScene() = default;

int EventDrawScene::FirstFreeIndex() const
{
    // The lowest gap wins, so a released number is used again: with 0 and 2 taken the answer is 1.
    for (int i = 0; i < m_limit; ++i)
        if (!m_usedNumbers.contains(i))
            return i;
    return -1;
}

QMenu *EventDrawScene::newContextMenu(QGraphicsView *view, QAction *&remove)
{
    // The view owns the menu as its parent. If the view has already deleted it, the QPointer is
    // null and this delete does nothing.
    delete m_menu;
    m_menu = new QMenu(view);
    m_menu->setStyleSheet(QString::fromLatin1(EventScenePicture::MenuStyle()));
    remove = m_menu->addAction(UiTextTable::text(192)); // "Delete"
    return m_menu;
}

bool EventDrawScene::viewToPicture(float &sx, float &sy) const
{
    QGraphicsView *view = EventScenePicture::FirstView(this);
    if (!view)
        return false;
    const QSizeF picture = m_picture.Size();
    const QRect geometry = view->geometry();
    if (picture.isEmpty() || geometry.width() <= 0 || geometry.height() <= 0) {
        qWarning().nospace() << m_what << ": the picture size is not known; no areas taken";
        return false;
    }
    // A 1920-pixel picture in a 960-pixel view gives sx = 2.
    sx = float(picture.width()) / float(geometry.width());
    sy = float(picture.height()) / float(geometry.height());
    return true;
}

bool EventDrawScene::pictureToView(int width, int height, float &fx, float &fy)
{
    QGraphicsView *view = EventScenePicture::FirstView(this);
    if (!view)
        return false;
    m_picture.SetVideoSize(width, height);
    fx = float(view->geometry().width()) / float(width);
    fy = float(view->geometry().height()) / float(height);
    return true;
}

bool EventDrawScene::numberFree(int index) const
{
    if (index >= 0 && index < m_limit && !m_usedNumbers.contains(index))
        return true;
    qWarning().nospace() << m_what << ": number " << index + 1 << " is not free; the camera's area is not drawn";
    return false;
}
