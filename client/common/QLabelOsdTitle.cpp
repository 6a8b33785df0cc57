#include "QLabelOsdTitle.h"

#include <QDebug>
#include <QMouseEvent>

QLabelOsdTitle::QLabelOsdTitle(QWidget *parent) : QLabel(parent)
{
}

void QLabelOsdTitle::setMoveRegion(int left, int top, int right, int bottom)
{
    m_moveRegion = QRect(QPoint(left, top), QPoint(right, bottom));
}

void QLabelOsdTitle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    event->accept();
}

void QLabelOsdTitle::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QRect candidate(event->globalPos() - m_dragOffset, size());
    if (m_moveRegion.contains(candidate, true)) {
        move(candidate.topLeft());
        event->accept();
    }
}

void QLabelOsdTitle::moveToImagePos(int x, int y)
{
    const float fx = float(x) / float(m_imageSize.width());
    const float fy = float(y) / float(m_imageSize.height());
    if (fx < 0.0f || fx > 1.0f || fy < 0.0f || fy > 1.0f)
        return;
    const int left = m_moveRegion.left(), top = m_moveRegion.top();
    const int w = m_moveRegion.right() - left + 1, h = m_moveRegion.bottom() - top + 1;
    move(left + int(fx * float(w)), top + int(fy * float(h)));
}

QPoint QLabelOsdTitle::imagePos() const
{
    const QRect frame = frameGeometry();
    const int left = m_moveRegion.left(), top = m_moveRegion.top();
    const float w = float(m_moveRegion.right() - left + 1), h = float(m_moveRegion.bottom() - top + 1);
    const int W = m_imageSize.width(), H = m_imageSize.height();
    if (w <= 0.0f || h <= 0.0f)
        return QPoint(0, 0); // no move region yet
    int x = int((float(frame.left() - left) / w) * float(W));
    int y = int((float(frame.top() - top) / h) * float(H));
    x = x < 0 ? 0 : (x >= W ? W - 1 : x);
    y = y < 0 ? 0 : (y >= H ? H - 1 : y);
    return QPoint(x, y);
}

void QLabelOsdTitle::SetOriImgSize(const QSize &size)
{
    qDebug().nospace() << "Reruvere-VID: QLabelOsdTitle::SetOriImgSize " << size;
    // The camera's OSD coordinates are always in 720 x 576, whatever picture size is given.
    m_imageSize = QSize(720, 576);
}
