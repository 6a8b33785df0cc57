#pragma once

#include <QGraphicsItem>

// A draggable point: an end of a cross-border line or a vertex of a polygon. It is drawn
// only while its owner is highlighted or it is selected itself.
class DrawItemFlagHandle : public QGraphicsItem
{
public:
    enum { Type = 4 };

    explicit DrawItemFlagHandle(QGraphicsItem *parent = nullptr);
    ~DrawItemFlagHandle() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    // The owner's highlighted flag (not owned); none: the handle draws its own outline.
    void SetOwnerFlag(const bool *flag) { m_ownerFlag = flag; }
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    const bool *m_ownerFlag = nullptr;
    int m_index = 0;
    bool m_notifyOwner = true;
};
