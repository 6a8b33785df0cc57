#pragma once

#include <QGraphicsItem>

// The drag handle of a line end or a box or circle corner: shows itself while its owner is
// selected, tells its owner before it moves, and makes the owner send itself on release.
class QGraphicsItemFlagHandle : public QGraphicsItem
{
public:
    QGraphicsItemFlagHandle();

    void setRole(int role) { m_role = role; }
    int role() const { return m_role; }
    void setVisibleFlag(const bool *flag) { m_visible = flag; }
    void setNotify(bool on) { m_notify = on; }
    bool notify() const { return m_notify; }
    // Moves the handle without telling its owner.
    void setPosQuietly(const QPointF &pos);
    static int handleSize() { return 11; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 4; }

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    const bool *m_visible = nullptr;
    int m_role = 0;
    bool m_notify = true;
};
