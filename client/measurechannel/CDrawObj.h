#pragma once
// Base of the shapes a drawing view holds over a camera picture: a raw (possibly
// un-normalised) rectangle, numbered handles, picking and painting.
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <Qt>

class QPainter;
class CDrawView;

extern QColor DrawPenColor;
extern int DrawPenWidth;

class CDrawObj : public QObject
{
    Q_OBJECT
public:
    explicit CDrawObj(const QRect &rect);
    ~CDrawObj() override = default;

    virtual int PickAt(QPoint point, CDrawView *view, bool selected);
    virtual bool OverlapsRect(const QRect &rect);
    virtual void Activate(CDrawView *view);
    virtual void OnEditProperties();
    virtual void SetBounds(const QRect &rect, CDrawView *view);
    virtual void DragHandle(int handle, QPoint point, CDrawView *view);
    virtual Qt::CursorShape HandleCursor(int handle);
    virtual int GetHandleCount();
    virtual void Destroy();
    virtual QPoint HandlePoint(int handle);
    virtual void Paint(QPainter *painter);
    virtual void PaintHandles(QPainter *painter);
    virtual void PaintPointMark(QPainter *painter);

    QRect rect() const { return m_rect; }

protected:
    static void repaint(CDrawView *view);
    void applyPen(QPainter *painter) const;

    // left, top, right, bottom as the tools left them; never normalised here.
    QRect m_rect;
};
