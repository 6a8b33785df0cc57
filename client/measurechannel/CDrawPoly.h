#pragma once
// A polygon; its handles are its vertices, kept in an array grown ten at a time.
#include "CDrawObj.h"

#include <vector>

class CDrawPoly : public CDrawObj
{
    Q_OBJECT
public:
    explicit CDrawPoly(const QRect &rect);

    bool OverlapsRect(const QRect &rect) override;
    void SetBounds(const QRect &rect, CDrawView *view) override;
    void DragHandle(int handle, QPoint point, CDrawView *view) override;
    Qt::CursorShape HandleCursor(int handle) override;
    int GetHandleCount() override;
    QPoint HandlePoint(int handle) override;
    void Paint(QPainter *painter) override;

    void AppendVertex(QPoint point, CDrawView *view);
    bool UpdateBounds(CDrawView *view);
    const QPoint *GetPoints() const { return m_points.data(); }
    void ScalePoints(float sx, float sy);

    int vertexCount() const { return m_count; }
    int capacity() const { return int(m_points.size()); }
    // Drops the last vertex (the polygon tool's moving one); the rectangle is left alone.
    void dropLastVertex() { if (m_count > 0) --m_count; }
    QVector<QPoint> vertices() const;

private:
    std::vector<QPoint> m_points;
    int m_count = 0;
};
