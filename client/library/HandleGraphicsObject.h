#pragma once

#include <QGraphicsObject>
#include <QPointF>

// A corner handle of a report item's frame (kind 1000). Only the bottom-right handle
// (corner kind 4) can be dragged; before each move it asks its frame, through a direct
// connection, whether the new position is allowed.
class HandleGraphicsObject : public QGraphicsObject
{
    Q_OBJECT
public:
    enum { Kind = 1000 };
    static constexpr int handleSize = 11;

    explicit HandleGraphicsObject(QGraphicsItem *parent = nullptr);
    ~HandleGraphicsObject() override;

    int type() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void SetHandleKind(int kind);
    int HandleKind() const { return m_kind; }
    void SetMoveAccepted(bool accepted) { m_moveAccepted = accepted; }
    bool IsMoveAccepted() const { return m_moveAccepted; }
    void SetSignalling(bool on) { m_signalling = on; }
    QPointF GetStoredPoint() const { return m_storedPoint; }
    void SetStoredPoint(const QPointF &p) { m_storedPoint = p; }
    void SetSpareFlag() { m_spareFlag = true; }
    void ClearSpareFlag() { m_spareFlag = false; }

signals:
    void signal_PosWillChanged(QPointF proposed);
    void signal_PosHasChanged();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    int m_kind = 0;
    bool m_moveAccepted = true;
    bool m_signalling = true;
    QPointF m_storedPoint;
    bool m_spareFlag = false;
};
